"""The bathroom and its toilet and tub close-ups."""

import math
import random

from lib_puzzle import extent, hole_drawing, shard, shard_picture
from lib_shapes import (BLUE, BROWN, CREAM, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE,
                        WOOD, WOODDARK, YELLOW, branchy_crack, crack, shadow, shine, sparkle,
                        tiles)
from registry import add
from svg import OUTLINE, blob, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot, shade, n

GROUP = "bathroom"
FULL = "full screen: 1280 wide fills the screen under the layer's 0.8 horizontal squeeze"
PORCELAIN = "#f7fbff"


def bathroom_wall(c, floor_y=400):
    fy = c.h - floor_y
    return [tiles(0, 0, c.w, fy, "#bfe8f2", 64, "#a3d6e4"),
            tiles(0, fy, c.w, c.h - fy, "#f2f0e6", 96, "#d9d5c5"),
            rect(0, fy - 12, c.w, 16, "#7cc3d6", stroke=OUTLINE, sw=3)]


add("BathRoom_BG.png", 1280, 768, "bathroom: light blue tiles on the wall, cream floor tiles",
    lambda c: bathroom_wall(c), FULL)


@lambda f: add("BathRoom_WallTool.png", 220, 110, "wall shelf with shampoo bottles and a duck", f,
               "scenery at (235, 605)")
def wall_shelf(c):
    return [crect(110, 92, 210, 16, WOOD, rx=6, sw=3.5),
            crect(40, 60, 34, 52, PINK, rx=8, sw=3), crect(40, 30, 16, 12, WHITE, rx=3, sw=2.5),
            crect(86, 56, 30, 60, TEAL, rx=8, sw=3), crect(86, 22, 14, 12, WHITE, rx=3, sw=2.5),
            ellipse(160, 70, 30, 18, YELLOW), circle(176, 50, 14, YELLOW),
            poly([(188, 50), (202, 54), (188, 58)], ORANGE, sw=2), circle(180, 46, 3, OUTLINE,
                                                                          None)]


@lambda f: add("BathRoom_Carpet.png", 360, 100, "fluffy green bath mat", f, "on the floor at "
               "(540, 100)")
def bath_mat(c):
    out = [crect(180, 50, 340, 80, "#8fd69a", rx=30, sw=4)]
    for i in range(12):
        out.append(line(30 + i * 27, 12, 30 + i * 27, 88, "#6fbf7c", 4))
    return out


@lambda f: add("BathRoom_TowelRack.png", 84, 200, "towel rack with a striped pink towel", f,
               "at the right edge (1110, 555), inside the layer's edge at 1152")
def towel_rack(c):
    return [line(10, 20, 74, 20, OUTLINE, 8), line(10, 20, 74, 20, "#c9ced8", 4),
            crect(42, 100, 60, 160, PINK, rx=10, sw=3.5), rect(12, 140, 60, 14, WHITE, stroke=None),
            rect(12, 162, 60, 8, WHITE, stroke=None), crect(42, 100, 60, 160, None, rx=10, sw=3.5)]


def mirror(c, clean):
    out = [crect(80, 100, 150, 190, WOOD, rx=70, sw=4),
           crect(80, 100, 124, 164, "#cfeeff", rx=58, sw=3)]
    if clean:
        out += [line(40, 80, 70, 50, WHITE, 8), line(50, 110, 96, 64, WHITE, 6),
                sparkle(118, 58, 12)]
    else:
        out += [blob(60, 90, 26, 18, "#b7c7cf", "m1", stroke=None),
                blob(100, 130, 26, 18, "#b7c7cf", "m2", stroke=None)]
        return [g(out, rot(-12, 80, 100))]
    return out


add("BathRoom_Mirror1.png", 160, 200, "round mirror hanging crooked and smudgy",
    lambda c: mirror(c, False), "tapped through the 120 tap zone on it; same size as the "
    "straight mirror")
add("BathRoom_Mirror2.png", 160, 200, "round mirror hanging straight and shiny",
    lambda c: mirror(c, True), "replaces the crooked mirror")


def watch(c, right):
    body = [circle(55, 55, 48, ORANGE, sw=4), circle(55, 55, 38, WHITE, sw=3)]
    for k in range(12):
        a = math.radians(k * 30)
        body.append(circle(55 + 30 * math.sin(a), 55 - 30 * math.cos(a), 2.5, OUTLINE, None))
    body += [line(55, 55, 55, 30, OUTLINE, 5), line(55, 55, 72, 55, OUTLINE, 4),
             circle(55, 55, 4, RED, None)]
    if right:
        return body + [sparkle(96, 14, 9, YELLOW)]
    return [g(body, rot(35, 55, 55))]


add("BathRoom_Watch1.png", 110, 110, "wall clock hanging askew", lambda c: watch(c, False),
    "tapped through the 120 tap zone on it; same size as the straight clock")
