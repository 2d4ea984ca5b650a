"""Small helpers that write the skin's SVG text.

Everything stays inside the SVG Tiny 1.2 subset that QtSvg draws: shapes, paths,
linear and radial gradients in user space, opacity. No filters, masks or clip paths.
"""


def n(v):
    """Short number text: 3.0 -> 3, 2.50 -> 2.5."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(f"{n(x)},{n(y)}" for x, y in points)


def poly_d(points, close=False):
    d = "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points)
    return d + ("Z" if close else "")


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    """Linear gradient in user space; stops are (offset, colour[, opacity])."""
    s = "".join(
        f'<stop offset="{n(o)}" stop-color="{c}"'
        + (f' stop-opacity="{n(a[0])}"' if a else "")
        + "/>"
        for o, c, *a in stops
    )
    return (
        f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" '
        f'x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}">{s}</linearGradient>'
    )


def rad(id_, stops, cx, cy, r, fx=None, fy=None):
    s = "".join(
        f'<stop offset="{n(o)}" stop-color="{c}"'
        + (f' stop-opacity="{n(a[0])}"' if a else "")
        + "/>"
        for o, c, *a in stops
    )
    f = ""
    if fx is not None:
        f = f' fx="{n(fx)}" fy="{n(fy)}"'
    return (
        f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" '
        f'cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{f}>{s}</radialGradient>'
    )


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n'
    )


def rect(x, y, w, h, fill="none", rx=0, stroke=None, sw=1, op=None, extra=""):
    a = f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"'
    if rx:
        a += f' rx="{n(rx)}"'
    a += f' fill="{fill}"'
    if stroke:
        a += f' stroke="{stroke}" stroke-width="{n(sw)}"'
    if op is not None:
        a += f' opacity="{n(op)}"'
    return a + extra + "/>"


def circle(cx, cy, r, fill="none", stroke=None, sw=1, op=None):
    a = f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="{fill}"'
    if stroke:
        a += f' stroke="{stroke}" stroke-width="{n(sw)}"'
    if op is not None:
        a += f' opacity="{n(op)}"'
    return a + "/>"


def path(d, fill="none", stroke=None, sw=1, op=None, cap=None, join=None):
    a = f'<path d="{d}" fill="{fill}"'
    if stroke:
        a += f' stroke="{stroke}" stroke-width="{n(sw)}"'
    if cap:
        a += f' stroke-linecap="{cap}"'
    if join:
        a += f' stroke-linejoin="{join}"'
    if op is not None:
        a += f' opacity="{n(op)}"'
    return a + "/>"


def line(x1, y1, x2, y2, stroke, sw=1, op=None, cap=None):
    return path(f"M{n(x1)},{n(y1)} L{n(x2)},{n(y2)}", stroke=stroke, sw=sw, op=op, cap=cap)


# --- a small stroke alphabet (4 x 6 cells) for the skin's lettering, so no font is needed ---

GLYPHS = {
    "A": (4, [[(0, 6), (0, 2), (2, 0), (4, 2), (4, 6)], [(0, 3.6), (4, 3.6)]]),
    "C": (4, [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]]),
    "E": (3, [[(3, 0), (0, 0), (0, 6), (3, 6)], [(0, 3), (2.5, 3)]]),
    "I": (0, [[(0, 0), (0, 6)]]),
    "K": (4, [[(0, 0), (0, 6)], [(4, 0), (0, 3.8)], [(1.5, 2.6), (4, 6)]]),
    "L": (3, [[(0, 0), (0, 6), (3, 6)]]),
    "M": (5, [[(0, 6), (0, 0), (2.5, 3.5), (5, 0), (5, 6)]]),
    "N": (4, [[(0, 6), (0, 0), (4, 6), (4, 0)]]),
    "O": (4, [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]]),
    "P": (4, [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]]),
    "R": (4, [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]]),
    "S": (4, [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5),
               (3, 6), (1, 6), (0, 5)]]),
    "T": (4, [[(0, 0), (4, 0)], [(2, 0), (2, 6)]]),
    "U": (4, [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]]),
    "V": (4, [[(0, 0), (2, 6), (4, 0)]]),
    "Y": (4, [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]]),
    "Z": (4, [[(0, 0), (4, 0), (0, 6), (4, 6)]]),
    "0": (4, [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]]),
    "3": (4, [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.4, 3)],
              [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]]),
    ".": (0, [[(0, 5.6), (0, 6)]]),
    " ": (2, []),
}


def text_width(s, u, gap=1.6):
    w = 0.0
    for i, ch in enumerate(s):
        w += GLYPHS[ch][0] * u
        if i:
            w += gap * u
    return w


def text_d(s, x, y, u, gap=1.6):
    """Path data of s, top-left at (x, y), cell unit u."""
    d = []
    cx = x
    for i, ch in enumerate(s):
        if i:
            cx += gap * u
        w, strokes = GLYPHS[ch]
        for st in strokes:
            d.append(poly_d([(cx + px * u, y + py * u) for px, py in st]))
        cx += w * u
    return " ".join(d)


def text_centered(s, cx, y, u, gap=1.6, snap=False):
    """snap: put the strokes on pixel centres (for 1 px lettering at u = 1)."""
    x = cx - text_width(s, u, gap) / 2
    if snap:
        x = int(x) + 0.5
        y = int(y) + 0.5
    return text_d(s, x, y, u, gap)
