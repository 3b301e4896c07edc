"""The garden: lawn, fountain, flower bowl, fence board and bench, with their
repairs. The close-ups show the bowl, board and bench at the same size as in
the garden, centred on the popup at (512, 384)."""

import math

from lib_shapes import (BLUE, BROWN, CREAM, DARKGREEN, GREEN, ORANGE, PINK, PURPLE, RED, SKY,
                        TEAL, WHITE, WOOD, WOODDARK, YELLOW, branchy_crack, crack, garbage,
                        leaf, shadow, shine, sparkle)
from registry import add
from svg import OUTLINE, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot, shade, n

GROUP = "garden"
FULL = "full screen: 1280 wide fills the screen under the layer's 0.8 horizontal squeeze"
POPUP = (512, 384)
STEEL = "#c9ced8"
BENCH_GREEN = "#5fb86a"


@lambda f: add("Garden_BG.png", 1280, 768, "sunny garden: blue sky, green hedge, a wooden "
               "fence, lawn and a stone path", f, FULL)
def garden_bg(c):
    out = [rect(0, 0, c.w, 300, "#9fdcf8", stroke=None), circle(1150, 80, 50, YELLOW, ORANGE, 4)]
    for x in range(-20, c.w + 60, 70):
        out.append(circle(x, 250, 50, DARKGREEN, None))
    for x in range(0, c.w, 60):
        out.append(path("M%s,330 L%s,180 L%s,160 L%s,180 L%s,330 Z" % (n(x + 6), n(x + 6),
                                                                      n(x + 28), n(x + 50),
                                                                      n(x + 50)),
                        "#f2d2a8", OUTLINE, 3))
    out += [rect(0, 210, c.w, 14, "#d9b483", stroke=OUTLINE, sw=2),
            rect(0, 290, c.w, 14, "#d9b483", stroke=OUTLINE, sw=2),
            rect(0, 330, c.w, 438, "#8fd65e", stroke=None),
            path("M380,768 Q420,600 560,520 Q700,450 640,330 L700,330 Q780,460 640,560 "
                 "Q520,640 520,768 Z", "#e9dcc0", None)]
    for k in range(9):
        out.append(ellipse(560 + 30 * math.sin(k), 360 + k * 46, 34, 14, "#d4c6a6", None))
    return out


@lambda f: add("Garden_Fountain.png", 300, 260, "stone fountain with splashing water", f,
               "scenery at (471, 553)")
def fountain(c):
    return [shadow(150, 250, 280, 16),
            path("M10,170 L290,170 Q280,240 150,244 Q20,240 10,170 Z", "#d9dee6", OUTLINE, 4),
            ellipse(150, 170, 140, 22, "#8fd3f4", sw=4),
            crect(150, 120, 30, 90, "#d9dee6", rx=8, sw=3.5),
            ellipse(150, 80, 70, 14, "#d9dee6", sw=3.5), ellipse(150, 78, 56, 9, "#8fd3f4", None),
            path("M150,60 Q110,10 70,70", None, "#8fd3f4", 6),
            path("M150,60 Q190,10 230,70", None, "#8fd3f4", 6),
            path("M150,70 Q150,20 150,14", None, "#8fd3f4", 6),
            circle(150, 12, 8, "#bfe9ff", None)]


def flower(c, petal, center=YELLOW):
    out = [line(45, 60, 45, 104, DARKGREEN, 6), leaf(60, 86, 34, 30, GREEN, 2.5),
           leaf(30, 92, 30, 150, GREEN, 2.5)]
    for k in range(6):
        a = math.radians(k * 60)
        out.append(circle(45 + 18 * math.cos(a), 40 + 18 * math.sin(a), 14, petal, sw=2.5))
    out.append(circle(45, 40, 11, center, sw=2.5))
    return out


add("Garden_Flower.png", 90, 110, "pink flower", lambda c: flower(c, PINK), "scenery")
add("Garden_Flower3.png", 90, 110, "purple flower", lambda c: flower(c, PURPLE, WHITE),
    "scenery")


def pot(c, upright):
    body = [path("M26,60 L94,60 L84,122 L36,122 Z", ORANGE, OUTLINE, 4),
            crect(60, 60, 80, 16, shade(ORANGE, 0.85), rx=5, sw=3.5)]
    plant_ = flower(c, RED)
    if upright:
        return [shadow(60, 124, 90, 8), g(plant_, "translate(15 -46)")] + body
    return [shadow(60, 120, 110, 10), g([g(plant_, "translate(15 -46)")] + body,
                                         rot(-80, 60, 95))]


