"""Picture buttons of the skin: one face, three states, and the glyphs drawn on it."""

from skinlib import circle, lin, n, path, poly_d, rad, rect, svg

# Colours per state: bevel ring (top, middle, bottom), face (top, middle, bottom),
# glyph gradient (top, middle, bottom), glyph outline.
STATES = {
    "up": dict(
        bevel=("#f7df94", "#c8953a", "#5e3f10"),
        face=("#4c3d31", "#2b221b", "#1a1410"),
        glyph=("#fff2bd", "#ecbd52", "#9c6a1c"),
        outline="#1f1406",
        gloss=0.13,
        shift=0,
    ),
    "down": dict(
        bevel=("#4a3210", "#a8792a", "#f2d27e"),
        face=("#120e0b", "#1d1713", "#30261e"),
        glyph=("#fffbe0", "#ffd874", "#d39a36"),
        outline="#241604",
        gloss=0,
        shift=1,
    ),
    "disabled": dict(
        bevel=("#8c8883", "#5b5854", "#363431"),
        face=("#3b3937", "#2d2c2a", "#232221"),
        glyph=("#8a8784", "#74716e", "#5e5b58"),
        outline="#1b1a19",
        gloss=0.05,
        shift=0,
    ),
}


def face_defs(w, h, st):
    b, f, g = st["bevel"], st["face"], st["glyph"]
    return (
        lin("bv", [(0, b[0]), (0.5, b[1]), (1, b[2])], 0, 0, 0, h)
        + lin("fc", [(0, f[0]), (0.55, f[1]), (1, f[2])], 0, 0, 0, h)
        + lin("gs", [(0, "#ffffff", 1), (1, "#ffffff", 0)], 0, 0, 0, h * 0.5)
    )


def glyph_defs(y0, y1, st):
    g = st["glyph"]
    return lin("gl", [(0, g[0]), (0.55, g[1]), (1, g[2])], 0, y0, 0, y1)


def face(w, h, rx, st, round_shape=False):
    """Bevel ring, dark face and a soft gloss on the upper half."""
    out = []
    if round_shape:
        r = min(w, h) / 2
        out.append(circle(w / 2, h / 2, r - 0.1, fill="url(#bv)"))
        out.append(circle(w / 2, h / 2, r - 1.3, fill="url(#fc)"))
        if st["gloss"]:
            out.append(
                path(
                    f"M{n(w/2-r+1.8)},{n(h/2)} A{n(r-1.8)},{n(r-1.8)} 0 0 1 {n(w/2+r-1.8)},{n(h/2)} Z",
                    fill="url(#gs)",
                    op=st["gloss"] * 1.6,
                )
            )
        return "".join(out)
    t = 1.2 if min(w, h) < 16 else 1.6
    out.append(rect(0, 0, w, h, fill="url(#bv)", rx=rx))
    out.append(rect(t, t, w - 2 * t, h - 2 * t, fill="url(#fc)", rx=max(rx - t * 0.7, 0.6)))
    # a dark hairline inside the ring makes the bevel read at small sizes
    out.append(
        rect(t + 0.25, t + 0.25, w - 2 * t - 0.5, h - 2 * t - 0.5, stroke="#000000",
             sw=0.5, rx=max(rx - t, 0.5), op=0.45)
    )
    if st["gloss"]:
        out.append(
            rect(t + 0.5, t + 0.5, w - 2 * t - 1, (h - 2 * t) * 0.46, fill="url(#gs)",
                 rx=max(rx - t, 0.5), op=st["gloss"])
        )
    return "".join(out)


def glow(cx, cy, r, st):
    """Warm light behind the glyph of a pressed button."""
    if st is not STATES["down"]:
        return "", ""
    d = rad("gw", [(0, "#ffb640", 0.55), (1, "#ffb640", 0)], cx, cy, r)
    return d, circle(cx, cy, r, fill="url(#gw)")


# --- glyphs: functions (cx, cy, s, st) -> svg elements; s is the glyph's height ---

def g_fill(d, st, sw=0.8):
    return path(d, fill="url(#gl)", stroke=st["outline"], sw=sw, join="round")


