#!/usr/bin/env python3
"""zelkmusic beside the floor of its window's cost, in turns under the same private Xvfb.

    python3 bench/peers/floor.py [path/to/zelkmusic] [--seconds S] [--rounds N] [--output sdl|pulse]

Per 60 s: zelkmusic playing the MP3 with the window shown and unmapped, Audacious (GTK) shown
(each: its own CPU, the X server's, the sound server's), and `copy_floor.c`, a bare client sending one CopyArea every
30 ms (its own CPU and the X server's): what the marquee's step costs at the least on this
machine at this load; with --output pulse also `play_floor.c`, the MP3 decoded with mpg123 and
written to the server (2000 ms held, 500 ms asked at a time). The two floors' sum is the floor
of playing with a scrolling title. Medians of the rounds. Reports only.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402


PROBES = {"copy_floor": ["-lxcb"], "play_floor": ["-lmpg123", "-lpulse-simple", "-lpulse"]}


def bare(bench, name, argv, seconds):
    """A bare client's CPU and the servers' over `seconds`, per 60 s."""
    probe = os.path.join(bench.work, name)
    if not os.path.exists(probe):
        subprocess.run(["cc", "-O2", "-o", probe, os.path.join(peers.HERE, name + ".c"),
                        *PROBES[name]], check=True)
    env = dict(os.environ, DISPLAY=bench.desktop.display, **bench.sound())
    p = subprocess.Popen([probe, *argv], env=env)
    x = bench.desktop.procs[0].pid
    server = bench.pulse.pids() if bench.pulse else []
    snd = lambda: sum(peers.cpu_ns(q) for q in server)
    try:
        time.sleep(2)
        c0, x0, s0, t0 = peers.cpu_ns(p.pid), peers.cpu_ns(x), snd(), time.monotonic()
        time.sleep(seconds)
        c1, x1, s1, t1 = peers.cpu_ns(p.pid), peers.cpu_ns(x), snd(), time.monotonic()
    finally:
        p.kill()
        p.wait()
    scale = lambda ns: ns / 1e6 * 60 / (t1 - t0)
    return {"own": scale(c1 - c0), "x": scale(x1 - x0), "snd": scale(s1 - s0)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zelk", nargs="?", default=os.path.join(peers.ROOT, "build", "zelkmusic"))
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--output", choices=("sdl", "pulse"), default="pulse")
    args = ap.parse_args()
    args.play, args.idle, args.settle, args.before = args.seconds, args.seconds, 3, None
    bench = peers.Bench(args)
    rows = {"zelkmusic, shown": [], "zelkmusic, unmapped": [], "one CopyArea per 30 ms": [],
            "mpg123 to the server": [], "Audacious (GTK), shown": []}
    try:
        for _ in range(args.rounds):
            for label, cls, unmapped in (("zelkmusic, shown", peers.Zelk, False),
                                         ("zelkmusic, unmapped", peers.Zelk, True),
                                         ("Audacious (GTK), shown", peers.Audacious, False)):
                m = bench.playing(cls, bench.files["mp3"], args.seconds, unmapped)
                if m:
                    k = 60 / args.seconds
                    rows[label].append({"own": m["cpu_ms"] * k, "x": m["x_ms"] * k,
                                        "snd": m["snd_ms"] * k})
            rows["one CopyArea per 30 ms"].append(
                bare(bench, "copy_floor", [str(int(args.seconds + 5))], args.seconds))
            if bench.pulse:
                rows["mpg123 to the server"].append(
                    bare(bench, "play_floor", [bench.files["mp3"]], args.seconds))
    finally:
        bench.close()
    print(f"load {os.getloadavg()[0]:.1f}, {args.rounds} rounds of {args.seconds:g} s, "
          f"output {args.output}; ms per 60 s, medians")
    print("| run | own | the X server | the sound server | sum |\n|---|---|---|---|---|")
    sums = {}
    for label, runs in rows.items():
        if not runs:
            continue
        med = {k: statistics.median(r[k] for r in runs) for k in ("own", "x", "snd")}
        sums[label] = sum(med.values())
        print(f"| {label} | {med['own']:.0f} | {med['x']:.0f} | {med['snd']:.0f} | "
              f"{sums[label]:.0f} |")
    floor = sums.get("one CopyArea per 30 ms", 0) + sums.get("mpg123 to the server", 0)
    if floor and "zelkmusic, shown" in sums:
        print(f"zelkmusic shown / the floor's sum: {sums['zelkmusic, shown'] / floor:.2f}")
    if "Audacious (GTK), shown" in sums and "zelkmusic, shown" in sums:
        print(f"zelkmusic shown / Audacious (GTK) shown: "
              f"{sums['zelkmusic, shown'] / sums['Audacious (GTK), shown']:.2f}")


if __name__ == "__main__":
    main()
