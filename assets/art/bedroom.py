"""The bedroom and its mirror close-up (the wall close-up is shared)."""

import random

from lib_puzzle import extent, hole_drawing, shard, shard_picture
from lib_shapes import (BLUE, BROWN, CREAM, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE,
                        WOOD, WOODDARK, YELLOW, branchy_crack, crack, plant, shadow, shine,
                        sparkle, stripes, window)
from registry import add
from svg import OUTLINE, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot, shade, n

GROUP = "bedroom"
FULL = "full screen: 1280 wide fills the screen under the layer's 0.8 horizontal squeeze"
SCENERY = "scenery of the bedroom"


@lambda f: add("BedRoom_Bg.jpg", 1280, 768, "bedroom: sky-blue striped wall, soft wooden floor",
               f, FULL)
def bed_bg(c):
    fy = c.h - 320
    out = [stripes(0, 0, c.w, fy, ["#cfe9fb", "#bfe0f7"], 48),
           rect(0, fy, c.w, c.h - fy, "#e6b888", stroke=None)]
    for x in range(0, c.w + 200, 120):
        out.append(line(x, fy, x - 80, c.h, "#d19f6c", 3))
    out.append(rect(0, fy - 14, c.w, 18, WHITE, stroke=OUTLINE, sw=3))
    rnd = random.Random("stars")
    for i in range(14):
        out.append(sparkle(rnd.uniform(0, c.w), rnd.uniform(20, fy - 60), rnd.uniform(6, 11), WHITE,
                           0.9))
    return out


add("BedRoom_LeftWindow.png", 180, 220, "window with yellow curtains",
    lambda c: [window(90, 110, 140, 180, WHITE, "#aee3fb", YELLOW)], SCENERY)
add("BedRoom_RightWindow.png", 180, 220, "window with yellow curtains",
    lambda c: [window(90, 110, 140, 180, WHITE, "#aee3fb", YELLOW)], SCENERY)


@lambda f: add("BedRoom_Bed.png", 460, 300, "big wooden bed with a blue sheet", f,
               "the pillows at (424, 430), (587, 430) and the blanket at (498, 305) lie on it")
def bed(c):
    return [shadow(230, 292, 440, 16), crect(230, 70, 420, 120, WOOD, rx=30, sw=4),
            crect(230, 80, 380, 90, shade(WOOD, 1.2), rx=20, sw=3),
            crect(230, 190, 440, 140, "#9fd0f5", rx=20, sw=4),
            crect(230, 252, 450, 40, WOOD, rx=12, sw=4),
            crect(20, 270, 20, 50, WOODDARK, rx=4), crect(440, 270, 20, 50, WOODDARK, rx=4)]


@lambda f: add("BedRoom_Pillow.png", 130, 70, "fluffy white pillow", f, SCENERY)
def pillow(c):
    return [path("M10,20 Q65,4 120,20 Q128,35 120,52 Q65,66 10,52 Q2,35 10,20 Z", WHITE, OUTLINE,
                 3.5), path("M30,36 Q65,30 100,36", None, "#d7e3ee", 3)]


@lambda f: add("BedRoom_Cupbord.png", 220, 480, "tall blue wardrobe with round knobs", f,
               "the cookie jar at (58, 704) stands on its top at y 669")
def cupboard(c):
    return [shadow(110, 472, 200, 12), crect(110, 238, 200, 470, "#8fb9e8", rx=14, sw=4),
            line(110, 12, 110, 464, OUTLINE, 3), circle(96, 240, 8, YELLOW, sw=2.5),
            circle(124, 240, 8, YELLOW, sw=2.5),
            crect(60, 115, 70, 150, shade("#8fb9e8", 1.2), rx=8, sw=2.5),
            crect(160, 115, 70, 150, shade("#8fb9e8", 1.2), rx=8, sw=2.5),
            crect(60, 365, 70, 120, shade("#8fb9e8", 1.1), rx=8, sw=2.5),
            crect(160, 365, 70, 120, shade("#8fb9e8", 1.1), rx=8, sw=2.5)]


@lambda f: add("BedRoom_Table.png", 200, 150, "small desk", f, "the book at (6, 355) lies on "
               "its top")
def desk(c):
    return [shadow(100, 144, 180, 10), crect(100, 28, 196, 22, WOOD, rx=8, sw=3.5),
            crect(100, 80, 60, 80, shade(WOOD, 0.85), rx=6, sw=3),
            crect(16, 90, 14, 110, WOODDARK, rx=4), crect(184, 90, 14, 110, WOODDARK, rx=4)]


