"""The cleaning and repair tools. A tool's size and where its working end sits
follow from the offsets at which the rooms place the tool and its probe box
around the finger: the working end is drawn where the probe lands, and the
finger holds the handle."""

from lib_shapes import (BLUE, BROWN, CREAM, GREEN, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE,
                        WOOD, WOODDARK, YELLOW, shine)
from registry import picture
from svg import (OUTLINE, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot,
                 shade, n)

GROUP = "tools"


def stick(x1, y1, x2, y2, color=WOOD, w=12):
    return line(x1, y1, x2, y2, OUTLINE, w + 6) + line(x1, y1, x2, y2, color, w) + \
        line(x1 - 2, y1, x2 - 2, y2, shade(color, 1.3), w * 0.25)


def bristles(x0, y0, x1, y1, count, color, sw=3):
    out = []
    for i in range(count):
        t = (i + 0.5) / count
        out.append(line(x0 + (x1 - x0) * t, y0, x0 + (x1 - x0) * t * 1.0, y1, shade(color, 0.7),
                        sw))
    return "".join(out)


@picture("BathRoom_Broom.png", 110, 200, "yellow broom with a red band and a wooden handle, "
         "bristles down", "placed 75 below the finger with the probe 150 below: the bristles "
         "are drawn 75 below the picture's middle")
def broom(c):
    return [stick(55, 8, 55, 130, WOOD, 11),
            path("M34,128 L76,128 L100,196 L10,196 Z", YELLOW, OUTLINE, 3.5),
            bristles(18, 150, 92, 192, 9, YELLOW),
            crect(55, 132, 52, 16, RED, rx=5, sw=3),
            circle(55, 10, 7, RED, sw=2.5)]


@picture("BathRoom_WallBrush.png", 130, 190, "blue scrubbing brush on a long slanted handle, "
         "bristles down", "placed (25, -50) from the finger with the probe at (20, -125): the "
         "bristles sit 75 below the middle and the handle runs up to the finger")
def wall_brush(c):
    return [stick(28, 14, 64, 140, WOOD, 11),
            crect(62, 150, 110, 30, BLUE, rx=10, sw=3.5),
            shine(52, 143, 70, 6, 0.45),
            bristles(14, 166, 110, 186, 12, "#f2f2f2", 4),
            line(10, 186, 116, 186, OUTLINE, 2)]


@picture("BathRoom_BrushU.png", 90, 130, "short brush held upright, white bristles on top of a "
         "green block", "its probe is 25 to 50 above the finger: the bristles fill the top "
         "40 of the picture, the finger holds the handle below")
def brush_up(c):
    return [stick(45, 64, 45, 124, WOOD, 16),
            crect(45, 50, 84, 26, GREEN, rx=8, sw=3.5),
            shine(38, 44, 56, 5, 0.5),
            bristles(8, 4, 82, 38, 11, "#ffffff", 4),
            line(6, 37, 84, 37, OUTLINE, 2)]


@picture("BathRoom_Brush.png", 90, 150, "pink tub brush, bristles down", "placed 50 below the "
         "finger with the probe 100 below: bristles drawn 50 below the middle")
def tub_brush(c):
    return [stick(45, 8, 45, 100, WOOD, 13), circle(45, 10, 9, PINK, sw=2.5),
            crect(45, 108, 84, 24, PINK, rx=9, sw=3.5), shine(40, 102, 56, 5, 0.5),
            bristles(8, 120, 82, 146, 11, "#ffffff", 4), line(6, 146, 84, 146, OUTLINE, 2)]


def bin_body(lid_open):
    out = [crect(55, 82, 92, 92, TEAL, rx=10, sw=3.5),
           line(30, 50, 30, 118, shade(TEAL, 0.8), 4), line(55, 50, 55, 118, shade(TEAL, 0.8), 4),
           line(80, 50, 80, 118, shade(TEAL, 0.8), 4),
           crect(55, 40, 104, 14, shade(TEAL, 0.85), rx=6, sw=3)]
    if lid_open:
        # the lid stands tipped back behind the opening
        out.insert(0, g([crect(55, 16, 100, 22, shade(TEAL, 1.15), rx=8, sw=3),
                         crect(55, 8, 26, 10, shade(TEAL, 0.8), rx=4, sw=2.5)],
                        rot(-14, 55, 30)))
        out.append(ellipse(55, 40, 46, 6, "#24434a", None))
    else:
        out += [crect(55, 30, 104, 14, shade(TEAL, 1.15), rx=6, sw=3),
                crect(55, 20, 26, 10, shade(TEAL, 0.8), rx=4, sw=2.5)]
    return out


BIN_WHY = "rubbish jumps to 40 above the bin's middle (50 above in the pool): the open top " \
          "is drawn there; both lid pictures share one size"


