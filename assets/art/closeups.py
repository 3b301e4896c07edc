"""Close-up popups shared by the hall, bedroom and pool: the broken wall puzzle,
the tool tray and the popup backgrounds."""

import random

from lib_shapes import (BROWN, CREAM, ORANGE, WHITE, WOOD, WOODDARK, branchy_crack, crack, panel,
                        shine)
from registry import add
from svg import OUTLINE, crect, g, line, path, poly, polyline, rect, shade, n

GROUP = "closeups"

# The wall hole, in the popup's own space (the popup covers the screen, y up).
# Each piece's bounding box is centred exactly on its slot: (399, 461),
# (624, 461) and (460, 310), so the pieces need no padding and the dragged
# copy lands where the slot shows.
EDGE = [(287, 440), (320, 410), (360, 395), (400, 381), (440, 405), (480, 390), (511, 420),
        (545, 400), (560, 393.7), (590, 381), (640, 395), (680, 410), (736, 440)]


def _edge(x0, x1):
    pts = [p for p in EDGE if x0 <= p[0] <= x1]
    return pts


PIECES = {
    1: _edge(287, 511) + [(511, 532), (450, 541), (400, 528), (350, 541), (310, 530), (287, 505),
                          (292, 475)],
    2: [(512, 419.4)] + _edge(512, 736) + [(730, 470), (736, 505), (710, 530), (660, 541),
                                           (610, 526), (560, 541), (512, 532)],
    3: [(360, 395), (400, 381), (440, 405), (480, 390), (511, 420), (545, 400), (560, 393.7),
        (555, 330), (560, 260), (530, 215), (480, 200), (420, 210), (380, 240), (365, 300),
        (360, 360)],
}
SLOTS = {1: (399, 461), 2: (624, 461), 3: (460, 310)}
TRAY_SCALE = 0.7


