#!/usr/bin/env python3
"""Writes the player's skin: every picture and button face as SVG, the menu icons,
the application icon, resources.qrc and skin/README.md.

Run from anywhere:  python3 resources/tools/make_skin.py
The SVG files are the product; this script only keeps them consistent.
"""

import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the tree free of __pycache__

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import skin_buttons as B  # noqa: E402
import skin_icons as I  # noqa: E402
import skin_pictures as P  # noqa: E402

RES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Plain pictures: window, control, width, height, place in the window, what it is, maker.
PICTURES = [
    ("Plor", "Image1", 264, 18, "12,0", "title strip", lambda: P.title_strip(264)),
    ("Plor", "Image2", 292, 77, "-1,18", "background with the display bezel, position groove, deck and badge", P.plor_background),
    ("Plor", "Image3", 14, 18, "0,0", "left corner of the title strip", P.corner_left),
    ("Plor", "Image4", 14, 18, "276,0", "right corner of the title strip", P.corner_right),
    ("Plor", "Image5", 209, 18, "24,0", "drag strip with the \"ZELK MUSIC\" lettering", lambda: P.drag_strip(209, "ZELK MUSIC")),
    ("Plor", "Image6", 7, 18, "17,0", "left end cap of the drag strip", P.end_cap),
    ("Plor", "Image7", 7, 18, "230,0", "right end cap of the drag strip", P.end_cap),
    ("Plor", "Image8", 64, 26, "222,39", "sunken plate behind BEcject and BPlayList", P.plor_button_plate),
    ("Plor", "Image9", 85, 19, "160,72", "volume panel: speaker, level bars, groove of SoundPos", P.plor_volume_panel),
    ("Plor", "Ring", 16, 16, "(invisible indicator)", "alarm clock: a timed action is armed", P.plor_ring),
    ("PlayList", "Image1", 290, 18, "0,0", "title strip with rounded top corners", P.pl_title),
    ("PlayList", "Image5", 249, 18, "16,0", "drag strip with the \"PLAYLIST\" lettering", lambda: P.drag_strip(249, "PLAYLIST", 95, 188)),
    ("PlayList", "Image2", 290, 179, "0,18", "frame: sides and the sunken bezel around ListView1", P.pl_frame),
    ("PlayList", "Image3", 290, 25, "0,197", "bottom bar with rounded bottom corners", P.pl_bottom),
    ("PlayList", "Image6", 58, 17, "148,199", "sunken field behind the counter NumTrack (white text)", lambda: P.sunken_field(58, 17, "#0e0b09")),
    ("PlayList", "Image7", 64, 20, "212,198", "sunken field around SearchEdit (214,200 60x16)", lambda: P.sunken_field(64, 20, "#0e0b09")),
    ("MiniPlayer", "Image1", 331, 25, "0,0", "whole background, drags the window", P.mini_background),
    ("Info", "Fon", 320, 240, "0,0", "about picture: record, \"ZELK MUSIC\", version; InfoText goes on the dark band at 6,184", P.about_fon),
    ("InfoTrack", "Image1", 57, 57, "8,8 (on RzTabControl1)", "golden disc with a note", P.track_badge),
]

