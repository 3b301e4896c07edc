"""Loading screen, title screen, quit prompt, grown-ups' gate, video popup and level
selection."""

import math
import random

from lib_shapes import (BLUE, BROWN, CREAM, GREEN, GREY, ORANGE, PINK, PURPLE, RED, SKIN, SKY,
                        TEAL, WHITE, WOOD, WOODDARK, YELLOW, DARKGREEN, cobweb, dust, face, leaf,
                        panel, pill_button, plant, round_button, shadow, sparkle, stripes, tiles,
                        window)
from registry import add, picture
from svg import (OUTLINE, blob, circle, crect, ellipse, g, line, path, poly, polyline, rect, rot,
                 shade, star, text, n)

GROUP = "menus"

FULL = "full screen: the 0.8 horizontal squeeze of the layer makes 1280 design units fill the " \
       "1024-wide screen"


def sunburst(w, h, cx, cy, c1, c2, rays=16):
    out = [rect(0, 0, w, h, c1, stroke=None)]
    r = max(w, h) * 1.2
    for i in range(rays):
        if i % 2:
            continue
        a0 = 2 * math.pi * i / rays
        a1 = 2 * math.pi * (i + 1) / rays
        out.append(poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                         (cx + r * math.cos(a1), cy + r * math.sin(a1))], c2, stroke=None))
    return out


def bubbles(w, h, seed, count=18, color=WHITE):
    rnd = random.Random(seed)
    out = []
    for i in range(count):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(8, 26)
        out.append(circle(x, y, r, color, "#ffffff", 2, opacity=0.35))
        out.append(circle(x - r * 0.35, y - r * 0.35, r * 0.25, WHITE, None, opacity=0.7))
    return out


# ---- loading screen -------------------------------------------------------------

@picture("Loading_BG.png", 1280, 768, "sunny turquoise sunburst with soap bubbles", FULL)
def loading_bg(c):
    return (sunburst(c.w, c.h, 640, 330, "#6fd3e0", "#8fe0ea", 24) + bubbles(c.w, c.h, "lb", 26) +
            [rect(0, 640, c.w, 128, "#7bc950", stroke=None),
             path("M0,660 Q320,600 640,650 T1280,640 L1280,768 L0,768 Z", "#8fd65e", None)])


def broom_icon(cx, cy, s, angle=-25):
    body = [line(0, -s * 0.6, 0, s * 0.15, OUTLINE, s * 0.11), line(0, -s * 0.6, 0, s * 0.15, WOOD, s * 0.07),
            poly([(-s * 0.12, s * 0.12), (s * 0.12, s * 0.12), (s * 0.3, s * 0.55), (-s * 0.3, s * 0.55)],
                 YELLOW, sw=s * 0.03),
            crect(0, s * 0.14, s * 0.3, s * 0.09, RED, rx=s * 0.03, sw=s * 0.025)]
    for i in range(5):
        x = -s * 0.2 + i * s * 0.1
        body.append(line(x * 0.6, s * 0.2, x, s * 0.52, shade(YELLOW, 0.75), s * 0.015))
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(angle)))


@picture("Loading_Logo.png", 240, 240, "round badge: a little house with a broom and sparkles",
         "pulses between 1.2 and 1.3 times its size around (512, 500), so 240 stays clear of "
         "the name below")
def loading_logo(c):
    out = [circle(120, 124, 112, shade(TEAL, 0.6), None), circle(120, 118, 112, WHITE, sw=5),
           circle(120, 118, 98, "#ffe9a8", sw=3)]
    out.append(poly([(60, 120), (120, 66), (180, 120)], RED, sw=4))
    out.append(crect(120, 152, 100, 66, "#fff6e6", sw=4))
    out.append(crect(120, 162, 26, 46, BLUE, rx=6, sw=3))
    out.append(crect(90, 140, 24, 22, SKY, sw=3))
    out.append(crect(150, 140, 24, 22, SKY, sw=3))
    out.append(broom_icon(178, 150, 110, 20))
    out += [sparkle(70, 70, 16, YELLOW), sparkle(176, 58, 12, WHITE), sparkle(52, 176, 10, PINK)]
    return out


def title_text(c, words, size, colors=(RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, PINK),
               baseline=None):
    """Each letter in its own colour, thick outline: the game's name."""
    baseline = baseline or c.h * 0.5 + size * 0.35
    out = []
    widths = [0.56 if ch not in " !iI" else 0.3 for ch in words]
    total = sum(widths) * size
    x = c.w / 2 - total / 2
    k = 0
    for ch, wdt in zip(words, widths):
        cx = x + wdt * size / 2
        if ch != " ":
            col = colors[k % len(colors)]
            k += 1
            tilt = -6 if k % 2 else 6
            out.append(g([text(cx, baseline + size * 0.06, ch, size, "#000000", "#000000",
                               size * 0.2)], "", opacity=0.2))
            out.append(g([text(cx, baseline, ch, size, col, OUTLINE, size * 0.18),
                          text(cx, baseline, ch, size, col, WHITE, size * 0.05)],
                         rot(tilt, cx, baseline - size * 0.3)))
        x += wdt * size
    return out


