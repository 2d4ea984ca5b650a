#!/usr/bin/env bash
# Latency of the player's remote control: from an `xdotool key` of the media
# play key (a system-wide grab) to the pause or resume, and from a `playerctl
# play-pause` to PlaybackStatus changing. The moment of the effect is the
# time the bus daemon stamps on the player's PropertiesChanged signal, which
# the player sends right after the action has run. The figures include the
# start of xdotool or playerctl themselves (their bare start is reported
# beside). Reports only; it never fails on the numbers.
#
# usage: bench/hotkeys/run.sh [path/to/zelkmusic]
#   RUNS=20   presses per measurement
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
zelk="${1:-$root/build/zelkmusic}"
runs="${RUNS:-20}"
die() { echo "run.sh: $*" >&2; exit 1; }
[[ -x "$zelk" ]] || die "no zelkmusic executable at $zelk (build it or pass its path)"
for tool in Xvfb xdotool playerctl dbus-daemon dbus-monitor sox python3; do
    command -v "$tool" >/dev/null || die "$tool is needed (scripts/install-deps.sh --test)"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/zelk-hotkeys.XXXXXX")"
pids=()
cleanup() {
    # The player first: on SIGTERM it saves its state, then the rest.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A display and a session bus of our own.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 n <"$work/display" || die "Xvfb did not start"
export DISPLAY=":$n"
dbus-daemon --session --nofork --print-address=1 >"$work/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/bus" ]] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS

# The player in its own folder, playing a long tone into the disk driver.
mkdir -p "$work/app" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$zelk" "$(dirname "$zelk")/zelkmusic-audio.so" "$work/app/"
sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 600 sine 440 vol 0.3
printf '%s\r\n' "$work/tone.wav" >"$work/app/quicksave.ZelkList"
printf '0\r\n0\r\n0\r\n' >"$work/app/config.ini"
printf '[Loadd]\nChecked=1\n[LoadPL]\nChecked=1\n[AutoPlay]\nChecked=1\n' >"$work/app/zelkmusic.INI"
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$work/app/zelkmusic" \
    >"$work/player.log" 2>&1 &
pids+=($!)
for _ in $(seq 150); do
    [[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]] && break
    sleep 0.1
done
[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]] || die "the player did not start playing"

python3 - "$runs" <<'PY'
import statistics, subprocess, sys, threading, time, queue

runs = int(sys.argv[1])
# dbus-monitor stamps each message with the daemon's arrival time (wall clock).
mon = subprocess.Popen(
    ["dbus-monitor", "--session",
     "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'"],
    stdout=subprocess.PIPE, text=True, bufsize=1)
stamps = queue.Queue()
def read():
    current = None
    for line in mon.stdout:
        if line.startswith("signal time="):
            current = float(line.split("time=")[1].split()[0])
        elif current is not None and '"PlaybackStatus"' in line:
            stamps.put(current)
            current = None
threading.Thread(target=read, daemon=True).start()
time.sleep(0.5)

def measure(cmd):
    out = []
    for _ in range(runs):
        while not stamps.empty():
            stamps.get()
        t0 = time.time()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            t1 = stamps.get(timeout=2)
        except queue.Empty:
            print("  no PlaybackStatus change after", " ".join(cmd), file=sys.stderr)
            continue
        out.append((t1 - t0) * 1000)
        time.sleep(0.15)
    return out

def bare(cmd):
    out = []
    for _ in range(runs):
        t0 = time.time()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out.append((time.time() - t0) * 1000)
    return out

def report(name, ms):
    if not ms:
        print(f"{name:44s} no samples")
        return
    ms = sorted(ms)
    p90 = ms[min(len(ms) - 1, int(len(ms) * 0.9))]
    print(f"{name:44s} median {statistics.median(ms):6.1f} ms  p90 {p90:6.1f} ms  (n={len(ms)})")

report("xdotool key XF86AudioPlay -> status", measure(["xdotool", "key", "XF86AudioPlay"]))
report("  xdotool key of an unbound key (bare)", bare(["xdotool", "key", "F13"]))
report("playerctl play-pause -> status", measure(["playerctl", "-p", "zelkmusic", "play-pause"]))
report("  playerctl status (bare)", bare(["playerctl", "-p", "zelkmusic", "status"]))
mon.terminate()
PY
