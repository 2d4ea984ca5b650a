#!/usr/bin/env bash
# Resident memory of the player idle before its first play: started with no
# play list under a private Xvfb, read after a few seconds (VmRSS, and the peak
# VmHWM), with what it has mapped of the sound libraries. Medians of ROUNDS
# starts (default 3). The peak while playing an MP3 is bench/peers/run.sh's.
#   bench/memory/run.sh [path/to/zelkmusic]        (ROUNDS, SETTLE seconds)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
[[ $# -gt 0 ]] && export ZELK_EXE="$1"
bench_setup memory xdotool
bench_xvfb
rounds="${ROUNDS:-3}"
settle="${SETTLE:-3}"
rss=() hwm=()
for r in $(seq 1 "$rounds"); do
    app="$work/app$r"
    mkdir -p "$app" "$work/home$r" "$work/run$r"
    chmod 700 "$work/run$r"
    cp "$zelk" "$(dirname "$zelk")"/zelkmusic-*.so "$app/"
    HOME="$work/home$r" XDG_RUNTIME_DIR="$work/run$r" SDL_AUDIODRIVER=dummy \
        QT_QPA_PLATFORM=xcb "$app/zelkmusic" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 1 200); do
        xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
        sleep 0.05
    done
    sleep "$settle"
    rss+=("$(awk '/^VmRSS/ { print $2 / 1024 }' /proc/"$pid"/status)")
    hwm+=("$(awk '/^VmHWM/ { print $2 / 1024 }' /proc/"$pid"/status)")
    mapped="$( (grep -oE 'zelkmusic-[a-z]+\.so|libavcodec|libmpg123|libSDL2' /proc/"$pid"/maps || true) | sort -u |
        tr '\n' ' ')"
    echo "round $r: VmRSS ${rss[-1]} MB, VmHWM ${hwm[-1]} MB, mapped: ${mapped:-none of them}"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
echo "idle before the first play: VmRSS $(echo "${rss[@]}" | median) MB," \
    "peak $(echo "${hwm[@]}" | median) MB (medians of $rounds)"
