"""Plain pictures of the windows: title strips, backgrounds, panels, decoration."""

import skin_buttons as B
from skinlib import circle, lin, line, n, path, poly_d, rad, rect, svg, text_centered, text_width

GOLD_HI = "#f6dc92"
GOLD = "#d3a245"
GOLD_LO = "#7a5418"


def title_grad(h):
    return lin("tb", [(0, "#4a3a2c"), (0.45, "#2c231b"), (1, "#1a1410")], 0, 0, 0, h)


def body_grad(h, id_="bg"):
    return lin(id_, [(0, "#30271f"), (0.5, "#231c16"), (1, "#17120e")], 0, 0, 0, h)


def rim_grad(h, id_="rim"):
    return lin(id_, [(0, GOLD_HI), (0.5, "#c08c36"), (1, GOLD_LO)], 0, 0, 0, h)


def recess_grad(y0, y1, id_="rec"):
    """Sunken bezel: dark on top, gold light on the lower edge."""
    return lin(id_, [(0, "#050403"), (0.55, "#2a2018"), (1, "#c39443")], 0, y0, 0, y1)


def text_grad(y0, y1, id_="tx"):
    return lin(id_, [(0, "#fff2bd"), (0.5, "#e6b44c"), (1, "#a06c1e")], 0, y0, 0, y1)


def rivet(cx, cy, r=2.3):
    d = rad("rv", [(0, "#fff4c4"), (0.5, "#d6a446"), (1, "#5e3f10")], cx - r * 0.35, cy - r * 0.4, r * 1.2)
    body = circle(cx, cy, r + 0.5, fill="#000000", op=0.5) + circle(cx, cy, r, fill="url(#rv)") + path(
        f"M{n(cx-r*0.55)},{n(cy+r*0.55)} L{n(cx+r*0.55)},{n(cy-r*0.55)}", stroke="#5e3f10", sw=0.6
    )
    return d, body


def title_lines(w):
    """Top rim light and bottom edge of a title strip piece, w wide."""
    return (
        line(0, 0.5, w, 0.5, "#e9c874")
        + line(0, 1.5, w, 1.5, "#ffffff", op=0.07)
        + line(0, 16.5, w, 16.5, "#000000", op=0.4)
        + line(0, 17.5, w, 17.5, "#9c7026")
    )


def corner_left():
    d, rv = rivet(7.5, 9)
    body = path("M0,18 V5.5 A5.5,5.5 0 0 1 5.5,0 H14 V18Z", fill="url(#tb)")
    body += line(0, 16.5, 14, 16.5, "#000000", op=0.4) + line(0, 17.5, 14, 17.5, "#9c7026")
    body += path("M0.5,18 V6 A5.5,5.5 0 0 1 6,0.5 H14", stroke="url(#rim)")
    return svg(14, 18, body + rv, title_grad(18) + rim_grad(18) + d)


def corner_right():
    d, rv = rivet(8.5, 9)
    body = path("M14,18 V5.5 A5.5,5.5 0 0 0 8.5,0 H0 V18Z", fill="url(#tb)")
    body += line(0, 16.5, 14, 16.5, "#000000", op=0.4) + line(0, 17.5, 14, 17.5, "#9c7026")
    body += path("M13.5,18 V6 A5.5,5.5 0 0 0 8,0.5 H0", stroke="url(#rim)")
    return svg(14, 18, body + rv, title_grad(18) + rim_grad(18) + d)


def title_strip(w):
    return svg(w, 18, rect(0, 0, w, 18, fill="url(#tb)") + title_lines(w), title_grad(18))


def end_cap():
    """Small golden lozenge closing either end of the drag strip."""
    body = rect(0, 0, 7, 18, fill="url(#tb)") + title_lines(7)
    body += path(poly_d([(3.5, 3), (5.6, 9), (3.5, 15), (1.4, 9)], True), fill="url(#tx)", stroke="#1f1406", sw=0.7)
    body += line(3.5, 4.6, 3.5, 13.4, "#fff4c4", sw=0.5, op=0.6)
    return svg(7, 18, body, title_grad(18) + text_grad(3, 15))


