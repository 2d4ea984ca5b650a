#!/usr/bin/env bash
# Window keys in the real window: Space pauses and resumes, a held Up raises
# the volume once per repeat, a held Right seeks once, on release.
source "$(dirname "$0")/lib.sh"
need_tools sox playerctl
start_xvfb
start_session_bus
prepare_player
cat >"$INI" <<INI
[SoundPos]
Progress=10000
INI
autoplay_track "$E2E_DIR/music/tone.wav" 120

start_player
wait_for 15 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]]' ||
  fail "the track did not start"
xdotool windowfocus --sync "$MAIN_WIN" 2>/dev/null || xdotool windowfocus "$MAIN_WIN"

status() { wait_for 5 bash -c "[[ \"\$(playerctl -p zelkmusic status 2>/dev/null)\" == $1 ]]"; }
xdotool key --window "$MAIN_WIN" space
status Paused || fail "Space did not pause: $(mpris status)"
xdotool key --window "$MAIN_WIN" space
status Playing || fail "Space did not resume: $(mpris status)"

# Held Up: the server repeats the key (after 660 ms, then 25 per second).
xdotool keydown Up
sleep 1.2
xdotool keyup Up
sleep 0.3
steps=$(python3 -c "print(round((float('$(mpris volume)') * 65350 - 10000) / 3267))")
((steps >= 3)) || fail "held Up raised the volume by $steps steps only"

# Held Right: one seek of 10 s when it is released, however long it was held.
before=$(mpris position)
xdotool keydown Right
sleep 1.2
mid=$(mpris position)
xdotool keyup Right
sleep 0.3
after=$(mpris position)
python3 - "$before" "$mid" "$after" <<'PY' || fail "held Right: $before, $mid, $after"
import sys
before, mid, after = map(float, sys.argv[1:])
assert mid - before < 3, "seeked while held"
assert 9 < after - mid < 12, "not one seek of 10 s"
PY
quit_with_ctrl_q
echo "OK"