def g_line(d, st, w):
    """A stroked glyph with a dark edge: wide dark stroke under a gold one."""
    return path(d, stroke=st["outline"], sw=w + 1.3, cap="round", join="round") + path(
        d, stroke="url(#gl)", sw=w, cap="round", join="round"
    )


def tri_right(cx, cy, h):
    w = h * 0.86
    return [(cx - w / 2, cy - h / 2), (cx + w / 2, cy), (cx - w / 2, cy + h / 2)]


def tri_left(cx, cy, h):
    w = h * 0.86
    return [(cx + w / 2, cy - h / 2), (cx - w / 2, cy), (cx + w / 2, cy + h / 2)]


def play(cx, cy, s, st):
    return g_fill(poly_d(tri_right(cx + s * 0.06, cy, s), True), st)


def pause(cx, cy, s, st):
    bw, gap = s * 0.3, s * 0.24
    d = (
        f"M{n(cx-gap/2-bw)},{n(cy-s/2)} h{n(bw)} v{n(s)} h{n(-bw)}Z "
        f"M{n(cx+gap/2)},{n(cy-s/2)} h{n(bw)} v{n(s)} h{n(-bw)}Z"
    )
    return g_fill(d, st)


def stop(cx, cy, s, st):
    a = s * 0.86
    return g_fill(f"M{n(cx-a/2)},{n(cy-a/2)} h{n(a)} v{n(a)} h{n(-a)}Z", st)


def back(cx, cy, s, st):
    h = s * 0.82
    tw = h * 0.62
    bar = s * 0.16
    x0 = cx - (bar + 2 * tw) / 2
    d = f"M{n(x0)},{n(cy-h/2)} h{n(bar)} v{n(h)} h{n(-bar)}Z "
    a = x0 + bar
    d += poly_d([(a + tw, cy - h / 2), (a, cy), (a + tw, cy + h / 2)], True) + " "
    d += poly_d([(a + 2 * tw, cy - h / 2), (a + tw, cy), (a + 2 * tw, cy + h / 2)], True)
    return g_fill(d, st)


def nxt(cx, cy, s, st):
    h = s * 0.82
    tw = h * 0.62
    bar = s * 0.16
    x0 = cx - (bar + 2 * tw) / 2
    d = poly_d([(x0, cy - h / 2), (x0 + tw, cy), (x0, cy + h / 2)], True) + " "
    d += poly_d([(x0 + tw, cy - h / 2), (x0 + 2 * tw, cy), (x0 + tw, cy + h / 2)], True) + " "
    d += f"M{n(x0+2*tw)},{n(cy-h/2)} h{n(bar)} v{n(h)} h{n(-bar)}Z"
    return g_fill(d, st)


def eject(cx, cy, s, st):
    w = s * 1.15
    th = s * 0.55
    top = cy - s / 2
    d = poly_d([(cx - w / 2, top + th), (cx, top), (cx + w / 2, top + th)], True)
    bh = s * 0.22
    d += f" M{n(cx-w/2)},{n(cy+s/2-bh)} h{n(w)} v{n(bh)} h{n(-w)}Z"
    return g_fill(d, st, sw=0.6)


def listing(cx, cy, s, st):
    """Three rows with bullets: the play list."""
    w = s * 1.7
    x0 = cx - w / 2
    out = []
    for i in range(3):
        y = cy - s / 2 + s * 0.17 + i * s * 0.33
        out.append(f"M{n(x0)},{n(y)} h0.01")
        out.append(f"M{n(x0+s*0.42)},{n(y)} H{n(x0+w)}")
    return g_line(" ".join(out), st, max(s * 0.17, 1.0))


def cross(cx, cy, s, st):
    a = s / 2
    return g_line(f"M{n(cx-a)},{n(cy-a)} L{n(cx+a)},{n(cy+a)} M{n(cx+a)},{n(cy-a)} L{n(cx-a)},{n(cy+a)}", st, 1.1)


def minimize(cx, cy, s, st):
    """Hide to the tray: a bar at the bottom."""
    a = s / 2
    return g_line(f"M{n(cx-a)},{n(cy+a-0.3)} H{n(cx+a)}", st, 1.2)


