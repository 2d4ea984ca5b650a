#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first window mapped under
# a private Xvfb (no window manager), for zelkmusic and for qmmp as a peer Qt
# player, then the idle CPU of zelkmusic with nothing playing. Reports only;
# it never fails on the numbers.
#
# usage: bench/startup/run.sh [path/to/zelkmusic]
#   RUNS=7       runs per player
#   IDLE_S=10    idle measurement length (0 skips it)
#   SETTLE_S=2   wait after the window maps before idle is measured
#                (the deferred start-up runs about a second after start)
#   KEEP_HOME=1  one home per player for all its runs (a later start, with
#                settings and registrations already written) in place of a
#                fresh one each run (a first start)
#   INSTALLED=0  skip the installed player (`cmake --install` of the build
#                folder into a temporary DESTDIR, measured beside the build one)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
zelk="${1:-$root/build/zelkmusic}"
runs="${RUNS:-7}"
idle_s="${IDLE_S:-10}"
settle_s="${SETTLE_S:-2}"
keep_home="${KEEP_HOME:-0}"
installed="${INSTALLED:-1}"

die() { echo "run.sh: $*" >&2; exit 1; }
[[ -x "$zelk" ]] || die "no zelkmusic executable at $zelk (build it or pass its path)"
zelk="$(cd "$(dirname "$zelk")" && pwd)/$(basename "$zelk")"