add("BathRoom_Watch2.png", 110, 110, "wall clock hanging straight", lambda c: watch(c, True),
    "replaces the askew clock")


@lambda f: add("BathRoom_WashBase.png", 200, 220, "white wash basin on a blue cabinet", f,
               "scenery at (955, 395)")
def wash_basin(c):
    return [shadow(100, 212, 170, 12), crect(100, 150, 160, 120, BLUE, rx=10, sw=4),
            crect(60, 150, 64, 96, shade(BLUE, 1.2), rx=6, sw=3),
            crect(140, 150, 64, 96, shade(BLUE, 1.2), rx=6, sw=3),
            path("M10,70 L190,70 Q180,110 100,112 Q20,110 10,70 Z", PORCELAIN, OUTLINE, 4),
            crect(100, 40, 14, 50, "#c9ced8", rx=5, sw=3), path("M100,22 q30,0 30,24", None,
                                                                 OUTLINE, 8),
            path("M100,22 q30,0 30,24", None, "#c9ced8", 4)]


TUB_W, TUB_H = 430, 210


@lambda f: add("BathRoom_BathTub.png", TUB_W, TUB_H, "white bath tub on little golden feet", f,
               "its crack and cut are its children at (215, 105), on the tub's side")
def bath_tub(c):
    return [shadow(215, 204, 400, 14),
            path("M10,40 L420,40 Q416,170 330,186 L100,186 Q14,170 10,40 Z", PORCELAIN, OUTLINE,
                 4),
            crect(215, 40, 420, 20, WHITE, rx=10, sw=3.5),
            ellipse(120, 196, 14, 10, YELLOW), ellipse(310, 196, 14, 10, YELLOW),
            crect(40, 10, 16, 40, "#c9ced8", rx=6, sw=3), shine(140, 100, 120, 10, 0.7)]


@lambda f: add("BathRoom_BathTubIn.png", TUB_W, TUB_H, "bubbly water inside the tub", f,
               "centred on the tub as its child: drawn on the tub's own canvas")
def tub_in(c):
    out = [crect(215, 36, 390, 14, "#8fd3f4", rx=7, stroke=None)]
    rnd = random.Random("foam")
    for i in range(14):
        out.append(circle(40 + i * 26, 28 + rnd.uniform(-6, 4), rnd.uniform(10, 16), WHITE,
                          "#9fd8f5", 2))
    return out


@lambda f: add("BathRoom_BathTubCrack.png", 160, 90, "dark crack across the tub's side", f,
               "child of the tub at (215, 105), across its side")
def tub_crack(c):
    return [branchy_crack(80, 45, 170, "tub", "#5a4a4a", 4)]


@lambda f: add("BathRoom_BathTubCut.png", 70, 50, "chipped-off dent in the tub", f,
               "child of the tub at (215, 105), in the middle of the crack")
def tub_cut(c):
    return [poly([(6, 10), (30, 4), (62, 14), (54, 40), (20, 46)], "#b9c4cc", OUTLINE, 3)]


@lambda f: add("BathRoom_Toilet.png", 200, 300, "white toilet with a blue lid", f,
               "scenery at (52, 365); its crack is its child at (95, 75), and the close-up is "
               "tapped at (-35, 220) on its foot")
def toilet(c):
    return [shadow(100, 290, 170, 16),
            crect(110, 70, 130, 110, PORCELAIN, rx=16, sw=4), crect(110, 30, 140, 22, BLUE, rx=8,
                                                                     sw=3.5),
            path("M20,150 L190,150 Q184,220 120,228 L80,228 Q24,220 20,150 Z", PORCELAIN,
                 OUTLINE, 4),
            crect(105, 146, 180, 22, BLUE, rx=11, sw=3.5),
            path("M70,226 L130,226 L140,290 L60,290 Z", PORCELAIN, OUTLINE, 4),
            crect(158, 74, 20, 10, "#c9ced8", rx=4, sw=2.5), shine(80, 190, 60, 8, 0.7)]


@lambda f: add("BathRoom_ToiletCrack.png", 110, 80, "crack in the toilet bowl", f,
               "child of the toilet at (95, 75), on the bowl's foot")
def toilet_crack(c):
    return [branchy_crack(55, 40, 130, "toilet", "#5a4a4a", 4)]


# ---- close-ups ---------------------------------------------------------------
# Both close-up backdrops cover the screen at (512, 384), so a child at (x, y)
# of the backdrop stands at (x - 128, y) in the room.

def backdrop(c, tile, margin=120):
    return [rect(0, 0, c.w, c.h, "#1d1430", stroke=None, opacity=0.45),
            crect(c.w / 2, c.h / 2, c.w - 2 * margin, c.h - 40, tile, rx=50, sw=5),
            rect(margin + 20, 40, c.w - 2 * margin - 40, c.h - 80, None, rx=40, stroke=WHITE,
                 sw=8)]