@picture("BathRoom_DustUse1.png", 110, 130, "teal rubbish bin, lid shut", BIN_WHY)
def bin_closed(c):
    return bin_body(False)


@picture("BathRoom_DustUse2.png", 110, 130, "teal rubbish bin, lid open", BIN_WHY)
def bin_open(c):
    return bin_body(True)


def fluffy(cx, cy, r, color):
    out = []
    for dx, dy in ((-0.5, 0), (0.5, 0), (0, -0.5), (0, 0.45), (-0.35, -0.35), (0.35, -0.35),
                   (-0.35, 0.35), (0.35, 0.35)):
        out.append(circle(cx + dx * r, cy + dy * r, r * 0.55, color, OUTLINE, 2.5))
    out.append(circle(cx, cy, r * 0.6, color, None))
    out.append(circle(cx - r * 0.2, cy - r * 0.2, r * 0.2, WHITE, None, opacity=0.6))
    return out


@picture("BathRoom_NetRemover.png", 130, 170, "cobweb duster: a fluffy purple ball on a long "
         "handle leaning left", "placed (-30, 60) from the finger with the probe at (-45, 85): "
         "the fluffy head is 15 left of and 25 above the middle")
def net_remover(c):
    return [stick(56, 66, 112, 164, WOOD, 11)] + fluffy(48, 56, 36, PURPLE)


@picture("BathRoom_SpayUse.png", 90, 130, "orange spray bottle with its nozzle up and left",
         "the probe is 25 left of and 50 above the finger: the nozzle is drawn there")
def spray(c):
    return [path("M28,52 L62,52 L70,72 L70,124 L20,124 L20,72 Z", ORANGE, OUTLINE, 3.5),
            crect(45, 96, 36, 26, WHITE, rx=5, sw=2.5), circle(45, 96, 7, SKY, None),
            crect(45, 44, 30, 16, RED, rx=4, sw=3),
            poly([(30, 38), (60, 38), (60, 26), (24, 18), (14, 20), (16, 30)], RED, sw=3),
            line(62, 34, 72, 48, OUTLINE, 4), circle(10, 16, 4, SKY, None),
            circle(4, 9, 3, SKY, None), shine(30, 80, 6, 34, 0.5)]


@picture("BathRoom_Towel.png", 110, 90, "folded striped towel", "the towel and its probe both "
         "follow the finger: it is drawn round its middle")
def towel(c):
    return [crect(55, 48, 100, 74, SKY, rx=14, sw=3.5), rect(5, 60, 100, 12, WHITE, stroke=None),
            rect(5, 78, 100, 6, BLUE, stroke=None), crect(55, 48, 100, 74, None, rx=14, sw=3.5),
            path("M5,24 Q55,8 105,24", None, shade(SKY, 0.8), 3)]


@picture("BathRoom_Wiper.png", 150, 240, "mop with a long blue handle and a fluffy head at the "
         "bottom", "placed (-50, -100) from the finger with the probe at (-50, -200): the head "
         "is 100 below the middle, the handle's top 50 right of and 100 above it")
def wiper(c):
    out = [stick(128, 10, 78, 196, BLUE, 11)]
    for i in range(13):
        x = 22 + i * 9
        out.append(path("M%s,196 Q%s,214 %s,234" % (n(x), n(x - 4), n(x + 2)), None, OUTLINE, 9))
        out.append(path("M%s,196 Q%s,214 %s,234" % (n(x), n(x - 4), n(x + 2)), None, CREAM, 5))
    out.append(crect(76, 196, 120, 16, YELLOW, rx=6, sw=3))
    return out


@picture("Gym_GlueP.png", 90, 130, "glue tube standing upright, white with a red cap",
         "the tube waits in the tool tray; 90 wide fits the tray")
def glue_p(c):
    return [path("M20,36 L70,36 L66,112 Q45,124 24,112 Z", WHITE, OUTLINE, 3.5),
            crect(45, 70, 40, 26, YELLOW, rx=5, sw=2.5), crect(45, 26, 26, 24, RED, rx=5, sw=3),
            crect(45, 12, 14, 12, RED, rx=3, sw=2.5), line(26, 114, 64, 114, OUTLINE, 3)]


@picture("Gym_GlueU.png", 140, 100, "open glue tube tipped down and left, a drop of glue at "
         "the nozzle", "placed (-50, -15) from the finger with the probe at (-100, -50): the "
         "nozzle is 50 left of and 35 below the middle")
def glue_u(c):
    body = [path("M-46,-20 L40,-24 Q54,0 40,24 L-46,20 Z", WHITE, OUTLINE, 3.5),
            crect(0, 0, 34, 26, YELLOW, rx=5, sw=2.5), poly([(-46, -12), (-66, -6), (-66, 6),
                                                            (-46, 12)], WHITE, sw=3)]
    return [g(body, "translate(76 50) rotate(-32)"), circle(18, 86, 8, "#f5f0c8", OUTLINE, 2.5)]