add("Garden_PotU.png", 120, 130, "flower pot standing up", lambda c: pot(c, True),
    "something to tap: the tap zone of 120 lies on it; same size as the fallen pot")
add("Garden_PotP.png", 120, 130, "flower pot fallen over", lambda c: pot(c, False),
    "same size as the standing pot it turns into")

# ---- the flower bowl and its four parts -------------------------------------------
HUB_W, HUB_H = 260, 200
QUARTERS = [(-180, -90), (-90, 0), (0, 90), (90, 180)]  # angles of each part of the bowl


def part_points(k, cx, cy):
    a0, a1 = QUARTERS[k - 1]
    pts = [(cx, cy + 20)]
    for i in range(9):
        a = math.radians(a0 + (a1 - a0) * i / 8)
        pts.append((cx + 120 * math.cos(a), cy + 20 + 70 * math.sin(a)))
    return pts


def bowl_part(k, cx, cy, fill, outline=OUTLINE):
    return poly(part_points(k, cx, cy), fill, outline, 3.5)


def loose_part(k, c):
    pts = part_points(k, 0, 0)
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    mx, my = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    scale = min((c.w - 10) / (max(xs) - min(xs)), (c.h - 10) / (max(ys) - min(ys)))
    return [poly([(c.w / 2 + (x - mx) * scale, c.h / 2 + (y - my) * scale) for x, y in pts],
                 "#d98a5a", OUTLINE, 3.5)]


def hub_whole(c):
    cx, cy = c.w / 2, c.h / 2 - 10
    out = [ellipse(cx, cy + 20, 120, 70, "#d98a5a", sw=4), ellipse(cx, cy - 10, 112, 30,
                                                                  "#8b5a3b", sw=3)]
    for k, col in enumerate((PINK, YELLOW, RED, PURPLE, ORANGE)):
        x = cx - 80 + k * 40
        out += [line(x, cy - 10, x, cy - 50, DARKGREEN, 5), circle(x, cy - 56, 14, col, sw=2.5),
                circle(x, cy - 56, 5, WHITE, None)]
    return out


add("Garden_FlowerHub.png", HUB_W, HUB_H, "round clay flower bowl full of flowers",
    hub_whole, "shown at (313, 187) in the garden and in the close-up; its four parts are drawn "
    "on the same canvas")

for _k in range(1, 5):
    add("Garden_FlowerHubU%d.png" % _k, HUB_W, HUB_H, "part %d of the clay bowl, cracked at "
        "its edges" % _k,
        (lambda k: lambda c: [bowl_part(k, c.w / 2, c.h / 2 - 10, "#d98a5a"),
                              branchy_crack(c.w / 2, c.h / 2 + 10, 40, "u%d" % k, "#7a4a2a", 3)])(_k),
        "drawn on the bowl's canvas at its place, so all four centred on the bowl make it whole")
    add("Garden_FlowerHubDark%d.png" % _k, HUB_W, HUB_H, "dark gap where part %d of the bowl "
        "is missing" % _k,
        (lambda k: lambda c: [bowl_part(k, c.w / 2, c.h / 2 - 10, "#4a3a36")])(_k),
        "same canvas as the bowl part it waits for")
    add("Garden_FlowerHubP%d.png" % _k, 130, 100, "part %d of the clay bowl, to carry" % _k,
        (lambda k: lambda c: loose_part(k, c))(_k),
        "waits in the tool column at the right edge, 120 to 140 apart: 130 x 100")

# ---- the fence board -----------------------------------------------------------------
BOARD_W, BOARD_H = 300, 200
PLATE_AT = (523, 350)
BOARD_NAILS = [(517, 354), (545, 359)]
OLD_NAILS = [(560, 432), (586, 414)]


def board(c, state):
    out = [crect(150, 100, 290, 120, WOOD, rx=10, sw=4)]
    for k in range(4):
        out.append(line(20, 62 + k * 26, 280, 62 + k * 26, shade(WOOD, 0.85), 3))
    if state in ("broken", "plucked"):
        out.append(crack([(c.at(470, 320)), c.at(500, 360), c.at(530, 330), c.at(560, 372),
                          c.at(590, 340)], 6, "#5a3a22"))
        out.append(branchy_crack(*c.at(*PLATE_AT), 70, "board", "#5a3a22", 4))
    if state == "broken":
        for x, y in OLD_NAILS:
            px, py = c.at(x, y)
            out += [line(px, py, px + 12, py - 18, OUTLINE, 7), line(px, py, px + 12, py - 18, STEEL,
                                                                    4),
                    ellipse(px + 13, py - 20, 8, 4, STEEL, sw=2)]
    if state == "fixed":
        out.append(sparkle(250, 60, 12, YELLOW))
    return out


