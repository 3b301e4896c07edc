"""The swimming pool: deck, water, valves, umbrellas, chairs, and the chair
close-up sewn up with a needle."""

import math
import random

from lib_shapes import (BLUE, BROWN, CREAM, DARKGREEN, GREEN, ORANGE, PINK, PURPLE, RED, SKY,
                        TEAL, WHITE, WOOD, WOODDARK, YELLOW, leaf, shadow, shine, sparkle, tiles)
from registry import add
from svg import OUTLINE, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot, shade, n

GROUP = "pool"
FULL = "full screen: 1280 wide fills the screen under the layer's 0.8 horizontal squeeze"
STEEL = "#c9ced8"
SCENERY = "scenery of the pool"


@lambda f: add("SW_BG.jpg", 1280, 768, "sunny pool deck: blue sky, palm trees, a white wall "
               "and sandy tiles", f, FULL)
def pool_bg(c):
    out = [rect(0, 0, c.w, 330, "#8fd8f8", stroke=None), circle(800, 70, 46, YELLOW, ORANGE, 4)]
    for x, y in ((1000, 100), (1180, 140)):
        out += [path("M%s,330 Q%s,%s %s,%s" % (n(x), n(x - 20), n(y + 100), n(x + 10), n(y)),
                     None, OUTLINE, 18),
                path("M%s,330 Q%s,%s %s,%s" % (n(x), n(x - 20), n(y + 100), n(x + 10), n(y)),
                     None, WOOD, 12)]
        for a in (-60, -20, 20, 60, 140, 180):
            out.append(leaf(x + 10 + 50 * math.cos(math.radians(a)), y + 30 * math.sin(
                math.radians(a)), 110, -a, DARKGREEN, 3))
    out += [rect(0, 260, c.w, 80, WHITE, stroke=OUTLINE, sw=3),
            tiles(0, 340, c.w, 428, "#f7e1b5", 80, "#e2c58f")]
    return out


@lambda f: add("SW_PoolB.png", 860, 230, "tiled rim of the swimming pool with a little ladder",
               f, "frames the water at (530, 95), 760 x 190")
def pool_rim(c):
    return [crect(430, 118, 850, 220, "#d9f2fb", rx=40, sw=5),
            crect(430, 118, 780, 196, "#5cc8f0", rx=30, sw=4),
            line(760, 8, 760, 60, STEEL, 8), line(800, 8, 800, 60, STEEL, 8),
            line(760, 26, 800, 26, STEEL, 6), line(760, 46, 800, 46, STEEL, 6)]


def pool_water(c, clean):
    if clean:
        out = [crect(380, 95, 756, 186, "#5cc8f0", rx=28, stroke=None)]
        for k in range(6):
            out.append(path("M%s,%s q30,-12 60,0 t60,0" % (n(80 + k * 110), n(40 + (k % 3) * 50)),
                            None, WHITE, 4))
        return out
    out = [crect(380, 95, 756, 186, "#8fae6a", rx=28, stroke=None)]
    rnd = random.Random("murk")
    for k in range(18):
        out.append(ellipse(rnd.uniform(60, 700), rnd.uniform(30, 160), rnd.uniform(20, 50),
                           rnd.uniform(6, 14), "#7a9a58", None))
    return out


add("SW_Water1.png", 760, 190, "murky green pool water", lambda c: pool_water(c, False),
    "fills the pool's rim at (530, 95)")
add("SW_Water2.png", 760, 190, "clean sparkling blue pool water", lambda c: pool_water(c, True),
    "same size as the murky water")


@lambda f: add("SW_PipeE.png", 170, 90, "grey drain pipe coming out of the pool", f, SCENERY)
def pipe_e(c):
    return [crect(85, 45, 160, 34, STEEL, rx=12, sw=4), crect(150, 45, 20, 50, "#aeb4c0", rx=6,
                                                              sw=3.5)]


@lambda f: add("SW_PipeF.png", 180, 90, "grey filling pipe with a spout over the pool", f,
               SCENERY)
def pipe_f(c):
    return [crect(100, 40, 160, 34, STEEL, rx=12, sw=4), crect(26, 56, 34, 56, STEEL, rx=10,
                                                               sw=4)]


def valve(c, color):
    out = [circle(45, 45, 36, color, sw=4), circle(45, 45, 10, WHITE, sw=3)]
    for k in range(4):
        a = math.radians(k * 90 + 45)
        out += [line(45, 45, 45 + 30 * math.cos(a), 45 + 30 * math.sin(a), OUTLINE, 8),
                line(45, 45, 45 + 30 * math.cos(a), 45 + 30 * math.sin(a), color, 4)]
    return out


add("SW_ValveE.png", 90, 90, "red wheel valve that lets the water out",
    lambda c: valve(c, RED), "something to tap: at least 60 across")
add("SW_ValveF.png", 90, 90, "blue wheel valve that lets clean water in",
    lambda c: valve(c, BLUE), "something to tap: at least 60 across")


