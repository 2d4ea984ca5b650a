#!/usr/bin/env python3
"""Measures a recording of a 440 Hz tone followed by an 880 Hz one (raw
s16le mono at 44100 Hz): the longest stretch of silence where they meet, in
milliseconds, how long the second tone was heard, and the tones heard at the
start and at the end (zero crossings).

    gap_measure.py <recording.raw>  ->  "gap_ms second_ms first_hz last_hz"
    gap_measure.py --ended <recording.raw>: succeeds once something loud has
    been recorded and a second of silence after it.
    ZELK_GAP_BEFORE_MS (default 100): how far before the second tone silence
    is looked for; a longer silence reads as that long.

Where they meet is the first 10 ms that cross zero as often as 880 Hz does;
the silence is looked for in the 100 ms before it, so a hiccup of the sound
server elsewhere in the first tone does not count.
"""
import os
import struct
import sys

RATE = 44100
LOUD = 1000   # a tone at half of full scale peaks at 16384
QUIET = 300   # a sine of 440 Hz or more stays below this for one sample at most
WINDOW = RATE // 100


def crossings(samples):
    return sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0))


def tone_hz(samples):
    return crossings(samples) / 2 / (len(samples) / RATE) if samples else 0.0


def main():
    ended = sys.argv[1] == "--ended"
    data = open(sys.argv[2 if ended else 1], "rb").read()
    n = len(data) // 2
    s = struct.unpack(f"<{n}h", data[: n * 2])
    loud = [i for i, v in enumerate(s) if abs(v) > LOUD]
    if ended:
        sys.exit(0 if loud and n - loud[-1] > RATE else 1)
    if not loud:
        print("nan 0 0 0")
        return
    first, last = loud[0], loud[-1]
    meet = None
    for w in range(first, last - WINDOW, WINDOW // 2):
        window = s[w : w + WINDOW]
        # 880 Hz crosses zero about 17.6 times in 10 ms, 440 Hz about 8.8.
        # Loud throughout, not a hiss of silence that crosses at every sample.
        quarters = range(0, WINDOW, WINDOW // 4)
        loud_throughout = all(max(abs(v) for v in window[k : k + WINDOW // 4]) > LOUD for k in quarters)
        if loud_throughout and crossings(window) >= 14:
            meet = w
            break
    longest = run = 0
    if meet is not None:
        before = int(os.environ.get("ZELK_GAP_BEFORE_MS", "100")) * RATE // 1000
        for i in range(max(first, meet - before), meet + WINDOW):
            run = run + 1 if abs(s[i]) < QUIET else 0
            longest = max(longest, run)
    second = (last - meet) * 1000 / RATE if meet is not None else 0
    span = RATE // 5  # 200 ms, clear of the ends
    head = list(s[first + span // 4 : first + span])
    tail = list(s[last - span : last - span // 4])
    print(f"{longest * 1000 / RATE:.2f} {second:.0f} {tone_hz(head):.0f} {tone_hz(tail):.0f}")


main()