@picture("Loading_Name.png", 600, 150, 'the game\'s name "Tidy Up!" in bright letters',
         "drawn at 0.8 to 0.9 of its size at (512, 225): about 520 wide on the layer")
def loading_name(c):
    return title_text(c, "Tidy Up!", 120)


@picture("Loading_LoadTxt.png", 135, 40, 'caption "Loading"',
         "shown 1.3 times its size at (475, 100), so it ends before the first dot at x = 575")
def loading_txt(c):
    return [text(c.w / 2, 32, "Loading", 34, WHITE, OUTLINE, 6)]


@picture("Loading_AdLoadTxt.png", 205, 40, 'caption "Ad coming up" (an advertisement follows)',
         "shown 1.3 times its size at (500, 100), so it ends before the first dot at x = 645")
def ad_loading_txt(c):
    return [text(c.w / 2, 32, "Ad coming up", 32, WHITE, OUTLINE, 6)]


@picture("Loading_LoadingDot.png", 18, 18, "white dot of the loading dots",
         "three dots 30 apart at y = 85, on the caption's baseline")
def loading_dot(c):
    return [circle(9, 9, 6.5, WHITE, OUTLINE, 2.5)]


# ---- title screen -----------------------------------------------------------------

def room_backdrop(w, h, wall, floor_y, floor, seed, skirting=WHITE):
    out = [rect(0, 0, w, floor_y, wall, stroke=None)]
    rnd = random.Random(seed)
    for i in range(40):
        out.append(circle(rnd.uniform(0, w), rnd.uniform(0, floor_y - 20), rnd.uniform(3, 7),
                          shade(wall, 1.12), None))
    out.append(rect(0, floor_y, w, h - floor_y, floor, stroke=None))
    for i in range(0, w, 90):
        out.append(line(i, floor_y, i - 60, h, shade(floor, 0.88), 3))
    out.append(rect(0, floor_y - 14, w, 18, skirting, stroke=OUTLINE, sw=3))
    return out


@picture("MS_Bg.png", 1280, 768, "cosy play room: lilac wall with a window and shelf, wooden "
         "floor", FULL)
def ms_bg(c):
    out = room_backdrop(c.w, c.h, "#c9b8f0", 560, "#e2b17c", "ms")
    out.append(window(660, 250, 300, 230, WHITE, "#aee3fb", PINK))
    out.append(crect(1130, 300, 200, 16, WOODDARK, rx=4))
    out.append(plant(1080, 270, 70, ORANGE, "s1"))
    out.append(crect(1170, 268, 40, 44, BLUE, rx=4))
    out.append(crect(1210, 262, 30, 56, YELLOW, rx=4))
    out.append(crect(140, 230, 150, 110, WHITE, rx=6))
    out.append(crect(140, 230, 126, 86, "#ffe3a3", rx=4))
    out.append(circle(115, 215, 18, YELLOW, sw=2.5))
    out.append(poly([(80, 268), (130, 230), (175, 268)], GREEN, sw=2.5))
    out += [sparkle(420, 120, 18, WHITE, 0.8), sparkle(900, 90, 14, WHITE, 0.8)]
    return out


