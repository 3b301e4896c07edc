"""The laundry corner: washing machine, basket, clothes line, and the 41
frames of the wash."""

import math
import random

from lib_shapes import (BLUE, BROWN, CREAM, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE,
                        WOOD, WOODDARK, YELLOW, shadow, shine, sparkle, tiles, window)
from registry import add
from svg import (OUTLINE, blob, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot,
                 shade, n)

GROUP = "laundry"
FULL = "full screen: 1280 wide fills the screen under the layer's 0.8 horizontal squeeze"
STEEL = "#c9ced8"

# The machine at (871, 313). Its porthole must hold the clothes placed at
# (309..371, 197..251) of the machine and sit under the door hint at
# (923, 286): 540 x 496 puts the porthole at (322, 221) of the machine.
MACHINE = (871, 313)
MW, MH = 540, 496
PORT = (923, 286)          # porthole, room space
BUTTON = (871 - MW / 2 + 212, 313 - MH / 2 + 378)
POWDER_BOX = (1028, 450)
OPEN_DOOR = (646, 300)
CLOTH_COLORS = [RED, BLUE, YELLOW, GREEN, PURPLE, ORANGE]
CLOTH_KINDS = ["shirt", "dress", "trousers", "socks", "tshirt", "towel"]


def cloth(kind, cx, cy, w, h, color, dirty=False, seed="c"):
    """A piece of clothing filling about w x h around (cx, cy), canvas space."""
    x0, y0 = cx - w / 2, cy - h / 2
    if kind in ("shirt", "tshirt"):
        d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
            n(x0 + w * 0.3), n(y0), n(x0 + w * 0.7), n(y0), n(x0 + w), n(y0 + h * 0.22),
            n(x0 + w * 0.86), n(y0 + h * 0.4), n(x0 + w * 0.76), n(y0 + h),
            n(x0 + w * 0.24), n(y0 + h), n(x0 + w * 0.14), n(y0 + h * 0.4), n(x0), n(y0 + h * 0.22))
        out = [path(d, color, OUTLINE, 3)]
        if kind == "shirt":
            out.append(line(cx, y0 + h * 0.1, cx, y0 + h, shade(color, 0.7), 3))
            for k in range(3):
                out.append(circle(cx + 4, y0 + h * (0.3 + k * 0.2), 2.5, WHITE, None))
        else:
            out.append(star_mark(cx, cy, min(w, h) * 0.16))
    elif kind == "dress":
        d = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (n(x0 + w * 0.32), n(y0), n(x0 + w * 0.68), n(y0),
                                               n(x0 + w), n(y0 + h), n(x0), n(y0 + h))
        out = [path(d, color, OUTLINE, 3), line(x0 + w * 0.2, y0 + h * 0.75, x0 + w * 0.8,
                                                 y0 + h * 0.75, WHITE, 4)]
    elif kind == "trousers":
        d = "M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
            n(x0 + w * 0.1), n(y0), n(x0 + w * 0.9), n(y0), n(x0 + w), n(y0 + h),
            n(x0 + w * 0.58), n(y0 + h), n(cx), n(y0 + h * 0.35), n(x0 + w * 0.42), n(y0 + h),
            n(x0), n(y0 + h))
        out = [path(d, color, OUTLINE, 3), line(x0 + w * 0.1, y0 + h * 0.1, x0 + w * 0.9,
                                                 y0 + h * 0.1, shade(color, 0.7), 3)]
    elif kind == "socks":
        out = []
        for dx in (-w * 0.24, w * 0.24):
            sx = cx + dx
            out.append(path("M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (
                n(sx - w * 0.16), n(y0), n(sx + w * 0.16), n(y0), n(sx + w * 0.16),
                n(y0 + h * 0.7), n(sx + w * 0.16), n(y0 + h), n(sx - w * 0.24), n(y0 + h),
                n(sx - w * 0.16), n(y0 + h * 0.7)), color, OUTLINE, 3))
            out.append(line(sx - w * 0.16, y0 + h * 0.15, sx + w * 0.16, y0 + h * 0.15, WHITE, 4))
    else:  # towel
        out = [crect(cx, cy, w, h, color, rx=8, sw=3),
               rect(x0, y0 + h * 0.7, w, h * 0.08, WHITE, stroke=None),
               rect(x0, y0 + h * 0.82, w, h * 0.05, WHITE, stroke=None)]
    if dirty:
        rnd = random.Random(seed)
        for k in range(3):
            out.append(blob(cx + rnd.uniform(-0.25, 0.25) * w, cy + rnd.uniform(-0.2, 0.25) * h,
                            w * 0.1, h * 0.08, "#7a5a3a", seed + str(k), stroke=None))
    return out