# Picture buttons: window, control, width, height, place, what it does, glyph, corner radius,
# glyph height, round shape, glyph nudge (x, y).
BUTTONS = [
    ("Plor", "BBack", 29, 31, "2,63", "previous track", B.back, 4, 11, False, (0, 0)),
    ("Plor", "BPlay", 29, 31, "32,63", "play", B.play, 4, 12, False, (0, 0)),
    ("Plor", "BPause", 29, 31, "62,63", "pause", B.pause, 4, 11, False, (0, 0)),
    ("Plor", "BStop", 29, 31, "92,63", "stop", B.stop, 4, 11, False, (0, 0)),
    ("Plor", "BNext", 29, 31, "122,63", "next track", B.nxt, 4, 11, False, (0, 0)),
    ("Plor", "BHide", 11, 10, "244,4", "hide to the tray", B.minimize, 2, 5, False, (0, 0)),
    ("Plor", "BMini", 11, 10, "257,4", "mini player", B.mini, 2, 5, False, (0, 0)),
    ("Plor", "BExit", 11, 10, "270,4", "exit", B.cross, 2, 4.4, False, (0, 0)),
    ("Plor", "BEcject", 20, 14, "230,45", "add tracks (eject)", B.eject, 3, 7, False, (0, 0)),
    ("Plor", "BPlayList", 24, 14, "255,45", "show or hide the play list", B.listing, 3, 7, False, (0, 0)),
    ("PlayList", "RzShapeButton1", 12, 12, "212,3", "attach under the main window (round)", B.attach, 0, 5, True, (0, 0)),
    ("PlayList", "BExit", 11, 10, "270,4", "close (hide) the play list", B.cross, 2, 4.4, False, (0, 0)),
    ("PlayList", "Add_Button", 41, 19, "6,198", "add tracks", B.note_plus, 3.5, 10, False, (0, 0)),
    ("PlayList", "Rem_Button", 42, 19, "51,198", "remove the selected track", B.note_minus, 3.5, 10, False, (0, 0)),
    ("PlayList", "RzBmpButton3", 35, 19, "97,198", "list menu (no action)", B.list_menu, 3.5, 7, False, (0, 0)),
    ("MiniPlayer", "BMMenu", 11, 10, "6,4", "opens the main window's menu", B.menu, 2, 5, False, (0, 0)),
    ("MiniPlayer", "BMBack", 21, 19, "24,3", "previous track", B.back, 3, 7.5, False, (0, 0)),
    ("MiniPlayer", "BMPlay", 21, 19, "47,3", "play", B.play, 3, 8, False, (0, 0)),
    ("MiniPlayer", "BMPause", 21, 19, "69,3", "pause", B.pause, 3, 7.5, False, (0, 0)),
    ("MiniPlayer", "BMStop", 21, 19, "91,3", "stop", B.stop, 3, 7.5, False, (0, 0)),
    ("MiniPlayer", "BMNext", 21, 19, "114,3", "next track", B.nxt, 3, 7.5, False, (0, 0)),
    ("MiniPlayer", "BEcject", 16, 11, "225,9", "add tracks (eject)", B.eject, 2.5, 5.5, False, (0, 0)),
    ("MiniPlayer", "BMPlaylist", 16, 11, "244,9", "show or hide the play list", B.listing, 2.5, 5.5, False, (0, 0)),
    ("MiniPlayer", "BMHide", 11, 10, "290,4", "hide to the tray", B.minimize, 2, 5, False, (0, 0)),
    ("MiniPlayer", "BMMax", 11, 10, "302,4", "back to the main window", B.maximize, 2, 4.6, False, (0, 0)),
    ("MiniPlayer", "BMExit", 11, 10, "314,4", "exit", B.cross, 2, 4.4, False, (0, 0)),
]

STATES = ("up", "down", "disabled")

# The arrows of the options dialog's spin buttons (the style sheet draws the buttons).
SPIN_ARROWS = {"Up": "M0.5,4 L3.5,0.8 L6.5,4 Z", "Down": "M0.5,0.5 L3.5,3.7 L6.5,0.5 Z"}
SPIN_COLOURS = {"": "#E6C56E", "_disabled": "#8A7A5A"}


def spin_arrow(path, colour):
    return ('<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="7" '
            f'height="4" viewBox="0 0 7 4"><path d="{path}" fill="{colour}"/></svg>\n')


def write(rel, text):
    p = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w", encoding="utf-8") as f:
        f.write(text)
    return rel


