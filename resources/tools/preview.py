#!/usr/bin/env python3
"""Composes the skin's pictures at their window places into PNG previews (needs rsvg-convert).

    python3 resources/tools/preview.py OUTDIR [scale]

Writes OUTDIR/windows.png (main window, mini player, play list, about box, properties badge),
OUTDIR/buttons.png (every button in its three states) and OUTDIR/icons.png (the 64 icons and
the application icon). Text displays and bars are only sketched, to judge the pictures around them.
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the tree free of __pycache__

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_skin as M  # noqa: E402

RES = M.RES
_count = [0]


def piece(rel, x, y, state_suffix=""):
    """The file's SVG as a nested <svg> at x, y, with its ids made unique."""
    with open(os.path.join(RES, rel), encoding="utf-8") as f:
        s = f.read().strip()
    _count[0] += 1
    p = f"p{_count[0]}_"
    s = re.sub(r'id="([^"]+)"', lambda m: f'id="{p}{m.group(1)}"', s)
    s = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{p}{m.group(1)})", s)
    s = s.replace("<svg ", f'<svg x="{x}" y="{y}" ', 1)
    return s


def label(x, y, text, size=5, fill="#c8c0b0"):
    return f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" fill="{fill}">{text}</text>'


def bar(x, y, w, h, frac):
    return (
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#0c0a08"/>'
        f'<rect x="{x}" y="{y}" width="{w*frac:.1f}" height="{h}" fill="#d8a848"/>'
    )


def window(win, ox, oy, states=None):
    states = states or {}
    out = []
    for w_, ctl, w, h, place, *_ in M.PICTURES:
        if w_ != win or ctl == "Ring":
            continue
        x, y = (int(v) for v in place.split(" ")[0].split(","))
        out.append((ctl, piece(f"skin/{win}/{ctl}.svg", ox + x, oy + y)))
    # drawing order: backgrounds, then the strips that lie on them
    order = {"Plor": ["Image2", "Image1", "Image3", "Image4", "Image5", "Image6", "Image7", "Image8", "Image9"],
             "PlayList": ["Image1", "Image5", "Image2", "Image3", "Image6", "Image7"]}.get(win)
    if order:
        out.sort(key=lambda t: order.index(t[0]) if t[0] in order else 99)
    body = "".join(s for _, s in out)
    for w_, ctl, w, h, place, *_ in M.BUTTONS:
        if w_ != win:
            continue
        x, y = (int(v) for v in place.split(","))
        body += piece(f"skin/{win}/{ctl}_{states.get(ctl, 'up')}.svg", ox + x, oy + y)
    return body


def windows_sheet():
    b = []
    # main window
    ox, oy = 10, 10
    b.append(label(ox, oy - 3, "Plor 290x95"))
    b.append(window("Plor", ox, oy, {"BPause": "down", "BStop": "disabled"}))
    b.append(f'<rect x="{ox+4}" y="{oy+20}" width="282" height="20" fill="#000"/>')
    b.append(label(ox + 8, oy + 34, "01. Zelk music player ver. 3.0", 11, "#c0c0c0"))
    b.append(label(ox + 236, oy + 35, "00:01:23", 11, "#c0c0c0"))
    b.append(bar(ox + 4, oy + 48, 213, 8, 0.35))
    b.append(bar(ox + 160, oy + 84, 83, 8, 0.5))
    # mini player
    mx, my = 10, 125
    b.append(label(mx, my - 3, "MiniPlayer 331x25"))
    b.append(window("MiniPlayer", mx, my, {"BMPlay": "down"}))
    b.append(bar(mx + 168, my + 15, 49, 7, 0.5))
    # play list
    px, py = 10, 170
    b.append(label(px, py - 3, "PlayList 290x222"))
    b.append(f'<rect x="{px}" y="{py}" width="290" height="222" fill="rgb(96,83,76)" rx="5.5"/>')
    b.append(window("PlayList", px, py, {"Rem_Button": "down"}))
    for i in range(8):
        fill = "#3d6fb0" if i == 2 else "none"
        b.append(f'<rect x="{px+6}" y="{py+23+i*14}" width="278" height="14" fill="{fill}"/>')
        b.append(label(px + 9, py + 34 + i * 14, f"0{i+1}. Track number {i+1}.mp3", 10, "#fff" if i == 2 else "#000"))
    b.append(label(px + 152, py + 213, "3/8", 10, "#fff"))
    b.append(f'<rect x="{px+214}" y="{py+200}" width="60" height="16" fill="#fff"/>')
    # about box and properties badge
    ax, ay = 345, 10
    b.append(label(ax, ay - 3, "Info 320x240"))
    b.append(piece("skin/Info/Fon.svg", ax, ay))
    for k, t in enumerate(["Имя продукта: media player \"Zelk music\".  Версия 3.0", "Производство: ...",
                           "All rights reserved", "E-Mail: ... Web Site: ..."]):
        b.append(label(ax + 8, ay + 196 + k * 12, t, 9, "#fff"))
    b.append(label(ax, 262, "InfoTrack Image1 57x57, Ring 16x16"))
    b.append(f'<rect x="{ax}" y="267" width="100" height="73" fill="#d4d0c8"/>')
    b.append(piece("skin/InfoTrack/Image1.svg", ax + 8, 275))
    b.append(piece("skin/Plor/Ring.svg", ax + 75, 275))
    return 680, 400, "".join(b)


def buttons_sheet():
    b = []
    y = 10
    for win, ctl, w, h, *_ in M.BUTTONS:
        b.append(label(4, y + 8, f"{win}.{ctl}", 6))
        x = 110
        for s in M.STATES:
            b.append(piece(f"skin/{win}/{ctl}_{s}.svg", x, y))
            x += max(w, 24) + 10
        y += max(h, 12) + 6
    return 260, y + 10, "".join(b)


def icons_sheet():
    b = [f'<rect x="0" y="0" width="300" height="170" fill="#2a2119"/>',
         f'<rect x="150" y="0" width="150" height="170" fill="#f0ece4"/>']
    for i in range(64):
        x, y = 4 + (i % 8) * 18, 8 + (i // 8) * 20
        b.append(label(x, y - 1, str(i), 4))
        b.append(piece(f"icons/{i}.svg", x, y))
        b.append(label(150 + x, y - 1, str(i), 4, "#333"))
        b.append(piece(f"icons/{i}.svg", 150 + x, y))
    b.append(f'<svg x="4" y="172" width="64" height="64" viewBox="0 0 256 256">'
             + piece("icons/app.svg", 0, 0) + "</svg>")
    b.append(piece("icons/app.svg", 80, 172).replace('width="256" height="256"', 'width="24" height="24"', 1))
    b.append(piece("icons/app.svg", 110, 172).replace('width="256" height="256"', 'width="16" height="16"', 1))
    return 300, 240, "".join(b)


def render(name, sheet, outdir, scale):
    w, h, body = sheet()
    doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
           f'<rect width="{w}" height="{h}" fill="#6f6a64"/>{body}</svg>')
    src = os.path.join(outdir, name + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(doc)
    dst = os.path.join(outdir, name + ".png")
    subprocess.run(["rsvg-convert", "-z", str(scale), "-o", dst, src], check=True)
    print(dst)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else "/tmp/skin-preview"
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 2
    os.makedirs(outdir, exist_ok=True)
    render("windows", windows_sheet, outdir, scale)
    render("buttons", buttons_sheet, outdir, scale)
    render("icons", icons_sheet, outdir, scale * 2)


if __name__ == "__main__":
    main()