def kid(c, ex, ey, hair, shirt, legs, girl, holding, reach=96):
    """A smiling child whose eyes are centred on (ex, ey) of the canvas."""
    R = 64
    hx, hy = ex, ey + 6
    out = []
    # the thing held up high
    out += holding
    # legs and shoes
    bottom = c.h - 4
    torso_top = hy + R - 8
    torso_bottom = torso_top + (c.h - torso_top) * 0.5
    for side in (-1, 1):
        x = hx + side * 26
        out.append(crect(x, (torso_bottom + bottom) / 2 - 8, 30, bottom - torso_bottom - 4,
                         SKIN if girl else legs, rx=12))
        out.append(ellipse(x + side * 8, bottom - 12, 26, 14, RED if girl else BLUE))
    # body
    if girl:
        out.append(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (
            n(hx - 46), n(torso_top), n(hx + 46), n(torso_top), n(hx + 82), n(torso_bottom + 40),
            n(hx - 82), n(torso_bottom + 40)), shirt))
        out.append(line(hx - 70, torso_bottom + 20, hx + 70, torso_bottom + 20, WHITE, 6))
    else:
        out.append(crect(hx, (torso_top + torso_bottom) / 2, 104, torso_bottom - torso_top,
                         shirt, rx=26))
        out.append(crect(hx, torso_bottom + 6, 108, 28, legs, rx=10))
        out.append(star(hx, (torso_top + torso_bottom) / 2, 22, 10, YELLOW))
    # arms: the right one reaches up to the held thing, the left waves low
    arm = "M%s,%s Q%s,%s %s,%s" % (n(hx + 44), n(torso_top + 20), n(hx + reach - 6),
                                    n(torso_top - 10), n(hx + reach), n(torso_top - 70))
    out.append(path(arm, None, OUTLINE, 26))
    out.append(path(arm, None, shirt, 19))
    out.append(circle(hx + reach, torso_top - 78, 15, SKIN))
    out.append(path("M%s,%s Q%s,%s %s,%s" % (n(hx - 44), n(torso_top + 20), n(hx - 80),
                                              n(torso_top + 60), n(hx - 70), n(torso_top + 110)),
                    None, OUTLINE, 26))
    out.append(path("M%s,%s Q%s,%s %s,%s" % (n(hx - 44), n(torso_top + 20), n(hx - 80),
                                              n(torso_top + 60), n(hx - 70), n(torso_top + 110)),
                    None, shirt, 19))
    out.append(circle(hx - 70, torso_top + 116, 15, SKIN))
    # head
    if girl:
        for side in (-1, 1):
            out.append(circle(hx + side * 70, hy - 10, 24, hair))
            out.append(circle(hx + side * 58, hy - 26, 10, PINK))
    out.append(circle(hx, hy, R, SKIN, sw=3.5))
    out.append(circle(hx - R, hy + 6, 13, SKIN))
    out.append(circle(hx + R, hy + 6, 13, SKIN))
    if girl:
        out.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            n(hx - R - 2), n(hy + 4), n(hx - R), n(hy - R - 14), n(hx), n(hy - R - 6),
            n(hx + R), n(hy - R - 14), n(hx + R + 2), n(hy + 4), n(hx + 10), n(hy - 40),
            n(hx - R - 2), n(hy + 4)), hair))
    else:
        out.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,%s L%s,%s L%s,%s Z" % (
            n(hx - R - 2), n(hy - 2), n(hx - R + 4), n(hy - R - 16), n(hx + 8), n(hy - R - 10),
            n(hx + R + 8), n(hy - R + 4), n(hx + R + 2), n(hy - 6), n(hx + 24), n(hy - 34),
            n(hx - 4), n(hy - 24), n(hx - 30), n(hy - 38)), hair))
    for side in (-1, 1):
        out.append(ellipse(ex + side * 22, ey, 10, 13, WHITE, OUTLINE, 2.5))
        out.append(circle(ex + side * 22 + 2, ey + 2, 6, "#3b2a22", None))
        out.append(circle(ex + side * 22 + 4, ey - 1, 2.2, WHITE, None))
    out.append(ellipse(ex - 40, ey + 26, 11, 7, PINK, None, opacity=0.7))
    out.append(ellipse(ex + 40, ey + 26, 11, 7, PINK, None, opacity=0.7))
    out.append(path("M%s,%s Q%s,%s %s,%s Z" % (n(ex - 20), n(ey + 26), n(ex), n(ey + 52),
                                                n(ex + 20), n(ey + 26)), "#d9534f", OUTLINE, 3))
    return out


def eyelids(c, ex, ey):
    """Closed eyelids that cover the eyes of kid() drawn at (ex, ey)."""
    out = []
    for side in (-1, 1):
        x = ex + side * 22
        out.append(ellipse(x, ey, 14, 17, SKIN, None))
        out.append(path("M%s,%s Q%s,%s %s,%s" % (n(x - 11), n(ey), n(x), n(ey + 8), n(x + 11),
                                                 n(ey)), None, OUTLINE, 3))
        for k in (-6, 0, 6):
            out.append(line(x + k, ey + 5, x + k * 1.4, ey + 11, OUTLINE, 2))
    return out


def held_broom(x, top, bottom):
    return [line(x, top + 40, x, bottom, OUTLINE, 14), line(x, top + 40, x, bottom, WOOD, 8),
            poly([(x - 24, top + 44), (x + 24, top + 44), (x + 40, top), (x - 40, top)], YELLOW),
            crect(x, top + 46, 54, 14, RED, rx=4)]


def held_duster(x, top, bottom):
    out = [line(x, top + 50, x, bottom, OUTLINE, 13), line(x, top + 50, x, bottom, "#7a5bd1", 7)]
    for i, col in enumerate((PINK, YELLOW, SKY, PINK, "#b9f28a")):
        a = -60 + i * 30
        out.append(g([ellipse(0, -30, 14, 34, col)], "translate(%s %s) rotate(%s)" % (
            n(x), n(top + 52), n(a))))
    return out


# Eye positions fixed by the layout: the boy's eyelids are his child at (151, 362),
# and on the title screen they stand 9 left of and 104 above his centre.
BOY_W, BOY_H, BOY_EYES = 320, 516, (151, 362)
GIRL_W, GIRL_H, GIRL_EYES = 300, 560, (175, 428)