def drag_strip(w, label, text_cx=None, grip_end=None):
    """Sunken groove with engraved lettering and grip ridges."""
    if text_cx is None:
        text_cx = w / 2
    if grip_end is None:
        grip_end = w - 8
    u = 1
    tw = text_width(label, u, 2.0)
    body = rect(0, 0, w, 18, fill="url(#tb)") + title_lines(w)
    body += rect(1, 3, w - 2, 12, fill="url(#gv)", rx=3)
    body += line(4, 3.5, w - 4, 3.5, "#000000", op=0.6)
    body += line(4, 14.5, w - 4, 14.5, "#c39443", op=0.55)
    a0, a1 = text_cx - tw / 2 - 7, text_cx + tw / 2 + 7
    ridges = ""
    for y in (7.5, 10.5):
        ridges += line(8, y, a0, y, "#000000", op=0.7) + line(8, y + 1, a0, y + 1, "#c39443", op=0.35)
        ridges += line(a1, y, grip_end, y, "#000000", op=0.7) + line(a1, y + 1, grip_end, y + 1, "#c39443", op=0.35)
    body += ridges
    td = text_centered(label, text_cx, 6, u, 2.0, snap=True)
    body += path(td, stroke="#000000", sw=2.2, cap="round", join="round", op=0.6)
    body += path(td, stroke="url(#tx)", sw=1, cap="square", join="miter")
    defs = title_grad(18) + text_grad(6, 13) + lin("gv", [(0, "#0b0907"), (1, "#211a14")], 0, 3, 0, 15)
    return svg(w, 18, body, defs)


def bevel_box(x, y, w, h, rx, fill):
    """A sunken 1 px bezel around an area, filled with fill."""
    return rect(x, y, w, h, fill="url(#rec)", rx=rx) + rect(x + 1, y + 1, w - 2, h - 2, fill=fill, rx=max(rx - 1, 0))


def emblem(cx, cy, r, letter_u):
    """Round golden badge with the Z of the maker's mark."""
    d = rad("em", [(0, "#3b2f25"), (1, "#0e0b09")], cx - r * 0.3, cy - r * 0.4, r * 1.4)
    d += lin("er", [(0, GOLD_HI), (0.5, "#b07c2c"), (1, "#5e3f10")], 0, cy - r, 0, cy + r)
    d += text_grad(cy - 3 * letter_u, cy + 3 * letter_u, "ez")
    body = circle(cx, cy, r + 0.8, fill="#000000", op=0.45)
    body += circle(cx, cy, r, fill="url(#er)") + circle(cx, cy, r - 1.4, fill="url(#em)")
    zd = text_centered("Z", cx, cy - 3 * letter_u, letter_u)
    body += path(zd, stroke="#000000", sw=letter_u * 1.9, cap="round", join="round", op=0.7)
    body += path(zd, stroke="url(#ez)", sw=letter_u * 1.05, cap="round", join="miter")
    return d, body


def level_bars(x0, x1, yb, h0, h1, count, id_="lv"):
    """Rising bars above a volume bar."""
    gap = 1.5
    bw = (x1 - x0 - gap * (count - 1)) / count
    d = lin(id_, [(0, "#5e4318"), (1, "#f3d27a")], x0, 0, x1, 0)
    out = []
    for i in range(count):
        h = h0 + (h1 - h0) * i / (count - 1)
        x = x0 + i * (bw + gap)
        out.append(f"M{n(x)},{n(yb)} h{n(bw)} v{n(-h)} h{n(-bw)}Z")
    return d, path(" ".join(out), fill=f"url(#{id_})", stroke="#000000", sw=0.5)