# The cabinet's body keeps its place under (1035, 335); the wide board on it reaches left
# past it, so the book, the clock and the robot put at (921..1002, 480..510) stand on it.
@lambda f: add("BedRoom_WindowCupbord.png", 350, 262,
               "low white cabinet with drawers and a wide wooden board on top", f,
               "the body is the right 200 x 180 under (1035, 335); the board's top runs from "
               "y 466 back to 428 in front, x 865 to 1205")
def low_cabinet(c):
    dx, dy = 75, 41
    out = [shadow(100 + dx, 174 + dy, 190, 10), crect(100 + dx, 92 + dy, 190, 160, WHITE, rx=12,
                                                        sw=4)]
    for k in range(3):
        out += [crect(100 + dx, 40 + k * 50 + dy, 170, 40, "#eef6ff", rx=6, sw=2.5),
                crect(100 + dx, 40 + k * 50 + dy, 30, 8, PINK, rx=4, sw=2)]
    out += [poly([(40, 50), (70, 50), (40, 84)], WOODDARK, sw=3),
            crect(175, 21, 336, 38, shade(WOOD, 1.15), rx=8, sw=3.5),
            crect(175, 45, 340, 12, WOOD, rx=4, sw=3)]
    return out


@lambda f: add("BedRoom_ToyBox.png", 180, 140, "red toy box with a star", f, "the toys go "
               "on it (drop zone at (1025, 163))")
def toy_box(c):
    return [shadow(90, 134, 170, 12), crect(90, 80, 170, 100, RED, rx=12, sw=4),
            crect(90, 30, 180, 26, shade(RED, 1.2), rx=10, sw=3.5),
            circle(90, 84, 24, YELLOW, sw=3)]


@lambda f: add("BedRoom_LampTable.png", 140, 100, "round bedside table", f, "the lamp is put "
               "on it at (835, 460)")
def bedside(c):
    return [shadow(70, 94, 120, 8), ellipse(70, 18, 66, 14, WOOD, sw=3.5),
            rect(62, 26, 16, 60, WOODDARK, stroke=OUTLINE, sw=3), ellipse(70, 88, 40, 8, WOODDARK)]


@lambda f: add("BedRoom_Carpet.png", 240, 90, "round purple rug", f, SCENERY)
def rug(c):
    return [ellipse(120, 45, 116, 41, PURPLE, sw=4), ellipse(120, 45, 84, 26, shade(PURPLE, 1.3),
                                                             None)]


@lambda f: add("BedRoom_LongCrapet.png", 600, 90, "long striped rug", f, SCENERY)
def long_rug(c):
    out = [crect(300, 45, 590, 76, ORANGE, rx=20, sw=4)]
    for i in range(1, 12):
        out.append(line(i * 50, 10, i * 50, 80, YELLOW, 8))
    return out


@lambda f: add("BedRoom_Flower-Pot.png", 100, 140, "potted flower", f, SCENERY)
def flower_pot(c):
    return [line(50, 20, 50, 90, GREEN, 6), circle(50, 30, 20, PINK), circle(50, 30, 8, YELLOW,
                                                                           None),
            plant(50, 110, 70, BLUE, "bf")]


def cookies(c, tidy):
    out = [shadow(45, 84, 80, 8), path("M12,30 L78,30 L72,84 L18,84 Z", "#e8f6ff", OUTLINE, 3.5)]
    for k, (x, y) in enumerate(((30, 70), (58, 66), (44, 52))):
        out.append(circle(x, y, 12, "#d9a066", sw=2.5))
        out.append(circle(x - 3, y - 2, 2, BROWN, None))
    if tidy:
        out.append(crect(45, 26, 72, 12, RED, rx=5, sw=3))
        out.append(circle(45, 16, 6, RED, sw=2.5))
    else:
        out += [g([crect(0, 0, 72, 12, RED, rx=5, sw=3)], "translate(76 80) rotate(70)"),
                circle(16, 86, 10, "#d9a066", sw=2.5)]
    return out


add("BedRoom_Cookies.png", 90, 96, "cookie jar with its lid off and a cookie dropped",
    lambda c: cookies(c, False), "something to tap: at least 60 across")
add("BedRoom_Cookies1.png", 90, 96, "cookie jar with its lid on", lambda c: cookies(c, True),
    "same size as the open jar")


def frame(c, straight, art):
    body = [crect(60, 50, 110, 90, WOOD, rx=6, sw=4), crect(60, 50, 86, 66, art[0], rx=3, sw=2.5)]
    body += art[1](60, 50)
    if straight:
        return body + [sparkle(108, 8, 8, YELLOW)]
    return [g(body, rot(-18, 60, 50))]


ART1 = ("#fff3b0", lambda x, y: [circle(x - 14, y - 8, 10, ORANGE, None),
                                  poly([(x - 38, y + 30), (x - 4, y - 4), (x + 30, y + 30)], GREEN,
                                       None)])