@picture("MS_Boy.png", BOY_W, BOY_H, "smiling boy in a teal shirt holding a broom up high",
         "his eyelids are his child at (151, 362) and stand at (882, 511) with him at (891, 407): "
         "half width 151 + 9, half height 362 - 104")
def ms_boy(c):
    ex, ey = c.up(*BOY_EYES)
    return kid(c, ex, ey, BROWN, TEAL, BLUE, False, held_broom(ex + 96, 6, ey + 160))


@picture("MS_BoyEb3.png", 90, 44, "the boy's closed eyelids (blink)",
         "covers the boy's eyes; drawn centred on them")
def ms_boy_eb(c):
    return eyelids(c, 45, 20)


@picture("MS_Girl.png", GIRL_W, GIRL_H, "smiling girl with pigtails in a pink dress holding "
         "a feather duster up", "eyelids at (139, 514) with her at (114, 366): eyes 25 right of "
         "and 148 above her centre")
def ms_girl(c):
    ex, ey = c.up(*GIRL_EYES)
    return kid(c, ex, ey, "#f2b33d", PINK, PINK, True, held_duster(ex + 70, 8, ey + 160), 70)


@picture("MS_Girl-Eb.png", 90, 44, "the girl's closed eyelids (blink)",
         "covers the girl's eyes; drawn centred on them")
def ms_girl_eb(c):
    return eyelids(c, 45, 20)


@picture("MS_Water.png", 170, 150, "blue bucket of soapy water with bubbles", "scenery next "
         "to the girl at (337, 131)")
def ms_water(c):
    return [shadow(85, 140, 150, 18),
            poly([(25, 50), (145, 50), (130, 140), (40, 140)], BLUE, sw=4),
            ellipse(85, 50, 60, 16, "#bfe9ff", sw=4),
            path("M30,52 Q85,-10 140,52", None, OUTLINE, 4),
            circle(60, 36, 16, WHITE, SKY, 2.5), circle(88, 30, 20, WHITE, SKY, 2.5),
            circle(116, 38, 14, WHITE, SKY, 2.5), circle(100, 12, 9, WHITE, SKY, 2),
            rect(40, 80, 90, 10, WHITE, stroke=None, opacity=0.4)]


@picture("MS_Carpet.png", 380, 90, "round orange rug the boy stands on", "scenery under the "
         "boy at (896, 177)")
def ms_carpet(c):
    return [ellipse(190, 47, 186, 41, ORANGE, sw=4), ellipse(190, 47, 150, 30, YELLOW, None),
            ellipse(190, 47, 110, 20, ORANGE, None), ellipse(190, 47, 60, 10, RED, None)]


@picture("MS_Play.png", 170, 170, "big green round play button with a white triangle",
         "the main button of the title screen, big for a small finger")
def ms_play(c):
    return [round_button(85, 80, 76, GREEN, [poly([(66, 44), (124, 80), (66, 116)], WHITE,
                                                   sw=5)])]


def small_round(color, icon):
    return [round_button(50, 47, 44, color, icon)]


@picture("MS_MoreApp.png", 100, 100, "purple round button with four dots: more games",
         "small title button (shown at scale 0)")
def ms_more(c):
    return small_round(PURPLE, [circle(36, 34, 9, WHITE), circle(64, 34, 9, WHITE),
                                circle(36, 60, 9, WHITE), circle(64, 60, 9, YELLOW)])


def speaker(on):
    out = [poly([(26, 38), (38, 38), (54, 24), (54, 70), (38, 56), (26, 56)], WHITE, sw=3)]
    if on:
        out += [path("M62,36 Q70,47 62,58", None, WHITE, 5), path("M68,28 Q82,47 68,66", None,
                                                                   WHITE, 5)]
    else:
        out += [line(62, 34, 80, 60, RED, 7), line(80, 34, 62, 60, RED, 7)]
    return out


@picture("MS_SoundOn.png", 100, 100, "blue round button with a loudspeaker: sound on",
         "small title button")
def ms_sound_on(c):
    return small_round(BLUE, speaker(True))


@picture("MS_SoundOff.png", 100, 100, "grey-blue round button with a crossed-out loudspeaker: "
         "sound off", "same size as the sound-on picture it replaces")
def ms_sound_off(c):
    return small_round("#8a9bb0", speaker(False))


@picture("MS_Share.png", 100, 100, "teal round button with a share sign", "small title button "
         "(shown at scale 0)")
def ms_share(c):
    return small_round(TEAL, [circle(34, 47, 9, WHITE), circle(64, 30, 9, WHITE),
                              circle(64, 64, 9, WHITE), line(34, 47, 64, 30, WHITE, 5),
                              line(34, 47, 64, 64, WHITE, 5)])


@picture("MS_RateUs.png", 100, 100, "yellow round button with a star: rate the game",
         "small title button")
