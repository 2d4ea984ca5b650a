#!/usr/bin/env bash
# Idle CPU of zelkmusic per 10 s, nothing playing, under a private Xvfb (no
# window manager): with the main window shown, with a timed action armed (its
# one-second check running, the alarm far off), and in mini mode (the main
# window hidden, the mini player shown), also with the action armed, where the
# main window's track-name marquee does not hide the check's cost. Reports
# only; it never fails on the numbers.
#
# usage: bench/idle/run.sh [path/to/zelkmusic]
#   RUNS=3       runs per case (the median is reported)
#   IDLE_S=10    measured seconds
#   SETTLE_S=3   wait after start before measuring (the deferred start-up runs at 1 s)
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
ZELK_EXE="${1:-${ZELK_EXE:-}}"
runs="${RUNS:-3}"
idle_s="${IDLE_S:-10}"
settle_s="${SETTLE_S:-3}"
bench_setup idle xdotool
bench_xvfb

xvfb_pid=${pids[0]}

# One run: a fresh copy of the player with the settings of the case; prints
# "ms switches x_ms" (x_ms: the X server's CPU over the same span).
run_case() {
    local name="$1" ini="$2" action="$3"
    local d="$work/$name.$RANDOM"
    mkdir -p "$d/app" "$d/home" "$d/runtime"
    chmod 700 "$d/runtime"
    cp "$zelk" "$d/app/zelkmusic"
    cp "$(dirname "$zelk")/zelkmusic-audio.so" "$d/app/" 2>/dev/null || true
    printf '%b' "$ini" >"$d/app/zelkmusic.INI"
    HOME="$d/home" XDG_RUNTIME_DIR="$d/runtime" XDG_CONFIG_HOME="$d/home/.config" \
        XDG_DATA_HOME="$d/home/.local/share" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
        DBUS_SESSION_BUS_ADDRESS=disabled: "$d/app/zelkmusic" >"$d/log" 2>&1 &
    local pid=$!
    pids+=($pid)
    local i
    for i in $(seq 1 100); do
        xdotool search --onlyvisible --name '^Zelk music$' >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 1.5
    if [[ "$action" == mini ]]; then
        # BMini at client 257,4 of the main window, which stands at 200,110.
        xdotool mousemove $((200 + 262)) $((110 + 9)) click 1
        xdotool mousemove 5 700
    fi
    sleep "$settle_s"
    local t0 s0 t1 s1 x0 x1
    t0=$(cpu_ns "$pid") s0=$(switches "$pid") x0=$(cpu_ns "$xvfb_pid")
    sleep "$idle_s"
    t1=$(cpu_ns "$pid") s1=$(switches "$pid") x1=$(cpu_ns "$xvfb_pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$d"
    awk -v a="$t0" -v b="$t1" -v s="$((s1 - s0))" -v xa="$x0" -v xb="$x1" \
        'BEGIN { printf "%.1f %d %.1f\n", (b - a) / 1e6, s, (xb - xa) / 1e6 }'
}


# An alarm twelve hours away: the check runs every second and never acts.
far=$(date -d '+12 hours' '+%-H:%M:%S')
declare -A ini=(
    [main]='[MiniPlayer]\r\nVisible=0\r\n'
    [armed]="[MiniPlayer]\r\nVisible=0\r\n[Off]\r\nItemIndex=5\r\n[Data]\r\nDateTime=$far\r\n"
    [mini]='[MiniPlayer]\r\nVisible=0\r\n'
    [mini_armed]="[MiniPlayer]\r\nVisible=0\r\n[Off]\r\nItemIndex=5\r\n[Data]\r\nDateTime=$far\r\n"
)
declare -A action=([main]=none [armed]=none [mini]=mini [mini_armed]=mini)
cases=(main armed mini mini_armed)

echo "idle zelkmusic, nothing playing, ${idle_s} s measured ${settle_s} s after start;" \
    "$runs runs each, median; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for c in "${cases[@]}"; do : >"$work/$c.lines"; done
# The cases take turns, so a change in the machine's load falls on all alike.
for r in $(seq 1 "$runs"); do
    for c in "${cases[@]}"; do
        line=$(run_case "$c" "${ini[$c]}" "${action[$c]}")
        read -r ms sw xms <<<"$line"
        echo "  $c run $r: cpu_ms=$ms switches=$sw x_server_ms=$xms" >&2
        echo "$line" >>"$work/$c.lines"
    done
done
printf '%-28s %14s %14s %16s\n' "case" "cpu ms/${idle_s}s" "switches/${idle_s}s" "X server ms/${idle_s}s"
for c in "${cases[@]}"; do
    label=$c
    case $c in
        main) label="main window shown" ;;
        armed) label="timed action armed" ;;
        mini) label="mini player shown" ;;
        mini_armed) label="mini player, action armed" ;;
    esac
    printf '%-28s %14s %14s %16s\n' "$label" "$(cut -d' ' -f1 "$work/$c.lines" | median)" \
        "$(cut -d' ' -f2 "$work/$c.lines" | median)" "$(cut -d' ' -f3 "$work/$c.lines" | median)"
done
