#!/usr/bin/env bash
# First start: the frameless main window at its first-start place; a second
# start shows nothing and ends; Ctrl+Q from the context menu ends the program
# and leaves the window's place in the settings file.
source "$(dirname "$0")/lib.sh"
start_xvfb
prepare_player
start_player

window_geometry "$MAIN_WIN"
[[ "$WIDTH" == 290 && "$HEIGHT" == 95 ]] || fail "main window is ${WIDTH}x${HEIGHT}, not 290x95"
[[ "$X" == 200 && "$Y" == 110 ]] || fail "main window is at $X,$Y, not 200,110"
screenshot /tmp/zelk-e2e-startup.png

# A second start ends by itself, with exit code 0, and shows no second window.
timeout 20 "$PLAYER" >"$E2E_DIR/second.log" 2>&1 || fail "second start did not end cleanly"
count=$(xdotool search --onlyvisible --name '^Zelk music$' | wc -l)
[[ "$count" == 1 ]] || fail "$count main windows after a second start"
kill -0 "$PLAYER_PID" || fail "the first instance ended"

# The deferred start-up has run by now; move the window and quit with Ctrl+Q.
sleep 1.5
xdotool windowmove "$MAIN_WIN" 300 220
sleep 0.5
xdotool windowactivate --sync "$MAIN_WIN" 2>/dev/null || xdotool windowfocus "$MAIN_WIN"
xdotool key --window "$MAIN_WIN" ctrl+q
wait_for 15 bash -c "! kill -0 $PLAYER_PID" || fail "Ctrl+Q did not end the program"

[[ -f "$INI" ]] || fail "no settings file beside the executable"
grep -q '^Top=220' "$INI" && grep -q '^Left=300' "$INI" || {
  cat "$INI" >&2
  fail "the main window's place was not stored"
}
echo "e2e startup: passed"
