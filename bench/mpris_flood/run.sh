#!/usr/bin/env bash
# A client floods the player with 10,000 no-reply MPRIS transport calls while
# it plays: how long its loop is held (the next call's answer after the last
# sent) and its resident memory before and after. Reports; never fails on the
# numbers.
#
# usage: bench/mpris_flood/run.sh [path/to/zelkmusic]
#   CALLS=10000  METHODS="PlayPause Next Play"
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
ZELK_EXE="${1:-${ZELK_EXE:-}}"
bench_setup mpris-flood sox dbus-daemon playerctl
client="$(dirname "$zelk")/bench/mpris_flood_client"
[[ -x "$client" ]] || die "no $client (build with -DZELK_BUILD_BENCH=ON)"
bench_xvfb

dbus-daemon --session --nofork --print-address=1 >"$work/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$work/bus" ]] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")"

sox -n -r 44100 -c 2 -b 16 "$work/a.wav" synth 60 sine 440 vol 0.5
sox -n -r 44100 -c 2 -b 16 "$work/b.wav" synth 60 sine 660 vol 0.5
rss() { awk '/^VmRSS/ {print $2 / 1024 " MB"}' "/proc/$1/status"; }

for method in ${METHODS:-PlayPause Next Play}; do
    d="$work/run.$method"
    mkdir -p "$d/app" "$d/home" "$d/runtime"
    chmod 700 "$d/runtime"
    cp "$zelk" "$(dirname "$zelk")/zelkmusic-audio.so" "$(dirname "$zelk")/zelkmusic-ffmpeg.so" "$d/app/"
    printf '%s\r\n' "$work/a.wav" "$work/b.wav" >"$d/app/quicksave.ZelkList"
    printf '0\r\n0\r\n0\r\n' >"$d/app/config.ini"
    printf '[Loadd]\r\nChecked=1\r\n[LoadPL]\r\nChecked=1\r\n[AutoPlay]\r\nChecked=1\r\n[TrackNum]\r\nChecked=1\r\n' \
        >"$d/app/zelkmusic.INI"
    HOME="$d/home" XDG_RUNTIME_DIR="$d/runtime" XDG_CONFIG_HOME="$d/home/.config" \
        XDG_DATA_HOME="$d/home/.local/share" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
        "$d/app/zelkmusic" >"$d/log" 2>&1 &
    pid=$!
    pids+=($pid)
    for _ in $(seq 1 200); do
        [[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]] && break
        sleep 0.05
    done
    sleep 1
    before=$(rss "$pid")
    result=$("$client" "${CALLS:-10000}" "$method")
    sleep 1
    echo "$result; RSS $before -> $(rss "$pid")"
    kill -TERM "$pid"
    wait "$pid" || true
done
