#!/usr/bin/env bash
# Places and screens: an X screen 2560 wide split into two monitors. A stored
# place on the right monitor is kept; removing that monitor while the player
# runs brings the window onto the left one (and that place is stored); a
# stored place off every monitor comes back at the start, with no window
# manager and under openbox.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktop_lib.sh"
need_tools xrandr
start_xvfb 2560x800
prepare_player

# The output's own monitor gives way to the left one; the right one has no output.
xrandr --setmonitor left 1280/339x800/212+0+0 screen
xrandr --setmonitor right 1280/339x800/212+1280+0 none

at() { window_geometry "$1"; [[ "$X,$Y" == "$2,$3" ]]; }
expect_at() {
  wait_for 5 at "$1" "$2" "$3" || { window_geometry "$1"; fail "$4 is at $X,$Y, not $2,$3"; }
}
stored_place() {
  local plor
  plor=$(tr -d '\r' <"$INI" | sed -n '/^\[Plor\]/,/^\[/p')
  grep -qx "Left=$1" <<<"$plor" && grep -qx "Top=$2" <<<"$plor" ||
    fail "the stored place is not $1,$2: $plor"
}
place_at() {
  printf '[Plor]\r\nLeft=%s\r\nTop=%s\r\n[MiniPlayer]\r\nVisible=0\r\n' "$1" "$2" >"$INI"
}

place_at 1700 200
start_player
expect_at "$MAIN_WIN" 1700 200 "the main window on the right monitor"
xrandr --delmonitor right
# Moved the shortest way: its right edge on the left monitor's.
expect_at "$MAIN_WIN" $((1280 - 290)) 200 "the main window once the right monitor went"
quit_with_ctrl_q
stored_place 990 200

# Only the left monitor from here on.
for wm in none openbox; do
  echo "start off every monitor, window manager: $wm"
  [[ "$wm" == openbox ]] && start_openbox
  place_at 1700 200
  start_player
  expect_at "$MAIN_WIN" 990 200 "the main window stored off every monitor"
  quit_with_ctrl_q
  stored_place 990 200
  # A place on the monitor is used exactly as stored.
  place_at 1135 650
  start_player
  expect_at "$MAIN_WIN" 1135 650 "the main window half on the monitor"
  quit_with_ctrl_q
done
echo "e2e screens: passed"
