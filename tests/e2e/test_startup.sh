#!/usr/bin/env bash
# The executable links neither FFmpeg nor SDL. First start: the frameless main
# window at its first-start place; a second start shows nothing and ends by
# itself; with the play list attached, its button shows it right under the
# main window; Ctrl+Q from the context menu ends the program and leaves the
# window's place in the settings file.
source "$(dirname "$0")/lib.sh"
start_xvfb
prepare_player
# FFmpeg and SDL are loaded with the audio module, never linked into the player.
linked=$(ldd "$PLAYER") || fail "ldd cannot read the player"
grep -Eq 'libav(codec|format)|libSDL2' <<<"$linked" && fail "the player links FFmpeg or SDL"
printf '[AttachPL]\nChecked=1\n' >"$INI"
start_player

window_geometry "$MAIN_WIN"
[[ "$WIDTH" == 290 && "$HEIGHT" == 95 ]] || fail "main window is ${WIDTH}x${HEIGHT}, not 290x95"
[[ "$X" == 200 && "$Y" == 110 ]] || fail "main window is at $X,$Y, not 200,110"
screenshot /tmp/zelk-e2e-startup.png

# A second start ends by itself, with exit code 0, and shows no second window.
# How fast it ends is the start-up benchmark's to report, not a test's.
began=$(date +%s%N)
timeout 20 "$PLAYER" >"$E2E_DIR/second.log" 2>&1 || fail "second start did not end cleanly"
took_ms=$((($(date +%s%N) - began) / 1000000))
echo "second start ended in ${took_ms} ms"
count=0
for w in $(xdotool search --onlyvisible --name '^Zelk music$'); do
  window_geometry "$w"
  [[ "$WIDTH" == 290 && "$HEIGHT" == 95 ]] && count=$((count + 1))
done
[[ "$count" == 1 ]] || fail "$count main windows after a second start"
kill -0 "$PLAYER_PID" || fail "the first instance ended"

# The play-list button (client 255,45, 24 x 14) shows the attached play list
# right under the main window.
window_geometry "$MAIN_WIN"
main_x=$X main_y=$Y
xdotool mousemove $((main_x + 255 + 12)) $((main_y + 45 + 7)) click 1
play_list_window() {
  xdotool search --onlyvisible --name '^Список$' | head -1 | grep .
}
wait_for 10 play_list_window || fail "the play-list window did not appear"
window_geometry "$(play_list_window)"
[[ "$WIDTH" == 290 && "$HEIGHT" == 222 ]] || fail "play list is ${WIDTH}x${HEIGHT}, not 290x222"
[[ "$X" == "$main_x" && "$Y" == $((main_y + 95)) ]] ||
  fail "play list is at $X,$Y, not $main_x,$((main_y + 95))"
screenshot /tmp/zelk-e2e-startup-playlist.png

# The deferred start-up has run by now; move the window and quit with Ctrl+Q.
sleep 1.5
xdotool windowmove "$MAIN_WIN" 300 220
# The server has moved it before the key below is sent, so the player reads the move first.
moved() { window_geometry "$MAIN_WIN"; [[ "$X,$Y" == 300,220 ]]; }
wait_for 5 moved || fail "the main window could not be moved"
quit_with_ctrl_q

[[ -f "$INI" ]] || fail "no settings file beside the executable"
grep -q '^Top=220' "$INI" && grep -q '^Left=300' "$INI" || {
  cat "$INI" >&2
  fail "the main window's place was not stored"
}
echo "e2e startup: passed"
