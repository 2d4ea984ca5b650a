#!/usr/bin/env python3
"""Where zelkmusic's CPU and wake-ups go, thread by thread.

    python3 bench/peers/threads.py [path/to/zelkmusic] [--seconds S] [--modes play,unmapped,idle,paused,stopped]

Each mode is a fresh start under the same private Xvfb and session bus as run.sh (SDL's dummy
driver): playing a generated MP3 with the window shown or unmapped, idle with nothing loaded,
and playing then paused or stopped with a click on the window's button. Per thread (by name):
CPU ms per 10 s and wake-ups per second (voluntary and forced context switches). Reports only.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402

# The transport buttons' left edges in the main window (63 from the top, 29 x 31).
BUTTON_LEFT = {"paused": 62, "stopped": 92}


def per_thread(pid):
    out = {}
    for t in peers.tasks(pid):
        try:
            comm = open(f"/proc/{pid}/task/{t}/comm").read().strip()
            cpu = int(open(f"/proc/{pid}/task/{t}/schedstat").read().split()[0])
            switches = 0
            for line in open(f"/proc/{pid}/task/{t}/status"):
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
            out[t] = (comm, cpu, switches)
        except OSError:
            pass
    return out


def report(label, before, after, seconds):
    rows, cpu_total, wake_total = [], 0.0, 0.0
    for t, (comm, cpu, sw) in sorted(after.items()):
        c0, s0 = before[t][1:] if t in before else (0, 0)
        cpu_ms, wakes = (cpu - c0) / 1e6, sw - s0
        cpu_total += cpu_ms
        wake_total += wakes
        if cpu_ms > 0.05 or wakes:
            rows.append(f"    {comm:16s} {cpu_ms / seconds * 10:7.1f} ms/10 s {wakes / seconds:7.1f} wake-ups/s")
    print(f"{label}: {cpu_total / seconds * 10:.1f} ms/10 s, {wake_total / seconds:.1f} wake-ups/s")
    print("\n".join(rows), flush=True)


def click_button(bench, mode):
    wins = peers.xdotool(bench.desktop, "search", "--onlyvisible", "--name", "^Zelk music$").split()
    if not wins:
        return
    geo = dict(l.split("=") for l in
               peers.xdotool(bench.desktop, "getwindowgeometry", "--shell", wins[0]).split())
    x, y = int(geo["X"]) + BUTTON_LEFT[mode] + 14, int(geo["Y"]) + 63 + 15
    peers.xdotool(bench.desktop, "mousemove", str(x), str(y))
    time.sleep(0.2)
    peers.xdotool(bench.desktop, "click", "1")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zelk", nargs="?", default=os.path.join(peers.ROOT, "build", "zelkmusic"))
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--modes", default="play,unmapped,idle,paused,stopped")
    ap.add_argument("--output", choices=("sdl", "pulse"), default="sdl")
    args = ap.parse_args()
    args.play, args.idle, args.settle = args.seconds, args.seconds, 3
    bench = peers.Bench(args)
    try:
        for mode in args.modes.split(","):
            p = peers.Zelk(bench, bench.sound())
            try:
                p.start(None if mode == "idle" else bench.files["mp3"])
                time.sleep(args.settle)
                if mode == "unmapped":
                    p.unmap()
                    time.sleep(0.5)
                if mode in BUTTON_LEFT:
                    click_button(bench, mode)
                    time.sleep(3)  # past the output's rest
                if p.proc.poll() is not None:
                    print(f"{mode}: the player ended early")
                    continue
                before, t0 = per_thread(p.proc.pid), time.monotonic()
                time.sleep(args.seconds)
                after, t1 = per_thread(p.proc.pid), time.monotonic()
                report(mode, before, after, t1 - t0)
            finally:
                p.stop()
    finally:
        bench.close()


if __name__ == "__main__":
    main()