def star_mark(cx, cy, r):
    from svg import star
    return star(cx, cy, r, r * 0.45, WHITE, stroke=None)


@lambda f: add("WV_Bg.jpg", 1280, 768, "laundry corner: lilac tiles, a shelf for the powder, "
               "grey floor", f, FULL)
def wv_bg(c):
    fy = c.h - 250
    out = [tiles(0, 0, c.w, fy, "#dcd0f5", 64, "#c7b8ea"),
           tiles(0, fy, c.w, c.h - fy, "#d9dde3", 110, "#c2c7cf"),
           rect(0, fy - 12, c.w, 16, "#9b7fd1", stroke=OUTLINE, sw=3),
           crect(128 + 426, c.h - 395, 300, 18, WOOD, rx=6, sw=3.5),
           window(128 + 560, 140, 200, 150, WHITE, "#c9efff")]
    return out


@lambda f: add("WV_Bathtub.png", 320, 210, "little blue tub with a rubber duck", f,
               "scenery at the left edge (-46, 429)")
def wv_tub(c):
    return [path("M10,50 L310,50 Q300,180 230,196 L90,196 Q20,180 10,50 Z", SKY, OUTLINE, 4),
            crect(160, 50, 310, 18, WHITE, rx=9, sw=3.5), ellipse(220, 36, 26, 16, YELLOW),
            circle(236, 20, 12, YELLOW), poly([(246, 20), (258, 23), (246, 27)], ORANGE, sw=2)]


def machine_body(c):
    px, py = c.at(*PORT)
    bx, by = c.at(*BUTTON)
    out = [shadow(c.w / 2, c.h - 8, c.w - 40, 18),
           crect(c.w / 2, c.h / 2 + 4, c.w - 16, c.h - 24, "#f4f7fb", rx=30, sw=5),
           rect(8, 70, c.w - 16, 4, OUTLINE, stroke=None),
           crect(c.w / 2, 40, c.w - 40, 50, "#e3e8f0", rx=14, sw=3),
           circle(px, py, 118, STEEL, sw=4), circle(px, py, 96, "#5b6275", sw=3),
           circle(bx, by, 26, "#e3e8f0", sw=3)]
    for k in range(3):
        out.append(circle(60 + k * 40, by, 8, [GREEN, YELLOW, RED][k], sw=2))
    return out


add("WV_Machine.png", MW, MH, "white front-loading washing machine with a big round window",
    machine_body, "clothes placed at (309..371, 197..251) of the machine must lie in its window, "
    "which must sit under the hint at (923, 286): 540 x 496 puts the window at (322, 221)",
    origin=MACHINE)

DOOR_W, DOOR_H = 680, 520


def door(c, open_):
    if open_:
        x, y = c.at(*OPEN_DOOR)
        return [ellipse(x, y, 70, 112, STEEL, sw=4), ellipse(x, y, 54, 90, "#bfe6ff", sw=3),
                ellipse(x - 14, y - 30, 14, 24, WHITE, None, opacity=0.7),
                rect(x + 60, y - 20, 50, 40, STEEL, rx=8, stroke=OUTLINE, sw=3)]
    # Thin glass: the wash turning behind the shut door must be plain to see.
    x, y = c.at(*PORT)
    return [circle(x, y, 95, None, STEEL, 18), circle(x, y, 104, None, OUTLINE, 4),
            circle(x, y, 86, None, OUTLINE, 3), circle(x, y, 86, "#bfe6ff", None, opacity=0.2),
            ellipse(x - 36, y - 40, 22, 34, WHITE, None, opacity=0.5),
            crect(x + 96, y, 18, 44, "#8d96a6", rx=6, sw=3)]


