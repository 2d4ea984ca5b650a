#!/usr/bin/env bash
# Resident memory of the player idle before its first play: started with no
# play list under a private Xvfb, read after a few seconds (VmRSS, and the peak
# VmHWM), with what it has mapped of the sound libraries. Medians of ROUNDS
# starts (default 3). Then the peak while playing a generated MP3 and WMA
# (PLAY seconds, default 6; SDL's dummy driver), in turns, with where the
# memory is (smaps.py); BEFORE=path/to/other/zelkmusic takes its turns too.
#   bench/memory/run.sh [path/to/zelkmusic]        (ROUNDS, SETTLE, PLAY, BEFORE)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
[[ $# -gt 0 ]] && export ZELK_EXE="$1"
bench_setup memory xdotool ffmpeg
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

# Playing: the last list restored and its first track played at start.
play="${PLAY:-6}"
for ext in mp3 wma; do
    codec=(-c:a libmp3lame -b:a 192k)
    [[ $ext == wma ]] && codec=(-c:a wmav2 -b:a 128k)
    ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=$((play + 10)):sample_rate=44100" \
        -ac 2 "${codec[@]}" -y "$work/tone.$ext"
done
builds=("$zelk")
if [[ -n "${BEFORE:-}" ]]; then
    builds+=("$(cd "$(dirname "$BEFORE")" && pwd)/$(basename "$BEFORE")")
fi
declare -A peaks
n=0
for r in $(seq 1 "$rounds"); do
    for b in "${!builds[@]}"; do
        for ext in mp3 wma; do
            n=$((n + 1))
            app="$work/play$n"
            mkdir -p "$app" "$work/phome$n" "$work/prun$n"
            chmod 700 "$work/prun$n"
            cp "${builds[$b]}" "$(dirname "${builds[$b]}")"/zelkmusic-*.so "$app/"
            printf '%s\r\n' "$work/tone.$ext" >"$app/quicksave.ZelkList"
            printf '0\r\n0\r\n0\r\n' >"$app/config.ini"
            printf '[Loadd]\nChecked=1\n[LoadPL]\nChecked=1\n[AutoPlay]\nChecked=1\n' >"$app/zelkmusic.INI"
            HOME="$work/phome$n" XDG_RUNTIME_DIR="$work/prun$n" SDL_AUDIODRIVER=dummy \
                QT_QPA_PLATFORM=xcb "$app/zelkmusic" >/dev/null 2>&1 &
            pid=$!
            pids+=("$pid")
            sleep "$play"
            hwm="$(awk '/^VmHWM/ { print $2 / 1024 }' /proc/"$pid"/status)"
            peaks["$b.$ext"]+="$hwm "
            label="$([[ $b == 0 ]] && echo this || echo before)"
            echo "round $r, $label build, $ext: peak $hwm MB;" \
                "$(python3 "$bench_root/bench/memory/smaps.py" "$pid" "$app/zelkmusic-ffmpeg.so" \
                    "$app/zelkmusic" "$app/zelkmusic-audio.so")"
            kill "$pid"
            wait "$pid" 2>/dev/null || true
        done
    done
done
for b in "${!builds[@]}"; do
    label="$([[ $b == 0 ]] && echo this build || echo "before ($BEFORE)")"
    echo "playing, $label: peak MP3 $(echo "${peaks[$b.mp3]}" | median) MB," \
        "WMA $(echo "${peaks[$b.wma]}" | median) MB (medians of $rounds)"
done