# The toilet's panel runs nearly edge to edge: its broken patch sits far left in the room.
add("BathRoom_ToiletBG.png", 1280, 768, "toilet close-up: a wide rounded tile panel over a dim "
    "shade", lambda c: backdrop(c, "#d7f0f7", margin=8), FULL)
add("BathRoom_TubBG.png", 1280, 768, "tub close-up: a big rounded tile panel over a dim shade",
    lambda c: backdrop(c, "#e6e0fa"), FULL)

SEAT_W, SEAT_H = 560, 560
SEAT_AT = (278 - 128, 410)  # the seat is the backdrop's child at (278, 410)
TOILET_BACK_AT = (SEAT_AT[0] - SEAT_W / 2 + 175, SEAT_AT[1] - SEAT_H / 2 + 110)
TOILET_SLOTS = {1: (-14, 201), 2: (19, 193), 3: (14, 242), 4: (71, 207)}
TOILET_SIZES = {1: (34, 30), 2: (30, 28), 3: (34, 24), 4: (30, 30)}
TOILET_SHARDS = {k: shard(x, y, *TOILET_SIZES[k], "toilet%d" % k) for k, (x, y) in
                 TOILET_SLOTS.items()}


@lambda f: add("BathRoom_ToiletSeat.png", SEAT_W, SEAT_H, "big close-up of the toilet with a "
               "broken patch on the bowl's front", f,
               "child of the close-up at (278, 410); the broken patch is drawn where the slots "
               "(-14, 201) to (71, 207) stand", origin=SEAT_AT)
def toilet_seat(c):
    # The bowl reaches far down and left so that the broken patch lies on its front.
    out = [crect(300, 120, 300, 180, PORCELAIN, rx=30, sw=5), crect(300, 40, 330, 50, BLUE, rx=16,
                                                                    sw=4),
           path("M14,230 L546,230 Q546,520 350,552 L200,552 Q14,520 14,230 Z", PORCELAIN,
                OUTLINE, 5),
           crect(280, 226, 540, 50, BLUE, rx=25, sw=4), shine(400, 360, 120, 14, 0.7)]
    return out


def puzzle_set(prefix, slots, shards, fill, gloss, what, origin_of_back, back_name):
    for k, center in slots.items():
        w, h, d = shard_picture(shards[k], center, fill, gloss=gloss)
        add("%sU%d.png" % (prefix, k), w, h, "%s %d in place" % (what, k), d,
            "its box is centred on its slot %s, so it lands where the piece is dropped" % (center,))
        add("%sP%d.png" % (prefix, k), w, h, "%s %d, waiting to be dragged" % (what, k), d,
            "the same shard as its slot, so the dragged piece matches the mended spot")
    w, h = extent(shards.values(), origin_of_back)
    add(back_name, w, h, "dark broken patch where the %ss are missing" % what,
        hole_drawing(list(shards.values())), "drawn so that the slots %s cover it" %
        ", ".join(str(s) for s in slots.values()), origin=origin_of_back)


puzzle_set("BathRoom_ToiletPzl", TOILET_SLOTS, TOILET_SHARDS, PORCELAIN, SKY, "white toilet shard",
           TOILET_BACK_AT, "BathRoom_ToiletPzlBck.png")

TUB_BATH_W, TUB_BATH_H = 760, 460
TUB_BATH_AT = (655 - 128, 510)
TUB_BACK_AT = (TUB_BATH_AT[0] - TUB_BATH_W / 2 + 345, TUB_BATH_AT[1] - TUB_BATH_H / 2 + 165)
TUB_SLOTS = {1: (483, 372), 2: (453, 403), 3: (510, 376), 4: (515, 441)}
TUB_SIZES = {1: (32, 28), 2: (30, 30), 3: (32, 26), 4: (34, 28)}
TUB_SHARDS = {k: shard(x, y, *TUB_SIZES[k], "tub%d" % k) for k, (x, y) in TUB_SLOTS.items()}


@lambda f: add("BathRoom_TubBath.png", TUB_BATH_W, TUB_BATH_H, "big close-up of the bath tub "
               "with a broken patch on its side", f,
               "child of the close-up at (655, 510); the patch is drawn where the slots (453 to "
               "515, 372 to 441) stand", origin=TUB_BATH_AT)
def tub_bath(c):
    return [path("M20,70 L740,70 Q730,390 560,430 L200,430 Q30,390 20,70 Z", PORCELAIN, OUTLINE,
                 5),
            crect(380, 70, 740, 40, WHITE, rx=20, sw=5),
            ellipse(220, 446, 26, 16, YELLOW), ellipse(540, 446, 26, 16, YELLOW),
            shine(240, 170, 200, 16, 0.7)]


puzzle_set("BathRoom_TubPzl", TUB_SLOTS, TUB_SHARDS, PORCELAIN, "#e6e0fa", "white tub shard",
           TUB_BACK_AT, "BathRoom_TubPzlBck.png")
