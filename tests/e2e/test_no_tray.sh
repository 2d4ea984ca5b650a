#!/usr/bin/env bash
# No tray on the desktop (a session bus without a StatusNotifierItem host, no
# XEmbed tray): with no window manager the hide leaves the player shown; under
# openbox it leaves the main window minimized with its taskbar entry, even with
# the option that hides that entry, and the window manager brings it back;
# once an XEmbed tray is there, hiding goes into it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktop_lib.sh"
need_tools openbox trayer
start_xvfb
prepare_player
start_session_bus

wm_state() { xprop -id "$MAIN_WIN" WM_STATE 2>/dev/null | awk '/window state/ {print $3}'; }
hide_by_button() {
  window_geometry "$MAIN_WIN"
  xdotool mousemove $((X + 249)) $((Y + 9)) click 1
}
start_hidable_player() {
  printf '[IPanel]\r\nChecked=1\r\n[MiniPlayer]\r\nVisible=0\r\n' >"$INI"
  start_player
  sleep 1.5 # the deferred start-up
}

# No window manager either, so nothing to minimize into: the player stays,
# and it is not left half hidden (the list it is asked for appears).
start_hidable_player
hide_by_button
sleep 1
xwininfo -id "$MAIN_WIN" | grep -q IsViewable || fail "with nowhere to go the hide took the player away"
xdotool mousemove $((X + 100)) $((Y + 60)) key F4
wait_for 5 window_of_size 290 222 || fail "after a hide with nowhere to go the list did not show"
quit_with_ctrl_q

start_openbox
start_hidable_player

hide_by_button
wait_for 5 bash -c "[[ \$(xprop -id $MAIN_WIN WM_STATE) == *Iconic* ]]" ||
  fail "without a tray the hide did not minimize the main window: $(wm_state)"
net_wm_state "$MAIN_WIN" | grep -q SKIP_TASKBAR &&
  fail "the minimized player has no taskbar entry: $(net_wm_state "$MAIN_WIN")"
# The window manager restores it (as a taskbar's click would).
xdotool windowactivate "$MAIN_WIN" 2>/dev/null || true
wait_for 5 bash -c "xwininfo -id $MAIN_WIN | grep -q IsViewable" ||
  fail "the window manager did not bring the player back: $(wm_state)"
wait_for 5 bash -c "xprop -id $MAIN_WIN _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR" ||
  fail "the restore did not apply the taskbar option again"

start_xembed_tray
wait_for 10 docked_icon || fail "the icon did not dock in the tray that came"
hide_by_button
wait_for 5 bash -c "! xwininfo -id $MAIN_WIN | grep -q IsViewable" ||
  fail "with a tray the hide did not take the main window off the screen"
[[ "$(wm_state)" != Iconic ]] || fail "with a tray the main window was only minimized"
kill "$PLAYER_PID"
echo "e2e no tray: passed"