add("WV_MachineClose.png", DOOR_W, DOOR_H, "the machine's round glass door, shut",
    lambda c: door(c, False), "centred on the machine like the open door, which swings out to "
    "the hint at (646, 300): wide enough for both", origin=MACHINE)
add("WV_MachineOpen.png", DOOR_W, DOOR_H, "the machine's round door swung open to the left",
    lambda c: door(c, True), "same canvas as the shut door, centred on the machine",
    origin=MACHINE)

BOX_W, BOX_H = 420, 340


def powder_box(c, open_):
    x, y = c.at(*POWDER_BOX)
    out = [crect(x, y, 96, 44, "#e3e8f0", rx=8, sw=3.5), crect(x, y, 60, 10, STEEL, rx=5, sw=2)]
    if open_:
        out = [crect(x, y + 6, 96, 44, "#e3e8f0", rx=8, sw=3.5),
               crect(x, y - 8, 92, 30, "#9fd8f5", rx=6, sw=3),
               crect(x, y + 10, 60, 10, STEEL, rx=5, sw=2)]
    return out


add("WV_MachinePowederCloseBox.png", BOX_W, BOX_H, "the machine's powder drawer, shut",
    lambda c: powder_box(c, False), "centred on the machine, drawn under the hint at (1028, 450)",
    origin=MACHINE)
add("WV_MachinePowederOpenBox.png", BOX_W, BOX_H, "the machine's powder drawer, pulled open",
    lambda c: powder_box(c, True), "same canvas as the shut drawer", origin=MACHINE)


@lambda f: add("WV_MachineButton.png", 60, 60, "round start knob with a pointer", f,
               "knob at (212, 378) of the machine; turns a quarter to start")
def start_button(c):
    return [circle(30, 30, 26, ORANGE, sw=3.5), crect(30, 16, 8, 22, WHITE, rx=4, sw=2)]


MACHINE_CLOTHES = [(348, 218), (338, 222), (371, 230), (317, 251), (331, 197), (309, 207)]
# Every cloth's box must hold the unload hint's start, the window's middle (322, 221) of
# the machine: cloth 3 at x 371 needs 104 across, cloth 4 at y 251 needs 72 high.
CLOTH_W, CLOTH_H = 104, 72


def small_cloth(k, dirty):
    def draw(c):
        out = cloth(CLOTH_KINDS[k - 1], c.w / 2, c.h / 2, CLOTH_W - 12, CLOTH_H - 10,
                    CLOTH_COLORS[k - 1], dirty, "m%d" % k)
        if not dirty:
            out.append(sparkle(c.w - 10, 10, 8, YELLOW))
        return out
    return draw


for _k in range(1, 7):
    add("WV_MachineCloth%d.png" % _k, CLOTH_W, CLOTH_H, "dirty %s with mud spots, in the machine"
        % CLOTH_KINDS[_k - 1], small_cloth(_k, True),
        "six of them pile up inside the machine's window (about 190 across); each one's box "
        "holds the window's middle (322, 221) of the machine, where the unload hint starts")
    add("WV_CleanCloth%d.png" % _k, CLOTH_W, CLOTH_H, "clean bright %s with a sparkle" %
        CLOTH_KINDS[_k - 1], small_cloth(_k, False), "same size as the dirty one it replaces")

# Washing frames: the window of the machine, clothes tumbling round twice.
ANIM_AT = (871 - MW / 2 + 276, 313 - MH / 2 + 228)
ANIM_W, ANIM_H = 320, 230


