#!/usr/bin/env bash
# A Wayland desktop with Xwayland (weston, headless), the platform left to the
# player: its windows are X clients, so the main window stands at its stored
# place with the list attached under it, a system-wide key grabbed on the
# Xwayland display acts, and it plays. Weston's own X window manager places a
# dialog itself, whatever place it asks for (it takes the asked place of
# top-level windows only, and no move after the map): there the list is
# attached as the window of the main one, and keeps its place under it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
need_tools weston sox
prepare_player
start_weston --xwayland
start_session_bus
printf '%s\r\n' '[Plor]' 'Top=150' 'Left=300' '[ShowPl]' 'Checked=1' '[AttachPL]' 'Checked=1' \
  '[globalUse]' 'Checked=1' '[MiniPlayer]' 'Visible=0' >"$INI"
autoplay_track "$E2E_DIR/music/tone.wav" 60

# Where the X server has a window (xdotool adds the frame's offset once more
# under weston's window manager).
x_place() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    END {print x "," y}'
}

start_player
place=$(x_place "$MAIN_WIN")
[[ "$place" == "300,150" ]] || fail "the main window is at $place, not at its stored 300,150"
# No Wayland surface of its own: what weston shows of it comes through Xwayland.
wayland_windows | grep -q 'Zelk music' && fail "the player is a Wayland client"

wait_for 15 window_of_size 290 222 || fail "the list is not shown"
list=$(window_of_size 290 222)
xprop -id "$list" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$MAIN_WIN")\$" ||
  fail "the list is not the main window's: $(xprop -id "$list" WM_TRANSIENT_FOR)"

wait_for 15 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]]' ||
  fail "the track did not start: $(mpris status)"
wait_for 15 heard_tone 1 || fail "nothing loud was played"

# The grabs are on Xwayland's root window, the key comes to no window of the
# player. (Headless weston has no keyboard: its window manager takes the X
# focus from any client that sets it, so no other client is focused here.)
focus=$(xdotool getwindowfocus 2>/dev/null || true)
[[ -z "$focus" || "$focus" != "$MAIN_WIN" ]] || fail "the main window has the X focus"
xdotool key XF86AudioPlay
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Paused ]]' ||
  fail "the media play key did not pause: $(mpris status)"
# A user key: keypad 5 plays and pauses with globalUse.
xdotool key KP_5
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]]' ||
  fail "keypad 5 did not resume: $(mpris status)"

quit_through_mpris
[[ "$(ini_value Plor Top),$(ini_value Plor Left)" == "150,300" ]] ||
  fail "the main window's place was stored as $(ini_value Plor Left),$(ini_value Plor Top)"
[[ "$(ini_value PlayList Top),$(ini_value PlayList Left)" == "245,300" ]] ||
  fail "the list's place was stored as $(ini_value PlayList Left),$(ini_value PlayList Top)"
echo "e2e wayland with Xwayland: passed"