def speaker_glyph(x, y, s):
    """Speaker, s high, top-left at x, y; uses the #tx gradient."""
    k = s / 12
    d = (
        f"M{n(x)},{n(y+4*k)} h{n(3*k)} l{n(4*k)},{n(-4*k)} v{n(12*k)} l{n(-4*k)},{n(-4*k)} h{n(-3*k)}Z"
    )
    wv = f"M{n(x+9*k)},{n(y+3.5*k)} a{n(3.2*k)},{n(3.2*k)} 0 0 1 0,{n(5*k)}"
    return path(d, fill="url(#tx)", stroke="#1f1406", sw=0.5) + path(wv, stroke="url(#tx)", sw=max(1 * k, 0.8), cap="round")


# --- main window ---

def plor_background():
    w, h = 292, 77
    defs = body_grad(h) + rim_grad(h) + recess_grad(0, 24) + rad(
        "sheen", [(0, "#ffdf9a", 0.10), (1, "#ffdf9a", 0)], 60, 0, 150
    )
    shape = "M1,0 V71.5 A5.5,5.5 0 0 0 6.5,77 H285.5 A5.5,5.5 0 0 0 291,71.5 V0Z"
    body = path(shape, fill="url(#bg)") + path(shape, fill="url(#sheen)")
    # sunken frame of the track name and time display
    body += bevel_box(3, 0, 286, 24, 2, "#000000")
    # groove of the position bar
    defs += recess_grad(29, 39, "rec2")
    body += rect(4, 29, 215, 10, fill="url(#rec2)", rx=1.5) + rect(5, 30, 213, 8, fill="#0c0a08")
    # engraved line over the transport deck
    body += line(5, 42.5, 219, 42.5, "#000000", op=0.6) + line(5, 43.5, 219, 43.5, "#c39443", op=0.3)
    # deck behind the five transport buttons
    body += path("M2,77 V49.5 A5,5 0 0 1 7,44.5 H149 A5,5 0 0 1 154,49.5 V77Z", fill="#000000", op=0.28)
    body += path("M2.5,77 V49 A4.5,4.5 0 0 1 7,44.5 H149.5 A4.5,4.5 0 0 1 154,49 V77", stroke="#c39443", sw=0.6, op=0.35)
    # the maker's badge in the lower right corner
    ed, eb = emblem(267, 63, 10.5, 1.5)
    defs += ed
    body += eb
    # small rivets
    for cx, cy in ((158, 49), (158, 71)):
        rd, rb = rivet(cx, cy, 1.6)
        defs += rd.replace('id="rv"', f'id="rv{cx}{cy}"')
        body += rb.replace("url(#rv)", f"url(#rv{cx}{cy})")
    body += path("M1.5,0 V71.5 A5,5 0 0 0 6.5,76.5 H285.5 A5,5 0 0 0 290.5,71.5 V0", stroke="url(#rim)")
    body += path("M2.5,0 V71.5 A4,4 0 0 0 6.5,75.5 H285.5 A4,4 0 0 0 289.5,71.5 V0", stroke="#000000", sw=0.8, op=0.5)
    return svg(w, h, body, defs)


def plor_button_plate():
    w, h = 64, 26
    defs = lin("pl", [(0, "#0c0a08"), (1, "#241c16")], 0, 0, 0, h) + lin(
        "pr", [(0, "#5e3f10"), (0.5, "#a87a2e"), (1, GOLD_HI)], 0, 0, 0, h
    )
    # the top 3 px stay clear: Panel1 ends just below the plate's top edge
    body = rect(0.5, 3.5, 63, 22, fill="url(#pl)", stroke="url(#pr)", rx=4)
    body += line(4, 4.6, 60, 4.6, "#000000", op=0.7)
    body += line(30.5, 7, 30.5, 21, "#000000", op=0.6) + line(31.5, 7, 31.5, 21, "#c39443", op=0.35)
    return svg(w, h, body, defs)


