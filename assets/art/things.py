"""Things the child taps or puts back in the hall and bedroom: phone and cover,
toys, lamps, clock, book, butterfly, blanket. A "_Use" picture is the same
thing switched on, stood up or held, drawn on the same canvas."""

import math

from lib_shapes import (BLUE, BROWN, CREAM, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE,
                        WOOD, WOODDARK, YELLOW, face, shadow, shine, sparkle)
from registry import add
from svg import OUTLINE, circle, crect, ellipse, g, line, path, poly, rect, rot, shade, star, n

GROUP = "things"
PICK = "something to pick or tap: at least 60 across for a small finger"


def pair(base, w, h, what_tool, what_use, draw, why=PICK):
    add(base + "_Tool.png", w, h, what_tool, lambda c: draw(c, False), why)
    if what_use:
        add(base + "_Use.png", w, h, what_use, lambda c: draw(c, True), why + "; same size as "
            "its other picture")


def phone(c, cx=None, cy=None, tilt=0):
    cx = c.w / 2 if cx is None else cx
    cy = c.h / 2 if cy is None else cy
    return [g([crect(0, 0, 62, 104, "#3c3f58", rx=12, sw=3.5),
               crect(0, -4, 50, 76, SKY, rx=4, sw=2),
               circle(0, 42, 5, "#7c8096", None), crect(0, -44, 16, 4, "#7c8096", rx=2,
                                                        stroke=None),
               circle(-10, -14, 7, YELLOW, None), crect(8, 8, 20, 12, GREEN, rx=3, stroke=None)],
              "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(tilt)))]


add("Mob_Tool.png", 70, 110, "mobile phone with a bright screen", lambda c: phone(c), PICK)


def cover(c, with_phone):
    out = [shadow(60, 118, 100, 10),
           path("M14,40 L106,40 L98,116 L22,116 Z", PINK, OUTLINE, 3.5),
           crect(60, 40, 96, 12, shade(PINK, 0.85), rx=5, sw=3),
           star(60, 82, 16, 7, WHITE, stroke=None)]
    if with_phone:
        out = out[:1] + phone(c, 60, 44, 0) + out[1:]
    return out


add("BedRoom_Covr.png", 120, 126, "pink phone pocket on the wall, empty",
    lambda c: cover(c, False), "the phone is dropped on it: wide enough to meet the phone")
add("BedRoom_Covr2.png", 120, 126, "pink phone pocket with the phone tucked in",
    lambda c: cover(c, True), "replaces the empty pocket at the same size")


def robot(c, on):
    cx = c.w / 2
    if on:
        body = [crect(cx, 70, 56, 50, TEAL, rx=10, sw=3.5), crect(cx, 34, 48, 34, TEAL, rx=10, sw=3),
                circle(cx - 10, 32, 6, YELLOW, sw=2), circle(cx + 10, 32, 6, YELLOW, sw=2),
                line(cx, 17, cx, 6, OUTLINE, 3), circle(cx, 6, 5, RED, sw=2),
                crect(cx - 14, 104, 14, 20, BLUE, rx=4, sw=2.5), crect(cx + 14, 104, 14, 20, BLUE,
                                                                       rx=4, sw=2.5),
                crect(cx, 72, 24, 14, WHITE, rx=3, sw=2), sparkle(cx + 36, 20, 9, YELLOW),
                line(cx - 28, 62, cx - 44, 44, OUTLINE, 5), line(cx + 28, 62, cx + 44, 44, OUTLINE,
                                                                  5)]
    else:
        body = [g([crect(0, 0, 56, 50, TEAL, rx=10, sw=3.5), crect(-46, 0, 34, 46, TEAL, rx=10, sw=3),
                   line(-48, -8, -48, 8, OUTLINE, 3), crect(36, -10, 20, 14, BLUE, rx=4, sw=2.5),
                   crect(36, 10, 20, 14, BLUE, rx=4, sw=2.5)],
                  "translate(%s 90)" % n(cx + 8))]
    return [shadow(cx, 122, 80, 8)] + body


pair("Toy3", 100, 128, "toy robot lying on its side", "toy robot standing up, eyes lit",
     robot)


def lamp(c, on, shade_color=YELLOW, tall=150):
    cx = c.w / 2
    out = []
    if on:
        out.append(ellipse(cx, 40, 46, 40, "#fff7b0", None, opacity=0.6))
    out += [line(cx, 60, cx, c.h - 16, OUTLINE, 8), line(cx, 60, cx, c.h - 16, "#c9ced8", 4),
            crect(cx, c.h - 10, 56, 12, WOODDARK, rx=5, sw=3),
            path("M%s,18 L%s,18 L%s,64 L%s,64 Z" % (n(cx - 20), n(cx + 20), n(cx + 38),
                                                    n(cx - 38)),
                 shade_color if on else shade(shade_color, 0.7), OUTLINE, 3.5)]
    if on:
        out.append(ellipse(cx, 66, 30, 6, "#fffbe0", None))
    return out


pair("Lamp", 100, 150, "table lamp, switched off", "table lamp glowing warm yellow",
     lambda c, on: lamp(c, on, YELLOW))
pair("Lamp2", 90, 130, "small pink bedside lamp, off", "small pink bedside lamp, glowing",
     lambda c, on: lamp(c, on, PINK))


def teddy(c, held):
    cx, cy = c.w / 2, c.h / 2 + 6
    body = [circle(cx - 26, cy - 36, 14, BROWN), circle(cx + 26, cy - 36, 14, BROWN),
            ellipse(cx, cy + 22, 32, 28, BROWN), circle(cx, cy - 16, 30, BROWN),
            ellipse(cx, cy - 6, 14, 10, "#e2b98d", None), circle(cx, cy - 10, 4, OUTLINE, None),
            circle(cx - 11, cy - 22, 4, OUTLINE, None), circle(cx + 11, cy - 22, 4, OUTLINE, None),
            ellipse(cx, cy + 26, 16, 14, "#e2b98d", None)]
    if held:
        return [g(body, rot(-12, cx, cy))]
    return [shadow(cx, c.h - 6, 70, 8), g(body, rot(18, cx, cy))]


pair("Toy", 100, 110, "brown teddy bear slumped over", "brown teddy bear sitting up", teddy)


def car(c, held):
    cx, cy = c.w / 2, c.h / 2
    body = [path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        n(cx - 44), n(cy + 10), n(cx - 34), n(cy - 8), n(cx - 14), n(cy - 24), n(cx + 20),
        n(cy - 24), n(cx + 36), n(cy - 6), n(cx + 46), n(cy + 10)), RED, OUTLINE, 3.5),
        crect(cx, cy + 12, 96, 18, RED, rx=8, sw=3.5),
        poly([(cx - 10, cy - 20), (cx + 16, cy - 20), (cx + 28, cy - 6), (cx - 22, cy - 6)], SKY,
             sw=2.5),
        circle(cx - 26, cy + 24, 12, "#3c3f58", sw=3), circle(cx + 26, cy + 24, 12, "#3c3f58",
                                                             sw=3),
        circle(cx - 26, cy + 24, 4, WHITE, None), circle(cx + 26, cy + 24, 4, WHITE, None)]
    if held:
        return [g(body, rot(-10, cx, cy))]
    return [shadow(cx, c.h - 8, 90, 8), g(body, rot(180, cx, cy))]


