#!/usr/bin/env bash
# The last list, track and position come back at start: the disk output
# carries the second track's tone from the stored position on. The end of the
# session (SIGTERM) then saves without asking, even with the exit confirmation
# on: Stop's config.ini, the play list's and the main window's settings (less
# the three keys the session end leaves out), the quick-save list, and the
# program ends.
source "$(dirname "$0")/lib.sh"
need_tools sox
start_xvfb
prepare_player

m="$E2E_DIR/music"
mkdir -p "$m"
tone() { sox -n -r 44100 -c 2 -b 16 "$1" synth "$2" sine "$3" vol 0.5; }
tone "$m/song 1.wav" 6 330
# The second track changes its tone at 3 s, where playback resumes.
tone "$m/a.wav" 3 440
tone "$m/b.wav" 3 660
sox "$m/a.wav" "$m/b.wav" "$m/song 2.wav"
tone "$m/song 3.wav" 6 880
tracks=("$m/song 1.wav" "$m/song 2.wav" "$m/song 3.wav")
printf '%s\r\n' "${tracks[@]}" >"$E2E_DIR/app/quicksave.ZelkList"
printf '6000\r\n3000\r\n1\r\n' >"$E2E_DIR/app/config.ini"
printf '%s\r\n' '[Loadd]' 'Checked=1' '[LoadPL]' 'Checked=1' '[AutoPlay]' 'Checked=1' \
  '[TrackNum]' 'Checked=1' '[TrackPosStart]' 'Checked=1' '[ExitWindow]' 'Checked=1' \
  '[MiniPlayer]' 'Visible=0' >"$INI"
start_player
# Half a second to a second of sound, whatever the device format.
enough_heard() { (($(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0) >= 200000)); }
wait_for 15 enough_heard || fail "nothing was played"
# The list is written anew at the end: make the old one recognisable.
printf 'stale\r\n' >"$E2E_DIR/app/quicksave.ZelkList"

kill -TERM "$PLAYER_PID"
wait_for 15 bash -c "! kill -0 $PLAYER_PID" || fail "SIGTERM did not end the program"

python3 - "$SDL_DISKAUDIOFILE" <<'PY' || fail "the output is not the second track from 3 s on"
import struct, sys
data = open(sys.argv[1], "rb").read()
# 50 ms windows of the left channel that are loud throughout (no silence at
# either end), each with its frequency from the zero crossings.
def freqs(vals, scale, rate):
    left, n = vals[0::2], rate // 20
    for i in range(0, len(left) - n, n):
        w = left[i:i + n]
        # Four whole quarters: with 2205 frames a fifth slice of one frame
        # would make a window quiet whenever that frame is near zero.
        quarters = (w[k * n // 4:(k + 1) * n // 4] for k in range(4))
        if min(max(abs(v) for v in q) for q in quarters) < 0.1 * scale:
            continue
        yield sum(1 for a, b in zip(w, w[1:]) if (a < 0) != (b < 0)) / 2 * 20
for fmt, size, scale in (("h", 2, 32768), ("f", 4, 1.0)):
    count = len(data) // size
    vals = struct.unpack(f"<{count}{fmt}", data[: count * size])
    if not vals or max(abs(v) for v in vals) > 1.01 * scale:
        continue
    for rate in (44100, 48000):
        f = list(freqs(vals, scale, rate))
        if len(f) >= 10 and sum(abs(x - 660) < 15 for x in f) >= 0.9 * len(f):
            other = [x for x in f if min(abs(x - o) for o in (330, 440, 880)) < 15]
            sys.exit(f"other tones heard: {other}" if other else 0)
sys.exit("no 660 Hz tone found")
PY

expected=$(printf '%s\r\n' "${tracks[@]}" | od -An -c)
actual=$(od -An -c <"$E2E_DIR/app/quicksave.ZelkList")
[[ "$actual" == "$expected" ]] || fail "quick-save list is: $(cat -A "$E2E_DIR/app/quicksave.ZelkList")"

# Stop, run by the session end, records the second track part-way in.
mapfile -t lines < <(tr -d '\r' <"$E2E_DIR/app/config.ini")
[[ ${#lines[@]} == 3 && ${lines[0]} == 6000 && ${lines[2]} == 1 ]] || fail "config.ini: ${lines[*]}"
((lines[1] > 3000 && lines[1] < 6000)) || fail "stored position ${lines[1]}"

ini=$(tr -d '\r' <"$INI")
for line in '[Plor]' 'Top=110' 'FormStyle=0' 'Progress=32675' '[Sleep]' '[ListView1]' 'ItemIndex=1'; do
  grep -qxF "$line" <<<"$ini" || fail "no line $line in the settings file"
done
# Left out at session end: CornerCh/Checked, Ring/Hint and Plor/Visible (1 while shown).
grep -qxF '[CornerCh]' <<<"$ini" && fail "CornerCh/Checked was written at session end"
grep -qx 'Hint=.*' <<<"$ini" && fail "Ring/Hint was written at session end"
grep -qx 'Visible=1' <<<"$ini" && fail "Plor/Visible was written at session end"
echo "e2e session end: passed"
