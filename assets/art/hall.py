"""The hall: living room with sofa, television, fridge and a coffee table."""

import random

from lib_shapes import (BLUE, BROWN, CREAM, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE,
                        WOOD, WOODDARK, YELLOW, plant, shadow, shine, sparkle, window)
from registry import add
from svg import OUTLINE, circle, crect, ellipse, g, line, path, poly, rect, shade, n

GROUP = "hall"
FULL = "full screen: 1280 wide fills the screen under the layer's 0.8 horizontal squeeze"
FLOOR = 300  # the floor meets the wall at this height of the room


def room(c, wall, floor, seed, pattern=True):
    fy = c.h - FLOOR
    out = [rect(0, 0, c.w, fy, wall, stroke=None)]
    if pattern:
        rnd = random.Random(seed)
        for i in range(70):
            x, y = rnd.uniform(0, c.w), rnd.uniform(0, fy - 30)
            out.append(circle(x, y, 6, shade(wall, 1.1), None))
    out.append(rect(0, fy, c.w, c.h - fy, floor, stroke=None))
    for x in range(-200, c.w + 200, 110):
        out.append(line(x + 200, fy, x - 60, c.h, shade(floor, 0.88), 3))
    out.append(rect(0, fy - 16, c.w, 20, WHITE, stroke=OUTLINE, sw=3))
    return out


@lambda f: add("HV_Bg.jpg", 1280, 768, "living room: mint wall with a window and a picture, "
               "wooden floor", f, FULL)
def hall_bg(c):
    out = room(c, "#bfe6d6", "#dba56e", "hall")
    out.append(window(1040, 220, 230, 200, WHITE, "#aee3fb", "#f7a8c4"))
    out += [crect(820, 150, 120, 90, WOOD, rx=6), crect(820, 150, 96, 66, "#ffe9a8", rx=3),
            circle(800, 145, 14, ORANGE, None), poly([(780, 180), (820, 150), (860, 180)], GREEN,
                                                     None)]
    return out


@lambda f: add("HV_TvTable.png", 300, 210, "television on a low wooden stand", f,
               "scenery against the wall at (408, 455)")
def tv(c):
    return [crect(150, 170, 280, 60, WOOD, rx=8, sw=3.5), crect(80, 170, 100, 36, shade(WOOD, 0.85),
                                                                rx=5, sw=2.5),
            crect(220, 170, 100, 36, shade(WOOD, 0.85), rx=5, sw=2.5),
            crect(150, 130, 30, 24, "#3c3f58", rx=4), crect(150, 70, 220, 130, "#3c3f58", rx=14,
                                                            sw=3.5),
            crect(150, 68, 196, 106, "#7fd1f0", rx=8, sw=2.5),
            circle(120, 60, 18, YELLOW, None), poly([(160, 110), (200, 60), (240, 110)], GREEN,
                                                    None),
            shine(110, 30, 60, 8, 0.6)]


@lambda f: add("HV_LampTable.png", 170, 100, "small round side table", f,
               "the lamp at (737, 451) stands on its top at y 397")
def lamp_table(c):
    return [shadow(85, 94, 140, 10), ellipse(85, 18, 80, 16, WOOD, sw=3.5),
            rect(75, 26, 20, 60, WOODDARK, stroke=OUTLINE, sw=3),
            ellipse(85, 88, 46, 8, WOODDARK, sw=3)]


@lambda f: add("HV_Freez.png", 200, 380, "tall white fridge with magnets", f,
               "scenery at the right (892, 469)")
def fridge(c):
    return [shadow(100, 372, 180, 14), crect(100, 188, 180, 360, "#f4f7fb", rx=22, sw=4),
            line(12, 130, 188, 130, OUTLINE, 3), crect(164, 80, 10, 60, "#c9ced8", rx=5, sw=2.5),
            crect(164, 190, 10, 70, "#c9ced8", rx=5, sw=2.5),
            circle(50, 60, 12, RED, sw=2.5), circle(60, 220, 12, YELLOW, sw=2.5), crect(100, 250, 50, 40, SKY, rx=4, sw=2.5),
            shine(40, 200, 10, 120, 0.6)]


@lambda f: add("HV_Sofa.png", 340, 220, "comfy purple sofa with cushions", f,
               "scenery at the left edge (-12, 257); the layer shows x from -128")
def sofa(c):
    return [shadow(170, 212, 320, 16), crect(170, 80, 280, 110, PURPLE, rx=30, sw=4),
            crect(170, 146, 320, 70, shade(PURPLE, 1.15), rx=20, sw=4),
            crect(24, 130, 48, 110, PURPLE, rx=20, sw=4), crect(316, 130, 48, 110, PURPLE, rx=20,
                                                                  sw=4),
            crect(100, 88, 70, 60, YELLOW, rx=16, sw=3), crect(240, 88, 70, 60, TEAL, rx=16, sw=3),
            line(170, 118, 170, 176, shade(PURPLE, 0.8), 3),
            crect(40, 200, 14, 20, WOODDARK, rx=3), crect(300, 200, 14, 20, WOODDARK, rx=3)]


@lambda f: add("HV_Carpet.png", 420, 130, "round striped rug", f, "lies on the floor at "
               "(391, 209)")
def carpet(c):
    return [ellipse(210, 65, 206, 61, "#f2a65a", sw=4), ellipse(210, 65, 170, 46, "#ffd88a", None),
            ellipse(210, 65, 120, 30, "#f2a65a", None), ellipse(210, 65, 60, 14, "#ffd88a", None)]


@lambda f: add("HV_FoodTable.png", 300, 130, "low coffee table with a bowl of fruit and a cup",
               f, "stands in front at (522, 104)")
def food_table(c):
    return [shadow(150, 124, 280, 12), crect(150, 62, 280, 30, WOOD, rx=10, sw=3.5),
            crect(40, 100, 18, 52, WOODDARK, rx=4), crect(260, 100, 18, 52, WOODDARK, rx=4),
            path("M70,48 Q110,80 150,48 Z", WHITE, OUTLINE, 3), circle(95, 40, 14, RED),
            circle(122, 38, 14, ORANGE), circle(108, 26, 12, GREEN),
            crect(210, 34, 30, 30, SKY, rx=6, sw=3), path("M225,36 q16,0 16,12 q0,10 -16,10",
                                                          None, OUTLINE, 3)]
