#!/usr/bin/env bash
# Tray icon and hiding under a real window manager (openbox) and XEmbed tray
# (trayer): the icon docks; the taskbar entry follows the option; hiding to the
# tray unmaps every window; a double click on the docked icon brings back the
# windows that were shown (not the play list); the icon's menu opens at the
# pointer when the right button is released; the window manager's minimize
# hides the program as well; a second start brings it back out of the tray.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktop_lib.sh"
start_xvfb
prepare_player # first: the desktop parts get the private home too
start_openbox
start_xembed_tray
unset DBUS_SESSION_BUS_ADDRESS # no StatusNotifierItem host: the XEmbed tray

# "Развернуть" on a double click; no taskbar entry.
printf '[TrayClick]\nItemIndex=1\n[IPanel]\nChecked=1\n[AttachPL]\nChecked=1\n[MiniPlayer]\nVisible=0\n' >"$INI"
start_player
wait_for 10 docked_icon || fail "the icon did not dock in the tray"
ICON=$(docked_icon)
wait_for 5 bash -c "xprop -id $MAIN_WIN _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR" ||
  fail "the taskbar entry is shown although the option hides it: $(net_wm_state "$MAIN_WIN")"

# The play list is shown, then everything goes into the tray (BHide at 244,4).
window_geometry "$MAIN_WIN"
main_x=$X main_y=$Y
xdotool mousemove $((main_x + 255 + 12)) $((main_y + 45 + 7)) click 1
wait_for 5 bash -c "[[ \$(xdotool search --onlyvisible --class zelkmusic | grep -vx $ICON | wc -l) == 2 ]]" ||
  fail "the play-list window did not appear"
xdotool mousemove $((main_x + 249)) $((main_y + 9)) click 1
wait_for 5 bash -c "source $(dirname "$0")/desktop_lib.sh; [[ -z \$(shown_windows_but $ICON) ]]" ||
  fail "windows still shown after hiding to the tray: $(shown_windows_but "$ICON")"
xwininfo -id "$ICON" | grep -q IsViewable || fail "the icon left the tray"

# A double click on the docked icon brings back the main window only.
window_geometry "$ICON"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat 2 --delay 80 1
wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsViewable" ||
  fail "the double click did not restore the main window"
sleep 0.5
[[ "$(shown_windows_but "$ICON")" == "$MAIN_WIN" ]] ||
  fail "not exactly the main window came back: $(shown_windows_but "$ICON")"
wait_for 5 bash -c "xprop -id $MAIN_WIN _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR" ||
  fail "the restore showed the taskbar entry although the option hides it"

# The right button's release over the icon opens the tray menu at the pointer;
# its press alone does not.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 3
menu() { shown_windows_but "$ICON" | grep -vx "$MAIN_WIN" | head -1 | grep .; }
sleep 0.5
menu && fail "the tray menu opened on the press"
xdotool mouseup 3
wait_for 5 menu || fail "no tray menu opened"
window_geometry "$(menu)"
((HEIGHT > 150 && X <= 1280 - WIDTH)) || fail "the tray menu is ${WIDTH}x${HEIGHT} at $X,$Y"
xdotool key Escape
wait_for 5 bash -c "! xwininfo -id $(menu) | grep -q IsViewable" || fail "the tray menu stayed open"

# The window manager's minimize hides the whole program into the tray.
xdotool windowminimize "$MAIN_WIN"
wait_for 5 bash -c "source $(dirname "$0")/desktop_lib.sh; [[ -z \$(shown_windows_but $ICON) ]]" ||
  fail "the window manager's minimize left windows shown"
timeout 20 "$PLAYER" >"$E2E_DIR/second.log" 2>&1 || fail "second start did not end cleanly"
wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsViewable" ||
  fail "a second start did not bring the player out of the tray"
quit_with_ctrl_q

# With the option off the taskbar entry is there, also after a restore.
printf '[TrayClick]\nItemIndex=1\n[IPanel]\nChecked=0\n[TreyApp]\nChecked=1\n[MiniPlayer]\nVisible=0\n' >"$INI"
start_player
sleep 1.5
wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsUnMapped" ||
  fail "the start option did not hide the player into the tray"
wait_for 10 docked_icon || fail "the icon did not dock in the tray"
ICON=$(docked_icon)
window_geometry "$ICON"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat 2 --delay 80 1
wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsViewable" || fail "no restore"
sleep 0.5
net_wm_state "$MAIN_WIN" | grep -q SKIP_TASKBAR && fail "the taskbar entry stayed hidden"
quit_with_ctrl_q
echo "e2e tray: passed"
