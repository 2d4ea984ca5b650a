#!/usr/bin/env bash
# Window keys act whatever modifier is held with them and however the releases
# come: Ctrl+N plays the next track, Shift+B the one before, Ctrl+Right seeks,
# also when the modifier is let go a few milliseconds before the key.
source "$(dirname "$0")/lib.sh"
need_tools sox playerctl
start_xvfb
start_session_bus
prepare_player
mkdir -p "$E2E_DIR/music"
for name in one two; do
  sox -n -r 44100 -c 2 -b 16 "$E2E_DIR/music/$name.wav" synth 120 sine 440 vol 0.5
done
printf '%s\r\n' "$E2E_DIR/music/one.wav" "$E2E_DIR/music/two.wav" >"$E2E_DIR/app/quicksave.ZelkList"
printf '0\r\n0\r\n0\r\n' >"$E2E_DIR/app/config.ini"
printf '%s\r\n' '[Loadd]' 'Checked=1' '[LoadPL]' 'Checked=1' '[AutoPlay]' 'Checked=1' \
  '[MiniPlayer]' 'Visible=0' >"$INI"

start_player
# The title is the file name without its extension (the fixtures carry no tags).
title_is() { wait_for 5 bash -c "[[ \"\$(playerctl -p zelkmusic metadata xesam:title 2>/dev/null)\" == *$1 ]]"; }
title_is one || fail "the first track did not start: $(mpris metadata xesam:title)"
wait_for 10 bash -c "[[ \"\$(playerctl -p zelkmusic status 2>/dev/null)\" == Playing ]]" ||
  fail "not playing"
xdotool windowfocus --sync "$MAIN_WIN" 2>/dev/null || xdotool windowfocus "$MAIN_WIN"

# early: the modifier's release 2 ms before the key's, as fast fingers do;
# xdotool: its own chord, modifier first as well.
press() { # <early|xdotool> <modifier> <key>
  if [[ "$1" == early ]]; then
    xdotool keydown "$2" sleep 0.02 keydown "$3" sleep 0.05 keyup "$2" sleep 0.002 keyup "$3"
  else
    xdotool key "$2+$3"
  fi
}
position() { python3 -c "print(int(float('$(mpris position)')))"; }
for how in early xdotool; do
  press "$how" ctrl n
  title_is two || fail "$how Ctrl+N: $(mpris metadata xesam:title)"
  press "$how" shift b
  title_is one || fail "$how Shift+B: $(mpris metadata xesam:title)"
  before=$(position)
  press "$how" ctrl Right
  wait_for 5 bash -c "p=\$(playerctl -p zelkmusic position 2>/dev/null); ((\${p%.*} >= $before + 9))" ||
    fail "$how Ctrl+Right: from $before to $(mpris position)"
done
quit_with_ctrl_q
echo "e2e key chords: passed"
