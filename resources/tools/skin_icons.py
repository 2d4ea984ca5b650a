"""The 16 x 16 menu icons of ImageList1 (indexes 0..63) and the application icon."""

import math

import skin_buttons as B
from skinlib import circle, lin, n, path, poly_d, rad, rect, svg

O = "#2b1a05"  # glyph outline
INK = "#3a2608"  # dark details drawn on gold
ST = {"outline": O}


def defs16():
    return (
        lin("gl", [(0, "#fff2bd"), (0.45, "#efc158"), (1, "#94621a")], 0, 1, 0, 15)
        + lin("g2", [(0, "#d9a84c"), (1, "#6f4812")], 0, 1, 0, 15)
        + lin("gr", [(0, "#b9b2a6"), (1, "#6c665e")], 0, 1, 0, 15)
    )


def F(d, fill="url(#gl)", sw=0.9):
    return path(d, fill=fill, stroke=O, sw=sw, join="round")


def S(d, w=1.6, paint="url(#gl)", cap="round"):
    return path(d, stroke=O, sw=w + 1.4, cap=cap, join="round") + path(
        d, stroke=paint, sw=w, cap=cap, join="round"
    )


def ink(d, w=1.2):
    return path(d, stroke=INK, sw=w, cap="round", join="round")


def badge(kind, cx=12, cy=12):
    """A small round badge in the lower right corner: plus, minus or cross."""
    out = circle(cx, cy, 3.7, fill=O) + circle(cx, cy, 3.0, fill="#4a3520")
    a = 1.7
    if kind == "plus":
        d = f"M{n(cx-a)},{n(cy)} H{n(cx+a)} M{n(cx)},{n(cy-a)} V{n(cy+a)}"
    elif kind == "minus":
        d = f"M{n(cx-a)},{n(cy)} H{n(cx+a)}"
    else:
        b = 1.3
        d = f"M{n(cx-b)},{n(cy-b)} L{n(cx+b)},{n(cy+b)} M{n(cx+b)},{n(cy-b)} L{n(cx-b)},{n(cy+b)}"
    return out + path(d, stroke="url(#gl)", sw=1.3, cap="round")


def sheet(x0=3, y0=1.5, x1=13, y1=14.5):
    f = 3
    return F(f"M{x0},{y0} H{x1-f} L{x1},{y0+f} V{y1} H{x0}Z") + F(
        f"M{x1-f},{y0} V{y0+f} H{x1}", fill="url(#g2)", sw=0.7
    )


def folder_closed(x=1.5, y=3, w=13, h=10.5):
    return F(f"M{n(x)},{n(y)} H{n(x+4.5)} L{n(x+6)},{n(y+1.5)} H{n(x+w)} V{n(y+h)} H{n(x)}Z") + path(
        f"M{n(x+0.5)},{n(y+3)} H{n(x+w-0.5)}", stroke=INK, sw=0.7, op=0.6
    )


def speaker(x=0):
    return F(f"M{n(1.5+x)},6 H{n(4+x)} L{n(8+x)},2.5 V13.5 L{n(4+x)},10 H{n(1.5+x)}Z")


def loop(paint="url(#gl)", cx=8, cy=8, r=1.0):
    """Repeat arrows: two rounded halves of a loop, each with an arrow head."""
    d1 = f"M{n(cx-5)},{n(cy+1)} V{n(cy-0.5)} A2.5,2.5 0 0 1 {n(cx-2.5)},{n(cy-3)} H{n(cx+3)}"
    d2 = f"M{n(cx+5)},{n(cy-1)} V{n(cy+0.5)} A2.5,2.5 0 0 1 {n(cx+2.5)},{n(cy+3)} H{n(cx-3)}"
    h1 = poly_d([(cx + 2.6, cy - 5.6), (cx + 6, cy - 3), (cx + 2.6, cy - 0.4)], True)
    h2 = poly_d([(cx - 2.6, cy + 0.4), (cx - 6, cy + 3), (cx - 2.6, cy + 5.6)], True)
    return S(d1, 1.6, paint) + S(d2, 1.6, paint) + F(h1, paint, 0.8) + F(h2, paint, 0.8)


