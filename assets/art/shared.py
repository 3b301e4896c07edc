"""Pictures every scene shares: hit box, hand pointer, top buttons, particle textures."""

import math

from lib_shapes import (BLUE, GREEN, ORANGE, RED, TEAL, WHITE, YELLOW, round_button)
from registry import add, picture
from svg import (OUTLINE, text, circle, crect, ellipse, g, line, path, poly, rect, rot, shade, star,
                 star_points, smooth_closed, n)

GROUP = "shared"


@picture("CloseNormal.png", 40, 40, "small red close button; never seen, the rooms hide it "
         "behind their background and use its box as probe, tap zone and drop zone",
         "probe boxes of 40 to 80 and tap zones of 80 to 120 are this picture at scale 1 to 3")
def close_normal(c):
    return [circle(20, 20, 17, RED, sw=3),
            line(13, 13, 27, 27, WHITE, 5), line(27, 13, 13, 27, WHITE, 5)]


def _hand(outline, fill, sleeve, sw):
    skin = [
        # curled fingers behind the palm
        crect(44, 48, 24, 22, fill, rx=11, stroke=outline, sw=sw),
        crect(48, 66, 24, 22, fill, rx=11, stroke=outline, sw=sw),
        crect(46, 84, 22, 20, fill, rx=10, stroke=outline, sw=sw),
        # palm
        crect(24, 78, 50, 58, fill, rx=20, stroke=outline, sw=sw),
        # pointing finger
        crect(0, 28, 22, 64, fill, rx=11, stroke=outline, sw=sw),
        # thumb
        path("M-2,70 Q-22,66 -20,84 Q-16,96 2,96 Z", fill, outline, sw),
        crect(26, 112, 58, 20, sleeve, rx=6, stroke=outline, sw=sw),
    ]
    return skin


@picture("handPointer.png", 110, 130, "friendly hand pointing up and left, fingertip near the "
         "top left corner, blue cuff; shows the child the next move",
         "the hint anchors it at (0.1, 0.9), so the fingertip is drawn at 10 % from the left "
         "and 10 % from the top")
def hand_pointer(c):
    # Drawn upright with the fingertip at (0, 0), then turned so it points up-left.
    tip_x, tip_y = 0.1 * c.w, 0.1 * c.h
    glow = _hand(WHITE, WHITE, WHITE, 12)
    body = _hand(OUTLINE, "#ffd9b8", BLUE, 3.5)
    nail = crect(0, 8, 12, 10, "#fff0e6", rx=5, stroke=None)
    crease = [line(-5, 46, 5, 46, shade("#ffd9b8", 0.75), 2.5),
              line(30, 60, 38, 58, shade("#ffd9b8", 0.75), 2.5)]
    return [g(glow + body + [nail] + crease,
              "translate(%s %s) rotate(-28) scale(0.8) translate(0 4)" % (n(tip_x), n(tip_y)))]


def _level_icon(cx, cy, r):
    out = []
    for i, col in enumerate((YELLOW, WHITE, WHITE, YELLOW)):
        x = cx - r * 0.26 + (i % 2) * r * 0.52
        y = cy - r * 0.26 + (i // 2) * r * 0.52
        out.append(crect(x, y, r * 0.42, r * 0.42, col, rx=r * 0.08, sw=3))
    return out


@picture("UI_Level.png", 100, 100, "round teal button with four little squares: back to the "
         "list of rooms", "a finger-sized top-left button; fits the 128 units left of x = 0")
def ui_level(c):
    return [round_button(50, 47, 44, TEAL, _level_icon(50, 47, 44))]


@picture("UI_NextLevel.png", 100, 100, "round green button with a big white arrow to the "
         "right: the next room", "a finger-sized top-right button at x = 1070, inside the "
         "layer's right edge at 1152")
def ui_next_level(c):
    arrow = poly([(28, 36), (52, 36), (52, 22), (78, 47), (52, 72), (52, 58), (28, 58)], WHITE,
                 sw=3.5)
    return [round_button(50, 47, 44, GREEN, [arrow])]


@picture("UI_Home.png", 100, 100, "round orange button with a little house: back to the title",
         "a finger-sized top-left button")
def ui_home(c):
    house = [poly([(50, 20), (78, 46), (70, 46), (70, 72), (30, 72), (30, 46), (22, 46)], WHITE,
                  sw=3.5),
             crect(50, 62, 14, 20, RED, rx=3, sw=2.5)]
    return [round_button(50, 47, 44, ORANGE, house)]


@picture("UI_VidBtn.png", 60, 44, "red video badge with a white play triangle; marks a room "
         "that a video opens", "sits on the middle of a room button and must leave the "
         "button's picture readable around it")
def ui_vid_btn(c):
    # Drawn at 80 x 58 and shrunk, so the room's picture stays readable around it.
    return [g(_vid_badge(), "scale(0.75)")]


def _vid_badge():
    return [crect(40, 32, 74, 50, shade(RED, 0.6), rx=15, stroke=None),
            crect(40, 28, 74, 50, RED, rx=15, sw=3.5),
            crect(40, 13, 58, 8, WHITE, rx=4, stroke=None, opacity=0.35),
            poly([(32, 16), (53, 28), (32, 40)], WHITE, sw=3)]


@picture("UI_AdCard.png", 600, 300, 'card reading "Advertisement" with a little TV: shown '
         "while a demo advertisement covers the game", "centred on the screen over a dark shade")
def ui_ad_card(c):
    tv = [crect(300, 118, 120, 84, BLUE, rx=14, sw=4),
          crect(300, 118, 92, 58, WHITE, rx=8, sw=3),
          poly([(288, 100), (316, 118), (288, 136)], RED, sw=3),
          line(276, 76, 296, 60, sw=4), line(324, 76, 304, 60, sw=4)]
    return [crect(300, 154, 580, 280, "#fff3d6", rx=40, sw=5)] + tv + [
        text(300, 240, "Advertisement", 54, fill=ORANGE)]


# Particle textures are white so that the particle colours tint them.

@picture("Particle_Star.png", 64, 64, "white five-pointed star, soft edged: texture of the "
         "sparkle and star particles", "particle texture; the particle files scale it")
def particle_star(c):
    glow = ('<defs><radialGradient id="s"><stop offset="0" stop-color="#fff" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>')
    return [glow, circle(32, 33, 31, "url(#s)", None),
            path(smooth_closed(star_points(32, 34, 28, 12)), WHITE, None)]


@picture("Particle_Confetti.png", 32, 20, "white paper rectangle: texture of the confetti",
         "particle texture")
def particle_confetti(c):
    return [rect(1, 1, 30, 18, WHITE, rx=3, stroke=None)]


@picture("Particle_Spark.png", 64, 64, "soft white glow dot: texture of the sparkle burst",
         "particle texture")
def particle_spark(c):
    glow = ('<defs><radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
            '<stop offset="0.35" stop-color="#fff" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>')
    return [glow, circle(32, 32, 31, "url(#g)", None)]
