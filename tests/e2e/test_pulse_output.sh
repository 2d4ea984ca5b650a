#!/usr/bin/env bash
# Playing through a real sound server (a private PulseAudio with a null sink):
# the sink's monitor hears the tone; the last sink unloaded while playing and
# the server killed bring one box and no crash, and the sound comes back by
# itself with the sink and with the server; a server without a sink at start
# is said at play and plays once a sink is there. The settings are written at
# the end, so the player lived through it all. With ZELK_SOUND_SERVER=pipewire
# the same on PipeWire, whose PulseAudio service puts a stand-in sink in place
# of the last one: there the sink's going is no loss, only no crash.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../support/pulse_server.sh"
need_tools sox pulseaudio pactl parec playerctl
start_xvfb
start_session_bus
prepare_player
start_sound_server
printf '[MiniPlayer]\r\nVisible=0\r\n' >"$INI"
autoplay_track "$E2E_DIR/music/tone.wav" 300

windows() { xdotool search --onlyvisible --name '^Zelk music$' 2>/dev/null | wc -l; }
has_windows() { (($(windows) == $1)); }
alive() { kill -0 "$PLAYER_PID" 2>/dev/null || fail "the player ended ($1)"; }
status() { playerctl -p zelkmusic status 2>/dev/null || true; }
# One box and only one, a while after it came; then it is closed.
one_box_then_close() {
  wait_for 15 has_windows 2 || fail "no box said the output was lost ($1)"
  sleep 3
  has_windows 2 || fail "$(windows) windows: the box came more than once ($1)"
  alive "$1"
  local box
  box=$(xdotool search --onlyvisible --name '^Zelk music$' | grep -vx "$MAIN_WIN" | head -1)
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return 2>/dev/null || true
  wait_for 5 has_windows 1 || fail "the box did not close ($1)"
}

start_player
wait_for 20 pulse_hears_sound || fail "the sink's monitor hears nothing"
has_windows 1 || fail "$(windows) windows at start"

echo "the last sink unloaded while playing"
pulse_unload_sink
if [[ "$PULSE_FLAVOUR" == pipewire ]]; then
  sleep 3
  alive "sink unloaded"
  has_windows 1 || fail "a box, though a stand-in sink took the stream"
else
  one_box_then_close "sink unloaded"
fi
[[ "$(status)" == Playing ]] || fail "not playing while waiting for a sink: $(status)"
pulse_load_sink
wait_for 20 pulse_hears_sound || fail "no sound once the sink was back"
alive "sink back"

echo "the server killed and started again"
pulse_kill
one_box_then_close "server killed"
pulse_restart || fail "the server did not start again"
E2E_PIDS+=("${PULSE_PIDS[@]}")
wait_for 20 pulse_hears_sound || fail "no sound once the server was back"
has_windows 1 || fail "$(windows) windows after the server came back"

echo "paused, the sink unloaded: nothing is said"
playerctl -p zelkmusic pause
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Paused ]]' ||
  fail "did not pause"
pulse_unload_sink
sleep 3
has_windows 1 || fail "a box while paused"
alive "sink unloaded while paused"
pulse_load_sink
playerctl -p zelkmusic play
wait_for 20 pulse_hears_sound || fail "no sound after play"
quit_with_ctrl_q
grep -q '^Top=' "$INI" || fail "the settings were not written at the end"

[[ "$PULSE_FLAVOUR" == pipewire ]] && { echo "e2e pipewire output: passed"; exit 0; }

echo "a server without a sink at start"
pulse_unload_sink
start_player
# The start's play finds no output: it says so, and nothing crashes.
wait_for 15 has_windows 2 || fail "the failed play at start said nothing"
alive "no sink at start"
box=$(xdotool search --onlyvisible --name '^Zelk music$' | grep -vx "$MAIN_WIN" | head -1)
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return 2>/dev/null || true
wait_for 5 has_windows 1 || fail "the box did not close"
pulse_load_sink
playerctl -p zelkmusic play
wait_for 20 pulse_hears_sound || fail "no sound once a sink was there"
quit_with_ctrl_q
echo "e2e pulse output: passed"