def loop_ink(cx=8, cy=8):
    """Dark repeat arrows, small, for drawing on a gold disc."""
    d = (f"M{n(cx-3.6)},{n(cy+0.8)} V{n(cy-0.3)} A1.8,1.8 0 0 1 {n(cx-1.8)},{n(cy-2.1)} H{n(cx+2)} "
         f"M{n(cx+3.6)},{n(cy-0.8)} V{n(cy+0.3)} A1.8,1.8 0 0 1 {n(cx+1.8)},{n(cy+2.1)} H{n(cx-2)}")
    h = (poly_d([(cx + 1.7, cy - 4), (cx + 4.2, cy - 2.1), (cx + 1.7, cy - 0.2)], True) + " "
         + poly_d([(cx - 1.7, cy + 0.2), (cx - 4.2, cy + 2.1), (cx - 1.7, cy + 4)], True))
    return path(d, stroke=INK, sw=1.3, cap="round") + path(h, fill=INK)


def rows(x0, x1, ys, w=1.5, bullets=True):
    d = []
    for y in ys:
        if bullets:
            d.append(f"M{n(x0)},{n(y)} h0.01")
            d.append(f"M{n(x0+3)},{n(y)} H{n(x1)}")
        else:
            d.append(f"M{n(x0)},{n(y)} H{n(x1)}")
    return S(" ".join(d), w)


def arrow(d_shaft, head):
    return S(d_shaft, 1.8) + F(poly_d(head, True), sw=0.8)


def gear():
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = (i / (teeth * 4)) * 2 * math.pi - math.pi / 2
        r = 7.0 if (i % 4) in (0, 1) else 5.0
        pts.append((8 + r * math.cos(a + math.pi / (teeth * 4)), 8 + r * math.sin(a + math.pi / (teeth * 4))))
    return F(poly_d(pts, True)) + circle(8, 8, 2.3, fill="#3a2a16", stroke=O, sw=0.8)


def star(cx=8, cy=8.3, r1=7, r2=2.9):
    p = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r1 if i % 2 == 0 else r2
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return F(poly_d(p, True))


def double_note(s=1.0):
    d = (
        "M3.2,12.2 a2.1,1.6 0 1 0 4.2,0 a2.1,1.6 0 1 0 -4.2,0Z "
        "M9.6,10.6 a2.1,1.6 0 1 0 4.2,0 a2.1,1.6 0 1 0 -4.2,0Z "
        "M6.2,12.2 V3.8 L13.8,1.8 V10.6 H12.6 V5.2 L7.4,6.6 V12.2Z"
    )
    return F(d, sw=0.8)


def disc(cx=8, cy=8, r=6.8):
    return (
        circle(cx, cy, r, fill="url(#gl)", stroke=O, sw=0.9)
        + circle(cx, cy, r * 0.72, stroke="#7a5418", sw=0.5, op=0.7)
        + circle(cx, cy, r * 0.38, fill="#3a2a16", stroke=O, sw=0.6)
        + circle(cx, cy, r * 0.12, fill="#f5d888")
    )


def window_frame():
    return F("M1.5,2.5 H14.5 V11.5 H1.5Z") + rect(3, 5.5, 10, 4.6, fill="#3a2a16") + path(
        "M2,4.2 H14", stroke=INK, sw=0.8
    )