def umbrella(c, open_):
    cx = c.w / 2
    out = [shadow(cx, c.h - 6, 120, 10), line(cx, 60, cx, c.h - 10, OUTLINE, 9),
           line(cx, 60, cx, c.h - 10, WHITE, 5), crect(cx, c.h - 8, 70, 12, STEEL, rx=5, sw=3)]
    if open_:
        for k, col in enumerate((RED, WHITE, RED, WHITE, RED)):
            x0 = 10 + k * (c.w - 20) / 5
            x1 = x0 + (c.w - 20) / 5
            out.append(path("M%s,90 Q%s,%s %s,90 L%s,26 Z" % (n(x0), n((x0 + x1) / 2), n(106),
                                                               n(x1), n(cx)), col, OUTLINE, 3))
        out.append(circle(cx, 24, 8, YELLOW, sw=2.5))
    else:
        out.append(path("M%s,40 Q%s,150 %s,200 Q%s,150 %s,40 Z" % (n(cx - 22), n(cx - 34), n(cx),
                                                                    n(cx + 34), n(cx + 22)),
                        RED, OUTLINE, 3))
        out.append(line(cx - 10, 60, cx + 14, 170, WHITE, 5))
        out.append(circle(cx, 34, 8, YELLOW, sw=2.5))
    return out


add("SW_Umb1.png", 250, 260, "red beach umbrella folded shut", lambda c: umbrella(c, False),
    "something to tap; same size as the open umbrella it becomes")
add("SW_Umb2.png", 250, 260, "red and white beach umbrella, open", lambda c: umbrella(c, True),
    "scenery at (805, 485), and the picture of the first umbrella once opened")


def hat(c, hanging):
    cx, cy = c.w / 2, c.h / 2 + 6
    out = [ellipse(cx, cy + 8, 40, 14, YELLOW, sw=3.5), path("M%s,%s Q%s,%s %s,%s Z" % (
        n(cx - 22), n(cy + 6), n(cx), n(cy - 36), n(cx + 22), n(cy + 6)), YELLOW, OUTLINE, 3.5),
        line(cx - 20, cy, cx + 20, cy, RED, 6)]
    if hanging:
        out.insert(0, line(cx, 4, cx, cy - 20, OUTLINE, 3))
    return out


add("SW_CapP.png", 90, 70, "yellow sun hat lying on the deck", lambda c: hat(c, False),
    "something to pick: at least 60 across")
add("SW_CapU.png", 90, 80, "yellow sun hat hanging from the umbrella", lambda c: hat(c, True),
    "the hat's place on the umbrella pole; wide enough for the hat to meet it")


def lounger(c, torn):
    out = [shadow(100, 142, 180, 12), line(20, 120, 40, 140, OUTLINE, 6), line(170, 120, 160, 140,
                                                                            OUTLINE, 6),
           path("M10,110 L150,110 L190,40 L175,32 L140,92 L10,92 Z", "#5cc8f0", OUTLINE, 4)]
    for k in range(4):
        out.append(line(30 + k * 30, 95, 30 + k * 30, 108, WHITE, 5))
    if torn:
        out.append(poly([(60, 96), (74, 92), (84, 104), (98, 94), (106, 106), (80, 110)],
                        "#4a3a36", OUTLINE, 2.5))
    return out


add("SW_ChairU.png", 200, 150, "blue pool lounger", lambda c: lounger(c, False),
    "scenery; also the second lounger once mended")
add("SW_ChairT.png", 200, 150, "blue pool lounger with a torn seat", lambda c: lounger(c, True),
    "something to tap; same size as the mended lounger")


@lambda f: add("SW_SoundDJ.png", 120, 150, "big loudspeaker playing music notes", f, SCENERY)
def speaker(c):
    return [shadow(60, 144, 100, 10), crect(60, 80, 100, 124, "#3c3f58", rx=14, sw=4),
            circle(60, 100, 26, "#5b6275", sw=3), circle(60, 100, 10, STEEL, None),
            circle(60, 48, 14, "#5b6275", sw=3),
            path("M96,14 l0,-10 l14,4 l0,10", None, PURPLE, 4), circle(94, 16, 5, PURPLE, None)]


@lambda f: add("SW_Ball.png", 90, 90, "striped beach ball", f, "something to drag: at least 60 "
               "across")
def beach_ball(c):
    return [circle(45, 45, 40, WHITE, sw=4), path("M45,5 Q20,45 45,85 Q70,45 45,5 Z", BLUE, OUTLINE,
                                                 3),
            path("M5,45 Q45,30 85,45 Q45,40 5,45 Z", YELLOW, None), ellipse(30, 24, 9, 6, WHITE, None)]


@lambda f: add("SW_Tube.png", 130, 90, "pink swim ring", f, "something to drag: at least 60 "
               "across")