def ms_rate(c):
    return small_round(ORANGE, [star(50, 49, 28, 12, YELLOW, sw=3.5)])


@picture("MS_Privacy.png", 150, 64, 'small sky-blue pill "Privacy" (the privacy page)',
         "sits in the top left corner at (0, 690); the layer shows x from -128")
def ms_privacy(c):
    return [pill_button(75, 30, 140, 54, BLUE, "Privacy", 26)]


TITLE_W = 532


@picture("MS_Title1.png", TITLE_W, 200, "rainbow arch with two clouds and sparkles, behind the "
         "title letters", "the title letters are its child at (266, 14): half its width is 266")
def ms_title1(c):
    out = []
    cols = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE]
    for i, col in enumerate(cols):
        r = 240 - i * 22
        out.append(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (n(266 - r), n(200), n(r), n(r * 0.72),
                                                      n(266 + r), n(200)), None, col, 20))
    for x in (60, 472):
        out += [circle(x - 28, 166, 28, WHITE, sw=3), circle(x + 8, 150, 36, WHITE, sw=3),
                circle(x + 40, 170, 24, WHITE, sw=3),
                crect(x + 6, 182, 120, 28, WHITE, rx=14, sw=3),
                crect(x + 6, 176, 112, 26, WHITE, rx=12, stroke=None)]
    out += [sparkle(150, 40, 16, YELLOW), sparkle(400, 30, 12, WHITE), sparkle(266, 14, 10,
                                                                                WHITE)]
    return out


@picture("MS_Title2.png", 480, 80, 'the title "Tidy Up!" in bright bouncy letters',
         "stands across the foot of the rainbow, clear of the play button below")
def ms_title2(c):
    return title_text(c, "Tidy Up!", 80)


# ---- quit prompt and video popup ------------------------------------------------------

SHADE = "full-screen shade behind a prompt; " + FULL


def shade_pic(c):
    return [rect(0, 0, c.w, c.h, "#1d1430", stroke=None, opacity=0.6)]


add("QPop_BG.png", 1280, 768, "see-through dark shade behind the quit prompt", shade_pic, SHADE)
add("RVA_Pop_Bg.png", 1280, 768, "see-through dark shade behind a popup or close-up", shade_pic,
    SHADE)

PANEL = "its children stand at (250, 240) and at y = 70 to 75: 500 wide, with room above the text"


@picture("QPop_Back.png", 500, 340, "cream prompt panel with an orange frame", PANEL)
def qpop_back(c):
    return [panel(250, 170, 500, 340, CREAM, ORANGE)]


@picture("RVA_Pop_Popup.png", 500, 340, "cream popup panel with a teal frame and a little "
         "film strip", PANEL)
def rva_popup(c):
    out = [panel(250, 170, 500, 340, CREAM, TEAL)]
    for i in range(6):
        out.append(crect(150 + i * 40, 36, 22, 14, WHITE, rx=3, sw=2))
    return out


def two_lines(c, a, b, size, color="#5a3d6b"):
    return [text(c.w / 2, c.h / 2 - 6, a, size, color, WHITE, 5),
            text(c.w / 2, c.h / 2 + size, b, size, color, WHITE, 5)]


@picture("QPop_Text.png", 420, 120, 'prompt text "Do you want to stop playing?"',
         "fills the panel above the two buttons")
def qpop_text(c):
    return two_lines(c, "Do you want", "to stop playing?", 42)


@picture("RVA_Pop_TextL.png", 420, 120, 'popup text "Watch a short video to open this room!"',
         "fills the panel above the two buttons")
def rva_text(c):
    return two_lines(c, "Watch a short video", "to open this room!", 38)


BTN = "one of two buttons 210 apart on the panel; 180 wide leaves a gap"


@picture("QPop_Yes.png", 180, 80, 'green "Yes" button', BTN)
def qpop_yes(c):
    return [pill_button(90, 37, 170, 66, GREEN, "Yes", 38)]


@picture("QPop_No.png", 180, 80, 'red "No" button', BTN)
def qpop_no(c):
    return [pill_button(90, 37, 170, 66, RED, "No", 38)]


@picture("RVA_Pop_Watch.png", 180, 80, 'green "Watch" button with a play sign', BTN)
def rva_watch(c):
    return [pill_button(100, 37, 160, 66, GREEN, "Watch", 34),
            circle(26, 37, 24, WHITE, sw=3), poly([(19, 25), (38, 37), (19, 49)], GREEN, sw=2)]


@picture("RVA_Pop_Cancle.png", 180, 80, 'red "Cancel" button', BTN)
def rva_cancel(c):
    return [pill_button(90, 37, 170, 66, RED, "Cancel", 34)]


# ---- the grown-ups' gate before a link out --------------------------------------------

GATE_INK = "#5a3d6b"


