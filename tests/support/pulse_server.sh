#!/usr/bin/env bash
# A private PulseAudio sound server with a null sink, for the tests that play
# through a real sound server. Source it for the functions, or run it as
#   pulse_server.sh <command...>
# to run one command against a server of its own (exit code 77: no server could
# be started; ctest reads that as skipped).
#
# The server lives in a folder of its own: its socket, its state and a client
# configuration that forbids autospawn, so that a client never starts the
# user's own server after the test has stopped this one.

PULSE_SINK=zelk_sink

# pulse_start <folder>: starts the server there with one null sink and waits
# until it answers. Sets PULSE_SERVER, PULSE_CLIENTCONFIG and PULSE_PID.
pulse_start() {
  PULSE_DIR="$1"
  mkdir -p "$PULSE_DIR/state"
  chmod 700 "$PULSE_DIR"
  printf 'autospawn = no\n' >"$PULSE_DIR/client.conf"
  export PULSE_SERVER="unix:$PULSE_DIR/native"
  export PULSE_CLIENTCONFIG="$PULSE_DIR/client.conf"
  export PULSE_STATE_PATH="$PULSE_DIR/state" PULSE_RUNTIME_PATH="$PULSE_DIR/state"
  pulse_restart
}

# Starts the server again in the same folder (after pulse_kill), with its sink.
pulse_restart() {
  rm -f "$PULSE_DIR/native"
  # -n: no default script; as root the server warns and runs all the same.
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --disallow-module-loading=no --log-target=stderr \
    -L "module-native-protocol-unix socket=$PULSE_DIR/native auth-anonymous=1" \
    -L "module-null-sink sink_name=$PULSE_SINK rate=44100 channels=2" \
    >>"$PULSE_DIR/server.log" 2>&1 &
  PULSE_PID=$!
  local end=$((SECONDS + 20))
  until pactl info >/dev/null 2>&1; do
    if ((SECONDS >= end)) || ! kill -0 "$PULSE_PID" 2>/dev/null; then
      echo "pulse_server: no server could be started:" >&2
      tail -n 20 "$PULSE_DIR/server.log" >&2
      return 1
    fi
    sleep 0.1
  done
}

# Kills the server outright, as a crash would, and waits for it to be gone.
pulse_kill() {
  [[ -n "${PULSE_PID:-}" ]] || return 0
  kill -9 "$PULSE_PID" 2>/dev/null || true
  wait "$PULSE_PID" 2>/dev/null || true
  PULSE_PID=""
}

pulse_stop() {
  [[ -n "${PULSE_PID:-}" ]] || return 0
  kill "$PULSE_PID" 2>/dev/null || true
  local end=$((SECONDS + 5))
  while kill -0 "$PULSE_PID" 2>/dev/null && ((SECONDS < end)); do sleep 0.05; done
  pulse_kill
}

# The sink goes (the last output unplugged) and comes back.
pulse_unload_sink() {
  pactl unload-module module-null-sink
}
pulse_load_sink() {
  pactl load-module module-null-sink "sink_name=$PULSE_SINK" rate=44100 channels=2 >/dev/null
}

# True when the sink's monitor hears sound: of half a second recorded now,
# some samples are far from silence.
pulse_hears_sound() {
  local bytes=$((44100 * 2 * 2 / 2)) take="$PULSE_DIR/monitor.raw"
  # head ends the recording, so parec's own status says nothing.
  { timeout 5 parec --raw --format=s16le --rate=44100 --channels=2 -d "$PULSE_SINK.monitor" \
    2>/dev/null || true; } | head -c "$bytes" >"$take"
  python3 - "$take" <<'PY'
import sys, struct
data = open(sys.argv[1], "rb").read()
n = len(data) // 2
samples = struct.unpack(f"<{n}h", data[: n * 2])
loud = sum(1 for s in samples if abs(s) > 1000)
sys.exit(0 if n > 0 and loud > n // 10 else 1)
PY
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -uo pipefail
  command -v pulseaudio >/dev/null && command -v pactl >/dev/null || {
    echo "pulse_server: pulseaudio is not installed" >&2
    exit 77
  }
  folder="$(mktemp -d /tmp/zelk-pulse-XXXXXX)"
  trap 'pulse_stop; rm -rf "$folder"' EXIT
  pulse_start "$folder" || exit 77
  export SDL_AUDIODRIVER=pulseaudio
  "$@"
fi