add("Garden_BordCrack1.png", BOARD_W, BOARD_H, "cracked fence board with two bent old nails",
    lambda c: board(c, "broken"), "shown at (-5, 500) in the garden and at (512, 384) in the "
    "close-up, where the plate lands at (523, 350) and the old nails sit under the tap zone at "
    "(564, 426)", origin=POPUP)
add("Garden_BordCrack2.png", BOARD_W, BOARD_H, "cracked fence board, old nails pulled out",
    lambda c: board(c, "plucked"), "same board, same size", origin=POPUP)
add("Garden_RepairBord.png", BOARD_W, BOARD_H, "fence board mended and freshly painted",
    lambda c: board(c, "fixed"), "same board, same size", origin=POPUP)


def plate(c, in_use):
    out = [crect(c.w / 2, c.h / 2, c.w - 8, c.h - 8, STEEL, rx=8, sw=3.5),
           shine(c.w / 2 - 10, c.h / 2 - 10, c.w * 0.5, 5, 0.8)]
    for x in (14, c.w - 14):
        out.append(circle(x, c.h / 2, 4, "#8d96a6", None))
    return out


add("Garden_PlateP.png", 100, 60, "small metal mending plate", lambda c: plate(c, False),
    "waits in the tool column; fits the 150-wide tray")
add("Garden_PlateU.png", 110, 64, "metal mending plate laid over the crack",
    lambda c: plate(c, True), "covers the crack at (523, 350) and holds the nails at (517, 354) "
    "and (545, 359)")


def nail(c, frame, brass):
    # The wood's face is just below the middle: each blow drives the head down towards it,
    # and the last frame's head sits on the nail's own place.
    color = "#e0b84a" if brass else STEEL
    head_y = 7 + (frame - 1) * 6
    out = [line(15, head_y, 15, 30, OUTLINE, 7), line(15, head_y, 15, 30, color, 4),
           crect(15, head_y, 24, 7, color, rx=3, sw=2.5)]
    if frame == 4:
        out.append(sparkle(26, head_y - 6, 6, YELLOW))
    return out


for _b in (1, 2):
    for _f in range(1, 5):
        add("Garden_Nail%dAn%d.png" % (_b, _f), 30, 50, "%s nail, frame %d of 4: hammered in "
            "a little deeper" % ("silver" if _b == 1 else "golden", _f),
            (lambda b, f: lambda c: nail(c, f, b == 2))(_b, _f),
            "frames of one hammering; all four the same size")


@lambda f: add("Garden_NailP.png", 110, 80, "little box of nails", f,
               "waits in the tool column; fits the tray")
def nail_box(c):
    out = [crect(55, 50, 96, 50, RED, rx=8, sw=3.5)]
    for x in (30, 45, 60, 75):
        out += [line(x, 16, x + 4, 34, OUTLINE, 5), line(x, 16, x + 4, 34, STEEL, 2.5),
                crect(x, 16, 12, 5, STEEL, rx=2, sw=2)]
    out.append(crect(55, 56, 50, 20, WHITE, rx=4, sw=2))
    return out


def hammer(c, in_use):
    w, h = c.w, c.h
    hx = 24 if in_use else 34
    return [line(hx + 10, h / 2, w - 10, h / 2, OUTLINE, 16), line(hx + 10, h / 2, w - 10, h / 2,
                                                                  WOOD, 10),
            crect(hx, h / 2, 36, 64, "#7a8294", rx=6, sw=3.5),
            crect(hx, h / 2 - 24, 36, 12, "#9aa2b4", rx=4, stroke=None)]


add("Garden_HammerP.png", 140, 90, "hammer lying in the tool column", lambda c: hammer(c, False),
    "waits in the tool column; fits the tray")
add("Garden_HammerU.png", 220, 90, "hammer held, head at the left end",
    lambda c: hammer(c, True), "it strikes from 86 to the right of a nail: the head is drawn 86 "
    "left of the middle")


def plucker(c, in_use):
    out = [path("M60,40 L126,20", None, OUTLINE, 14), path("M60,40 L126,20", None, RED, 9),
           path("M60,40 L126,60", None, OUTLINE, 14), path("M60,40 L126,60", None, RED, 9),
           path("M60,40 Q30,30 8,36 Q30,42 60,40 Z", "#7a8294", OUTLINE, 3.5),
           path("M60,40 Q30,50 8,44 Q30,38 60,40 Z", "#7a8294", OUTLINE, 3.5),
           circle(60, 40, 7, STEEL, sw=2.5)]
    return out