def padlock(cx, cy, s):
    return [path("M%s,%s v-%s a%s,%s 0 0 1 %s,0 v%s" % (
        n(cx - s * 0.28), n(cy), n(s * 0.18), n(s * 0.28), n(s * 0.28), n(s * 0.56), n(s * 0.18)),
        None, OUTLINE, s * 0.16),
        path("M%s,%s v-%s a%s,%s 0 0 1 %s,0 v%s" % (
            n(cx - s * 0.28), n(cy), n(s * 0.18), n(s * 0.28), n(s * 0.28), n(s * 0.56),
            n(s * 0.18)), None, GREY, s * 0.09),
        crect(cx, cy + s * 0.22, s * 0.8, s * 0.56, YELLOW, rx=s * 0.1, sw=3),
        circle(cx, cy + s * 0.18, s * 0.07, OUTLINE, None),
        crect(cx, cy + s * 0.3, s * 0.05, s * 0.16, OUTLINE, rx=1, stroke=None)]


@picture("Gate_Panel.png", 620, 440, 'cream panel with a blue frame, a padlock and the words '
         '"For grown-ups" along its top', "holds the sum at y = 290 and two rows of five number "
         "keys at y = 175 and 75, 100 apart from x = 110; the close button sits in its top right "
         "corner at (578, 398)")
def gate_panel(c):
    return [panel(310, 220, 620, 440, CREAM, BLUE)] + padlock(150, 52, 52) + [
            text(340, 76, "For grown-ups", 42, GATE_INK, WHITE, 6)]


@picture("Gate_Close.png", 92, 92, "red round button with a white cross: back to the game",
         "the gate's way back, in the panel's top right corner; as big as a number key")
def gate_close(c):
    cross = [line(30, 28, 62, 60, WHITE, 11), line(62, 28, 30, 60, WHITE, 11)]
    return [round_button(46, 44, 40, RED, cross)]


def gate_glyph(name, glyph, what):
    def draw(c):
        return [text(c.w / 2, c.h * 0.78, glyph, 70, GATE_INK, WHITE, 8)]
    add(name, 52, 80, what, draw, "one glyph of the sum, 52 wide: a row of eight fits the panel")


for _d in range(10):
    gate_glyph("Gate_Num%d.png" % _d, str(_d), 'the digit "%d" of the gate\'s sum' % _d)
gate_glyph("Gate_Plus.png", "+", 'the sign "+" of the gate\'s sum')
gate_glyph("Gate_Equals.png", "=", 'the sign "=" of the gate\'s sum')


@picture("Gate_Box.png", 70, 84, "white box with a blue rim where a typed digit of the answer "
         "shows", "a digit of the sum (52 x 80) fits inside")
def gate_box(c):
    return [crect(35, 42, 58, 76, WHITE, rx=12, stroke=BLUE, sw=4)]


GATE_KEYS = [RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, PINK, "#5db3ff", "#f2b33d"]


def gate_key(d):
    col = GATE_KEYS[d]

    def draw(c):
        return [round_button(46, 44, 42, col, [text(46, 66, str(d), 58, WHITE, OUTLINE, 7)])]
    add("Gate_Key%d.png" % d, 92, 92, "round number key %d" % d, draw,
        "a key of the gate, 100 apart in two rows of five; 92 across leaves a gap and is 74 on "
        "screen under the 0.8 squeeze")


for _d in range(10):
    gate_key(_d)


# ---- level selection -------------------------------------------------------------------

@picture("Vemo_LS_BG1.jpg", 1280, 768, "outdoor page: blue sky, sun, clouds, green hills with "
         "a winding path and trees", FULL)
def ls_bg1(c):
    out = [rect(0, 0, c.w, c.h, "#8fd8f8", stroke=None),
           circle(1120, 110, 70, YELLOW, ORANGE, 4)]
    for x, y, s in ((200, 120, 1.0), (560, 80, 0.8), (860, 150, 0.9)):
        out += [ellipse(x, y, 70 * s, 30 * s, WHITE, None), circle(x - 30 * s, y - 14 * s, 30 * s,
                                                                    WHITE, None),
                circle(x + 20 * s, y - 22 * s, 36 * s, WHITE, None)]
    out.append(path("M0,420 Q300,330 640,420 T1280,400 L1280,768 L0,768 Z", "#8fd65e", None))
    out.append(path("M0,520 Q400,440 800,520 T1280,500 L1280,768 L0,768 Z", "#7bc950", None))
    out.append(path("M560,768 Q600,640 700,560 Q800,480 760,420 L800,420 Q860,500 760,580 "
                    "Q680,650 680,768 Z", "#f2d59a", None))
    rnd = random.Random("trees")
    for x, y in ((120, 430), (330, 400), (1000, 420), (1180, 440), (470, 470)):
        out += [crect(x, y + 30, 18, 60, BROWN, rx=4), circle(x, y - 10, 46, DARKGREEN),
                circle(x - 20, y - 30, 26, GREEN, None), ]
    for i in range(30):
        x, y = rnd.uniform(0, c.w), rnd.uniform(560, 760)
        out.append(circle(x, y, 6, rnd.choice([WHITE, YELLOW, PINK]), None))
    return out


