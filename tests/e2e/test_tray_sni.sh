#!/usr/bin/env bash
# The tray icon as a StatusNotifierItem, in a real host on a private session
# bus (gtk-sni-tray-standalone with its own watcher): the item registers and
# carries the hint; a click on it in the host's bar (the host's Activate) runs
# the double-click action, here "Развернуть", which brings the hidden player
# back; the host's ContextMenu opens the tray menu; the menu is offered over
# D-Bus too, for hosts that draw it themselves, and its items run the commands.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktop_lib.sh"
start_xvfb
prepare_player
start_session_bus
start_notifier_tray

printf '[TrayClick]\nItemIndex=1\n[MiniPlayer]\nVisible=0\n' >"$INI"
start_player
wait_for 10 notifier_items || fail "the player registered no StatusNotifierItem"
service=$(notifier_items | head -1)
item() { gdbus call --session --dest "$service" --object-path /StatusNotifierItem "$@"; }
property() { item --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1"; }

tooltip=$(property ToolTip) || fail "the item answers no properties"
grep -q 'Zelk music player ver. 2.0' <<<"$tooltip" || fail "the item's hint is not the player's: $tooltip"

hide_player() {
  window_geometry "$MAIN_WIN"
  xdotool mousemove $((X + 249)) $((Y + 9)) click 1 # BHide at 244,4
  wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsUnMapped" || fail "hiding left the main window"
}
restored() { wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsViewable"; }

# The host's bar holds the icon at its right end; a click there is the host's Activate.
hide_player
bar=$(xdotool search --onlyvisible --class gtk-sni-tray-standalone | head -1)
window_geometry "$bar"
xdotool mousemove $((X + WIDTH - 15)) $((Y + HEIGHT / 2)) click 1
restored || fail "a click on the icon in the host did not restore the player"

# The host's ContextMenu: the tray menu opens.
xdotool mousemove 600 400
item --method org.kde.StatusNotifierItem.ContextMenu 600 400 >/dev/null || fail "ContextMenu was refused"
menu() { shown_windows_but "$MAIN_WIN" | head -1 | grep .; }
wait_for 5 menu || fail "ContextMenu opened no menu"
window_geometry "$(menu)"
((HEIGHT > 150)) || fail "the tray menu is ${WIDTH}x${HEIGHT}"
xdotool key Escape
wait_for 5 bash -c "! xwininfo -id $(menu) | grep -q IsViewable" || fail "the tray menu stayed open"

# The menu over D-Bus, as a host that draws it reads it: "Развернуть" restores.
menu_path=$(property Menu | grep -o "'/[^']*'" | tr -d "'")
[[ -n "$menu_path" ]] || fail "the item offers no menu"
# As a host does: tell the item the menu is about to be shown, then read it.
read_layout() {
  gdbus call --session --dest "$service" --object-path "$menu_path" \
    --method com.canonical.dbusmenu.AboutToShow 0 >/dev/null 2>&1 || true
  layout=$(gdbus call --session --dest "$service" --object-path "$menu_path" \
    --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []')
  for caption in "Выход" "О программе" "Свойства" "Развернуть" "Громкость" "Пауза"; do
    grep -q "'label': <'$caption'>" <<<"$layout" || { missing=$caption; return 1; }
  done
}
missing=""
for _ in $(seq 50); do
  read_layout && break
  sleep 0.1
done
[[ -z "$missing" ]] || read_layout || fail "the offered menu lacks \"$missing\""
restore_id=$(grep -oE "\(([0-9]+), \{[^}]*'label': <'Развернуть'>" <<<"$layout" | grep -oE '^\([0-9]+' | tr -d '(')
hide_player
gdbus call --session --dest "$service" --object-path "$menu_path" \
  --method com.canonical.dbusmenu.Event -- "$restore_id" clicked '<0>' 0 >/dev/null ||
  fail "the menu refused the click"
restored || fail "\"Развернуть\" of the offered menu did not restore the player"

quit_with_ctrl_q
echo "e2e tray (StatusNotifierItem): passed"
