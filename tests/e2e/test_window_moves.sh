#!/usr/bin/env bash
# Moving the frameless windows by their strips, on a plain X server (the window
# follows the pointer itself) and under openbox (the window manager's move):
# a left drag of the main window's strip moves it and the attached list
# follows, shown or not; a right drag moves nothing; a click without motion
# moves nothing and leaves the keys to the player; the stored places are the
# real ones. The main and play-list windows are shaped with 11 x 11 rounded
# corners, read back from the X server.
source "$(dirname "$0")/lib.sh"
start_xvfb
prepare_player

# Drags from screen point $1,$2 by $3,$4 with button $5, in small steps.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 button=$5 i
  xdotool mousemove "$x" "$y"
  sleep 0.1
  xdotool mousedown "$button"
  sleep 0.2
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $((x + dx * i / 6)) $((y + dy * i / 6))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup "$button"
  sleep 0.3
}
at() { window_geometry "$1"; [[ "$X,$Y" == "$2,$3" ]]; }
expect_at() {
  wait_for 5 at "$1" "$2" "$3" || { window_geometry "$1"; fail "$4 is at $X,$Y, not $2,$3"; }
}
# Not on the screen (unmapped, or gone).
unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# The context menu: the player's shown window that is neither the main one nor the list.
context_menu() {
  xdotool search --onlyvisible --class '^zelkmusic$' | grep -vx -e "$MAIN_WIN" -e "$LIST_WIN" |
    head -1 | grep .
}
# Escape closes the menu once it has the keyboard; should the key come before,
# a click on the bare screen closes it.
close_context_menu() {
  local menu
  menu=$(context_menu) || return 0
  xdotool key Escape
  wait_for 2 unmapped "$menu" && return 0
  xdotool mousemove 1270 790 click 1
  wait_for 5 unmapped "$menu" || fail "the context menu stayed open"
}
shape_ok() { /usr/bin/python3 "$(dirname "$0")/x_shape.py" "$1" "$2" "$3" || fail "$4 has no rounded shape"; }

# One run of the player: drags, then the places it stores.
run_moves() {
  printf '[AttachPL]\r\nChecked=1\r\n[MiniPlayer]\r\nVisible=0\r\n' >"$INI"
  start_player
  # Let the deferred start-up pass before anything is clicked.
  sleep 1.5
  window_geometry "$MAIN_WIN"
  local mx=$X my=$Y
  # Play list shown by its button, right under the main window.
  xdotool mousemove $((mx + 255 + 12)) $((my + 45 + 7)) click 1
  wait_for 10 window_of_size 290 222 || fail "the play list did not appear"
  LIST_WIN=$(window_of_size 290 222)
  expect_at "$LIST_WIN" "$mx" $((my + 95)) "the play list"

  shape_ok "$MAIN_WIN" 290 95 "the main window"
  shape_ok "$LIST_WIN" 290 222 "the play list"

  # Left drag on the strip (client 24,0 209 x 18): the window moves, the list follows.
  drag $((mx + 24 + 100)) $((my + 9)) 150 120 1
  expect_at "$MAIN_WIN" $((mx + 150)) $((my + 120)) "the main window after the drag"
  expect_at "$LIST_WIN" $((mx + 150)) $((my + 120 + 95)) "the attached play list"
  mx=$((mx + 150)) my=$((my + 120))

  # A right drag opens the context menu and moves nothing (let go up and left of the
  # press, outside the menu, which opens down and right of it).
  drag $((mx + 24 + 100)) $((my + 9)) -80 -8 3
  wait_for 5 context_menu || fail "a right drag opened no context menu"
  close_context_menu
  expect_at "$MAIN_WIN" "$mx" "$my" "the main window after a right drag"

  # With the list hidden it still goes under the main window.
  xdotool mousemove $((mx + 255 + 12)) $((my + 45 + 7)) click 1
  wait_for 5 unmapped "$LIST_WIN" || fail "the play list did not hide"
  drag $((mx + 24 + 50)) $((my + 9)) -100 -60 1
  expect_at "$MAIN_WIN" $((mx - 100)) $((my - 60)) "the main window after the second drag"
  mx=$((mx - 100)) my=$((my - 60))

  # A click on the strip is no drag: the window stays where it was once the
  # pointer moves on, and the next key is the player's (F4 shows the list).
  xdotool mousemove $((mx + 24 + 80)) $((my + 9)) click 1
  sleep 0.3
  xdotool mousemove $((mx + 24 + 80 + 200)) $((my + 9 + 150))
  sleep 0.3
  expect_at "$MAIN_WIN" "$mx" "$my" "the main window after a click on its strip"
  xdotool mousemove $((mx + 24 + 80)) $((my + 9 + 30))
  xdotool key F4
  wait_for 5 window_of_size 290 222 || fail "the key after a click on the strip did not reach the player"
  expect_at "$LIST_WIN" "$mx" $((my + 95)) "the play list shown again"
  expect_at "$MAIN_WIN" "$mx" "$my" "the main window after the key"

  quit_with_ctrl_q
  local ini
  ini=$(tr -d '\r' <"$INI")
  grep -qx "Top=$my" <<<"$(sed -n '/^\[Plor\]/,/^\[/p' <<<"$ini")" &&
    grep -qx "Left=$mx" <<<"$(sed -n '/^\[Plor\]/,/^\[/p' <<<"$ini")" ||
    fail "the main window's place $mx,$my was not stored: $ini"
  grep -qx "Top=$((my + 95))" <<<"$(sed -n '/^\[PlayList\]/,/^\[/p' <<<"$ini")" ||
    fail "the hidden list was not placed under the main window: $ini"
}

echo "without a window manager"
run_moves

echo "under openbox"
need_tools openbox
openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
E2E_PIDS+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 10 wm_running || fail "openbox did not start"
run_moves
echo "e2e window moves: passed"