@picture("Vemo_LS_BG2.jpg", 1280, 768, "indoor page: warm hallway wall with picture frames and "
         "a wooden floor", FULL)
def ls_bg2(c):
    out = room_backdrop(c.w, c.h, "#ffd9a8", 600, "#d99c63", "ls2")
    out += stripes(0, 0, c.w, 200, ["#ffcf94", "#ffd9a8"], 60)
    out.append(rect(0, 200, c.w, 14, WHITE, stroke=OUTLINE, sw=2))
    for x, col in ((330, SKY), (700, "#c4f0a0"), (1060, PINK)):
        out += [crect(x, 110, 110, 90, WOOD, rx=6), crect(x, 110, 84, 64, col, rx=3)]
    out.append(ellipse(640, 700, 300, 50, "#f7a440", sw=3))
    return out


STEEL = "#c9ced8"


def icon_gym(cx, cy, s):
    return [crect(cx, cy, s * 0.7, s * 0.12, STEEL, rx=4),
            crect(cx - s * 0.32, cy, s * 0.14, s * 0.46, RED, rx=6),
            crect(cx + s * 0.32, cy, s * 0.14, s * 0.46, RED, rx=6),
            crect(cx - s * 0.44, cy, s * 0.08, s * 0.3, RED, rx=4),
            crect(cx + s * 0.44, cy, s * 0.08, s * 0.3, RED, rx=4)]


def icon_garden(cx, cy, s):
    out = [line(cx, cy, cx, cy + s * 0.4, DARKGREEN, 6), leaf(cx + s * 0.12, cy + s * 0.25,
                                                              s * 0.3, 30, GREEN, 2.5)]
    for i in range(6):
        a = math.radians(i * 60)
        out.append(circle(cx + math.cos(a) * s * 0.16, cy - s * 0.1 + math.sin(a) * s * 0.16,
                          s * 0.11, PINK, sw=2.5))
    out.append(circle(cx, cy - s * 0.1, s * 0.1, YELLOW, sw=2.5))
    return out


def icon_pool(cx, cy, s):
    return [crect(cx, cy + s * 0.1, s * 0.9, s * 0.5, "#5cc8f0", rx=10),
            path("M%s,%s q%s,-%s %s,0 t%s,0 t%s,0" % (n(cx - s * 0.4), n(cy + s * 0.05),
                                                      n(s * 0.1), n(s * 0.08), n(s * 0.2),
                                                      n(s * 0.2), n(s * 0.2)), None, WHITE, 4),
            circle(cx + s * 0.15, cy - s * 0.2, s * 0.16, RED, sw=3),
            circle(cx + s * 0.15, cy - s * 0.2, s * 0.07, WHITE, None)]


def icon_house(cx, cy, s):
    return [poly([(cx - s * 0.4, cy - s * 0.02), (cx, cy - s * 0.4), (cx + s * 0.4, cy - s * 0.02)],
                 RED),
            crect(cx, cy + s * 0.18, s * 0.62, s * 0.42, CREAM),
            crect(cx, cy + s * 0.26, s * 0.16, s * 0.26, BLUE, rx=3),
            poly([(cx + s * 0.42, cy + s * 0.32), (cx + s * 0.6, cy + s * 0.2),
                  (cx + s * 0.42, cy + s * 0.08)], GREEN)]


def icon_sofa(cx, cy, s):
    return [crect(cx, cy - s * 0.06, s * 0.7, s * 0.3, PURPLE, rx=10),
            crect(cx, cy + s * 0.14, s * 0.86, s * 0.2, shade(PURPLE, 1.2), rx=8),
            crect(cx - s * 0.42, cy + s * 0.06, s * 0.14, s * 0.34, PURPLE, rx=6),
            crect(cx + s * 0.42, cy + s * 0.06, s * 0.14, s * 0.34, PURPLE, rx=6)]


def icon_bed(cx, cy, s):
    return [crect(cx, cy + s * 0.1, s * 0.9, s * 0.26, BLUE, rx=8),
            crect(cx - s * 0.42, cy - s * 0.04, s * 0.1, s * 0.5, WOOD, rx=4),
            crect(cx - s * 0.24, cy - s * 0.04, s * 0.26, s * 0.14, WHITE, rx=6),
            crect(cx + s * 0.12, cy - s * 0.02, s * 0.56, s * 0.14, SKY, rx=6)]