def bbox(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def bricks(pts_canvas, seed, color="#e58b5b"):
    """Bricks clipped to the piece outline."""
    rnd = random.Random(seed)
    cid = "clip" + str(seed)
    d = "M" + " L".join("%s,%s" % (n(x), n(y)) for x, y in pts_canvas) + " Z"
    xs, ys = [p[0] for p in pts_canvas], [p[1] for p in pts_canvas]
    x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
    out = ['<defs><clipPath id="%s"><path d="%s"/></clipPath></defs>' % (cid, d),
           '<g clip-path="url(#%s)">' % cid, rect(x0, y0, x1 - x0, y1 - y0, "#f3e1c5",
                                                  stroke=None)]
    row = 0
    y = y0 - 10
    while y < y1:
        x = x0 - (20 if row % 2 else 50)
        while x < x1:
            out.append(rect(x + 3, y + 3, 54, 24, shade(color, rnd.uniform(0.92, 1.08)), rx=3,
                            stroke=None))
            x += 60
        y += 30
        row += 1
    out.append("</g>")
    out.append(path(d, None, OUTLINE, 3.5))
    return out


def piece_picture(k, scale):
    pts = PIECES[k]
    x0, y0, x1, y1 = bbox(pts)
    w, h = (x1 - x0) * scale + 8, (y1 - y0) * scale + 8

    def draw(c):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        canvas = [(c.w / 2 + (x - cx) * scale, c.h / 2 - (y - cy) * scale) for x, y in pts]
        return bricks(canvas, k)
    return w, h, draw


for _k in (1, 2, 3):
    _w, _h, _d = piece_picture(_k, 1.0)
    add("Wall_Use%d.png" % _k, _w, _h, "brick piece %d of the broken wall, in place" % _k, _d,
        "its box is centred on slot %s, where it fills its part of the hole" % (SLOTS[_k],))
    _w, _h, _d = piece_picture(_k, TRAY_SCALE)
    add("Wall_Tool%d.png" % _k, _w, _h, "brick piece %d of the broken wall, on the tray" % _k,
        _d, "the slot's piece at 0.7 so the three pieces 180 apart on the tray do not overlap")


def hole(c):
    out = []
    for k, pts in PIECES.items():
        canvas = [c.at(x, y) for x, y in pts]
        out.append(poly(canvas, "#4a3a36", "#4a3a36", 2))
    for k, pts in PIECES.items():
        canvas = [c.at(x, y) for x, y in pts]
        out.append(polyline(canvas + canvas[:1], OUTLINE, 4))
    out.append(crack([c.at(512, 420), c.at(512, 536)], 3, "#2d2220"))
    for x, y in ((287, 440), (736, 440), (480, 200), (420, 541)):
        out.append(branchy_crack(*c.at(x, y), 80, "h%d%d" % (x, y), "#6b5550", 3))
    return out


_all = [p for pts in PIECES.values() for p in pts]
_x0, _y0, _x1, _y1 = bbox(_all)
add("Wall_BackShape.png", 2 * max(512 - _x0, _x1 - 512) + 70, 2 * max(384 - _y0, _y1 - 384) + 70,
    "dark hole in the wall where three brick pieces are missing", hole,
    "centred at (512, 384) and drawn so the three slot pieces fill its hole exactly",
    origin=(512, 384))


@lambda f: add("MirrorToolPanel.png", 600, 180, "long wooden tray the puzzle pieces wait on", f,
               "holds pieces from x 224 to 776 at y 86 to 122 on the close-ups")
def tray(c):
    return [crect(300, 96, 590, 160, shade(WOOD, 0.6), rx=36, stroke=None),
            crect(300, 88, 590, 160, WOOD, rx=36, sw=4),
            crect(300, 88, 560, 128, shade(WOOD, 1.2), rx=26, sw=3),
            shine(300, 36, 480, 8, 0.35)]


def wall_close_up(c, frame):
    out = []
    x0, y0 = (c.w - 900) / 2 if frame else 0, (c.h - 740) / 2 if frame else 0
    w, h = (900, 740) if frame else (c.w, c.h)
    out.append(rect(x0, y0, w, h, "#f1d3b3", rx=40 if frame else 0, stroke=None))
    rnd = random.Random("wall")
    for i in range(60):
        out.append(rect(x0 + rnd.uniform(20, w - 80), y0 + rnd.uniform(20, h - 60),
                        rnd.uniform(30, 60), 4, "#e7c39d", rx=2, stroke=None))
    out.append(rect(x0, y0 + h - 140, w, 140, "#c99867", rx=0, stroke=None))
    out.append(rect(x0, y0 + h - 150, w, 14, WHITE, stroke=OUTLINE, sw=3))
    if frame:
        out.append(rect(x0 + 4, y0 + 4, w - 8, h - 8, None, rx=38, stroke="#f7a440", sw=10))
    return out


POPUP = "backdrop of a close-up; it holds the puzzle (y 200 to 541) and the tray (y 26 to 206)"

add("HV_WallBg.jpg", 1280, 768, "close-up of the hall wall: warm plaster above a wooden "
    "skirting", lambda c: wall_close_up(c, False),
    "full screen: 1280 wide fills the screen under the 0.8 squeeze; " + POPUP)
add("Wall_Bg.png", 900, 740, "close-up of the bedroom wall in a rounded orange frame",
    lambda c: wall_close_up(c, True), POPUP)


@lambda f: add("MirrorPopupBg.jpg", 900, 740, "soft blue close-up backdrop with a white "
               "rounded frame", f, POPUP)
def mirror_bg(c):
    return [rect(0, 0, c.w, c.h, "#8fb9e8", stroke=None),
            rect(20, 20, c.w - 40, c.h - 40, "#dff0ff", rx=50, stroke=WHITE, sw=14),
            rect(20, 20, c.w - 40, c.h - 40, None, rx=50, stroke=OUTLINE, sw=3)]


@lambda f: add("BedRoom_CrackWall.png", 150, 120, "dark zig-zag crack in the wall", f,
               "tapped through a tap zone 34 to its right in the bedroom: wide enough to lie "
               "under it")
def crack_wall(c):
    return [poly([(20, 30), (60, 50), (75, 20), (100, 60), (130, 48), (118, 80), (140, 100),
                  (96, 90), (80, 112), (62, 82), (18, 94), (40, 64)], "#7a6358", OUTLINE, 3),
            crack([(30, 60), (60, 62), (78, 50), (98, 72), (126, 74)], 4, "#3b2c28")]