def main():
    files = []
    for win, ctl, w, h, _, _, make in PICTURES:
        files.append(write(f"skin/{win}/{ctl}.svg", make()))
    for win, ctl, w, h, _, _, glyph, rx, gs, rnd, (gx, gy) in BUTTONS:
        for s in STATES:
            files.append(write(f"skin/{win}/{ctl}_{s}.svg", B.button(w, h, glyph, s, rx, gs, rnd, gx, gy)))
    for name, path in SPIN_ARROWS.items():
        for suffix, colour in SPIN_COLOURS.items():
            files.append(write(f"skin/Options/Spin{name}{suffix}.svg", spin_arrow(path, colour)))
    for i in range(64):
        files.append(write(f"icons/{i}.svg", I.icon(i)))
    files.append(write("icons/app.svg", I.app_icon()))

    png = render_png(os.path.join(RES, "icons/app.svg"), os.path.join(RES, "icons/app-48.png"), 48)
    if png:
        files.append("icons/app-48.png")

    files.append(write("skin/README.md", readme(png)))
    qrc = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/">']
    # The pictures and menu icons are rasterised at build time into a qrc of
    # their own (cmake/SkinPictures.cmake); only the application icon's files
    # are embedded as they are.
    qrc += [f"    <file>{f}</file>" for f in files if f.startswith("icons/app")]
    qrc += ["  </qresource>", "</RCC>", ""]
    write("resources.qrc", "\n".join(qrc))
    print(f"{len(files)} files written under {RES}")


def render_png(src, dst, size):
    tool = shutil.which("rsvg-convert")
    if tool:
        subprocess.run([tool, "-w", str(size), "-h", str(size), "-o", dst, src], check=True)
        return True
    tool = shutil.which("inkscape")
    if tool:
        subprocess.run([tool, src, "-w", str(size), "-h", str(size), "-o", dst], check=True)
        return True
    return False