def plor_volume_panel():
    w, h = 85, 19
    d, bars = level_bars(14, 83, 10, 2, 9, 12)
    defs = d + text_grad(1, 11) + lin("vg", [(0, "#050403"), (1, "#2a2018")], 0, 11, 0, 19)
    body = speaker_glyph(1, 0.5, 9.5) + bars
    body += rect(0, 11, 84, 8, fill="url(#vg)")
    body += line(0, 11.5, 84, 11.5, "#000000", op=0.9) + line(83.5, 11, 83.5, 19, "#c39443", op=0.7)
    return svg(w, h, body, defs)


def plor_ring():
    """Alarm clock: shown while a timed action is armed."""
    defs = text_grad(1, 15)
    body = path("M2.2,5 A3,3 0 0 1 6,1.6 Z M13.8,5 A3,3 0 0 0 10,1.6 Z", fill="url(#tx)", stroke="#1f1406", sw=0.7)
    body += path("M4.4,12.6 L2.8,14.6 M11.6,12.6 L13.2,14.6", stroke="#1f1406", sw=2.4, cap="round")
    body += path("M4.4,12.6 L2.8,14.6 M11.6,12.6 L13.2,14.6", stroke="url(#tx)", sw=1.2, cap="round")
    body += circle(8, 8.8, 5.8, fill="url(#tx)", stroke="#1f1406", sw=0.8)
    body += circle(8, 8.8, 4.4, fill="#2a2119")
    body += path("M8,5.6 V8.8 L10.2,10.2", stroke="#ffd874", sw=1.1, cap="round", join="round")
    return svg(16, 16, body, defs)


# --- play-list window ---

def pl_title():
    w = 290
    d1, r1 = rivet(7.5, 9)
    d2, r2 = rivet(284.5, 9)
    d2 = d2.replace('id="rv"', 'id="rw"')
    r2 = r2.replace("url(#rv)", "url(#rw)")
    body = path("M0,18 V5.5 A5.5,5.5 0 0 1 5.5,0 H284.5 A5.5,5.5 0 0 1 290,5.5 V18Z", fill="url(#tb)")
    body += line(0, 1.5, w, 1.5, "#ffffff", op=0.07) + line(0, 16.5, w, 16.5, "#000000", op=0.4)
    body += line(0, 17.5, w, 17.5, "#9c7026")
    body += path("M0.5,18 V6 A5.5,5.5 0 0 1 6,0.5 H284 A5.5,5.5 0 0 1 289.5,6 V18", stroke="url(#rim)")
    return svg(w, 18, body + r1 + r2, title_grad(18) + rim_grad(18) + d1 + d2)


def pl_frame():
    w, h = 290, 179
    defs = body_grad(h) + recess_grad(3, 179) + lin("rs", [(0, "#c08c36"), (1, "#8e6420")], 0, 0, 0, h)
    body = rect(0, 0, w, h, fill="url(#bg)")
    body += bevel_box(4, 3, 282, 176, 2, "#f2f2f5")
    body += line(0.5, 0, 0.5, h, "url(#rs)") + line(289.5, 0, 289.5, h, "url(#rs)")
    body += line(1.5, 0, 1.5, h, "#000000", op=0.5) + line(288.5, 0, 288.5, h, "#000000", op=0.5)
    return svg(w, h, body, defs)


def pl_bottom():
    w, h = 290, 25
    defs = lin("bg", [(0, "#2a221b"), (1, "#15110e")], 0, 0, 0, h) + lin(
        "rim", [(0, "#8e6420"), (1, GOLD_LO)], 0, 0, 0, h
    )
    shape = "M0,0 V19.5 A5.5,5.5 0 0 0 5.5,25 H284.5 A5.5,5.5 0 0 0 290,19.5 V0Z"
    body = path(shape, fill="url(#bg)")
    body += line(2, 0.5, 288, 0.5, "#c39443", op=0.3)
    body += line(138.5, 3, 138.5, 21, "#000000", op=0.6) + line(139.5, 3, 139.5, 21, "#c39443", op=0.3)
    body += path("M0.5,0 V19.5 A5,5 0 0 0 5.5,24.5 H284.5 A5,5 0 0 0 289.5,19.5 V0", stroke="url(#rim)")
    body += path("M1.5,0 V19.5 A4,4 0 0 0 5.5,23.5 H284.5 A4,4 0 0 0 288.5,19.5 V0", stroke="#000000", sw=0.8, op=0.5)
    return svg(w, h, body, defs)