def wash_frame(i):
    def draw(c):
        x, y = c.at(*PORT)
        a = 720.0 * (i - 1) / 41
        out = ['<defs><clipPath id="drum%d"><circle cx="%s" cy="%s" r="94"/></clipPath></defs>'
               % (i, n(x), n(y)), '<g clip-path="url(#drum%d)">' % i,
               circle(x, y, 95, "#3f6fb8", None)]
        water = y + 20 + 10 * math.sin(math.radians(a * 2))
        out.append(path("M%s,%s Q%s,%s %s,%s L%s,%s L%s,%s Z" % (
            n(x - 95), n(water), n(x), n(water - 24), n(x + 95), n(water), n(x + 95), n(y + 95),
            n(x - 95), n(y + 95)), "#7cc4f0", None, opacity=0.8))
        tumble = []
        for k in range(6):
            ang = math.radians(a + k * 60)
            cx, cy = x + 50 * math.cos(ang), y + 50 * math.sin(ang)
            tumble.append(g(cloth(CLOTH_KINDS[k], 0, 0, 46, 36, CLOTH_COLORS[k]),
                            "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(a * 1.5 + k * 40))))
        out += tumble
        rnd = random.Random(i)
        for k in range(8):
            bx, by = x + rnd.uniform(-70, 70), y + rnd.uniform(-70, 70)
            out.append(circle(bx, by, rnd.uniform(4, 10), WHITE, SKY, 1.5, opacity=0.85))
        out.append(ellipse(x - 40, y - 46, 18, 28, WHITE, None, opacity=0.35))
        out += ["</g>", circle(x, y, 95, None, OUTLINE, 3)]
        return out
    return draw


for _i in range(1, 42):
    add("WV_ClothAnim%d.png" % _i, ANIM_W, ANIM_H, "washing frame %d of 41: clothes and bubbles "
        "tumbling in the machine's window" % _i, wash_frame(_i),
        "child of the machine at (276, 228); every frame is the same size and shows the "
        "window at (322, 221) of the machine", origin=ANIM_AT, group="laundry_wash")


@lambda f: add("Wv_Bottle.png", 70, 110, "blue bottle of fabric softener", f,
               "scenery on the shelf at (376, 450)")
def bottle(c):
    return [path("M16,40 L54,40 L60,104 L10,104 Z", BLUE, OUTLINE, 3.5),
            crect(35, 30, 26, 20, WHITE, rx=4, sw=3), crect(35, 72, 30, 24, WHITE, rx=4, sw=2.5),
            circle(35, 72, 7, PINK, None)]


def powder(c, pouring):
    out = [crect(45, 60, 74, 84, ORANGE, rx=8, sw=3.5), crect(45, 60, 50, 36, WHITE, rx=6, sw=2.5),
           circle(45, 60, 10, BLUE, None)]
    if pouring:
        out += [poly([(10, 18), (80, 18), (70, 6), (20, 6)], shade(ORANGE, 1.2), sw=3),
                circle(30, 10, 4, WHITE, SKY, 1.5), circle(50, 6, 4, WHITE, SKY, 1.5)]
    else:
        out.append(crect(45, 18, 74, 12, shade(ORANGE, 0.8), rx=4, sw=3))
    return out


add("Wv_Powedertool.png", 90, 104, "orange box of washing powder", lambda c: powder(c, False),
    "something to pick: at least 60 across")
add("WV_PowderUse.png", 90, 104, "the washing powder box, open, ready to pour",
    lambda c: powder(c, True), "same size as the closed box")

# Clothes line: rope points from the pegs; each hanging cloth hangs from its peg.
ROPE_AT = (523, 706)
PEGS = [(172, 721), (364, 706), (550, 706), (680, 708), (817, 712), (957, 722), (1042, 726)]
SPOTS = [(171, 630), (364, 614), (550, 610), (683, 649), (815, 622), (1002, 649)]
HANG_W = [130, 130, 110, 100, 130, 120]


def hang_h(k):
    peg = PEGS[k - 1] if k < 6 else (0, (PEGS[5][1] + PEGS[6][1]) / 2)
    return int(2 * (peg[1] - SPOTS[k - 1][1]) + 4)


@lambda f: add("WV_ClothRop.png", 1180, 90, "clothes line between two posts", f,
               "the rope passes through the peg points (172, 721) to (1042, 726)",
               origin=ROPE_AT)
def rope(c):
    pts = [c.at(-40, 740)] + [c.at(x, y) for x, y in PEGS] + [c.at(1085, 742)]
    return [polyline(pts, OUTLINE, 7), polyline(pts, "#f3e6c8", 3.5),
            crect(*c.at(-45, 736), 14, 30, WOODDARK, rx=4, sw=3),
            crect(*c.at(1090, 736), 14, 30, WOODDARK, rx=4, sw=3)]


for _k in range(1, 7):
    _w, _h = HANG_W[_k - 1], hang_h(_k)
    add("WV_RopeCloth%d.png" % _k, _w, _h, "clean %s hanging on the line" % CLOTH_KINDS[_k - 1],
        (lambda k, w, h: lambda c: cloth(CLOTH_KINDS[k - 1], w / 2, h / 2, w - 8, h - 6,
                                         CLOTH_COLORS[k - 1]))(_k, _w, _h),
        "hangs from its peg down to twice the peg's height above its place %s" % (SPOTS[_k - 1],))
    add("WV_RopeClothShade%d.png" % _k, _w, _h, "dashed outline showing where the %s goes" %
        CLOTH_KINDS[_k - 1],
        (lambda k, w, h: lambda c: [g(cloth(CLOTH_KINDS[k - 1], w / 2, h / 2, w - 8, h - 6,
                                            WHITE), "", 0.45)])(_k, _w, _h),
        "same size as the hanging cloth it stands for")


@lambda f: add("WV_RopeClothClip.png", 24, 44, "wooden clothes peg", f, "sits on the rope at "
               "its peg point")
def peg(c):
    return [crect(12, 22, 14, 40, WOOD, rx=5, sw=3), line(12, 6, 12, 38, WOODDARK, 2),
            circle(12, 16, 3, "#c9ced8", None)]


BASKET_W, BASKET_H = 220, 170


def basket(c, front):
    if front:
        out = [path("M14,70 L206,70 L186,166 L34,166 Z", "#e9b872", OUTLINE, 4)]
        for k in range(5):
            out.append(line(30 + k * 40, 74, 42 + k * 34, 162, "#c9954f", 4))
        out.append(crect(110, 72, 200, 16, "#c9954f", rx=8, sw=3.5))
        out.append(crect(110, 120, 60, 16, "#c9954f", rx=8, sw=3))
        return out
    return [shadow(110, 164, 190, 12), ellipse(110, 72, 100, 24, "#b98242", sw=4)]


add("WV_BasketDown.png", BASKET_W, BASKET_H, "back of the laundry basket", lambda c: basket(c, False),
    "the clothes and the basket's front are its children at its middle, all on this canvas")
add("WV_BasketUp.png", BASKET_W, BASKET_H, "front of the laundry basket, drawn over the clothes",
    lambda c: basket(c, True), "centred on the basket, same canvas")
_BASKET_SPOTS = [(60, 56), (100, 44), (140, 52), (80, 64), (160, 64), (120, 62)]
for _k in range(1, 7):
    add("WV_BasketCloth%d.png" % _k, BASKET_W, BASKET_H, "dirty %s peeking out of the basket" %
        CLOTH_KINDS[_k - 1],
        (lambda k: lambda c: cloth(CLOTH_KINDS[k - 1], *_BASKET_SPOTS[k - 1], 66, 54,
                                   CLOTH_COLORS[k - 1], True, "b%d" % k))(_k),
        "centred on the basket like the basket's other parts, each cloth at its own spot")