pair("Toy2", 110, 90, "little red toy car upside down", "little red toy car on its wheels", car)


def clock(c, held):
    cx, cy = c.w / 2, c.h / 2 + 4
    out = [] if held else [shadow(cx, c.h - 6, 70, 8)]
    body = [circle(cx - 24, cy - 34, 12, RED), circle(cx + 24, cy - 34, 12, RED),
            crect(cx, cy - 44, 12, 10, RED, rx=3),
            circle(cx, cy, 36, RED, sw=3.5), circle(cx, cy, 28, WHITE, sw=2.5),
            line(cx, cy, cx, cy - 18, OUTLINE, 4), line(cx, cy, cx + 14, cy + 4, OUTLINE, 4),
            line(cx - 20, cy + 32, cx - 28, cy + 42, OUTLINE, 5),
            line(cx + 20, cy + 32, cx + 28, cy + 42, OUTLINE, 5)]
    return out + [g(body, "" if held else rot(-70, cx, cy))]


pair("Clock", 96, 104, "red alarm clock knocked over", "red alarm clock standing up", clock)


@lambda f: add("Book_Tool.png", 96, 80, "blue picture book", f, PICK)
def book(c):
    return [shadow(48, 72, 80, 8), crect(48, 40, 80, 58, BLUE, rx=6, sw=3.5),
            crect(14, 40, 12, 58, shade(BLUE, 0.7), rx=4, sw=3),
            star(54, 38, 14, 6, YELLOW, sw=2.5), crect(82, 40, 6, 50, WHITE, rx=2, stroke=None)]


