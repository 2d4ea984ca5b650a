#!/usr/bin/env bash
# A Wayland desktop with Xwayland (weston, headless), the platform left to the
# player: its windows are X clients, so the main window stands at its stored
# place with the list attached under it, a system-wide key grabbed on the
# Xwayland display acts, and it plays. Weston's own X window manager places a
# dialog itself, whatever place it asks for (it takes the asked place of
# top-level windows only, and no move after the map): there the list is
# attached as the window of the main one, and keeps its place under it.
# Hidden into a StatusNotifierItem tray and brought back five times, the main
# window keeps its place and its rounded shape.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
need_tools weston sox
prepare_player
start_weston --xwayland
start_session_bus
# A StatusNotifierItem tray (on Xwayland) to hide into.
source "$(dirname "$0")/desktop_lib.sh"
GDK_BACKEND=x11 start_notifier_tray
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

# Hidden by its key (sent to the window: no client has the focus here; and
# Xwayland without a pointer ends at a faked motion) into the tray and brought
# back by MPRIS Raise, five times: the main window comes back where it was,
# with its rounded shape.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
for round in 1 2 3 4 5; do
  xdotool key --window "$MAIN_WIN" F2
  wait_for 10 bash -c "! xwininfo -id $MAIN_WIN | grep -q IsViewable" ||
    fail "round $round: F2 did not hide the player"
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.zelkmusic /org/mpris/MediaPlayer2 \
    org.mpris.MediaPlayer2.Raise >/dev/null || fail "round $round: Raise was refused"
  wait_for 10 viewable "$MAIN_WIN" || fail "round $round: Raise did not bring the player back"
  place=$(x_place "$MAIN_WIN")
  [[ "$place" == "300,150" ]] || fail "round $round: the main window came back at $place"
  /usr/bin/python3 "$(dirname "$0")/x_shape.py" "$MAIN_WIN" 290 95 >/dev/null ||
    fail "round $round: the main window lost its rounded shape"
  # Still asking for no decorations (flags 2: only the decorations field counts).
  xprop -id "$MAIN_WIN" _MOTIF_WM_HINTS | grep -q '= 0x2, 0x[0-9a-f]*, 0x0' ||
    fail "round $round: the main window asks for a frame: $(xprop -id "$MAIN_WIN" _MOTIF_WM_HINTS)"
done

quit_through_mpris
[[ "$(ini_value Plor Top),$(ini_value Plor Left)" == "150,300" ]] ||
  fail "the main window's place was stored as $(ini_value Plor Left),$(ini_value Plor Top)"
[[ "$(ini_value PlayList Top),$(ini_value PlayList Left)" == "245,300" ]] ||
  fail "the list's place was stored as $(ini_value PlayList Left),$(ini_value PlayList Top)"
echo "e2e wayland with Xwayland: passed"