def icon_body(i):
    t = B.tri_left
    r = B.tri_right
    G = {
        0: lambda: F("M1.5,3.5 H6 L7.5,5 H13 V13.5 H1.5Z", "url(#g2)")
        + F("M1.5,13.5 L4.2,7.5 H15 L12.3,13.5Z"),
        1: lambda: F("M2,2 H12 L14,4 V14 H2Z")
        + rect(4.5, 2.5, 6.5, 4, fill="#3a2a16", stroke=O, sw=0.5)
        + rect(8.6, 3.1, 1.4, 2.8, fill="#e9c46a")
        + rect(4, 8.8, 8, 4.7, fill="#f8efd0", stroke=O, sw=0.6)
        + path("M5.2,10.5 H10.8 M5.2,12 H9.5", stroke="#a57c38", sw=0.7),
        2: lambda: sheet() + B.note(6.8, 7.4, 7, ST) + badge("plus"),
        3: lambda: folder_closed() + badge("plus"),
        4: lambda: sheet() + B.note(6.8, 7.4, 7, ST) + badge("minus"),
        5: lambda: B.back(8, 8, 12.5, ST),
        6: lambda: F(poly_d([(1.5, 8), (8, 2.8), (8, 8), (14.5, 2.8), (14.5, 13.2), (8, 8), (8, 13.2)], True)),
        7: lambda: B.play(8, 8, 12, ST),
        8: lambda: B.pause(8, 8, 11, ST),
        9: lambda: B.stop(8, 8, 12, ST),
        10: lambda: B.eject(8, 8, 10.5, ST),
        11: lambda: F(poly_d([(14.5, 8), (8, 2.8), (8, 8), (1.5, 2.8), (1.5, 13.2), (8, 8), (8, 13.2)], True)),
        12: lambda: B.nxt(8, 8, 12.5, ST),
        13: lambda: S("M1.5,4.5 H4 C8,4.5 8,11.5 12,11.5") + S("M1.5,11.5 H4 C8,11.5 8,4.5 12,4.5")
        + F(poly_d([(11.5, 2), (15, 4.5), (11.5, 7)], True), sw=0.8)
        + F(poly_d([(11.5, 9), (15, 11.5), (11.5, 14)], True), sw=0.8),
        14: lambda: S("M4.8,4.3 A5.3,5.3 0 1 0 11.2,4.3", 1.9) + S("M8,1.8 V7.8", 1.9),
        15: lambda: sheet() + ink("M5.2,6.5 H10.8 M5.2,8.8 H10.8 M5.2,11.1 H9"),
        16: lambda: circle(8, 8, 6.8, fill="url(#gl)", stroke=O, sw=0.9)
        + circle(8, 4.7, 1.2, fill=INK) + rect(7, 6.6, 2, 5.6, fill=INK, rx=0.5),
        17: lambda: circle(8, 8, 6.8, fill="url(#gl)", stroke=O, sw=0.9)
        + ink("M5.7,6 A2.4,2.3 0 1 1 8,8.3 V9.4", 1.7) + circle(8, 11.9, 1.1, fill=INK),
        18: lambda: S("M10.5,10.5 L14,14", 2.4) + circle(6.8, 6.8, 4.6, fill="#4a3520", stroke=O, sw=3.4)
        + circle(6.8, 6.8, 4.6, stroke="url(#gl)", sw=1.8)
        + path("M4.6,5.4 A2.6,2.6 0 0 1 6.6,4.1", stroke="#fff5d0", sw=0.8, op=0.7, cap="round"),
        19: lambda: circle(8, 8, 6.8, fill="url(#gl)", stroke=O, sw=0.9)
        + circle(8, 8, 5.2, fill="#f8efd0", stroke="#a57c38", sw=0.5) + ink("M8,4.5 V8 L10.5,9.6", 1.3),
        20: gear,
        21: lambda: F("M1,4.5 H15 V12.5 H1Z")
        + path("M3,6.8 h0.01 M5.5,6.8 h0.01 M8,6.8 h0.01 M10.5,6.8 h0.01 M13,6.8 h0.01 "
               "M3,8.8 h0.01 M5.5,8.8 h0.01 M8,8.8 h0.01 M10.5,8.8 h0.01 M13,8.8 h0.01 M5,10.8 H11",
               stroke=INK, sw=1.3, cap="round"),
        22: lambda: speaker() + S("M10.2,5.6 L14.4,10.4 M14.4,5.6 L10.2,10.4", 1.4),
        23: lambda: speaker() + S("M9.8,8 H14.4 M12.1,5.7 V10.3", 1.4),
        24: lambda: speaker() + S("M9.8,8 H14.4", 1.4),
        25: lambda: F("M1.5,9 h2.6 v5 h-2.6Z M5.3,5 h2.6 v9 h-2.6Z M9.1,7 h2.6 v7 h-2.6Z M12.9,2 h2.6 v12 h-2.6Z"),
        26: lambda: S("M2.8,10 V8 A5.2,5.2 0 0 1 13.2,8 V10", 1.4)
        + F("M1.5,9 h3 v5 h-3Z M11.5,9 h3 v5 h-3Z", sw=0.8),
        27: lambda: speaker() + S("M10.3,5.8 A3,3 0 0 1 10.3,10.2", 1.3) + S("M12.3,3.6 A6,6 0 0 1 12.3,12.4", 1.3),
        28: lambda: F("M8,1.8 C11.5,1.8 12.3,5 12.3,8 C12.3,10 13.2,11 14.3,12 H1.7 C2.8,11 3.7,10 3.7,8 C3.7,5 4.5,1.8 8,1.8Z")
        + circle(8, 13.6, 1.5, fill="url(#gl)", stroke=O, sw=0.7),
        29: star,
        30: lambda: F("M8,14 C4,11 1.5,8.8 1.5,5.6 C1.5,3.5 3.1,2 5,2 C6.4,2 7.4,2.8 8,3.9 "
                      "C8.6,2.8 9.6,2 11,2 C12.9,2 14.5,3.5 14.5,5.6 C14.5,8.8 12,11 8,14Z"),
        31: lambda: S("M12.9,9.4 A5.1,5.1 0 1 1 11.3,4.2", 1.6)
        + F(poly_d([(9.6, 1.6), (14.2, 3.2), (10.9, 6.7)], True), sw=0.8)
        + F("M6,5.8 h1.3 v4.4 h-1.3Z " + poly_d(t(9.3, 8, 4.4), True), sw=0.6),
        32: lambda: S("M12.9,9.4 A5.1,5.1 0 1 1 11.3,4.2", 1.6)
        + F(poly_d([(9.6, 1.6), (14.2, 3.2), (10.9, 6.7)], True), sw=0.8)
        + path("M6,6.5 H10 M6,8.3 H10 M6,10.1 H9", stroke="url(#gl)", sw=1, cap="round"),
        33: lambda: sheet(1.5, 1.5, 10, 11.5) + sheet(6, 4.5, 14.5, 14.5),
        34: lambda: F("M3.5,4.5 H12.5 L11.6,14.5 H4.4Z") + F("M2,3 H14 V4.8 H2Z M6,1.5 H10 V3 H6Z", sw=0.8)
        + path("M6.2,6.5 V12.5 M8,6.5 V12.5 M9.8,6.5 V12.5", stroke=INK, sw=0.8),
        35: lambda: rows(2, 12, [3.5, 7, 10.5]) + badge("cross"),
        36: lambda: arrow("M8,14 V6", [(2.8, 7.4), (8, 1.6), (13.2, 7.4)]),
        37: lambda: arrow("M8,2 V10", [(2.8, 8.6), (8, 14.4), (13.2, 8.6)]),
        38: lambda: rows(1.5, 9, [4, 8, 12], bullets=False)
        + F(poly_d([(10.6, 6), (12.8, 2.4), (15, 6)], True), sw=0.7)
        + F(poly_d([(10.6, 10), (12.8, 13.6), (15, 10)], True), sw=0.7),
        39: disc,
        40: lambda: F("M6,1.5 H10 V8.5 A2,2 0 0 1 6,8.5Z")
        + S("M3.6,7.5 A4.4,4.4 0 0 0 12.4,7.5 M8,12 V14.3 M5.5,14.5 H10.5", 1.2),
        41: lambda: F("M1.5,12 H14.5 V14.6 H1.5Z", sw=0.8)
        + arrow("M8,1.6 V6.4", [(4.4, 6), (8, 10.2), (11.6, 6)]),
        42: lambda: window_frame() + arrow("M8,14.2 V11.6", [(5.2, 12.2), (8, 8.8), (10.8, 12.2)]),
        43: lambda: rows(1.5, 11, [3, 6.5, 10], 1.4) + circle(11.8, 11.8, 4.2, fill=O)
        + circle(11.8, 11.8, 3.5, fill="#4a3520")
        + path("M9.6,12.4 V11.4 A1.3,1.3 0 0 1 10.9,10.1 H13.3 M14,11.2 V12.2 A1.3,1.3 0 0 1 12.7,13.5 H10.3",
               stroke="#ffe08a", sw=0.9, cap="round")
        + F(poly_d([(12.8, 8.9), (14.4, 10.1), (12.8, 11.3)], True), "#ffe08a", 0.3)
        + F(poly_d([(10.8, 12.3), (9.2, 13.5), (10.8, 14.7)], True), "#ffe08a", 0.3),
        44: lambda: loop(),
        45: lambda: loop() + F("M7.2,6.4 L8.6,5.6 V10.4 H7.4 V7.4 L7.2,7.5Z", sw=0.5),
        46: lambda: F("M0.8,5 H15.2 V11 H0.8Z")
        + path("M3,8 h0.01 M5.5,8 h0.01 M8,8 h0.01 M10.2,8 H13.6", stroke=INK, sw=1.6, cap="round"),
        47: lambda: circle(8, 8, 7.3, fill="url(#gl)", stroke=O, sw=0.8) + loop_ink(),
        48: lambda: F("M3,1.5 H13 V3 C13,6 9.4,7 9.4,8 C9.4,9 13,10 13,13 V14.5 H3 V13 C3,10 6.6,9 6.6,8 C6.6,7 3,6 3,3Z")
        + path("M5.2,13.2 C5.8,11.6 7.4,11 8,10.2 C8.6,11 10.2,11.6 10.8,13.2Z M6,4.3 H10 L8,6.3Z", fill=INK),
        49: lambda: F("M1.5,2 H14.5 V11 H1.5Z") + rect(3, 3.5, 10, 6, fill="#3a2a16")
        + F("M6,11 H10 L11,14 H5Z", sw=0.8)
        + path("M6.6,5 A2.1,2.1 0 1 0 9.4,5 M8,4 V6.4", stroke="#ffd874", sw=0.9, cap="round"),
        50: lambda: F("M1.5,2.5 H14.5 V10.5 H7 L3.5,13.8 V10.5 H1.5Z") + ink("M4,5.3 H12 M4,7.8 H10", 1.1),
        51: lambda: S("M2.5,8.5 L6.2,12.2 L13.6,3.6", 2.2),
        52: lambda: S("M3.5,3.5 L12.5,12.5 M12.5,3.5 L3.5,12.5", 2.2),
        53: lambda: S("M2.5,8 H13.5 M8,2.5 V13.5", 2.4),
        54: lambda: S("M2.5,8 H13.5", 2.4),
        55: folder_closed,
        56: lambda: sheet() + B.note(8, 8.8, 7.2, ST),
        57: lambda: rows(2, 14, [3.5, 8, 12.5]),
        58: double_note,
        59: lambda: circle(8, 8, 6.8, fill="url(#g2)", stroke=O, sw=0.9) + B.play(8.4, 8, 7.2, ST),
        60: lambda: S("M5,7 V5 A3,3 0 0 1 11,5 V7", 1.5) + F("M3,7 H13 V14.5 H3Z")
        + circle(8, 10.2, 1.2, fill=INK) + rect(7.4, 10.4, 1.2, 2.4, fill=INK),
        61: lambda: circle(8, 8, 6.8, fill="url(#gl)", stroke=O, sw=0.9)
        + path("M1.6,8 H14.4 M8,1.3 C4.8,4 4.8,12 8,14.7 M8,1.3 C11.2,4 11.2,12 8,14.7 "
               "M2.8,4.6 H13.2 M2.8,11.4 H13.2", stroke=INK, sw=0.7),
        62: lambda: S("M6.6,9.4 L9.4,6.6", 1.4)
        + S("M7.4,4.6 L9,3 A2.5,2.5 0 0 1 13,7 L11.4,8.6", 1.5)
        + S("M8.6,11.4 L7,13 A2.5,2.5 0 0 1 3,9 L4.6,7.4", 1.5),
        63: lambda: loop("url(#gr)") + path("M2.2,13.8 L13.8,2.2", stroke=O, sw=3.2, cap="round")
        + path("M2.2,13.8 L13.8,2.2", stroke="#c8553a", sw=1.7, cap="round"),
    }
    return G[i]()


