#!/usr/bin/env bash
# One track into the next through a real sound server (a private PulseAudio,
# or PipeWire with ZELK_SOUND_SERVER=pipewire), the sink's monitor recorded:
# two WAV tones, two MP3 tones, a WAV then an MP3 at another rate follow each
# other with no silence between them; a next file deleted while the first one
# plays is reported as any file that cannot be opened, and is not heard.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../support/pulse_server.sh"
need_tools sox ffmpeg pulseaudio pactl parec python3
start_xvfb
prepare_player
start_sound_server
MEASURE="$(dirname "$0")/gap_measure.py"
MUSIC="$E2E_DIR/music"
mkdir -p "$MUSIC"

# tone <file> <rate> <hz>: 1.5 s at half of full scale.
tone() {
  local wav="$1"
  [[ "$1" == *.mp3 ]] && wav="$E2E_DIR/source.wav"
  sox -n -r "$2" -c 2 -b 16 "$wav" synth 1.5 sine "$3" vol 0.5
  [[ "$1" == *.mp3 ]] && { ffmpeg -hide_banner -loglevel error -y -i "$wav" -c:a libmp3lame \
    -b:a 128k "$1" && rm "$wav"; }
  return 0
}
tone "$MUSIC/a.wav" 44100 440
tone "$MUSIC/b.wav" 44100 880
tone "$MUSIC/a.mp3" 44100 440
tone "$MUSIC/b.mp3" 44100 880
tone "$MUSIC/c.mp3" 48000 880
tone "$MUSIC/d.wav" 44100 880

printf '[MiniPlayer]\r\nVisible=0\r\n[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=1\r\n[AutoPlay]\r\nChecked=1\r\n' >"$INI"
windows() { xdotool search --onlyvisible --name '^Zelk music$' 2>/dev/null | wc -l; }
has_windows() { (($(windows) == $1)); }

# play_pair <first> <second> [while-playing command]: lists the two, starts
# the player (which plays the first) and records the monitor until a second
# of silence has followed the sound. The recording is in $TAKE.
play_pair() {
  printf '%s\r\n%s\r\n' "$1" "$2" >"$E2E_DIR/app/quicksave.ZelkList"
  printf '0\r\n0\r\n0\r\n' >"$E2E_DIR/app/config.ini"
  TAKE="$E2E_DIR/$(basename "$1")-$(basename "$2").raw"
  parec --raw --format=s16le --rate=44100 --channels=1 -d "$PULSE_SINK.monitor" >"$TAKE" 2>/dev/null &
  E2E_PIDS+=($!)
  start_player
  [[ -n "${3:-}" ]] && eval "$3"
  wait_for 30 python3 "$MEASURE" --ended "$TAKE" || fail "nothing was heard, or it did not end"
}
measure() {
  # The recorder is stopped first, so the file is complete.
  stop_recorder
  read -r GAP SECOND FIRST_HZ LAST_HZ < <(python3 "$MEASURE" "$TAKE")
  [[ -n "${ZELK_GAP_TAKES:-}" ]] && cp "$TAKE" "$ZELK_GAP_TAKES/"
  echo "$(basename "$TAKE"): longest silence where they meet ${GAP} ms, second tone ${SECOND} ms, ${FIRST_HZ} Hz then ${LAST_HZ} Hz"
}
stop_recorder() {
  sleep 0.5 # what the server still held
  kill "${E2E_PIDS[-1]}" 2>/dev/null || true
  wait "${E2E_PIDS[-1]}" 2>/dev/null || true
}

# pair <first> <second> <most silence, ms>: both heard, in order, nothing
# longer than that silent between them.
pair() {
  play_pair "$1" "$2"
  measure
  quit_with_ctrl_q
  python3 -c "import sys; sys.exit(0 if $GAP <= $3 else 1)" ||
    fail "$GAP ms of silence between $(basename "$1") and $(basename "$2") (at most $3)"
  ((SECOND > 1450 && SECOND < 1550)) || fail "the second tone lasted $SECOND ms, not 1500"
  ((FIRST_HZ > 400 && FIRST_HZ < 480 && LAST_HZ > 840 && LAST_HZ < 920)) ||
    fail "heard $FIRST_HZ Hz then $LAST_HZ Hz, not 440 then 880"
}

# A sine dips below the quiet level for one sample at each crossing; 1 ms
# is well below any gap a reopened stream or a late decision makes.
pair "$MUSIC/a.wav" "$MUSIC/b.wav" 1
pair "$MUSIC/a.mp3" "$MUSIC/b.mp3" 1
pair "$MUSIC/a.wav" "$MUSIC/c.mp3" 20

echo "the next file deleted while the first plays"
play_pair "$MUSIC/a.wav" "$MUSIC/d.wav" 'rm "$MUSIC/d.wav"'
wait_for 10 has_windows 2 || fail "no box said the next file could not be opened"
measure
((SECOND == 0 && LAST_HZ < 480)) || fail "the deleted file was heard ($SECOND ms, $LAST_HZ Hz at the end)"
quit_with_ctrl_q
echo "e2e gapless ($PULSE_FLAVOUR): passed"