def sunken_field(w, h, inner):
    defs = recess_grad(0, h)
    body = bevel_box(0, 0, w, h, 3, inner)
    body += line(3, 1.6, w - 3, 1.6, "#000000", op=0.6)
    return svg(w, h, body, defs)


# --- mini player ---

def mini_background():
    w, h = 331, 25
    defs = title_grad(h) + rim_grad(h) + recess_grad(14, 23) + text_grad(3, 17)
    defs += rad("sheen", [(0, "#ffdf9a", 0.10), (1, "#ffdf9a", 0)], 80, 0, 160)
    body = rect(0, 0, w, h, fill="url(#tb)", rx=5.5) + rect(0, 0, w, h, fill="url(#sheen)", rx=5.5)
    for x in (20.5, 138.5, 164.5, 221.5, 261.5, 287.5):
        body += line(x, 5, x, 20, "#000000", op=0.65) + line(x + 1, 5, x + 1, 20, "#c39443", op=0.35)
    # volume: speaker, rising bars, groove of the bar
    body += speaker_glyph(168, 3.5, 8.5)
    d, bars = level_bars(180, 217, 12, 1.5, 8, 8)
    defs += d
    body += bars
    body += rect(167, 14, 51, 9, fill="url(#rec)", rx=1.5) + rect(168, 15, 49, 7, fill="#0c0a08")
    ed, eb = emblem(151.5, 12.5, 8, 1.05)
    defs += ed
    body += eb
    td = text_centered("ZELK", 275.5, 9.5, 1, 2, snap=True)
    body += path(td, stroke="#000000", sw=1.8, cap="round", join="round", op=0.6)
    body += path(td, stroke="url(#tx)", sw=1, cap="square")
    body += rect(0.5, 0.5, 330, 24, stroke="url(#rim)", rx=5)
    body += rect(1.5, 1.5, 328, 22, stroke="#000000", sw=0.8, rx=4, op=0.5)
    return svg(w, h, body, defs)


# --- about box and track properties ---

