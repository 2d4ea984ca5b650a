#!/usr/bin/env python3
"""Where a process's resident memory is, from /proc/PID/smaps, in kB:
   smaps.py PID PLUGIN [EXECUTABLE...]
prints one line: the libraries only PLUGIN brings (its dependency closure less
the executables'), their Rss and Private_Dirty (relocations, data), the heap,
the other anonymous mappings (thread stacks, arenas, large allocations) and
the rest (the player's own libraries and files)."""
import collections
import subprocess
import sys


def closure(path):
    out = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
    libs = set()
    for line in out.splitlines():
        parts = line.split("=>")
        target = (parts[1] if len(parts) > 1 else parts[0]).split("(")[0].strip()
        if target.startswith("/"):
            libs.add(subprocess.run(["readlink", "-f", target], capture_output=True,
                                    text=True).stdout.strip())
    return libs


def main():
    pid, plugin, others = sys.argv[1], sys.argv[2], sys.argv[3:]
    brought = closure(plugin)
    for other in others:
        brought -= closure(other)
    sums = collections.defaultdict(collections.Counter)
    seen = set()
    group = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else ""
                if name in brought:
                    group = "brought"
                    seen.add(name)
                elif name in ("", "[stack]") or name.startswith("[anon"):
                    group = "anon"
                elif name == "[heap]":
                    group = "heap"
                else:
                    group = "rest"
            elif fields[0] in ("Rss:", "Private_Dirty:"):
                sums[group][fields[0][:-1]] += int(fields[1])
    mb = lambda kb: f"{kb / 1024:.1f}"
    print(f"the plug-in's {len(seen)} libraries {mb(sums['brought']['Rss'])} MB "
          f"({mb(sums['brought']['Private_Dirty'])} of it private dirty), "
          f"heap {mb(sums['heap']['Rss'])}, other anonymous {mb(sums['anon']['Rss'])}, "
          f"the rest {mb(sums['rest']['Rss'])}")


main()