add("Garden_PluckerP.png", 130, 80, "red pliers for pulling nails", lambda c: plucker(c, False),
    "waits in the tool column; fits the tray")
add("Garden_PluckerU.png", 130, 80, "red pliers held, jaws open", lambda c: plucker(c, True),
    "same size as the resting pliers")

# ---- the bench -------------------------------------------------------------------
BENCH_W, BENCH_H = 480, 320
CUTS = {1: ((358, 460), (110, 36)), 2: ((350, 381), (100, 84)), 3: ((673, 492), (110, 36))}
SLOTS = {1: (357, 458), 2: (346, 379), 3: (670, 489)}


def bench(c):
    out = [shadow(240, 312, 440, 14)]
    for y in (490, 455):
        x0, y0 = c.at(280, y)
        out.append(crect(240, y0, 460, 34, BENCH_GREEN, rx=10, sw=3.5))
    for x in (300, 720):
        px, py = c.at(x, 420)
        out.append(crect(px, py, 22, 170, WOODDARK, rx=6, sw=3.5))
    for y in (390, 360):
        _, yy = c.at(0, y)
        out.append(crect(240, yy, 470, 36, shade(BENCH_GREEN, 1.1), rx=10, sw=3.5))
    for x in (310, 710):
        px, py = c.at(x, 300)
        out.append(crect(px, py, 22, 120, WOODDARK, rx=6, sw=3.5))
    return out


add("Garden_Bench.png", BENCH_W, BENCH_H, "green garden bench with two back boards and two "
    "seat boards", bench, "shown at 0.75 at (951, 501) in the garden and at 1 in the close-up at "
    "(512, 384), where its broken ends are at (358, 460), (350, 381) and (673, 492)",
    origin=POPUP)

for _k, ((_x, _y), (_w, _h)) in CUTS.items():
    add("Garden_BenchCut%d.png" % _k, _w, _h, "broken, splintered end of a bench board",
        (lambda w, h: lambda c: [path("M4,4 L%s,4 L%s,%s L%s,%s L%s,%s L%s,%s L4,%s Z" % (
            n(w * 0.6), n(w * 0.5), n(h * 0.4), n(w * 0.7), n(h * 0.6), n(w * 0.55), n(h - 4),
            n(w * 0.6), n(h - 4), n(h - 4)), "#4a3a36", OUTLINE, 3),
            crack([(w * 0.6, 4), (w * 0.8, h * 0.5), (w - 4, h * 0.3)], 3, "#4a3a36")])(_w, _h),
        "covers the end of a bench board: %d x %d at (%d, %d) in the close-up" % (_w, _h, _x, _y))
    _sw, _sh = _w + 4, _h + 2
    add("Garden_BenchWoodU%d.png" % _k, _sw, _sh, "new, unpainted piece of bench board",
        (lambda w, h: lambda c: [crect(w / 2, h / 2, w - 6, h - 6, "#e9c48a", rx=8, sw=3),
                                 line(10, h / 2, w - 10, h / 2, "#d4a56a", 2)])(_sw, _sh),
        "covers the broken end it replaces at %s; the slat's nails are driven into it" %
        (SLOTS[_k],))


@lambda f: add("Garden_BenchWoodP1.png", 120, 40, "new wooden board piece", f,
               "waits in the tool column; fits the tray")
def wood_piece(c):
    return [crect(60, 20, 112, 32, "#e9c48a", rx=8, sw=3), line(12, 20, 108, 20, "#d4a56a", 2)]


# ---- rubbish that is the garden's own ------------------------------------------------
add("Garden_Ball.png", 80, 80, "red and white beach ball left on the lawn",
    lambda c: [circle(40, 40, 34, WHITE, sw=3.5),
               path("M40,6 Q14,40 40,74 Q66,40 40,6 Z", RED, OUTLINE, 3),
               ellipse(28, 24, 8, 5, WHITE, None)], "rubbish to carry: at least 60 across")
add("Garden_T-Shirt.png", 100, 90, "dropped yellow T-shirt",
    lambda c: [g([path("M30,10 L70,10 L96,30 L84,48 L76,42 L76,86 L24,86 L24,42 L16,48 L4,30 Z",
                       YELLOW, OUTLINE, 3.5)], rot(-12, 50, 48))],
    "rubbish to carry: at least 60 across")
add("Garden_Pent.png", 90, 100, "dropped blue trousers",
    lambda c: [g([path("M16,8 L74,8 L84,94 L56,94 L45,34 L34,94 L6,94 Z", BLUE, OUTLINE, 3.5)],
                 rot(14, 45, 50))], "rubbish to carry: at least 60 across")
