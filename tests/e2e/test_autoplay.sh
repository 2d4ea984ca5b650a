#!/usr/bin/env bash
# The last list comes back at start and plays by itself: the disk audio driver
# receives the track's samples; Stop then records length, position and index
# in config.ini when the options ask for it.
source "$(dirname "$0")/lib.sh"
need_tools sox
start_xvfb
prepare_player

track="$E2E_DIR/music/тон 440.wav"
mkdir -p "$(dirname "$track")"
sox -n -r 44100 -c 2 -b 16 "$track" synth 6 sine 440 vol 0.5
printf '%s\r\n' "$track" >"$E2E_DIR/app/quicksave.ZelkList"
# Auto-play needs the record of the last track as well.
printf '6000\r\n0\r\n0\r\n' >"$E2E_DIR/app/config.ini"
cat >"$INI" <<INI
[Loadd]
Checked=1
[LoadPL]
Checked=1
[AutoPlay]
Checked=1
[TrackNum]
Checked=1
[TrackPosStart]
Checked=1
INI

start_player
# Sound arrives at the disk driver within a few seconds of the deferred start-up.
wait_for 15 test -s "$SDL_DISKAUDIOFILE" || fail "nothing was played"
sleep 1.5
python3 - "$SDL_DISKAUDIOFILE" <<'PY' || fail "the output is not the track"
import struct, sys, math
data = open(sys.argv[1], "rb").read()
# SDL's disk driver writes the device format; the player asks for signed 16-bit stereo
# or 32-bit float. Try both and look for a loud 440 Hz tone.
def zero_crossings(samples, rate):
    n = sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0))
    return n / 2 / (len(samples) / rate)
best = 0
for fmt, size in (("<h", 2), ("<f", 4)):
    count = len(data) // size
    vals = struct.unpack(f"<{count}{fmt[1]}", data[: count * size])
    left = vals[0::2][-44100:]
    peak = max(abs(v) for v in left) if left else 0
    scale = 32768 if size == 2 else 1.0
    if peak / scale < 0.2 or peak / scale > 1.01:
        continue
    for rate in (44100, 48000):
        f = zero_crossings(left, rate)
        if abs(f - 440) < 15:
            sys.exit(0)
        best = f
print("no 440 Hz tone found, last estimate", best, file=sys.stderr)
sys.exit(1)
PY

# Stop with the pointer, as a user would: config.ini gets length, position and index.
rm -f "$E2E_DIR/app/config.ini"
window_geometry "$MAIN_WIN"
xdotool mousemove $((X + 92 + 14)) $((Y + 63 + 15)) click 1
wait_for 5 test -s "$E2E_DIR/app/config.ini" || fail "Stop did not write config.ini"
mapfile -t lines < <(tr -d '\r' <"$E2E_DIR/app/config.ini")
[[ ${#lines[@]} == 3 ]] || fail "config.ini has ${#lines[@]} lines"
((lines[0] > 5900 && lines[0] < 6100)) || fail "stored length ${lines[0]}"
((lines[1] > 500 && lines[1] < lines[0])) || fail "stored position ${lines[1]}"
[[ ${lines[2]} == 0 ]] || fail "stored index ${lines[2]}"
echo "e2e autoplay: passed"
