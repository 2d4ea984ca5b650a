#!/usr/bin/env bash
# A private PulseAudio sound server with a null sink, for the tests that play
# through a real sound server. Source it for the functions, or run it as
#   pulse_server.sh <command...>
# to run one command against a server of its own (exit code 77: no server could
# be started; ctest reads that as skipped). ZELK_SOUND_SERVER=pipewire starts
# PipeWire with its PulseAudio service and WirePlumber instead (on a private
# session bus, which WirePlumber needs), as current desktops ship.
#
# The server lives in a folder of its own: its socket, its state and a client
# configuration that forbids autospawn, so that a client never starts the
# user's own server after the test has stopped this one.

PULSE_SINK=zelk_sink
PULSE_FLAVOUR="${ZELK_SOUND_SERVER:-pulseaudio}"
PULSE_PIDS=()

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
  PULSE_PIDS=()
  if [[ "$PULSE_FLAVOUR" == pipewire ]]; then
    pipewire_start || return 1
  else
    # -n: no default script; as root the server warns and runs all the same.
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
      --disallow-module-loading=no --log-target=stderr \
      -L "module-native-protocol-unix socket=$PULSE_DIR/native auth-anonymous=1" \
      -L "module-null-sink sink_name=$PULSE_SINK rate=44100 channels=2" \
      >>"$PULSE_DIR/server.log" 2>&1 &
    PULSE_PIDS+=($!)
  fi
  PULSE_PID="${PULSE_PIDS[0]}"
  pulse_wait_for has_server || return 1
  [[ "$PULSE_FLAVOUR" == pipewire ]] && pulse_load_sink
  pulse_wait_for has_default_sink
}

# PipeWire's own folder is its runtime folder; its PulseAudio service listens
# in there, where PULSE_SERVER points.
pipewire_start() {
  local run="$PULSE_DIR/run"
  mkdir -p "$run" "$PULSE_DIR/home"
  chmod 700 "$run"
  if [[ -z "${PULSE_BUS:-}" ]]; then
    dbus-daemon --session --nofork --print-address=1 >"$PULSE_DIR/bus" 2>>"$PULSE_DIR/server.log" &
    PULSE_BUS_PID=$!
    local end=$((SECONDS + 10))
    until [[ -s "$PULSE_DIR/bus" ]]; do
      ((SECONDS < end)) || return 1
      sleep 0.05
    done
    PULSE_BUS="$(head -1 "$PULSE_DIR/bus")"
  fi
  export PULSE_SERVER="unix:$run/pulse/native"
  # A killed server leaves its sockets behind: a client started on them before
  # the new server has bound them again fails to connect and ends.
  rm -f "$run"/pipewire-0* "$run/pulse/native" "$run/pulse/pid"
  # The environment of the servers and of a client of PipeWire itself.
  PIPEWIRE_ENV=(env -u PULSE_RUNTIME_PATH -u PULSE_STATE_PATH XDG_RUNTIME_DIR="$run"
    HOME="$PULSE_DIR/home" XDG_CONFIG_HOME="$PULSE_DIR/home/.config"
    XDG_STATE_HOME="$PULSE_DIR/home/.state" DBUS_SESSION_BUS_ADDRESS="$PULSE_BUS")
  local tool
  for tool in pipewire wireplumber pipewire-pulse; do
    # env execs the server, so that the pid is the server's own (pulse_kill).
    "${PIPEWIRE_ENV[@]}" "$tool" >>"$PULSE_DIR/server.log" 2>&1 &
    PULSE_PIDS+=($!)
    # WirePlumber and the PulseAudio service connect to PipeWire: started once
    # PipeWire itself answers on its socket.
    [[ "$tool" == pipewire ]] && { pulse_wait_for pipewire_answers || return 1; }
  done
  return 0
}
pipewire_answers() { "${PIPEWIRE_ENV[@]}" timeout 5 pw-cli info 0 >/dev/null 2>&1; }

has_server() { pactl info >/dev/null 2>&1; }
sink_gone() { ! pactl list short sinks 2>/dev/null | grep -q "$PULSE_SINK"; }
has_default_sink() { pactl info 2>/dev/null | grep -q "^Default Sink: $PULSE_SINK\$"; }

# Waits up to 20 s for the command; says why not, from the server's log.
pulse_wait_for() {
  local end=$((SECONDS + 20)) pid
  until "$@" >/dev/null 2>&1; do
    for pid in "${PULSE_PIDS[@]}"; do
      kill -0 "$pid" 2>/dev/null && continue
      echo "pulse_server: the server ended:" >&2
      tail -n 20 "$PULSE_DIR/server.log" >&2
      return 1
    done
    if ((SECONDS >= end)); then
      echo "pulse_server: no server ($*):" >&2
      tail -n 20 "$PULSE_DIR/server.log" >&2
      return 1
    fi
    sleep 0.1
  done
}

# Kills the server outright, as a crash would, and waits for it to be gone.
pulse_kill() {
  local pid
  for pid in "${PULSE_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  for pid in "${PULSE_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  PULSE_PIDS=()
  PULSE_PID=""
}

pulse_stop() {
  local pid end=$((SECONDS + 5))
  for pid in "${PULSE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PULSE_PIDS[@]}"; do
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do sleep 0.05; done
  done
  pulse_kill
  if [[ -n "${PULSE_BUS_PID:-}" ]]; then
    kill "$PULSE_BUS_PID" 2>/dev/null || true
    wait "$PULSE_BUS_PID" 2>/dev/null || true
    PULSE_BUS_PID="" PULSE_BUS=""
  fi
}

# The sink goes (the last output unplugged) and comes back.
pulse_unload_sink() {
  local module
  module=$(pactl list short modules | awk '$2 == "module-null-sink" { print $1; exit }')
  [[ -n "$module" ]] && pactl unload-module "$module"
  pulse_wait_for sink_gone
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
  command -v dbus-daemon >/dev/null || [[ "$PULSE_FLAVOUR" != pipewire ]] || exit 77
  pulse_start "$folder" || exit 77
  export SDL_AUDIODRIVER=pulseaudio
  "$@"
fi