def icon(i):
    return svg(16, 16, icon_body(i), defs16())


ICON_NAMES = {
    0: "open play list", 1: "save play list", 2: "add track", 3: "add folder", 4: "remove track",
    5: "previous track", 6: "rewind", 7: "play (caption \"Воспроизвести\")",
    8: "pause (caption \"Пауза\")", 9: "stop", 10: "eject / add tracks", 11: "fast forward",
    12: "next track", 13: "random track", 14: "exit", 15: "track properties", 16: "about",
    17: "help", 18: "search", 19: "clock", 20: "settings", 21: "keyboard", 22: "mute",
    23: "volume up", 24: "volume down", 25: "level bars", 26: "headphones", 27: "volume",
    28: "alarm bell", 29: "star", 30: "heart", 31: "restart track", 32: "restart list",
    33: "copy", 34: "delete", 35: "clear list", 36: "move up", 37: "move down", 38: "sort",
    39: "disc", 40: "microphone", 41: "hide to tray", 42: "restore from tray",
    43: "play list; also CC3 \"repeat list\" ON", 44: "repeat: AA15/BB3 ON, CC3 OFF",
    45: "repeat one", 46: "mini player", 47: "repeat (BB3 design image)", 48: "timer",
    49: "switch off computer", 50: "message", 51: "check", 52: "close", 53: "plus",
    54: "minus", 55: "folder", 56: "audio file", 57: "list", 58: "player",
    59: "play (round)", 60: "lock", 61: "global keys", 62: "link", 63: "repeat OFF (AA15/BB3)",
}


