#!/usr/bin/env bash
# Each decoder through the real player: an MP3 (libmpg123) and a WMA (FFmpeg's
# plug-in) restored at start play their tone at the disk driver; the player
# maps FFmpeg's plug-in only for the WMA, and before the first track not even
# the audio module. FFmpeg is linked into its plug-in: no libav* is ever mapped.
source "$(dirname "$0")/lib.sh"
need_tools ffmpeg
start_xvfb

maps_of_player() {
  (grep -oE 'zelkmusic-(audio|ffmpeg)\.so|lib(av|sw)[a-z]+\.so' /proc/"$PLAYER_PID"/maps || true) |
    sort -u | tr '\n' ' '
}
# Keeps each run's output for the sanitizer check at the end.
quit_and_keep_log() {
  quit_with_ctrl_q
  mv "$E2E_DIR/player.log" "$E2E_DIR/player-$1.log"
}

prepare_player
start_player
sleep 1.5
[[ -z "$(maps_of_player)" ]] || fail "mapped before the first track: $(maps_of_player)"
quit_and_keep_log idle

for kind in mp3:libmp3lame wma:wmav2; do
  ext=${kind%%:*} codec=${kind#*:}
  rm -rf "$E2E_DIR/app" "$E2E_DIR/home" "$SDL_DISKAUDIOFILE"
  prepare_player
  track="$E2E_DIR/music/тон 440.$ext"
  mkdir -p "$(dirname "$track")"
  ffmpeg -hide_banner -loglevel error -y -f lavfi \
    -i "aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t):s=44100:d=6" -c:a "$codec" -b:a 128k \
    "$track" || fail "ffmpeg could not make the $ext fixture"
  printf '%s\r\n' "$track" >"$E2E_DIR/app/quicksave.ZelkList"
  printf '0\r\n0\r\n0\r\n' >"$E2E_DIR/app/config.ini"
  printf '[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=1\r\n[AutoPlay]\r\nChecked=1\r\n' >"$INI"
  start_player
  wait_for 15 test -s "$SDL_DISKAUDIOFILE" || fail "$ext: nothing was played"
  sleep 1.5
  python3 - "$SDL_DISKAUDIOFILE" <<'PY' || fail "$ext: the output is not the track"
import struct, sys
data = open(sys.argv[1], "rb").read()
count = len(data) // 2
left = struct.unpack(f"<{count}h", data[: count * 2])[0::2][-44100:]
peak = max(abs(v) for v in left) if left else 0
crossings = sum(1 for a, b in zip(left, left[1:]) if (a < 0) != (b < 0))
f = crossings / 2 / (len(left) / 44100) if left else 0
# The level is the volume bar's; the tone is what tells the track.
if not (0.1 < peak / 32768 < 1.01 and abs(f - 440) < 15):
    print(f"peak {peak}, {f:.1f} Hz", file=sys.stderr)
    sys.exit(1)
PY
  mapped="$(maps_of_player)"
  if [[ $ext == mp3 ]]; then
    [[ $mapped == "zelkmusic-audio.so " ]] || fail "an MP3 mapped: $mapped"
  else
    [[ $mapped == "zelkmusic-audio.so zelkmusic-ffmpeg.so " ]] || fail "a WMA mapped: $mapped"
  fi
  quit_and_keep_log "$ext"
done
echo "e2e formats: passed"