@picture("Gym_PaintBrush.png", 70, 150, "paint brush held upright, blue paint on the bristles",
         "placed (-10, 50) from the finger with the probe at (-15, 100): the bristles are 50 "
         "above the middle, the finger holds the handle 50 below it")
def paint_brush(c):
    return [stick(35, 70, 35, 144, RED, 14),
            crect(35, 60, 34, 22, "#c9ced8", rx=3, sw=3),
            path("M19,50 Q18,14 35,4 Q52,14 51,50 Z", BLUE, OUTLINE, 3.5),
            line(28, 44, 28, 16, shade(BLUE, 1.3), 3), line(40, 44, 41, 14, shade(BLUE, 0.8), 3)]


@picture("Gym_ToolPanel.png", 150, 480, "tall wooden tool tray with rounded ends",
         "stands at (1070, 384), inside the layer's right edge at 1152; 1.25 times as tall in the "
         "garden it holds the column of tools from y 148 to 587")
def tool_panel(c):
    return [crect(75, 244, 140, 470, shade(WOOD, 0.6), rx=30, stroke=None),
            crect(75, 240, 140, 470, WOOD, rx=30, sw=4),
            crect(75, 240, 112, 440, shade(WOOD, 1.2), rx=20, sw=3),
            line(40, 20, 40, 460, shade(WOOD, 1.05), 3), line(110, 20, 110, 460, shade(WOOD, 1.05), 3)]


# ---- the hall, bedroom and laundry tools ------------------------------------------

@picture("Spider_Tool.png", 100, 150, "cobweb brush: a round grey brush head on a short pole",
         "picked up at (-19, 43) from the finger with the probe at (-29, 81): the head is 10 "
         "left of and 38 above the middle")
def spider_tool(c):
    out = [stick(44, 60, 78, 144, RED, 10)]
    out += fluffy(40, 36, 30, "#d7dbe6")
    return out


@picture("CleanView_UseTool3.png", 90, 160, "feather duster with rainbow feathers on top",
         "picked up at (-5, 43) from the finger with the probe at (2, 100): the feathers are "
         "57 above the middle")
def duster(c):
    out = [stick(48, 60, 48, 154, PURPLE, 10)]
    for i, col in enumerate((PINK, YELLOW, SKY, GREEN, ORANGE)):
        a = -50 + i * 25
        out.append(g([path("M0,0 Q-16,-26 0,-56 Q16,-26 0,0 Z", col, OUTLINE, 2.5)],
                     "translate(48 62) rotate(%d)" % a))
    return out


@picture("CleanView_UseTool4.png", 90, 90, "yellow sponge with bubbles", "the sponge and its "
         "probe follow the finger: drawn round its middle")
def sponge(c):
    return [crect(45, 50, 80, 56, YELLOW, rx=12, sw=3.5), crect(45, 33, 80, 22, GREEN, rx=10, sw=3),
            circle(28, 56, 5, shade(YELLOW, 0.8), None), circle(56, 62, 6, shade(YELLOW, 0.8), None),
            circle(64, 48, 4, shade(YELLOW, 0.8), None), circle(20, 14, 9, WHITE, SKY, 2),
            circle(36, 8, 6, WHITE, SKY, 2), circle(74, 14, 7, WHITE, SKY, 2)]


@picture("CleanView_UseTool5.png", 140, 260, "mop for water: green handle, thick white head "
         "at the bottom", "picked up at (-51, -93) from the finger with the probe at (-52, -205):"
         " the head is 112 below the middle, the handle's top 51 right of and 93 above it")
def water_mop(c):
    out = [stick(121, 30, 72, 212, GREEN, 11), circle(122, 28, 9, GREEN, sw=3)]
    for i in range(12):
        x = 18 + i * 9.5
        out.append(path("M%s,212 Q%s,232 %s,254" % (n(x), n(x - 4), n(x + 3)), None, OUTLINE, 10))
        out.append(path("M%s,212 Q%s,232 %s,254" % (n(x), n(x - 4), n(x + 3)), None, WHITE, 6))
    out.append(crect(70, 212, 116, 16, SKY, rx=6, sw=3))
    return out


@picture("CleanView_UseTool6.png", 120, 210, "little green leaf rake", "picked up at (-14, -89)"
         " from the finger and cleans with its whole box: the grip is 89 above the middle")
def rake(c):
    out = [stick(74, 10, 62, 140, WOOD, 11)]
    out.append(path("M10,150 Q60,126 112,150 L104,170 Q60,150 18,170 Z", GREEN, OUTLINE, 3.5))
    for i in range(8):
        x = 18 + i * 12
        out.append(line(x, 160, x - 2, 204, OUTLINE, 6))
        out.append(line(x, 160, x - 2, 204, GREEN, 3))
    return out
