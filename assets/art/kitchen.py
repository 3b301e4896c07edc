"""The kitchen and its window close-up."""

from lib_puzzle import shard, shard_picture
from lib_shapes import (BLUE, BROWN, CREAM, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE,
                        WOOD, WOODDARK, YELLOW, branchy_crack, crack, plant, shadow, shine,
                        sparkle, tiles)
from registry import add
from svg import OUTLINE, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot, shade, n

GROUP = "kitchen"
FULL = "full screen: 1280 wide fills the screen under the layer's 0.8 horizontal squeeze"
STEEL = "#c9ced8"


@lambda f: add("Kitchen_BG.png", 1280, 768, "kitchen: yellow wall with a tiled splash-back, "
               "a long counter and a chequered floor", f, FULL)
def kitchen_bg(c):
    out = [rect(0, 0, c.w, 470, "#ffe7a3", stroke=None),
           tiles(300, 200, 980, 170, WHITE, 42, "#d8e4ea"),
           rect(0, 470, c.w, 298, "#f2d2a8", stroke=None)]
    for i in range(0, c.w, 80):
        for j in range(470, 768, 80):
            if (i // 80 + j // 80) % 2:
                out.append(rect(i, j, 80, 80, "#e4b985", stroke=None))
    out += [crect(790, 420, 980, 100, "#8fc7e8", rx=0, sw=4),
            crect(790, 372, 1000, 22, WOOD, rx=8, sw=4)]
    for x in (360, 560, 760, 960, 1160):
        out.append(crect(x, 425, 170, 80, shade("#8fc7e8", 1.1), rx=8, sw=3))
        out.append(crect(x, 410, 40, 8, STEEL, rx=4, sw=2))
    return out


@lambda f: add("Kitchen_Carpet.png", 300, 90, "striped kitchen rug", f, "on the floor at "
               "(815, 100)")
def k_carpet(c):
    out = [crect(150, 45, 290, 76, RED, rx=14, sw=4)]
    for i in range(5):
        out.append(line(20, 18 + i * 14, 280, 18 + i * 14, WHITE if i % 2 else YELLOW, 5))
    return out


@lambda f: add("Kitchen_Shelf.png", 260, 110, "shelf with jars of pasta and sweets", f,
               "scenery at (710, 405), above the counter")
def k_shelf(c):
    out = [crect(130, 96, 250, 16, WOOD, rx=6, sw=3.5)]
    for i, col in enumerate((ORANGE, RED, GREEN, YELLOW)):
        x = 36 + i * 62
        out += [crect(x, 58, 44, 60, "#e8f6ff", rx=10, sw=3), crect(x, 66, 36, 40, col, rx=8,
                                                                    stroke=None),
                crect(x, 26, 40, 12, WOODDARK, rx=4, sw=2.5)]
    return out


@lambda f: add("Kitchen_Stand.png", 240, 120, "rail with hanging pans and a ladle", f,
               "hangs at the top (528, 648)")
def k_stand(c):
    out = [line(10, 16, 230, 16, OUTLINE, 8), line(10, 16, 230, 16, STEEL, 4)]
    for x, r in ((50, 30), (120, 24), (190, 28)):
        out += [line(x, 16, x, 40, OUTLINE, 3), circle(x, 40 + r, r, "#5b6275", sw=3),
                line(x, 40 + 2 * r, x, 40 + 2 * r + 20, WOODDARK, 7)]
    return out


WIN_W, WIN_H = 190, 330


def kitchen_window(c, broken):
    out = [crect(95, 165, 180, 320, WHITE, rx=12, sw=4), crect(95, 165, 156, 296, "#aee3fb", rx=6,
                                                               sw=3),
           line(95, 18, 95, 312, WHITE, 10), line(18, 165, 172, 165, WHITE, 10),
           line(95, 18, 95, 312, OUTLINE, 2), line(18, 165, 172, 165, OUTLINE, 2),
           crect(95, 322, 200, 16, WOOD, rx=6, sw=3), plant(150, 292, 50, RED, "kw")]
    return out


add("Kitchen_Window.png", WIN_W, WIN_H, "tall kitchen window with a little plant",
    lambda c: kitchen_window(c, False), "its crack is its child at (95, 165), the middle of "
    "the glass")


@lambda f: add("Kitchen_WindowCrack.png", 120, 120, "star-shaped crack in the window glass", f,
               "child of the window at (95, 165)")
def win_crack(c):
    return [branchy_crack(60, 60, 150, "win", "#4a5a6a", 4), circle(60, 60, 8, WHITE, OUTLINE, 2)]


@lambda f: add("Kitchen_Chair.png", 150, 200, "wooden kitchen chair", f, "scenery at (165, 210)")
def k_chair(c):
    return [shadow(75, 192, 130, 12), crect(75, 50, 110, 90, WOOD, rx=14, sw=4),
            crect(75, 50, 80, 60, shade(WOOD, 1.2), rx=10, sw=3),
            crect(75, 110, 130, 24, WOODDARK, rx=8, sw=4),
            line(24, 122, 20, 192, OUTLINE, 10), line(24, 122, 20, 192, WOODDARK, 6),
            line(126, 122, 130, 192, OUTLINE, 10), line(126, 122, 130, 192, WOODDARK, 6)]


def chimney(c, on):
    out = [crect(120, 40, 80, 80, STEEL, rx=6, sw=4),
           path("M20,150 L220,150 L180,80 L60,80 Z", STEEL, OUTLINE, 4),
           crect(120, 150, 210, 14, "#8d96a6", rx=6, sw=3)]
    if on:
        out += [crect(90, 150, 30, 8, "#fff6b0", rx=3, stroke=None),
                crect(150, 150, 30, 8, "#fff6b0", rx=3, stroke=None),
                ellipse(120, 168, 80, 10, "#fff6b0", None, opacity=0.7)]
    else:
        out += [path("M40,150 Q30,120 50,90", None, "#8d96a6", 4),
                circle(200, 110, 10, RED, sw=2.5)]
    return out


add("Kitchen_Chimni1.png", 240, 176, "cooker hood with its light off and a red warning dot",
    lambda c: chimney(c, False), "tapped through the 120 tap zone on it; same size as when on")
add("Kitchen_Chimni2.png", 240, 176, "cooker hood with its lights on", lambda c: chimney(c, True),
    "replaces the hood that is off")


def fruit_bowl(c, upright):
    fruit = [circle(46, 40, 18, RED), circle(78, 34, 18, PINK), circle(62, 22, 16, RED),
             circle(94, 46, 16, PINK)]
    bowl = path("M10,50 L120,50 Q112,96 65,98 Q18,96 10,50 Z", BLUE, OUTLINE, 4)
    if upright:
        return fruit + [bowl, shine(50, 66, 40, 6, 0.5)]
    return [g([bowl], rot(-70, 65, 70)), circle(96, 88, 16, RED), circle(118, 80, 15, PINK),
            circle(22, 94, 14, RED)]


add("Kitchen_Lichi1.png", 136, 104, "bowl of lychees knocked over, fruit rolled out",
    lambda c: fruit_bowl(c, False), "tapped through the 120 tap zone on it; same size upright")
add("Kitchen_Lichi2.png", 136, 104, "bowl of lychees standing full", lambda c: fruit_bowl(c, True),
    "replaces the knocked-over bowl")


def oven(c, closed):
    out = [crect(110, 100, 200, 180, WHITE, rx=14, sw=4)]
    for x in (50, 90, 130, 170):
        out.append(circle(x, 30, 9, "#5b6275", sw=2.5))
    if closed:
        out += [crect(110, 114, 160, 110, "#5b6275", rx=10, sw=3.5),
                crect(110, 114, 120, 70, "#ffb35a", rx=8, sw=3), crect(110, 62, 110, 10, STEEL,
                                                                       rx=5, sw=2.5)]
    else:
        out += [crect(110, 114, 160, 110, "#3b3f4e", rx=10, sw=3.5),
                path("M30,170 L190,170 L214,196 L6,196 Z", "#5b6275", OUTLINE, 3.5),
                path("M70,120 q20,-30 40,0 q20,-30 40,0", None, "#c9c9c9", 5)]
    return out


add("Kitchen_Oven1.png", 220, 200, "oven with its door hanging open and smoke inside",
    lambda c: oven(c, False), "tapped through the 120 tap zone on it; same size shut")
add("Kitchen_Oven2.png", 220, 200, "oven with its door shut and a warm glow",
    lambda c: oven(c, True), "replaces the open oven")

# ---- window close-up ----------------------------------------------------------

add("Kitchen_WinBG.png", 1280, 768, "window close-up: a big rounded yellow panel over a dim "
    "shade", lambda c: [rect(0, 0, c.w, c.h, "#1d1430", stroke=None, opacity=0.45),
                        crect(c.w / 2, c.h / 2, c.w - 240, c.h - 40, "#fff0c2", rx=50, sw=5)],
    FULL + "; the window picture is its child at (356, 550), that is (228, 550) in the room")

BIG_W, BIG_H = 380, 420
BIG_AT = (356 - 128, 550)
WIN_SLOTS = {1: (96, 530), 2: (170, 532), 3: (91, 660), 4: (215, 640)}
WIN_SIZES = {1: (40, 38), 2: (40, 40), 3: (42, 40), 4: (34, 40)}
WIN_SHARDS = {k: shard(x, y, *WIN_SIZES[k], "win%d" % k) for k, (x, y) in WIN_SLOTS.items()}


def big_window(c, mended):
    # left column of panes is where the broken glass is
    out = [crect(190, 210, 360, 400, WHITE, rx=16, sw=5), crect(190, 210, 320, 360, "#aee3fb",
                                                                rx=8, sw=4)]
    if not mended:
        for pts in WIN_SHARDS.values():
            out.append(poly([c.at(x, y) for x, y in pts], "#3b4a5a", OUTLINE, 3))
    else:
        out += [line(60, 120, 120, 60, WHITE, 10), line(70, 170, 150, 90, WHITE, 8),
                sparkle(300, 80, 14)]
    out += [line(190, 30, 190, 390, WHITE, 14), line(30, 210, 350, 210, WHITE, 14),
            line(190, 30, 190, 390, OUTLINE, 3), line(30, 210, 350, 210, OUTLINE, 3),
            crect(190, 404, 390, 20, WOOD, rx=8, sw=3.5)]
    return out


add("Kitchen_Window1.png", BIG_W, BIG_H, "big close-up of the kitchen window with broken "
    "panes on the left", lambda c: big_window(c, False),
    "child of the close-up at (356, 550); the holes are drawn under the slots (91 to 215, "
    "530 to 660)", origin=BIG_AT)
add("Kitchen_Window2.png", BIG_W, BIG_H, "big close-up of the kitchen window, mended and shiny",
    lambda c: big_window(c, True), "replaces the broken window at the same size", origin=BIG_AT)

for _k, _c in WIN_SLOTS.items():
    _w, _h, _d = shard_picture(WIN_SHARDS[_k], _c, "#cdefff", gloss=WHITE)
    add("Kitchen_WinPzlU%d.png" % _k, _w, _h, "glass piece %d in its pane" % _k, _d,
        "its box is centred on its slot %s" % (_c,))
    add("Kitchen_WinPzlP%d.png" % _k, _w, _h, "glass piece %d, waiting to be dragged" % _k, _d,
        "the same piece as its slot, so it lands where it shows")