def butterfly(c, flying):
    cx, cy = c.w / 2, c.h / 2
    k = 0.8 if flying else 1.0
    wings = [ellipse(cx - 22, cy - 14, 22, 20 * k, PINK), ellipse(cx + 22, cy - 14, 22, 20 * k, PINK),
             ellipse(cx - 18, cy + 16, 16, 14 * k, PURPLE), ellipse(cx + 18, cy + 16, 16, 14 * k,
                                                                    PURPLE),
             circle(cx - 24, cy - 16, 6, YELLOW, None), circle(cx + 24, cy - 16, 6, YELLOW, None),
             ellipse(cx, cy, 6, 26, "#5b4a6b"),
             line(cx - 2, cy - 24, cx - 12, cy - 38, OUTLINE, 2.5),
             line(cx + 2, cy - 24, cx + 12, cy - 38, OUTLINE, 2.5)]
    return wings


add("ButterFly_Tool.png", 100, 90, "pink butterfly toy", lambda c: butterfly(c, False), PICK)
add("ButterFly_Use.png", 100, 90, "pink butterfly toy with wings folded up while carried",
    lambda c: butterfly(c, True), PICK + "; same size as the butterfly toy")


@lambda f: add("BedRoom_ButterFly.png", 110, 100, "butterfly sticker on the wall, the toy's "
               "place", f, "the toy is dropped on it: wider than the toy so it meets it")
def wall_butterfly(c):
    return [g(butterfly(c, False), "", 0.35),
            ellipse(55, 50, 50, 44, None, "#ffffff", 3, opacity=0.6)]


def blanket(c, spread):
    w, h = c.w, c.h
    if spread:
        out = [path("M10,20 L%s,20 L%s,%s L0,%s Z" % (n(w - 10), n(w), n(h - 10), n(h - 10)),
                    SKY, OUTLINE, 4)]
        for i in range(1, 5):
            out.append(line(10 + i * (w - 20) / 5, 22, i * w / 5, h - 12, WHITE, 6))
        out.append(line(4, 60, w - 4, 60, WHITE, 6))
        return out
    out = [path("M20,40 Q60,10 110,36 Q160,14 200,40 Q220,80 190,100 Q120,120 40,104 Q6,80 20,40"
                " Z", SKY, OUTLINE, 4),
           path("M40,52 Q80,40 120,56", None, WHITE, 6), path("M90,86 Q130,72 180,84", None,
                                                             WHITE, 6)]
    return out


add("Blanket_Tool.png", 220, 120, "crumpled blue blanket on the bed", lambda c: blanket(c, False),
    "tapped through the tap zone at (400, 280) it lies under")
add("BedViewE_BlanketU.png", 400, 200, "blue blanket spread neatly over the bed",
    lambda c: blanket(c, True), "covers the bed at (498, 305)")
