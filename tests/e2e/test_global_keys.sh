#!/usr/bin/env bash
# System-wide keys: with another program's window focused, the media play key
# pauses and resumes, and the configured keypad keys act (globalUse checked).
source "$(dirname "$0")/lib.sh"
need_tools sox playerctl
start_xvfb
start_session_bus
prepare_player
cat >"$INI" <<INI
[globalUse]
Checked=1
INI
autoplay_track "$E2E_DIR/music/tone.wav" 60

start_player
wait_for 15 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]]' ||
  fail "the track did not start: $(mpris status)"

# Another client's window has the focus.
xev -name other >/dev/null 2>&1 &
E2E_PIDS+=($!)
wait_for 10 xdotool search --name '^other$' || fail "no other window"
other=$(xdotool search --name '^other$' | head -1)
xdotool windowfocus --sync "$other" 2>/dev/null || xdotool windowfocus "$other"
[[ "$(xdotool getwindowfocus)" == "$other" ]] || fail "the other window has no focus"

xdotool key XF86AudioPlay
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Paused ]]' ||
  fail "the media play key did not pause: $(mpris status)"
xdotool key XF86AudioPlay
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]]' ||
  fail "the media play key did not resume: $(mpris status)"

# Keypad minus lowers the volume by the options' step (10 % by default), with
# Caps Lock on as well.
before=$(mpris volume)
xdotool key Caps_Lock KP_Subtract Caps_Lock
wait_for 5 bash -c "[[ \"\$(playerctl -p zelkmusic volume 2>/dev/null)\" != \"$before\" ]]" ||
  fail "keypad minus did not lower the volume ($before)"
after=$(mpris volume)
python3 -c "import sys; b,a=float('$before'),float('$after'); sys.exit(0 if abs((b-a)-3268/65350)<0.002 else 1)" ||
  fail "volume went from $before to $after"

# The media stop key.
xdotool key XF86AudioStop
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Stopped ]]' ||
  fail "the media stop key did not stop: $(mpris status)"
[[ "$(xdotool getwindowfocus)" == "$other" ]] || fail "the keys took the focus away"
quit_with_ctrl_q
echo "OK"
