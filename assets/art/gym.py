"""The gym and its treadmill close-up."""

import math

from lib_shapes import (BLUE, BROWN, CREAM, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE,
                        WOOD, WOODDARK, YELLOW, panel, shadow, shine, stripes, window)
from registry import picture
from svg import (OUTLINE, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot,
                 shade, n)

GROUP = "gym"
FULL = "full screen: 1280 wide fills the screen under the layer's 0.8 horizontal squeeze"
STEEL = "#c9ced8"
DARK = "#5b6275"


@picture("Gym_BG.png", 1280, 768, "bright gym: blue wall with wall bars and a window, soft "
         "green floor mats", FULL)
def gym_bg(c):
    out = [rect(0, 0, c.w, 400, "#9ccff0", stroke=None),
           rect(0, 400, c.w, 368, "#79c27d", stroke=None)]
    for x in range(0, c.w, 160):
        out.append(rect(x, 400, 160, 368, "#86cc8a" if (x // 160) % 2 else "#79c27d",
                        stroke=None))
        out.append(line(x, 400, x - 70, 768, "#5fa864", 3))
    out.append(rect(0, 392, c.w, 16, WHITE, stroke=OUTLINE, sw=3))
    out.append(window(840, 150, 260, 180, WHITE, "#c9efff"))
    for i in range(6):
        out.append(line(1040 + i * 34, 40, 1040 + i * 34, 392, WOOD, 10))
    for j in range(8):
        out.append(line(1030, 60 + j * 42, 1230, 60 + j * 42, WOODDARK, 8))
    out += [crect(470, 110, 200, 90, YELLOW, rx=12, sw=3),
            circle(430, 110, 20, RED, sw=3), line(430, 110, 430, 96, OUTLINE, 3),
            line(470, 110, 610, 110, OUTLINE, 2)]
    return out


@picture("Gym_BagTable.png", 230, 150, "wooden bench with a red sports bag and a water bottle",
         "scenery at (302, 326)")
def bag_table(c):
    return [shadow(115, 142, 200, 14), crect(115, 92, 210, 22, WOOD, rx=6, sw=3.5),
            crect(30, 120, 16, 44, WOODDARK, rx=3), crect(200, 120, 16, 44, WOODDARK, rx=3),
            crect(100, 58, 120, 50, RED, rx=20, sw=3.5), path("M64,40 Q100,6 136,40", None,
                                                                 OUTLINE, 6),
            line(48, 58, 152, 58, WHITE, 4), crect(180, 56, 26, 52, SKY, rx=8, sw=3),
            crect(180, 28, 14, 10, BLUE, rx=3, sw=2.5)]


@picture("Gym_Light.png", 300, 90, "long ceiling lamp glowing yellow", "hangs at the top "
         "middle (512, 725)")
def gym_light(c):
    return [line(80, 0, 80, 30, OUTLINE, 4), line(220, 0, 220, 30, OUTLINE, 4),
            crect(150, 44, 280, 30, STEEL, rx=12, sw=3.5),
            crect(150, 62, 250, 16, "#fff6b0", rx=8, sw=3),
            ellipse(150, 80, 120, 8, "#fff6b0", None, opacity=0.6)]


# The exercise bike is drawn once in room space and cut into its two pictures.
BIKE2, BIKE1 = (148, 347), (16, 251)


def bike(c, part):
    def at(x, y):
        return c.at(x, y)
    out = []
    if part == 2:
        x0, y0 = at(150, 260)
        x1, y1 = at(200, 430)
        out += [line(*at(120, 250), *at(200, 430), OUTLINE, 20),
                line(*at(120, 250), *at(200, 430), RED, 13)]
        out += [line(*at(60, 260), *at(110, 400), OUTLINE, 18),
                line(*at(60, 260), *at(110, 400), RED, 12)]
        sx, sy = at(110, 405)
        out.append(crect(sx, sy, 70, 18, DARK, rx=9, sw=3))
        hx, hy = at(205, 436)
        out += [line(hx - 30, hy, hx + 30, hy - 8, OUTLINE, 10), line(hx - 30, hy, hx + 30, hy - 8,
                                                                     DARK, 6)]
        px, py = at(210, 400)
        out.append(crect(px, py, 40, 30, STEEL, rx=6, sw=3))
        out.append(crect(px, py, 26, 16, "#7ee0a0", rx=3, sw=2))
        bx, by = at(150, 262)
        out.append(crect(bx, by, 200, 18, DARK, rx=9, sw=3))
    else:
        wx, wy = at(40, 300)
        out += [circle(wx, wy, 58, DARK, sw=4), circle(wx, wy, 44, STEEL, sw=3),
                circle(wx, wy, 12, RED, sw=3)]
        for k in range(6):
            a = math.pi * k / 3
            out.append(line(wx, wy, wx + 44 * math.cos(a), wy + 44 * math.sin(a), OUTLINE, 3))
        fx, fy = at(16, 196)
        out.append(crect(fx, fy, 150, 16, DARK, rx=8, sw=3))
    return out


@picture("Gym_Cycle2.png", 240, 220, "red exercise bike: saddle, frame, handlebar and screen",
         "drawn with its front wheel (the other bike picture at (16, 251)) as one bike",
         origin=BIKE2)
def cycle2(c):
    return bike(c, 2)


@picture("Gym_Cycle1.png", 160, 150, "the exercise bike's big front wheel and foot",
         "drawn with the bike body at (148, 347) as one bike", origin=BIKE1)
def cycle1(c):
    return bike(c, 1)


@picture("Gym_Ball1.png", 140, 140, "big purple gym ball", "scenery at (1003, 299)")
def ball1(c):
    return [shadow(70, 132, 110, 14), circle(70, 68, 62, PURPLE, sw=4),
            path("M20,50 Q70,90 124,54", None, shade(PURPLE, 1.3), 5),
            ellipse(48, 40, 16, 9, WHITE, None, opacity=0.6)]


@picture("Gym_Ball2.png", 100, 100, "orange medicine ball with handles", "scenery at (5, 62)")
def ball2(c):
    return [shadow(50, 94, 80, 10), circle(50, 50, 42, ORANGE, sw=4),
            path("M14,40 Q50,60 86,40", None, OUTLINE, 3),
            crect(50, 12, 30, 10, DARK, rx=5, sw=2.5), ellipse(36, 32, 10, 6, WHITE, None,
                                                                opacity=0.6)]


def dumbbell(cx, cy, s, col):
    return [crect(cx, cy, s * 1.0, s * 0.16, STEEL, rx=4, sw=3),
            crect(cx - s * 0.42, cy, s * 0.2, s * 0.62, col, rx=8, sw=3),
            crect(cx + s * 0.42, cy, s * 0.2, s * 0.62, col, rx=8, sw=3)]


@picture("Gym_Dumble.png", 150, 70, "blue dumbbell lying on the floor", "scenery at (955, 79)")
def dumble(c):
    return [shadow(75, 62, 130, 10)] + dumbbell(75, 34, 130, BLUE)


@picture("Gym_Dumble2.png", 110, 240, "tall rack of coloured dumbbells", "stands at the right "
         "edge (1097, 310), inside the layer's edge at 1152")
def dumble2(c):
    out = [crect(55, 120, 80, 226, STEEL, rx=8, sw=3.5), line(30, 230, 30, 238, OUTLINE, 5),
           line(80, 230, 80, 238, OUTLINE, 5)]
    for i, col in enumerate((RED, ORANGE, GREEN, BLUE, PURPLE)):
        out += dumbbell(55, 30 + i * 42, 96, col)
    return out


# The treadmill picture is also the close-up: it is centred on the popup at
# (512, 384), so its tears at (145, 175) and (290, 115) sit under the tap
# points (459, 324) and (604, 268) when it is 396 x 466.
TREAD_W, TREAD_H = 396, 466


def belt_y(x):
    """Canvas y of the belt's middle line at canvas x."""
    return 236 + 0.36 * x


@picture("Gym_TreadMill.png", TREAD_W, TREAD_H, "treadmill seen from the side: grey frame, "
         "handrails and screen, dark running belt sloping down to the right",
         "tears at (145, 175) and (290, 115) of the close-up must sit under tap points "
         "(459, 324) and (604, 268) with the picture centred at (512, 384): half width "
         "512 + 145 - 459 = 198, half height 384 + 175 - 324 = 235 (231 from the second tear, "
         "233 taken)")
def treadmill(c):
    x0, x1 = 20, 380
    top0, top1 = belt_y(x0) - 44, belt_y(x1) - 44
    bot0, bot1 = belt_y(x0) + 44, belt_y(x1) + 44
    out = [shadow(200, 440, 380, 30)]
    # deck and belt
    out.append(poly([(x0 - 6, top0 - 6), (x1 + 8, top1 - 6), (x1 + 8, bot1 + 24),
                     (x0 - 6, bot0 + 24)], STEEL, sw=4))
    out.append(poly([(x0 + 8, top0), (x1 - 4, top1), (x1 - 4, bot1), (x0 + 8, bot0)], "#3f4454",
                    sw=3))
    for k in range(1, 12):
        x = x0 + 8 + k * (x1 - x0 - 12) / 12
        out.append(line(x, belt_y(x) - 42, x, belt_y(x) + 42, "#525869", 2))
    out += [circle(x0 + 4, belt_y(x0) + 40, 16, DARK, sw=3), circle(x1 - 2, belt_y(x1) + 40, 16,
                                                                    DARK, sw=3)]
    # uprights, rails and screen at the left (front) end
    out += [line(40, 250, 60, 70, OUTLINE, 22), line(40, 250, 60, 70, STEEL, 15),
            line(60, 100, 250, 180, OUTLINE, 14), line(60, 100, 250, 180, RED, 8),
            crect(80, 62, 130, 70, DARK, rx=14, sw=3.5),
            crect(80, 60, 100, 42, "#7ee0a0", rx=6, sw=3),
            polyline([(40, 62), (60, 52), (75, 66), (92, 48), (110, 60), (120, 56)], "#2b8a57", 3),
            circle(54, 82, 6, RED, sw=2), circle(106, 82, 6, YELLOW, sw=2)]
    out.append(crect(200, 420, 330, 20, DARK, rx=10, sw=3))
    return out


@picture("Gym_Cut1.png", 74, 40, "ragged tear in the running belt", "marks a tear on the "
         "belt, well inside the 120-unit tap zone over it")
def cut1(c):
    return [path("M4,20 L14,8 L24,22 L34,6 L44,24 L54,8 L64,22 L70,16 L64,32 L50,26 L40,34 "
                 "L28,26 L16,34 L8,28 Z", "#e9d7b0", OUTLINE, 3),
            polyline([(10, 20), (22, 24), (32, 16), (46, 26), (60, 18)], "#8a6b3c", 2.5)]


@picture("Gym_Cut2.png", 84, 46, "glued patch over the tear, shiny and pale",
         "covers the tear picture it replaces")
def cut2(c):
    return [crect(42, 23, 78, 38, "#f6efcf", rx=12, sw=3), shine(34, 14, 40, 5, 0.8),
            line(16, 23, 68, 23, "#d8c98f", 3)]


@picture("Gym_Popup.png", 600, 560, "big rounded close-up frame, light blue with a white rim",
         "frames the 396 x 466 treadmill close-up at the middle of the screen")
def gym_popup(c):
    return [panel(300, 280, 600, 560, "#e7f6ff", WHITE, 48)]