def mini(cx, cy, s, st):
    """Mini player: a thin strip."""
    a = s / 2
    return g_line(f"M{n(cx-a)},{n(cy-0.6)} H{n(cx+a)} V{n(cy+1.6)} H{n(cx-a)}Z", st, 0.8)


def maximize(cx, cy, s, st):
    a = s / 2
    return g_line(
        f"M{n(cx-a)},{n(cy-a)} H{n(cx+a)} V{n(cy+a)} H{n(cx-a)}Z M{n(cx-a)},{n(cy-a+0.8)} H{n(cx+a)}",
        st, 0.8)


def menu(cx, cy, s, st):
    a = s * 0.62
    return g_fill(poly_d([(cx - a, cy - a * 0.55), (cx + a, cy - a * 0.55), (cx, cy + a * 0.6)], True), st, sw=0.6)


def attach(cx, cy, s, st):
    """Snap under the main window: an arrow up to a bar."""
    a = s / 2
    d = f"M{n(cx-a)},{n(cy-a)} H{n(cx+a)} M{n(cx)},{n(cy+a)} V{n(cy-a+1.6)} M{n(cx-a*0.7)},{n(cy-a+2.6)} L{n(cx)},{n(cy-a+1.5)} L{n(cx+a*0.7)},{n(cy-a+2.6)}"
    return g_line(d, st, 0.9)


def note(cx, cy, s, st):
    """A quaver: head, stem, flag."""
    hr = s * 0.24
    hx, hy = cx - s * 0.12, cy + s / 2 - hr * 0.9
    sx = hx + hr * 0.95
    d = (
        f"M{n(hx-hr)},{n(hy)} a{n(hr)},{n(hr*0.78)} 0 1 0 {n(2*hr)},0 a{n(hr)},{n(hr*0.78)} 0 1 0 {n(-2*hr)},0Z "
        f"M{n(sx-s*0.11)},{n(hy)} V{n(cy-s/2)} h{n(s*0.11)} "
        f"c{n(s*0.05)},{n(s*0.2)} {n(s*0.38)},{n(s*0.22)} {n(s*0.3)},{n(s*0.52)} "
        f"c{n(-s*0.02)},{n(-s*0.2)} {n(-s*0.2)},{n(-s*0.26)} {n(-s*0.3)},{n(-s*0.28)} V{n(hy)}Z"
    )
    return g_fill(d, st, sw=0.6)


def plus(cx, cy, s, st):
    a = s / 2
    return g_line(f"M{n(cx-a)},{n(cy)} H{n(cx+a)} M{n(cx)},{n(cy-a)} V{n(cy+a)}", st, 1.6)


def minus(cx, cy, s, st):
    a = s / 2
    return g_line(f"M{n(cx-a)},{n(cy)} H{n(cx+a)}", st, 1.6)


def note_plus(cx, cy, s, st):
    return note(cx - s * 0.42, cy, s, st) + plus(cx + s * 0.5, cy + s * 0.05, s * 0.55, st)


def note_minus(cx, cy, s, st):
    return note(cx - s * 0.42, cy, s, st) + minus(cx + s * 0.5, cy + s * 0.05, s * 0.55, st)


def list_menu(cx, cy, s, st):
    return listing(cx - s * 0.35, cy, s, st) + menu(cx + s * 0.85, cy + s * 0.05, s * 0.42, st)


def button(w, h, glyph, state, rx, gs, round_shape=False, gx=0.0, gy=0.0):
    """One picture button face. gs: glyph height in pixels; gx, gy: nudge of the glyph."""
    st = STATES[state]
    cx = w / 2 + gx + st["shift"] * 0.5
    cy = h / 2 + gy + st["shift"] * 0.5
    gd, gb = glow(cx, cy, max(gs, 4) * 0.95, st)
    defs = face_defs(w, h, st) + glyph_defs(cy - gs / 2, cy + gs / 2, st) + gd
    body = face(w, h, rx, st, round_shape) + gb + glyph(cx, cy, gs, st)
    return svg(w, h, body, defs)