def icon_bath(cx, cy, s):
    return [crect(cx, cy + s * 0.1, s * 0.86, s * 0.3, WHITE, rx=14),
            circle(cx - s * 0.2, cy - s * 0.12, s * 0.1, SKY, None),
            circle(cx, cy - s * 0.2, s * 0.12, SKY, None),
            circle(cx + s * 0.2, cy - s * 0.1, s * 0.09, SKY, None),
            line(cx - s * 0.3, cy + s * 0.25, cx - s * 0.3, cy + s * 0.38, OUTLINE, 5),
            line(cx + s * 0.3, cy + s * 0.25, cx + s * 0.3, cy + s * 0.38, OUTLINE, 5)]


def icon_kitchen(cx, cy, s):
    return [crect(cx, cy + s * 0.08, s * 0.6, s * 0.36, STEEL, rx=8),
            crect(cx, cy - s * 0.12, s * 0.7, s * 0.08, "#8d96a6", rx=4),
            line(cx - s * 0.35, cy - s * 0.12, cx - s * 0.5, cy - s * 0.2, OUTLINE, 6),
            path("M%s,%s q%s,-%s 0,-%s" % (n(cx - s * 0.12), n(cy - s * 0.22), n(s * 0.08),
                                           n(s * 0.1), n(s * 0.2)), None, WHITE, 4),
            path("M%s,%s q%s,-%s 0,-%s" % (n(cx + s * 0.12), n(cy - s * 0.22), n(s * 0.08),
                                           n(s * 0.1), n(s * 0.2)), None, WHITE, 4)]


def icon_laundry(cx, cy, s):
    return [crect(cx, cy, s * 0.64, s * 0.74, WHITE, rx=10),
            circle(cx, cy + s * 0.08, s * 0.22, SKY, sw=4),
            path("M%s,%s q%s,%s %s,0" % (n(cx - s * 0.16), n(cy + s * 0.12), n(s * 0.16),
                                        n(s * 0.1), n(s * 0.32)), None, BLUE, 4),
            circle(cx - s * 0.2, cy - s * 0.27, s * 0.04, RED, None),
            crect(cx + s * 0.12, cy - s * 0.27, s * 0.2, s * 0.06, STEEL, rx=3, sw=2)]


LEVELS = {
    1: ("Indoors", icon_house, ORANGE), 2: ("Gym", icon_gym, "#ff7f7f"),
    3: ("Garden", icon_garden, GREEN), 4: ("Pool", icon_pool, BLUE),
    5: ("Hall", icon_sofa, PURPLE), 6: ("Bedroom", icon_bed, "#5db3ff"),
    7: ("Bathroom", icon_bath, TEAL), 8: ("Kitchen", icon_kitchen, ORANGE),
    9: ("Laundry", icon_laundry, PINK),
}

PAGE1 = "page-one room button; its name board stands beside it (buttons at x 114 to 912)"
PAGE2 = "page-two room button; buttons stand 150 apart, one above the other, at x 120 and 875"


def page1_button(k):
    name, icon, col = LEVELS[k]

    def draw(c):
        return [circle(80, 84, 74, shade(col, 0.6), None), circle(80, 78, 74, WHITE, sw=5),
                circle(80, 78, 62, shade(col, 1.45), col, 6)] + icon(80, 78, 92)
    add("Vemo_LS_LvlBtn%d.png" % k, 160, 160, "round room button: %s" % (
        "a house and an arrow, turns to the indoor rooms" if k == 1 else name.lower()), draw,
        PAGE1)


def page1_board(k):
    name, _, col = LEVELS[k]

    def draw(c):
        return [line(40, 0, 40, 20, OUTLINE, 4), line(120, 0, 120, 20, OUTLINE, 4),
                crect(80, 38, 156, 54, WOOD, rx=12, sw=4),
                crect(80, 34, 140, 10, shade(WOOD, 1.2), rx=5, stroke=None),
                text(80, 49, name, 30, WHITE, WOODDARK, 5)]
    add("Vemo_LS_LvlBrd%d.png" % k, 160, 64, 'wooden name board "%s"' % name, draw,
        "name board that overlaps its round button at one corner")


def page2_button(k):
    name, icon, col = LEVELS[k]

    def draw(c):
        # the name runs along the bottom, clear of the video badge in the middle
        return [crect(120, 68, 228, 118, shade(col, 0.6), rx=24, stroke=None),
                crect(120, 62, 228, 118, WHITE, rx=24, sw=5),
                crect(120, 62, 212, 102, shade(col, 1.45), rx=18, stroke=col, sw=5),
                crect(120, 100, 212, 30, col, rx=14, stroke=None)] + icon(120, 48, 66) + [
                text(120, 114, name, 24, WHITE, shade(col, 0.55), 5)]
    add("Vemo_LS_LvlBtn%d.png" % k, 240, 130, "room button: %s, with its name" % name.lower(),
        draw, PAGE2)


for _k in range(1, 5):
    page1_button(_k)
    page1_board(_k)
for _k in range(5, 10):
    page2_button(_k)
