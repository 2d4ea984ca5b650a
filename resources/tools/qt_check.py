#!/usr/bin/python3
"""Checks the skin with QtSvg itself, the renderer the player uses (needs PyQt6 with QtSvg,
Debian: python3-pyqt6 python3-pyqt6.qtsvg).

    /usr/bin/python3 resources/tools/qt_check.py [OUTDIR]

Every file of resources.qrc must load without a warning and have the size its table gives;
OUTDIR (default /tmp/skin-preview) gets qt-windows.png with the three skinned windows drawn
by QtSvg at the places of their controls, at 3x.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the tree free of __pycache__

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PyQt6.QtCore import QRectF, QtMsgType, qInstallMessageHandler  # noqa: E402
from PyQt6.QtGui import QColor, QGuiApplication, QImage, QPainter  # noqa: E402
from PyQt6.QtSvg import QSvgRenderer  # noqa: E402

import make_skin as M  # noqa: E402

warnings = []


def on_message(kind, ctx, text):
    if kind != QtMsgType.QtDebugMsg:
        warnings.append(text)


def expected_sizes():
    sizes = {}
    for win, ctl, w, h, *_ in M.PICTURES:
        sizes[f"skin/{win}/{ctl}.svg"] = (w, h)
    for win, ctl, w, h, *_ in M.BUTTONS:
        for s in M.STATES:
            sizes[f"skin/{win}/{ctl}_{s}.svg"] = (w, h)
    for i in range(64):
        sizes[f"icons/{i}.svg"] = (16, 16)
    sizes["icons/app.svg"] = (256, 256)
    return sizes


def spills(img, w, h):
    for y in range(3 * h):
        inside_rows = h <= y < 2 * h
        for x in range(3 * w):
            if inside_rows and w <= x < 2 * w:
                continue
            if img.pixelColor(x, y).alpha() > 8:
                return True
    return False


def check_all():
    with open(os.path.join(M.RES, "resources.qrc"), encoding="utf-8") as f:
        listed = re.findall(r"<file>([^<]+)</file>", f.read())
    sizes = expected_sizes()
    bad = []
    for rel in sizes:
        if rel not in listed:
            bad.append(f"{rel}: not in resources.qrc")
    for rel in listed:
        path = os.path.join(M.RES, rel)
        if not os.path.exists(path):
            bad.append(f"{rel}: listed but missing")
            continue
        if not rel.endswith(".svg"):
            if QImage(path).isNull():
                bad.append(f"{rel}: not a readable image")
            continue
        del warnings[:]
        r = QSvgRenderer(path)
        if not r.isValid():
            bad.append(f"{rel}: QtSvg cannot load it")
            continue
        ds = r.defaultSize()
        vb = r.viewBoxF()
        want = sizes.get(rel)
        if want and ((ds.width(), ds.height()) != want or (vb.width(), vb.height()) != want):
            bad.append(f"{rel}: size {ds.width()}x{ds.height()}, viewBox {vb.width()}x{vb.height()}, want {want}")
        # QtSvg does not clip to the view box: nothing may be drawn outside it
        w, h = ds.width(), ds.height()
        img = QImage(3 * w, 3 * h, QImage.Format.Format_ARGB32)
        img.fill(0)
        p = QPainter(img)
        r.render(p, QRectF(w, h, w, h))
        p.end()
        if spills(img, w, h):
            bad.append(f"{rel}: draws outside its {w}x{h} box")
        if warnings:
            bad.append(f"{rel}: " + "; ".join(sorted(set(warnings))))
    return len(listed), bad


def draw(p, rel, x, y, w, h):
    QSvgRenderer(os.path.join(M.RES, rel)).render(p, QRectF(x, y, w, h))


def draw_window(p, win, ox, oy, order, states):
    pics = [t for t in M.PICTURES if t[0] == win and t[1] != "Ring"]
    pics.sort(key=lambda t: order.index(t[1]) if t[1] in order else 99)
    for _, ctl, w, h, place, *_ in pics:
        x, y = (int(v) for v in place.split(" ")[0].split(","))
        draw(p, f"skin/{win}/{ctl}.svg", ox + x, oy + y, w, h)
    for _, ctl, w, h, place, *_ in (t for t in M.BUTTONS if t[0] == win):
        x, y = (int(v) for v in place.split(","))
        draw(p, f"skin/{win}/{ctl}_{states.get(ctl, 'up')}.svg", ox + x, oy + y, w, h)


def preview(outdir):
    scale = 3
    img = QImage(680 * scale, 392 * scale, QImage.Format.Format_ARGB32_Premultiplied)
    img.fill(QColor("#6f6a64"))
    p = QPainter(img)
    p.setRenderHint(QPainter.RenderHint.Antialiasing)
    p.scale(scale, scale)
    draw_window(p, "Plor", 10, 10, ["Image2", "Image1", "Image3", "Image4", "Image5", "Image6", "Image7"],
                {"BPause": "down", "BStop": "disabled"})
    p.fillRect(14, 30, 282, 20, QColor("black"))
    draw_window(p, "MiniPlayer", 10, 120, [], {"BMPlay": "down"})
    p.fillRect(10, 160, 290, 222, QColor(96, 83, 76))
    draw_window(p, "PlayList", 10, 160, ["Image1", "Image5"], {"Rem_Button": "down"})
    draw(p, "skin/Info/Fon.svg", 350, 10, 320, 240)
    draw(p, "skin/InfoTrack/Image1.svg", 350, 260, 57, 57)
    draw(p, "skin/Plor/Ring.svg", 420, 260, 16, 16)
    draw(p, "icons/app.svg", 450, 260, 48, 48)
    draw(p, "icons/app.svg", 510, 260, 16, 16)
    p.end()
    icons = QImage(8 * 20 * 4, 8 * 20 * 4, QImage.Format.Format_ARGB32_Premultiplied)
    icons.fill(QColor("#2a2119"))
    q = QPainter(icons)
    q.scale(4, 4)
    for i in range(64):
        draw(q, f"icons/{i}.svg", 2 + (i % 8) * 20, 2 + (i // 8) * 20, 16, 16)
    q.end()
    os.makedirs(outdir, exist_ok=True)
    img.save(os.path.join(outdir, "qt-windows.png"))
    icons.save(os.path.join(outdir, "qt-icons.png"))


def main():
    app = QGuiApplication(sys.argv[:1])  # noqa: F841
    qInstallMessageHandler(on_message)
    count, bad = check_all()
    for b in bad:
        print("FAIL", b)
    print(f"{count} files checked, {len(bad)} problems")
    preview(sys.argv[1] if len(sys.argv) > 1 else "/tmp/skin-preview")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