def app_icon():
    c = 128
    defs = (
        rad("bg", [(0, "#4e3e30"), (0.7, "#211a14"), (1, "#120e0b")], 112, 100, 140)
        + lin("ring", [(0, "#fff0b0"), (0.3, "#e8b64c"), (0.6, "#8e5f18"), (0.85, "#d9a440"), (1, "#6a4510")], 0, 8, 0, 248)
        + lin("gl", [(0, "#fff4c8"), (0.45, "#f1c45a"), (1, "#8e5c16")], 0, 48, 0, 212)
        + lin("sh", [(0, "#ffffff", 0.22), (1, "#ffffff", 0)], 0, 16, 0, 128)
    )
    body = circle(c, c, 122, fill="url(#ring)") + circle(c, c, 110, fill="url(#bg)")
    body += circle(c, c, 110, stroke="#000000", sw=3, op=0.5)
    for rr in (96, 84, 72):
        body += circle(c, c, rr, stroke="#c99a44", sw=1.2, op=0.18)
    body += path("M30,118 A98,98 0 0 1 226,118 C180,96 76,96 30,118Z", fill="url(#sh)")
    note = (
        "M58,178 a22,17 0 1 0 44,0 a22,17 0 1 0 -44,0Z "
        "M142,160 a22,17 0 1 0 44,0 a22,17 0 1 0 -44,0Z "
        "M90,178 V72 L186,48 V160 H172 V84 L104,101 V178Z"
    )
    body += '<g transform="translate(4,5)">' + path(note, fill="#000000", op=0.4) + "</g>"
    body += path(note, fill="url(#gl)", stroke="#2b1a05", sw=5, join="round")
    body += path("M96,78 L180,57", stroke="#fff6d0", sw=3, op=0.55, cap="round")
    return svg(256, 256, body, defs)
