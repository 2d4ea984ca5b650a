#!/usr/bin/env bash
# The timed action's time box takes typed digits: a click in the hours and
# "09", a click there again and "17", then minutes and seconds typed on; the
# time the player stores at exit is the one typed.
source "$(dirname "$0")/lib.sh"
start_xvfb
prepare_player
start_player

# The options dialog, from the main window's context menu (its sixth item).
open_options || open_options || fail "the options dialog did not open"
OPTIONS_WIN=$(xdotool search --onlyvisible --name '^Настройки$' | head -1)
window_geometry "$OPTIONS_WIN"
# The box stands at 224,100 (136 x 22) on the first page, under the tabs.
hours_x=$((X + 5 + 224 + 6)) hours_y=$((Y + 27 + 100 + 11))
type_at() { # <x> <y> <digits>
  xdotool mousemove "$1" "$2" click 1
  sleep 0.3
  xdotool type --delay 80 "$3"
  sleep 0.3
}
type_at "$hours_x" "$hours_y" 09
type_at "$((hours_x + 4))" "$hours_y" 17
xdotool type --delay 80 0530
sleep 0.3
quit_with_ctrl_q
stored=$(tr -d '\r' <"$INI" | sed -n '/^\[Data\]/,/^\[/p' | sed -n 's/^DateTime=//p')
[[ "$stored" == *" 17:05:30" ]] || fail "the time box stored \"$stored\", not 17:05:30"
echo "e2e typed time: passed"