def readme(png):
    out = [
        "# Skin of Zelk music",
        "",
        "Dark charcoal and brown surfaces, golden bevels and glyphs. Every file is a hand-written",
        "SVG (SVG Tiny 1.2 subset: shapes, paths, user-space gradients, opacity; no filters, masks,",
        "clip paths or bitmaps), drawn at exactly the size of its control: `width`, `height` and",
        "`viewBox` all equal the size in pixels given below.",
        "",
        "The build draws every picture into a PNG with Qt's SVG renderer, at its size and at",
        "twice it (`cmake/SkinPictures.cmake`, `resources/tools/raster_skin.cpp`), so a file",
        "`resources/skin/Plor/Image2.svg` is the resource `:/skin/Plor/Image2.png` (and",
        "`Image2@2x.png`); the program reads no SVG.",
        "",
        "Naming:",
        "",
        "- plain picture: `skin/<Window>/<Control>.svg`",
        "- picture button: `skin/<Window>/<Control>_up.svg`, `_down.svg`, `_disabled.svg`",
        "  (pressed faces are sunk, lit and moved 0.5 px; disabled faces are grey).",
        "  The same down face serves the stay-down state.",
        "- menu icon of the main window's `ImageList1`: `icons/<index>.svg`, 16 x 16, index 0..63",
        "- application and tray icon: `icons/app.svg` (256 x 256)"
        + (", with `icons/app-48.png` rendered from it" if png else ""),
        "",
        "The files are written by `resources/tools/make_skin.py` (run it after changing a drawing;",
        "it rewrites every SVG, `resources.qrc` and this file). `resources/tools/preview.py`",
        "composes the windows into PNG previews with rsvg-convert.",
        "",
        "`resources/tools/qt_check.py` (system python3 with PyQt6 and QtSvg) loads every file with",
        "QtSvg, checks its size and that nothing is drawn outside its box (QtSvg does not clip to",
        "the view box), and draws the windows with QtSvg.",
        "",
        "The options dialog (`Options`) uses standard controls; its only pictures are the arrows of",
        "the spin buttons, `skin/Options/SpinUp.svg` and `SpinDown.svg` (7x4, and `_disabled`).",
        "",
        "Stacking (first drawn first; controls come above all pictures):",
        "",
        "- `Plor`: `Image2`, `Image1`, `Image3`, `Image4`, `Image5`, `Image6`, `Image7`, `Image8`,",
        "  `Image9`. `Image7` covers the last 3 px of `Image5`, whose ends are plain. `Image8`'s top",
        "  3 px are empty because `Panel1` ends at 40. Together the pictures cover the whole",
        "  290x95 window; `Image2` is 292 wide and starts at -1.",
        "- `PlayList`: `Image1`, `Image5`, `Image2`, `Image3`, `Image6`, `Image7`. The design names only",
        "  `Image5`; the other five are this skin's decoration (title strip, frame, bottom bar, the",
        "  fields behind `NumTrack` and `SearchEdit`) and cover the whole 290x222 window. The",
        "  frame's inner field has the list's own colour (242,242,245).",
        "- `Ring` has no place in the design; 258,73 puts it over the round badge at the lower",
        "  right of the main window, which it then stands for.",
        "- Rounded window regions (11x11 corner ellipses) are followed by the rims of the corner",
        "  pieces, the main and mini backgrounds and the play-list strips.",
        "",
        "## Plain pictures",
        "",
        "| file | size | window, control | place (left,top) | what it is |",
        "|---|---|---|---|---|",
    ]
    for win, ctl, w, h, place, what, _ in PICTURES:
        out.append(f"| `skin/{win}/{ctl}.svg` | {w}x{h} | `{win}`, `{ctl}` | {place} | {what} |")
    out += [
        "",
        "## Picture buttons",
        "",
        "Each row stands for three files: `<Control>_up.svg`, `<Control>_down.svg`, `<Control>_disabled.svg`.",
        "",
        "| files | size | window, control | place (left,top) | what it does |",
        "|---|---|---|---|---|",
    ]
    for win, ctl, w, h, place, what, *_ in BUTTONS:
        out.append(f"| `skin/{win}/{ctl}_{{up,down,disabled}}.svg` | {w}x{h} | `{win}`, `{ctl}` | {place} | {what} |")
    out += [
        "",
        "## Menu icons (`ImageList1` of `Plor`, also used by the play-list menu)",
        "",
        "All 16x16. Indexes the menus use are marked with their menu items.",
        "",
        "Note on the repeat-list marks: in the main and tray menus (`AA15`, `BB3`) image 44 means",
        "\"repeat on\" and 63 \"off\"; in the play-list menu (`CC3`) 43 means \"on\" and 44 \"off\". So 44",
        "is drawn as the plain repeat sign, 63 as the crossed-out one and 43 as the list with a lit",
        "repeat badge (43 is also the \"Список\" submenu image).",
        "",
        "| file | what it shows | used by |",
        "|---|---|---|",
    ]
    used = {
        0: "`AA12`, `BB2`", 1: "`AA13`, `BB1`", 5: "`AA3`, `BB13`", 7: "`AA1`, `BB15` (\"Воспроизвести\")",
        8: "`AA1`, `BB15` (\"Пауза\")", 9: "`AA4`, `BB12`", 12: "`AA2`, `BB14`", 14: "`A8`, `B1`",
        15: "`A5`, `B4`", 16: "`A7`, `B2`", 20: "`A6`, `B3`", 27: "`A2`, `B7`", 31: "`AA5`, `BB11`",
        41: "`A3`", 42: "`B6`", 43: "`A4`, `AA14`, `B5`, `BB4`; `CC3` on", 44: "`AA15`, `BB3` on; `CC3` off",
        47: "`BB3` (design)", 58: "`A1`, `B8`", 63: "`AA15`, `BB3` off",
    }
    for i in range(64):
        out.append(f"| `icons/{i}.svg` | {I.ICON_NAMES[i]} | {used.get(i, '')} |")
    out += ["", "| `icons/app.svg` | 256x256 application and tray icon: golden notes on a dark disc | window icon, `Tray` |"]
    if png:
        out.append("| `icons/app-48.png` | 48x48 rendering of app.svg | for places that want a bitmap |")
    out.append("")
    return "\n".join(out)


if __name__ == "__main__":
    main()
