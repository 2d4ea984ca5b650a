#!/usr/bin/env bash
# The tray icon as a StatusNotifierItem on a private session bus. No host of
# Debian's runs without a desktop session, so a small watcher that counts as
# one host stands in for the panel (sni_watcher.py); the test plays the host's
# part with gdbus: the item registers with the watcher and carries the hint;
# its Activate runs the double-click action ("Развернуть" brings the hidden
# player back) and its ContextMenu opens the tray menu.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktop_lib.sh"
start_xvfb
prepare_player
start_session_bus
items="$E2E_DIR/sni.items"
: >"$items"
/usr/bin/python3 "$(dirname "$0")/sni_watcher.py" "$items" >"$E2E_DIR/watcher.log" 2>&1 &
E2E_PIDS+=($!)
wait_for 10 grep -q ready "$E2E_DIR/watcher.log" || fail "the watcher did not start: $(cat "$E2E_DIR/watcher.log")"

printf '[TrayClick]\nItemIndex=1\n' >"$INI"
start_player
wait_for 10 test -s "$items" || fail "the player registered no StatusNotifierItem"
read -r service path <"$items"
item() { gdbus call --session --dest "$service" --object-path "$path" "$@"; }

tooltip=$(item --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip) ||
  fail "the item answers no properties"
grep -q 'Zelk music player ver. 2.0' <<<"$tooltip" || fail "the item's hint is not the player's: $tooltip"

# Hidden into the tray (BHide at 244,4), then the host's click brings it back.
window_geometry "$MAIN_WIN"
xdotool mousemove $((X + 249)) $((Y + 9)) click 1
wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsUnMapped" || fail "hiding left the main window"
item --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null || fail "Activate was refused"
wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsViewable" || fail "Activate did not restore the player"

# The host's right click: the tray menu opens.
xdotool mousemove 600 400
item --method org.kde.StatusNotifierItem.ContextMenu 600 400 >/dev/null || fail "ContextMenu was refused"
menu() { shown_windows_but "$MAIN_WIN" | head -1 | grep .; }
wait_for 5 menu || fail "ContextMenu opened no menu"
window_geometry "$(menu)"
((HEIGHT > 150)) || fail "the tray menu is ${WIDTH}x${HEIGHT}"
xdotool key Escape
sleep 0.3
quit_with_ctrl_q
echo "e2e tray (StatusNotifierItem): passed"
