#!/usr/bin/env bash
# Idle cost of the tray: the CPU time and wake-ups of a player hidden in the
# tray over IDLE_S seconds, beside the same player shown, nothing playing.
# Runs under a private Xvfb with openbox and trayer (an XEmbed tray), so the
# icon is docked as on a desktop. Reports only; it never fails on the numbers.
#
# usage: bench/tray/run.sh [path/to/zelkmusic]
#   IDLE_S=10    measurement length
#   SETTLE_S=3   wait after start before measuring (the deferred start-up,
#                which hides the player into the tray, runs about 1 s in)
#   RUNS=3       alternating runs per case
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
ZELK_EXE="${1:-${ZELK_EXE:-}}"
idle_s="${IDLE_S:-10}"
settle_s="${SETTLE_S:-3}"
runs="${RUNS:-3}"
bench_setup tray-bench openbox trayer
bench_xvfb
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >"$work/trayer.log" 2>&1 &
pids+=($!)
sleep 1

cpu_ms() { echo $(($(cpu_ns "$1") / 1000000)); }

# One run: prints "cpu_ms switches".
measure() {
    local hidden=$1 h
    h="$(mktemp -d "$work/run.XXXXXX")"
    mkdir -p "$h/app" "$h/home" "$h/runtime"
    chmod 700 "$h/runtime"
    cp "$zelk" "$h/app/zelkmusic"
    cp "$(dirname "$zelk")/zelkmusic-audio.so" "$h/app/"
    printf '[TreyApp]\nChecked=%s\n' "$hidden" >"$h/app/zelkmusic.INI"
    env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$h/home" XDG_RUNTIME_DIR="$h/runtime" \
        QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$h/app/zelkmusic" >"$h/log" 2>&1 &
    local pid=$!
    sleep "$settle_s"
    local c0 s0 c1 s1
    c0=$(cpu_ms "$pid") s0=$(switches "$pid")
    sleep "$idle_s"
    c1=$(cpu_ms "$pid") s1=$(switches "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$((c1 - c0)) $((s1 - s0))"
}

declare -A cpu sw
for ((i = 0; i < runs; i++)); do
    for hidden in 0 1; do
        read -r c s < <(measure "$hidden")
        cpu[$hidden]+="$c "
        sw[$hidden]+="$s "
    done
done

echo "idle over ${idle_s} s, nothing playing, ${settle_s} s after start; median of ${runs} runs"
printf '%-16s %8s %8s %12s   %s\n' case cpu_ms cpu_pct wakeups runs_cpu_ms
for hidden in 0 1; do
    name=$([[ $hidden == 1 ]] && echo "hidden in tray" || echo "shown")
    c=$(echo "${cpu[$hidden]}" | median)
    s=$(echo "${sw[$hidden]}" | median)
    pct=$(awk -v c="$c" -v t="$idle_s" 'BEGIN {printf "%.2f", c / (t * 10)}')
    printf '%-16s %8s %8s %12s   %s\n' "$name" "$c" "$pct" "$s" "${cpu[$hidden]}"
done
