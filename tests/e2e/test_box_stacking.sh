#!/usr/bin/env bash
# An error box raised while the track properties dialog (which stays on top)
# is open comes up above that dialog, with and without a window manager.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktop_lib.sh"
start_xvfb
prepare_player

# A listed track that is gone: its properties open the dialog, then the error box.
setup() {
  printf '%s\r\n' "$E2E_DIR/music/пропал.mp3" >"$E2E_DIR/app/quicksave.ZelkList"
  printf '0\r\n0\r\n0\r\n' >"$E2E_DIR/app/config.ini"
  printf '%s\r\n' '[Loadd]' 'Checked=1' '[LoadPL]' 'Checked=1' '[TrackNum]' 'Checked=1' >"$INI"
}

shown() { xdotool search --onlyvisible --class '^zelkmusic$' 2>/dev/null | sort -n; }
properties() { xdotool search --onlyvisible --name '^Свойства$' 2>/dev/null | head -1; }
# The window of the box: shown, of the program, neither the main window nor the dialog.
the_box() {
  local w
  for w in $(comm -13 <(echo "$before") <(shown)); do
    [[ "$w" == "$(properties)" ]] || { echo "$w"; return 0; }
  done
  return 1
}
# Bottom to top: the manager's stacking list, or the root's children without one.
stacking() {
  if [[ "$1" == wm ]]; then
    xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r w; do echo $((w)); done
  else
    xwininfo -root -children | awk '/^ +0x/ {print $1}' | tac | while read -r w; do echo $((w)); done
  fi
}
# The place of a window in the stacking list.
place_of() {
  local n
  n=$(stacking "$2" | grep -nx "$1" | cut -d: -f1)
  [[ -n "$n" ]] && echo "$n"
}

run_once() { # <wm|plain>
  local mode=$1
  setup
  start_player
  sleep 1.5 # the deferred start-up reads the list
  before=$(shown)
  window_geometry "$MAIN_WIN"
  # "Свойства" is the fifth item of the main window's menu.
  xdotool mousemove $((X + 150)) $((Y + 60)) click 3
  sleep 0.4
  for _ in 1 2 3 4 5; do xdotool key Down; done
  xdotool key Return
  wait_for 10 properties || fail "[$mode] the properties dialog did not open"
  wait_for 10 the_box || fail "[$mode] no error box came up"
  local box info
  box=$(the_box)
  info=$(properties)
  wait_for 5 place_of "$box" "$mode" || fail "[$mode] the box is not stacked"
  local pb pi
  pb=$(place_of "$box" "$mode")
  pi=$(place_of "$info" "$mode")
  ((pb > pi)) || fail "[$mode] the box ($pb) is beneath the properties dialog ($pi)"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_for 5 bash -c "! xdotool search --onlyvisible --class '^zelkmusic$' | grep -qx $box" ||
    fail "[$mode] the box did not close"
  quit_with_ctrl_q
}

run_once plain
start_openbox
run_once wm
echo "e2e box stacking: passed"
