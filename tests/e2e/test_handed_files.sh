#!/usr/bin/env bash
# Files others hand to the running player: a file manager starting it once per
# file, a second start with thousands of paths, a path the list cannot keep, and
# an unreadable list among the files of a request or a drop.
source "$(dirname "$0")/lib.sh"
need_tools sox
start_xvfb
prepare_player
music="$E2E_DIR/music"
mkdir -p "$music/bad" "$music/many"
sox -n -r 44100 -c 2 -b 16 "$music/тон.wav" synth 60 sine 440 vol 0.5
printf '%s\r\n' '[MiniPlayer]' 'Visible=0' >"$INI"
saved_lines() { tr -d '\r' <"$E2E_DIR/app/quicksave.ZelkList"; }

shown() { xdotool search --onlyvisible --class '^zelkmusic$' 2>/dev/null | sort -n; }
# The player's windows shown now that were not at the start: its boxes.
boxes() { comm -13 <(echo "$before") <(shown); }
closed_box() { ! xdotool search --onlyvisible --class '^zelkmusic$' | grep -qx "$1"; }
close_box() {
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
    wait_for 3 closed_box "$1" && return 0
  done
  fail "the box $1 did not close"
}

# Fifty files that cannot be played, one second start each: never more than
# one box at a time, and every start ends at once.
for i in $(seq 1 50); do printf 'not a track' >"$music/bad/bad$i.mp3"; done
start_player
sleep 1.2 # the deferred start-up
before=$(shown)
starts=()
for i in $(seq 1 50); do
  timeout 20 "$PLAYER" "$music/bad/bad$i.mp3" >/dev/null 2>&1 &
  starts+=($!)
done
for pid in "${starts[@]}"; do wait "$pid" || fail "a second start did not end cleanly"; done
closed=0
quiet=0 # checks in a row with no box open
while ((quiet < 10 && closed < 50)); do
  sleep 0.3
  n=$(boxes | grep -c . || true)
  ((n <= 1)) || fail "$n boxes are open at once"
  if ((n == 1)); then
    close_box "$(boxes)"
    closed=$((closed + 1))
    quiet=0
  else
    quiet=$((quiet + 1))
  fi
done
((closed >= 1)) || fail "no box said the files cannot be played"
((closed < 50)) || fail "one box came for each file"
[[ -z "$(boxes)" ]] || fail "boxes are still coming"
quit_with_ctrl_q
[[ $(saved_lines | grep -c '/bad/bad') == 50 ]] || fail "not all fifty files were added"

# Ten thousand paths handed to a second start all arrive.
python3 - "$music/many" <<'PY'
import os, sys
for i in range(10000):
    open(os.path.join(sys.argv[1], "трек %05d.mp3" % i), "w").close()
PY
start_player
sleep 1.2
mapfile -t many < <(printf '%s\n' "$music/many/"*.mp3)
timeout 60 "$PLAYER" "$music/тон.wav" "${many[@]}" >"$E2E_DIR/second.log" 2>&1 ||
  fail "the second start with 10,000 paths did not end cleanly"
sleep 1
quit_with_ctrl_q
[[ $(saved_lines | grep -c '/many/') == 10000 ]] ||
  fail "$(saved_lines | grep -c '/many/') of 10,000 paths arrived"

# A path with a line break is refused with a box naming it; the kept list stays
# one path a line. An unreadable list beside a track: the track is still added.
broken="$music/два
ряда.wav"
cp "$music/тон.wav" "$broken"
mkfifo "$music/fifo.ZelkList"
rm -f "$E2E_DIR/app/quicksave.ZelkList"
start_player
sleep 1.2
before=$(shown)
timeout 20 "$PLAYER" "$broken" "$music/fifo.ZelkList" "$music/тон.wav" >/dev/null 2>&1 ||
  fail "the second start did not end cleanly"
wait_for 10 bash -c "[[ -n \"\$(comm -13 <(echo '$before') <(xdotool search --onlyvisible --class '^zelkmusic\$' | sort -n))\" ]]" ||
  fail "no box said what was left out"
[[ $(boxes | grep -c .) == 1 ]] || fail "more than one box for one request"
close_box "$(boxes)"
sleep 0.3
quit_with_ctrl_q
[[ "$(saved_lines)" == "$music/тон.wav" ]] || fail "the kept list is: $(saved_lines | tr '\n' '|')"

# The same drop: finished at once although a box follows, and the track is added.
rm -f "$E2E_DIR/app/quicksave.ZelkList"
start_player
sleep 1.2
before=$(shown)
timeout 5 /usr/bin/python3 "$(dirname "$0")/xdnd_drop.py" "$MAIN_WIN" "$music/fifo.ZelkList" \
  "$music/тон.wav" || fail "the drop was not finished at once"
wait_for 10 bash -c "[[ -n \"\$(comm -13 <(echo '$before') <(xdotool search --onlyvisible --class '^zelkmusic\$' | sort -n))\" ]]" ||
  fail "no box said the list cannot be read"
close_box "$(boxes)"
# Something selected, so that the list is kept at the end.
xdotool windowfocus --sync "$MAIN_WIN" 2>/dev/null || true
sleep 0.3
quit_with_ctrl_q
[[ "$(saved_lines)" == "$music/тон.wav" ]] || fail "after the drop the kept list is: $(saved_lines | tr '\n' '|')"
echo "e2e handed files: passed"