ART2 = ("#ffd6e8", lambda x, y: [circle(x, y, 16, RED, None), line(x, y + 14, x, y + 30,
                                                                    GREEN, 4)])
add("BedRoom_Frame1.png", 120, 104, "picture of a hill hanging crooked",
    lambda c: frame(c, False, ART1), "something to tap; same size as the straight picture")
add("BedRoom_Frame1_1.png", 120, 104, "picture of a hill hanging straight",
    lambda c: frame(c, True, ART1), "replaces the crooked picture")
add("BedRoom_Frame2.png", 120, 104, "picture of a flower hanging crooked",
    lambda c: frame(c, False, ART2), "something to tap; same size as the straight picture")
add("BedRoom_Frame2_1.png", 120, 104, "picture of a flower hanging straight",
    lambda c: frame(c, True, ART2), "replaces the crooked picture")


@lambda f: add("BedroomView_MirrorCrak.png", 120, 150, "oval wall mirror with a crack", f,
               "something to tap: at least 60 across")
def mirror_crack(c):
    return [ellipse(60, 75, 54, 70, PINK, sw=4), ellipse(60, 75, 42, 58, "#cfeeff", sw=3),
            branchy_crack(48, 60, 80, "mc", "#5a6a7a", 3)]


def bin_(c, open_):
    out = [crect(55, 82, 84, 80, PURPLE, rx=12, sw=3.5),
           line(36, 50, 36, 118, shade(PURPLE, 0.8), 4), line(74, 50, 74, 118, shade(PURPLE, 0.8), 4)]
    if open_:
        out.insert(0, g([crect(55, 22, 96, 16, shade(PURPLE, 1.2), rx=8, sw=3)],
                        rot(-16, 55, 30)))
        out.append(ellipse(55, 44, 42, 6, "#3b2d52", None))
    else:
        out.append(crect(55, 38, 96, 16, shade(PURPLE, 1.2), rx=8, sw=3))
    return out


BIN = "rubbish jumps to 54 above its middle: the open top is drawn there; both share one size"
add("Dustbin_Use1.png", 110, 125, "purple rubbish bin, lid shut", lambda c: bin_(c, False), BIN)
add("Dustbin_Use2.png", 110, 125, "purple rubbish bin, lid open", lambda c: bin_(c, True), BIN)

# ---- mirror close-up --------------------------------------------------------------

MIRROR_SLOTS = {1: (248, 393), 2: (241, 407), 3: (277, 398), 4: (247, 454), 5: (310, 444)}
MIRROR_SIZES = {1: (30, 28), 2: (26, 30), 3: (30, 26), 4: (30, 26), 5: (32, 30)}
MIRROR_SHARDS = {k: shard(x, y, *MIRROR_SIZES[k], "mirror%d" % k) for k, (x, y) in
                 MIRROR_SLOTS.items()}


def mirror_frame(c, whole):
    out = [ellipse(c.w / 2, c.h / 2, c.w / 2 - 8, c.h / 2 - 8, PINK, sw=5),
           ellipse(c.w / 2, c.h / 2, c.w / 2 - 40, c.h / 2 - 40, "#cfeeff", sw=4),
           path("M180,160 Q260,100 330,120", None, WHITE, 12),
           path("M200,210 Q250,170 300,176", None, WHITE, 8)]
    if not whole:
        out += hole_drawing(list(MIRROR_SHARDS.values()), 1.1, "#4a5a6a")(c)
    else:
        out += [sparkle(500, 140, 16), sparkle(430, 420, 10)]
    return out


add("PopupWindow1.png", 680, 560, "big oval mirror in a pink frame with shards missing at the "
    "upper left", lambda c: mirror_frame(c, False),
    "centred at (512, 384); the missing shards are drawn under the slots (241 to 310, 393 to 454)",
    origin=(512, 384))
add("PopupWindow2.png", 680, 560, "the big oval mirror whole and shiny",
    lambda c: mirror_frame(c, True), "replaces the broken mirror", origin=(512, 384))

for _k, _c in MIRROR_SLOTS.items():
    _w, _h, _d = shard_picture(MIRROR_SHARDS[_k], _c, "#dff3ff", edge="#5a6a7a", gloss=WHITE)
    add("MirrorPartUse%d.png" % _k, _w, _h, "mirror shard %d in place" % _k, _d,
        "its box is centred on its slot %s; also the picture of the shard being dragged" % (_c,))
    add("MirrorPartTool%d.png" % _k, _w, _h, "mirror shard %d on the tray" % _k, _d,
        "the same shard; under 80 wide so the five on the tray (about 83 apart) do not overlap")