def swim_ring(c):
    return [ellipse(65, 45, 60, 38, PINK, sw=4), ellipse(65, 45, 26, 14, "#5cc8f0", sw=3),
            path("M20,30 Q30,14 50,10", None, WHITE, 8), path("M110,60 Q100,76 80,80", None,
                                                             WHITE, 8)]


def float_flower(c, petal):
    out = [ellipse(c.w / 2, c.h / 2 + 12, 34, 12, GREEN, sw=3)]
    for k in range(5):
        a = math.radians(k * 72 - 90)
        out.append(circle(c.w / 2 + 14 * math.cos(a), c.h / 2 + 14 * math.sin(a), 11, petal,
                          sw=2.5))
    out.append(circle(c.w / 2, c.h / 2, 8, YELLOW, sw=2))
    return out


add("SW_Flower1.png", 80, 70, "pink flower floating on the water", lambda c: float_flower(c, PINK),
    "something the net scoops up: at least 60 across")
add("SW_Flower2.png", 80, 70, "white flower floating on the water",
    lambda c: float_flower(c, WHITE), "something the net scoops up: at least 60 across")


def net(c, full):
    # the ring is where the probe lands: 100 left of and 100 below the middle
    rx, ry = c.w / 2 - 100, c.h / 2 + 100
    out = [line(rx + 30, ry - 30, c.w - 16, 16, OUTLINE, 14),
           line(rx + 30, ry - 30, c.w - 16, 16, YELLOW, 8),
           circle(rx, ry, 38, WHITE, None, opacity=0.35)]
    for k in range(-2, 3):
        out.append(line(rx + k * 13, ry - 36, rx + k * 13, ry + 36, "#9aa2b4", 1.5))
        out.append(line(rx - 36, ry + k * 13, rx + 36, ry + k * 13, "#9aa2b4", 1.5))
    out += [circle(rx, ry, 38, None, OUTLINE, 8), circle(rx, ry, 38, None, "#c9ced8", 4)]
    if full:
        out += [leaf(rx - 10, ry - 4, 40, 20, "#d9a23b", 2.5), leaf(rx + 12, ry + 10, 36, -30, GREEN,
                                                                   2.5),
                circle(rx + 2, ry - 16, 9, PINK, sw=2)]
    return out


add("SW_LNetP.png", 280, 280, "pool net on a long yellow pole", lambda c: net(c, False),
    "its probe is 100 left of and 100 below the finger: the net's ring is drawn there")
add("SW_LNetU.png", 280, 280, "pool net holding leaves and a flower", lambda c: net(c, True),
    "same size as the empty net")


# ---- the chair close-up -----------------------------------------------------------
TEAR = (560, 420)  # close-up space; the needle works here (drop zone at (585, 470))


def chair_close(c, frame):
    tx, ty = c.at(*TEAR)
    out = [crect(c.w / 2, c.h / 2, c.w - 20, c.h - 20, "#5cc8f0", rx=40, sw=5)]
    for k in range(1, 6):
        out.append(line(40, k * c.h / 6, c.w - 40, k * c.h / 6, WHITE, 8))
    open_part = 1 - (frame - 1) / 8.0
    if frame < 9:
        out.append(ellipse(tx, ty, 130 * open_part + 6, 26 * open_part + 3, "#4a3a36", OUTLINE, 3))
    stitches = frame - 1
    for k in range(stitches):
        x = tx - 120 + k * 30
        out.append(line(x, ty - 20, x + 16, ty + 20, RED, 5))
    if frame == 9:
        out += [sparkle(tx + 150, ty - 50, 16, YELLOW), sparkle(tx - 150, ty + 40, 12, WHITE)]
    return out


for _f in range(1, 10):
    add("SW_NidA%d.png" % _f, 600, 460, "close-up of the lounger's seat, tear sewn up step %d "
        "of 9" % _f, (lambda f: lambda c: chair_close(c, f))(_f),
        "centred at (512, 384) in the close-up, the tear at (560, 420) under the needle's "
        "spot (585, 470); all nine frames the same size", origin=(512, 384))


def needle(c, in_use):
    out = [line(14, c.h - 14, c.w - 30, 18, OUTLINE, 8), line(14, c.h - 14, c.w - 30, 18, STEEL, 4),
           ellipse(c.w - 34, 20, 7, 4, WHITE, OUTLINE, 2)]
    out.append(path("M%s,20 Q%s,%s %s,%s" % (n(c.w - 34), n(c.w - 6), n(c.h / 2), n(c.w - 20),
                                              n(c.h - 8)), None, RED, 3))
    return out


add("SW_NidP.png", 120, 60, "sewing needle with red thread, on the tray",
    lambda c: needle(c, False), "something to pick: at least 60 across; fits the tray")
add("SW_NidU.png", 120, 60, "sewing needle with red thread, sewing",
    lambda c: needle(c, True), "something to tap eight times: at least 60 across")
