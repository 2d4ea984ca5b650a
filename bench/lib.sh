# Shared start of the whole-process benchmarks: the player's path, a work
# folder that goes at exit, a private Xvfb, and per-process counters.
# Source it after `set -euo pipefail`; then call bench_setup NAME TOOL...

bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

die() { echo "${0##*/}: $*" >&2; exit 1; }

# Sets zelk (the executable, absolute), work and the cleanup of pids.
bench_setup() {
    local name="$1"
    shift
    zelk="${ZELK_EXE:-$bench_root/build/zelkmusic}"
    [[ -x "$zelk" ]] || die "no zelkmusic executable at $zelk (build it or pass its path)"
    zelk="$(cd "$(dirname "$zelk")" && pwd)/$(basename "$zelk")"
    local tool
    for tool in Xvfb xdpyinfo "$@"; do
        command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh --test)"
    done
    work="$(mktemp -d "${TMPDIR:-/tmp}/zelk-$name.XXXXXX")"
    pids=()
    trap bench_cleanup EXIT
}

bench_cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}

# A display the server picks itself; sets DISPLAY once it answers.
bench_xvfb() {
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    local n
    read -r -t 10 n <"$work/display" || die "Xvfb did not start"
    export DISPLAY=":$n"
    for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}

# Nanoseconds on the CPU of all threads of a process (schedstat), and its context switches.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}

# The median of the numbers on standard input, one per line or separated by blanks.
median() {
    tr ' ' '\n' | grep . | sort -n |
        awk '{ v[NR] = $1 } END { printf "%.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
