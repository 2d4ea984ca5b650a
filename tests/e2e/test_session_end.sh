#!/usr/bin/env bash
# The end of the session (SIGTERM) saves without asking, even with the exit
# confirmation on: the settings file, the quick-save list, and the program ends.
source "$(dirname "$0")/lib.sh"
command -v sox >/dev/null || fail "sox is needed to make the fixture"
start_xvfb
prepare_player

mkdir -p "$E2E_DIR/music"
for n in 1 2; do sox -n -r 22050 -c 1 -b 16 "$E2E_DIR/music/song $n.wav" synth 5 sine 330; done
printf '%s\r\n' "$E2E_DIR/music/song 1.wav" "$E2E_DIR/music/song 2.wav" >"$E2E_DIR/app/quicksave.ZelkList"
printf '5000\r\n0\r\n1\r\n' >"$E2E_DIR/app/config.ini"
cat >"$INI" <<INI
[Loadd]
Checked=1
[LoadPL]
Checked=1
[AutoPlay]
Checked=1
[TrackNum]
Checked=1
[ExitWindow]
Checked=1
INI
rm -f "$E2E_DIR/app/quicksave.ZelkList.bak"
start_player
# The second track plays (index 1 from config.ini).
wait_for 15 test -s "$SDL_DISKAUDIOFILE" || fail "nothing was played"
# The list is written anew at the end: make the old one recognisable.
printf 'stale\r\n' >"$E2E_DIR/app/quicksave.ZelkList"

kill -TERM "$PLAYER_PID"
wait_for 15 bash -c "! kill -0 $PLAYER_PID" || fail "SIGTERM did not end the program"

expected=$(printf '%s\r\n' "$E2E_DIR/music/song 1.wav" "$E2E_DIR/music/song 2.wav")
actual=$(cat "$E2E_DIR/app/quicksave.ZelkList")
[[ "$actual" == "$expected" ]] || fail "quick-save list is: $actual"
grep -q '^\[Plor\]' "$INI" && grep -q '^Top=110' "$INI" || fail "the main window's settings were not written"
grep -q '^Progress=32675' "$INI" || fail "the volume was not written"
echo "e2e session end: passed"
