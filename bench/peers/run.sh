#!/usr/bin/env bash
# The cost of a playing player beside mpv, Audacious and qmmp from Debian, in
# one interleaved run under a private Xvfb with SDL's dummy driver (the seek
# through its disk driver), or with --output pulse through a private
# PulseAudio server's null sink, as a desktop plays. Prints one table of
# medians and ratios. Reports only; it never fails on the numbers.
#
# usage: bench/peers/run.sh [--quick] [path/to/zelkmusic] [peers.py options]
#   --quick   a short trial: 10 s of MP3 only, 3 s idle, one round
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
opts=()
if [[ "${1:-}" == "--quick" ]]; then
    opts=(--play 10 --idle 3 --rounds 1 --formats mp3)
    shift
fi
zelk="${1:-$root/build/zelkmusic}"
[[ $# -gt 0 ]] && shift
[[ -x "$zelk" ]] || { echo "run.sh: no zelkmusic executable at $zelk" >&2; exit 1; }

need=()
for tool in mpv:mpv audacious:audacious qmmp:qmmp Xvfb:xvfb xdotool:xdotool ffmpeg:ffmpeg \
    dbus-daemon:dbus-daemon cc:gcc python3:python3 pulseaudio:pulseaudio parec:pulseaudio-utils; do
    command -v "${tool%%:*}" >/dev/null || need+=("${tool#*:}")
done
[[ -e /usr/lib/x86_64-linux-gnu/audacious/Output/sdlout.so ]] ||
    [[ -n "$(find /usr/lib -path '*audacious/Output/sdlout.so' -print -quit 2>/dev/null)" ]] ||
    need+=(audacious-plugins)
[[ -e /usr/include/xcb/damage.h ]] || need+=(libxcb1-dev libxcb-damage0-dev)
if ((${#need[@]})); then
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "installing: ${need[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi
exec python3 "$here/peers.py" "${opts[@]}" "$@" "$zelk"