# Tools, installed only when missing.
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdpyinfo >/dev/null || need+=(x11-utils)
command -v qmmp >/dev/null || need+=(qmmp)
command -v cc >/dev/null || need+=(gcc libc6-dev)
[[ -e /usr/include/xcb/xcb.h ]] || need+=(libxcb1-dev)
[[ -e /usr/include/xcb/damage.h ]] || need+=(libxcb-damage0-dev)
if ((${#need[@]})); then
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "installing: ${need[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${need[@]}"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/zelk-startup.XXXXXX")"
xvfb_pid=""
bus_pid=""
cleanup() {
    if [[ -n "$bus_pid" ]]; then
        kill "$bus_pid" 2>/dev/null || true
        wait "$bus_pid" 2>/dev/null || true
    fi
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The same build as an installed package lays it out (bin/, lib/zelkmusic/, share/).
zelk_inst=""
if [[ "$installed" == 1 ]]; then
    if DESTDIR="$work/root" cmake --install "$(dirname "$zelk")" --prefix /usr >"$work/install.log" 2>&1; then
        zelk_inst="$work/root/usr/bin/zelkmusic"
        chmod -R a-w "$work/root"
    else
        echo "(cmake --install failed, installed player not measured: $(tail -1 "$work/install.log"))"
    fi
fi

probe="$work/map_probe"
cc -O2 -Wall -DHAVE_DAMAGE -o "$probe" "$here/map_probe.c" -lxcb-damage -lxcb ||
    die "cannot build the map probe"

# A free display: neither a lock file nor a socket for the number.
display=""
for n in $(seq 90 190); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
        display=":$n"
        break
    fi
done
[[ -n "$display" ]] || die "no free display number"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
    DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
    kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.05
done
DISPLAY="$display" xdpyinfo >/dev/null 2>&1 || die "Xvfb did not answer on $display"

# A private session bus, so both players find one as on a desktop.
bus=""
if command -v dbus-daemon >/dev/null && [[ -e /usr/share/dbus-1/session.conf ]]; then
    dbus-daemon --config-file=/usr/share/dbus-1/session.conf --nofork --nopidfile \
        --address="unix:path=$work/bus" >/dev/null 2>&1 &
    bus_pid=$!
    for _ in $(seq 1 100); do
        [[ -S "$work/bus" ]] && break
        sleep 0.02
    done
    [[ -S "$work/bus" ]] && bus="unix:path=$work/bus"
fi

# One run with its own home and XDG folders; prints the probe's line.
run_once() {
    local name="$1" idle="$2"
    shift 2
    local h="$work/$name.home"
    [[ "$keep_home" == 1 ]] || h="$(mktemp -d "$work/$name.XXXXXX")"
    mkdir -p "$h/home" "$h/config" "$h/data" "$h/cache" "$h/state" "$h/runtime"
    chmod 700 "$h/runtime"
    (
        cd "$h/home"
        env -i PATH="$PATH" DISPLAY="$display" HOME="$h/home" USER="${USER:-bench}" \
            LANG="${BENCH_LANG:-C.UTF-8}" \
            XDG_CONFIG_HOME="$h/config" XDG_DATA_HOME="$h/data" XDG_CACHE_HOME="$h/cache" \
            XDG_STATE_HOME="$h/state" XDG_RUNTIME_DIR="$h/runtime" \
            DBUS_SESSION_BUS_ADDRESS="${bus:-disabled:}" \
            SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
            "$probe" --timeout 30 --settle "$settle_s" --idle "$idle" -- "$@" 2>>"$work/$name.stderr"
    ) || true
    [[ "$keep_home" == 1 ]] || rm -rf "$h"
}

# Median, min and max of the numbers on stdin, and how many there were.
stats() {
    sort -n | awk '{ v[NR] = $1 }
        END {
            if (NR == 0) { print "nan nan nan 0"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f %.1f %.1f %d\n", m, v[1], v[NR], NR
        }'
}

field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p"; }

measure_run() {
    local name="$1" i="$2" line
    shift 2
    line="$(run_once "$name" 0 "$@")"
    echo "  $name run $i: ${line:-error=no_output}" >&2
    echo "$line" >>"$work/$name.lines"
}

summary() {
    local name="$1"
    echo "$(field map_ms <"$work/$name.lines" | stats)" \
        "$(field paint_ms <"$work/$name.lines" | stats | cut -d' ' -f1)" \
        "$(field cpu_at_map_ms <"$work/$name.lines" | stats | cut -d' ' -f1)"
}

echo "display $display (Xvfb, no window manager), session bus: $([[ -n "$bus" ]] && echo private || echo none)," \
    "$([[ "$keep_home" == 1 ]] && echo "kept home" || echo "fresh home each run")," \
    "$runs runs each, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
# One unmeasured run each warms the page cache; then the players take turns,
# so that a change in the machine's load falls on both alike.
: >"$work/zelkmusic.lines"
: >"$work/installed.lines"
: >"$work/qmmp.lines"
run_once zelkmusic 0 "$zelk" >/dev/null
[[ -z "$zelk_inst" ]] || run_once installed 0 "$zelk_inst" >/dev/null
run_once qmmp 0 qmmp >/dev/null
for i in $(seq 1 "$runs"); do
    measure_run zelkmusic "$i" "$zelk"
    [[ -z "$zelk_inst" ]] || measure_run installed "$i" "$zelk_inst"
    measure_run qmmp "$i" qmmp
done
read -r z_med z_min z_max z_n z_paint z_cpu < <(summary zelkmusic)
read -r i_med i_min i_max i_n i_paint i_cpu < <(summary installed)
read -r q_med q_min q_max q_n q_paint q_cpu < <(summary qmmp)

echo "ms from start to the first window mapped (median, min, max); then the medians of"
echo "the first drawing into it and of the CPU time used up to the map"
printf '%-10s %8s %8s %8s %5s %8s %8s\n' player median min max runs paint cpu
printf '%-10s %8s %8s %8s %5s %8s %8s\n' zelkmusic "$z_med" "$z_min" "$z_max" "$z_n" "$z_paint" "$z_cpu"
[[ -z "$zelk_inst" ]] ||
    printf '%-10s %8s %8s %8s %5s %8s %8s\n' installed "$i_med" "$i_min" "$i_max" "$i_n" "$i_paint" "$i_cpu"
printf '%-10s %8s %8s %8s %5s %8s %8s\n' qmmp "$q_med" "$q_min" "$q_max" "$q_n" "$q_paint" "$q_cpu"
awk -v z="$z_med" -v q="$q_med" 'BEGIN {
    if (q + 0 > 0 && z + 0 > 0)
        printf "ratio zelkmusic/qmmp: %.2f (aim: below 0.50)\n", z / q
    else
        print "ratio zelkmusic/qmmp: n/a"
}'

[[ -z "$zelk_inst" ]] || awk -v z="$z_med" -v i="$i_med" 'BEGIN {
    if (z + 0 > 0 && i + 0 > 0) printf "ratio installed/build folder: %.2f (aim: about 1)\n", i / z
}'

if ((idle_s > 0)); then
    line="$(run_once zelkmusic "$idle_s" "$zelk")"
    echo "zelkmusic idle, nothing playing, ${settle_s} s after the window maps:"
    echo "  cpu $(echo "$line" | field idle_cpu_ms) ms (utime+stime;" \
        "$(echo "$line" | field idle_run_ms) ms by schedstat) over $(echo "$line" | field idle_s) s" \
        "($(echo "$line" | field idle_cpu_pct) %)," \
        "$(echo "$line" | field wakeups) context switches" \
        "($(echo "$line" | field wakeups_per_s)/s), $(echo "$line" | field threads) threads"
fi
for name in zelkmusic installed qmmp; do
    if [[ -s "$work/$name.stderr" ]]; then
        echo "($name wrote $(wc -l <"$work/$name.stderr") lines to stderr; first:" \
            "$(head -n1 "$work/$name.stderr"))"
    fi
done
