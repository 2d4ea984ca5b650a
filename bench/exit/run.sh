#!/usr/bin/env bash
# Time from the end of the session (SIGTERM: settings and list are written,
# the output closed) to the process gone, with the sound output open, on SDL's
# dummy driver, on a private PulseAudio server and on PipeWire with its
# PulseAudio service: while playing, and paused (through MPRIS). Reports the median per case; it never fails on the numbers.
#
# usage: bench/exit/run.sh [path/to/zelkmusic]
#   RUNS=5   runs per case
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
source "$bench_root/tests/support/pulse_server.sh"
ZELK_EXE="${1:-${ZELK_EXE:-}}"
runs="${RUNS:-5}"
bench_setup exit xdotool sox pulseaudio pactl pipewire wireplumber pipewire-pulse dbus-daemon \
    playerctl
bench_xvfb

dbus-daemon --session --nofork --print-address=1 >"$work/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$work/bus" ]] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")"

sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 60 sine 440 vol 0.5

# One run; prints the milliseconds from SIGTERM to the end of the process.
run_case() {
    local driver="$1" state="$2"
    local d="$work/run.$RANDOM"
    mkdir -p "$d/app" "$d/home" "$d/runtime"
    chmod 700 "$d/runtime"
    cp "$zelk" "$d/app/zelkmusic"
    cp "$(dirname "$zelk")/zelkmusic-audio.so" "$d/app/"
    printf '%s\r\n' "$work/tone.wav" >"$d/app/quicksave.ZelkList"
    printf '0\r\n0\r\n0\r\n' >"$d/app/config.ini"
    printf '[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=1\r\n[AutoPlay]\r\nChecked=1\r\n' \
        >"$d/app/zelkmusic.INI"
    HOME="$d/home" XDG_RUNTIME_DIR="$d/runtime" XDG_CONFIG_HOME="$d/home/.config" \
        XDG_DATA_HOME="$d/home/.local/share" SDL_AUDIODRIVER="$driver" QT_QPA_PLATFORM=xcb \
        "$d/app/zelkmusic" >"$d/log" 2>&1 &
    local pid=$!
    for _ in $(seq 1 200); do
        [[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]] && break
        sleep 0.05
    done
    sleep 1
    if [[ "$state" == paused ]]; then
        playerctl -p zelkmusic pause
        for _ in $(seq 1 100); do
            [[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Paused ]] && break
            sleep 0.05
        done
        sleep 0.5 # well within the 2 s after which an idle output is closed
    fi
    local t0 t1
    t0=$(date +%s%N)
    kill -TERM "$pid"
    wait "$pid" || true
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

report() { # <label> <driver> <state>
    local times=()
    for _ in $(seq 1 "$runs"); do times+=("$(run_case "$2" "$3")"); done
    printf '%-12s %-8s %s   (%s)\n' "$1" "$3" "$(echo "${times[@]}" | median)" "${times[*]}"
}

printf '%-12s %-8s %s\n' output state "exit ms (median of $runs)"
for state in playing paused; do report dummy dummy "$state"; done
for server in pulseaudio pipewire; do
    ZELK_SOUND_SERVER=$server PULSE_FLAVOUR=$server
    pulse_start "$work/$server" || die "no $server server could be started"
    pids+=("${PULSE_PIDS[@]}" ${PULSE_BUS_PID:-})
    for state in playing paused; do report "$server" pulseaudio "$state"; done
    pulse_stop
done
