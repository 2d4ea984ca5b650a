#!/usr/bin/env bash
# The mini player stands in for the main window and back; it is shaped with
# rounded corners, opens the main window's menu, moves by its background, its
# wheel changes its volume, and
# leaving the program from it stores its place, its volume and both windows as
# hidden, so that the next start shows the main window alone.
source "$(dirname "$0")/lib.sh"
start_xvfb
prepare_player

click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }
main_shown() { window_of_size 290 95; }
main_gone() { ! window_of_size 290 95; }
mini_shown() { window_of_size 331 25; }
mini_gone() { ! window_of_size 331 25; }
section() { tr -d '\r' <"$INI" | sed -n "/^\[$1\]/,/^\[/p"; }
stored() { section "$1" | grep -qx "$2"; }

printf '[MiniPlayer]\r\nVisible=0\r\nTop=400\r\nLeft=300\r\n' >"$INI"
start_player
sleep 1.5
window_geometry "$MAIN_WIN"
mx=$X my=$Y
mini_gone || fail "the mini player came up though it was stored hidden"

# BMini (client 257,4, 11 x 10): the main window goes, the mini player comes at its place.
click_at $((mx + 257 + 5)) $((my + 4 + 5))
wait_for 5 mini_shown || fail "BMini did not show the mini player"
wait_for 5 main_gone || fail "the main window stayed shown in mini mode"
MINI_WIN=$(mini_shown)
window_geometry "$MINI_WIN"
[[ "$X,$Y" == "300,400" ]] || fail "the mini player is at $X,$Y, not 300,400"
/usr/bin/python3 "$(dirname "$0")/x_shape.py" "$MINI_WIN" 331 25 || fail "the mini player is not rounded"

# BMMenu (6,4) opens the main window's menu at the pointer, though that window is hidden.
visible_windows() { xdotool search --onlyvisible --class '^zelkmusic$' 2>/dev/null | sort; }
before=$(visible_windows)
click_at $((300 + 6 + 5)) $((400 + 4 + 5))
menu_open() { [[ -n "$(comm -13 <(echo "$before") <(visible_windows))" ]]; }
wait_for 5 menu_open || fail "BMMenu did not open the menu"
window_geometry "$(comm -13 <(echo "$before") <(visible_windows) | head -1)"
((X >= 300 + 6 && X <= 300 + 6 + 11 + 2)) || fail "the menu opened at $X,$Y, not at the pointer"
xdotool key Escape
menu_closed() { [[ "$(visible_windows)" == "$before" ]]; }
wait_for 5 menu_closed || fail "the menu did not close"

# Two wheel notches up over the background, between the buttons and the bar.
xdotool mousemove $((300 + 150)) $((400 + 12))
sleep 0.2
xdotool click 4
sleep 0.1
xdotool click 4
sleep 0.3

# Dragged by its background.
xdotool mousedown 1
sleep 0.2
for i in 1 2 3 4; do
  xdotool mousemove $((450 + 10 * i)) $((412 + 5 * i))
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
sleep 0.3
window_geometry "$MINI_WIN"
[[ "$X,$Y" == "340,420" ]] || fail "the mini player is at $X,$Y after the drag, not 340,420"

# BMMax (302,4) brings the main window back where it was; BMini again.
click_at $((340 + 302 + 5)) $((420 + 4 + 5))
wait_for 5 main_shown || fail "BMMax did not bring the main window back"
wait_for 5 mini_gone || fail "BMMax did not hide the mini player"
stored MiniPlayer Visible=0 && stored MiniPlayer Top=420 && stored MiniPlayer Left=340 &&
  stored Plor Visible=0 || fail "BMMax stored: $(tr -d '\r' <"$INI")"
window_geometry "$MAIN_WIN"
[[ "$X,$Y" == "$mx,$my" ]] || fail "the main window came back at $X,$Y, not $mx,$my"
click_at $((mx + 257 + 5)) $((my + 4 + 5))
wait_for 5 mini_shown || fail "BMini did not show the mini player again"

# BMExit (314,4) ends the program in mini mode.
click_at $((340 + 314 + 5)) $((420 + 4 + 5))
wait_for 10 bash -c "! kill -0 $PLAYER_PID" || fail "BMExit did not end the program"
# Volume: 32675 and two steps of 3268, from the mini bar, written after the main window's.
stored SoundPos Progress=39211 || fail "the mini bar's volume was not stored: $(section SoundPos)"
stored MiniPlayer Visible=0 && stored MiniPlayer Top=420 && stored MiniPlayer Left=340 &&
  stored Plor Visible=0 || fail "leaving in mini mode stored: $(tr -d '\r' <"$INI")"

# The next start shows the main window, and the mini player stays hidden.
start_player
sleep 1
mini_gone || fail "the mini player came up again at the next start"
quit_with_ctrl_q
echo "e2e mini player: passed"
