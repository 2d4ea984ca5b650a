#!/usr/bin/python3
"""Reads a window's bounding shape back from the X server and checks that its corners are
cut as an 11 x 11 rounded rectangle. Usage: x_shape.py WINDOW_ID WIDTH HEIGHT"""
import sys

from Xlib import display
from Xlib.ext import shape

win_id, width, height = (int(a, 0) for a in sys.argv[1:4])
d = display.Display()
if not d.has_extension("SHAPE"):
    sys.exit("the X server has no SHAPE extension")
rects = d.create_resource_object("window", win_id).shape_get_rectangles(shape.SK.Bounding).rectangles


def inside(x, y):
    return any(r.x <= x < r.x + r.width and r.y <= y < r.y + r.height for r in rects)


# The corner pixels are outside, the middle of each edge and the ellipse's own arc inside.
out = [(0, 0), (1, 1), (width - 1, 0), (width - 2, 1), (0, height - 1), (width - 1, height - 1)]
ins = [(5, 0), (0, 5), (width - 6, 0), (width - 1, 5), (5, height - 1), (width - 1, height - 6),
       (width // 2, height // 2), (2, 2), (width - 3, height - 3)]
bad = [p for p in out if inside(*p)] + [p for p in ins if not inside(*p)]
if bad:
    sys.exit(f"shape of {win_id:#x} is wrong at {bad}: {[(r.x, r.y, r.width, r.height) for r in rects]}")
print(f"shape of {win_id:#x}: {len(rects)} rectangles, rounded")
