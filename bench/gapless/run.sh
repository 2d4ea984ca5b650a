#!/usr/bin/env bash
# The silence between two tracks, through a private PulseAudio (or PipeWire,
# ZELK_SOUND_SERVER=pipewire) null sink recorded on its monitor: zelkmusic
# (the e2e test's pairs, tests/e2e/test_gapless.sh), another build of it
# (BASELINE=path/to/zelkmusic, e.g. one from before the gapless change) and
# mpv on the same pairs. Reports only; it never fails on the numbers.
#
# usage: bench/gapless/run.sh [path/to/zelkmusic]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
zelk="${1:-$root/build/zelkmusic}"
for tool in sox ffmpeg parec pactl mpv python3; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing" >&2; exit 1; }
done
measure="$root/tests/e2e/gap_measure.py"
# Silence looked for up to 2 s before the second tone, not the test's 100 ms.
export ZELK_GAP_BEFORE_MS=2000

# zelkmusic: the e2e test prints a line per pair.
zelk_line() {
  bash "$root/tests/e2e/test_gapless.sh" "$1" 2>&1 | grep 'where they meet' |
    sed 's/: longest silence where they meet / /; s/ ms, second tone.*//' || true
}
echo "zelkmusic ($zelk):"
zelk_line "$zelk" | sed 's/^/  /'
if [[ -n "${BASELINE:-}" ]]; then
  echo "zelkmusic, baseline ($BASELINE):"
  zelk_line "$BASELINE" | sed 's/^/  /'
fi

# mpv on the same pairs, on a server of its own.
work="$(mktemp -d /tmp/zelk-gapless-bench.XXXXXX)"
source "$root/tests/support/pulse_server.sh"
trap 'pulse_stop; rm -rf "$work"' EXIT
pulse_start "$work/pulse" >/dev/null || { echo "run.sh: no sound server" >&2; exit 1; }
tone() {
  local wav="$1"
  [[ "$1" == *.mp3 ]] && wav="$work/source.wav"
  sox -n -r "$2" -c 2 -b 16 "$wav" synth 1.5 sine "$3" vol 0.5
  if [[ "$1" == *.mp3 ]]; then
    ffmpeg -hide_banner -loglevel error -y -i "$wav" -c:a libmp3lame -b:a 128k "$1"
  fi
}
tone "$work/a.wav" 44100 440
tone "$work/b.wav" 44100 880
tone "$work/a.mp3" 44100 440
tone "$work/b.mp3" 44100 880
tone "$work/c.mp3" 48000 880
echo "mpv $(mpv --version | head -1 | cut -d' ' -f2):"
# The pair at two rates is left out: mpv was heard playing only one of its files.
for pair in "a.wav b.wav" "a.mp3 b.mp3"; do
  set -- $pair
  take="$work/take.raw"
  parec --raw --format=s16le --rate=44100 --channels=1 -d "$PULSE_SINK.monitor" >"$take" 2>/dev/null &
  recorder=$!
  sleep 0.3
  mpv --no-config --really-quiet --no-video --ao=pulse "$work/$1" "$work/$2" >/dev/null 2>&1
  sleep 0.5
  kill "$recorder"; wait "$recorder" 2>/dev/null || true
  read -r gap _ < <(python3 "$measure" "$take")
  echo "  $1-$2.raw $gap"
done