def about_fon():
    w, h = 320, 240
    defs = rad("bg", [(0, "#4d3c2d"), (0.55, "#231b15"), (1, "#0f0c0a")], 90, 70, 290)
    defs += lin("fr", [(0, GOLD_HI), (0.5, "#b5832f"), (1, "#6e4b14")], 0, 0, 0, h)
    defs += lin("vl", [(0, "#2a2119"), (1, "#0d0a08")], 0, 38, 0, 138)
    defs += rad("lb", [(0, "#fff0b8"), (0.6, "#dcaa48"), (1, "#7a5216")], 62, 80, 22)
    defs += lin("lg", [(0, "#fff6d0"), (0.45, "#f0c257"), (0.75, "#b47e26"), (1, "#e6b650")], 0, 50, 0, 90)
    defs += lin("ms", [(0, "#f3d27a"), (1, "#a8762a")], 0, 100, 0, 116)
    defs += lin("hl", [(0, "#c39443", 0), (0.5, "#e8c06a"), (1, "#c39443", 0)], 14, 0, 306, 0)
    defs += lin("sh", [(0, "#ffffff", 0.16), (1, "#ffffff", 0)], 0, 38, 0, 88)
    body = rect(0, 0, w, h, fill="url(#bg)")
    # record
    cx, cy, r = 70, 88, 50
    body += circle(cx + 2, cy + 3, r + 1, fill="#000000", op=0.5)
    body += circle(cx, cy, r, fill="url(#vl)", stroke="#c39443", sw=1.2)
    for rr in range(24, 48, 3):
        body += circle(cx, cy, rr, stroke="#000000", sw=0.8, op=0.55)
        body += circle(cx, cy, rr + 1, stroke="#d7a84c", sw=0.4, op=0.1)
    body += path(f"M{cx-46},{cy-14} A48,48 0 0 1 {cx+30},{cy-37} L{cx},{cy}Z", fill="url(#sh)")
    body += circle(cx, cy, 18, fill="url(#lb)", stroke="#5e3f10", sw=0.8)
    body += circle(cx, cy, 13, stroke="#7a5418", sw=0.6, op=0.7)
    body += B.note(cx, cy + 0.5, 14, {"outline": "#3a2608"}).replace("url(#gl)", "#3a2608")
    body += circle(cx, cy, 2.2, fill="#0d0a08")
    # wordmark
    u = 6
    zd = text_centered("ZELK", 205, 50, u)
    body += '<g transform="translate(1.6,2)">' + path(zd, stroke="#000000", sw=6, cap="round", join="round", op=0.6) + "</g>"
    body += path(zd, stroke="#2b1a05", sw=6.4, cap="round", join="miter")
    body += path(zd, stroke="url(#lg)", sw=4.4, cap="round", join="miter")
    body += '<g transform="translate(-0.6,-0.7)">' + path(zd, stroke="#fff8dc", sw=0.9, cap="round", op=0.45) + "</g>"
    md = text_centered("MUSIC", 205, 100, 2.6, 3.2)
    body += path(md, stroke="#000000", sw=3.6, cap="round", join="round", op=0.55)
    body += path(md, stroke="url(#ms)", sw=1.8, cap="round", join="miter")
    body += line(142, 125.5, 268, 125.5, "url(#hl)")
    body += path(poly_d([(205, 122), (208.5, 125.5), (205, 129), (201.5, 125.5)], True), fill="#e8c06a", stroke="#2b1a05", sw=0.6)
    vd = text_centered("VER 3.0", 205, 134, 1.4, 2.2)
    body += path(vd, stroke="#d9b060", sw=1.1, cap="round")
    # the text block below
    body += line(14, 176.5, 306, 176.5, "url(#hl)")
    body += rect(4, 180, 312, 56, fill="#000000", rx=4, op=0.3)
    body += rect(3.5, 3.5, 313, 233, stroke="url(#fr)", sw=1.2, rx=6)
    body += rect(6.5, 6.5, 307, 227, stroke="#c39443", sw=0.6, rx=4, op=0.35)
    return svg(w, h, body, defs)


def track_badge():
    """Golden disc with a note: decoration of the track properties dialog."""
    w = h = 57
    c = 28.5
    defs = lin("bv", [(0, GOLD_HI), (0.5, "#c08c36"), (1, "#5e3f10")], 0, 1, 0, 56)
    defs += rad("fc", [(0, "#4d3c2d"), (1, "#15110e")], 22, 20, 34)
    defs += lin("gl", [(0, "#fff2bd"), (0.5, "#ecbd52"), (1, "#9c6a1c")], 0, 14, 0, 44)
    defs += lin("gs", [(0, "#ffffff", 0.2), (1, "#ffffff", 0)], 0, 5, 0, 30)
    body = circle(c, c + 0.8, 27.4, fill="#000000", op=0.35)
    body += circle(c, c, 27, fill="url(#bv)") + circle(c, c, 23.5, fill="url(#fc)")
    body += circle(c, c, 23.5, stroke="#000000", sw=0.8, op=0.6)
    for rr in (20, 17, 14):
        body += circle(c, c, rr, stroke="#c39443", sw=0.5, op=0.18)
    body += B.note(c + 0.5, c + 0.5, 26, {"outline": "#1f1406"})
    body += path("M7,24 A22,22 0 0 1 50,24 C40,17 17,17 7,24Z", fill="url(#gs)")
    return svg(w, h, body, defs)
