"""Shapes drawn in many pictures: dirt, garbage, furniture bits, buttons.

All functions take canvas coordinates (y down) and return SVG fragments.
"""

import math
import random

from svg import (OUTLINE, blob, blob_points, circle, crect, ellipse, g, line, path, poly,
                 polyline, rect, rot, shade, smooth_closed, star, text, n)

RED = "#ef5b5b"
ORANGE = "#f7a440"
YELLOW = "#ffd449"
GREEN = "#7bc950"
DARKGREEN = "#4f9a3a"
TEAL = "#3cc2b5"
BLUE = "#4aa3df"
SKY = "#9fd8f5"
PURPLE = "#9b7fd1"
PINK = "#f79ac0"
WHITE = "#ffffff"
GREY = "#b8bcc6"
WOOD = "#c98b4f"
WOODDARK = "#9c6433"
SKIN = "#f8c9a0"
BROWN = "#8a5a3b"
CREAM = "#fff3d6"
BRIGHT = [RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, PINK]


def leaf(cx, cy, length, angle, color=GREEN, sw=3):
    """A leaf pointing along `angle` degrees (0 = right, counter-clockwise), centred on (cx, cy)."""
    h = length / 2
    w = length * 0.28
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        n(-h), n(0), n(-h * 0.4), n(-w * 1.6), n(h * 0.5), n(-w * 1.3), n(h), n(0),
        n(h * 0.5), n(w * 1.3), n(-h * 0.4), n(w * 1.6), n(-h), n(0))
    body = [path(d, color, sw=sw),
            line(-h * 0.85, 0, h * 0.8, 0, shade(color, 0.7), sw * 0.8),
            line(-h * 0.2, 0, h * 0.15, -w * 0.7, shade(color, 0.7), sw * 0.6),
            line(-h * 0.2, 0, h * 0.15, w * 0.7, shade(color, 0.7), sw * 0.6),
            line(h * 0.25, 0, h * 0.5, -w * 0.5, shade(color, 0.7), sw * 0.5),
            line(h * 0.25, 0, h * 0.5, w * 0.5, shade(color, 0.7), sw * 0.5),
            line(-h, 0, -h - length * 0.12, length * 0.05, shade(color, 0.6), sw * 1.1)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(-angle)))


def dust(cx, cy, w, h, seed, color="#b7a48c"):
    """A fluffy grey dust bunny: a cloud of puffs with hairs and specks."""
    rnd = random.Random(seed)
    puffs = []
    for i in range(11):
        a = 2 * math.pi * i / 11 + rnd.uniform(-0.2, 0.2)
        puffs.append((cx + math.cos(a) * w * 0.3, cy + math.sin(a) * h * 0.26,
                      min(w, h) * rnd.uniform(0.16, 0.22)))
    puffs.append((cx, cy, min(w, h) * 0.3))
    light = shade(color, 1.2)
    out = []
    for i in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        x0, y0 = cx + math.cos(a) * w * 0.36, cy + math.sin(a) * h * 0.32
        x1, y1 = cx + math.cos(a + 0.2) * w * 0.5, cy + math.sin(a + 0.2) * h * 0.48
        out.append(line(x0, y0, x1, y1, shade(color, 0.6), max(1.5, w * 0.016)))
    out += [circle(x, y, r, color, OUTLINE, 3) for x, y, r in puffs]
    out += [circle(x, y, r - 1.5, color, None) for x, y, r in puffs]
    for x, y, r in puffs[::3]:
        out.append(circle(x - r * 0.3, y - r * 0.3, r * 0.45, light, None))
    for i in range(8):
        out.append(circle(cx + rnd.uniform(-0.3, 0.3) * w, cy + rnd.uniform(-0.25, 0.25) * h,
                          max(1.5, w * rnd.uniform(0.012, 0.022)), shade(color, 0.5), None))
    return "".join(out)


def stain(cx, cy, w, h, seed, color="#8d6e4f"):
    """A splotch with a few drops around it."""
    rnd = random.Random(seed)
    out = [blob(cx, cy, w * 0.36, h * 0.34, color, seed, k=12, jitter=0.3, sw=2.5)]
    out.append(blob(cx - w * 0.06, cy - h * 0.06, w * 0.16, h * 0.13, shade(color, 1.2),
                    seed + "h", k=7, stroke=None))
    for i in range(4):
        a = rnd.uniform(0, 2 * math.pi)
        out.append(circle(cx + math.cos(a) * w * 0.43, cy + math.sin(a) * h * 0.42,
                          min(w, h) * rnd.uniform(0.03, 0.06), color, OUTLINE, 2))
    return "".join(out)


def water(cx, cy, w, h, seed):
    """A shiny puddle of water."""
    out = [blob(cx, cy, w * 0.46, h * 0.42, "#8fd3f4", seed, k=10, jitter=0.2, stroke="#3f8fc2",
                sw=3)]
    out.append(blob(cx + w * 0.05, cy + h * 0.05, w * 0.3, h * 0.24, "#b8e6fb", seed + "i", k=8,
                    stroke=None))
    out.append(ellipse(cx - w * 0.18, cy - h * 0.14, w * 0.1, h * 0.06, WHITE, None,
                       opacity=0.9))
    out.append(circle(cx - w * 0.02, cy - h * 0.2, min(w, h) * 0.04, WHITE, None))
    return "".join(out)


def cobweb(cx, cy, r, seed, spider=True):
    """A round cobweb: spokes and sagging rings, drawn light over a dark edge so it
    shows on both light and dark walls."""
    rnd = random.Random(seed)
    k = 8
    angles = [2 * math.pi * i / k + rnd.uniform(-0.12, 0.12) for i in range(k)]
    dark, light = "#6e6a7a", "#f4f4f8"
    out = []
    for colour, width in ((dark, 5), (light, 2.2)):
        for a in angles:
            out.append(line(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), colour, width))
        for ring in (0.3, 0.55, 0.8, 1.0):
            d = ""
            for i in range(k + 1):
                a0, a1 = angles[i % k], angles[(i + 1) % k]
                if a1 < a0:
                    a1 += 2 * math.pi
                p0 = (cx + r * ring * math.cos(a0), cy + r * ring * math.sin(a0))
                p1 = (cx + r * ring * math.cos(a1), cy + r * ring * math.sin(a1))
                mid = (a0 + a1) / 2
                sag = r * ring * 0.78
                c = (cx + sag * math.cos(mid), cy + sag * math.sin(mid))
                if i == 0:
                    d += "M%s,%s" % (n(p0[0]), n(p0[1]))
                if i < k:
                    d += " Q%s,%s %s,%s" % (n(c[0]), n(c[1]), n(p1[0]), n(p1[1]))
            out.append(path(d, None, colour, width))
    if spider:
        sx, sy = cx + r * 0.25, cy + r * 0.45
        out.append(line(sx, cy + r * 0.05, sx, sy, dark, 1.5))
        for side in (-1, 1):
            for j in range(4):
                a = math.radians(-40 + j * 27)
                out.append(polyline([(sx, sy), (sx + side * r * 0.12 * math.cos(a),
                                                sy - r * 0.1 * math.sin(a) - r * 0.03),
                                     (sx + side * r * 0.2 * math.cos(a),
                                      sy + r * 0.04 + j * r * 0.02)], "#2d2533", 2))
        out.append(circle(sx, sy, r * 0.085, "#3a2f44", "#2d2533", 1.5))
        out.append(circle(sx - r * 0.03, sy - r * 0.02, r * 0.025, WHITE, None))
        out.append(circle(sx + r * 0.03, sy - r * 0.02, r * 0.025, WHITE, None))
    return "".join(out)


def crack(points, sw=4, color="#4a3b3b"):
    """A zig-zag crack line through the points, with a thin light edge."""
    return polyline(points, color, sw) + polyline([(x + 1.5, y + 1.5) for x, y in points],
                                                  "#ffffff", sw * 0.3, opacity=0.5)


def branchy_crack(cx, cy, size, seed, color="#4a3b3b", sw=4):
    rnd = random.Random(seed)
    out = []
    for b in range(4):
        a = rnd.uniform(0, 2 * math.pi) if b else rnd.uniform(-0.4, 0.4)
        pts = [(cx, cy)]
        x, y = cx, cy
        for i in range(4):
            a += rnd.uniform(-0.5, 0.5)
            step = size * rnd.uniform(0.1, 0.16)
            x, y = x + math.cos(a) * step, y + math.sin(a) * step
            pts.append((x, y))
        out.append(crack(pts, sw * (1 if b < 2 else 0.7), color))
    return "".join(out)


# ---- garbage -------------------------------------------------------------

def _paper(cx, cy, s, rnd, colour=WHITE):
    pts = blob_points(cx, cy, s * 0.42, s * 0.38, rnd.random(), k=9, jitter=0.18)
    out = [poly(pts, colour, sw=3)]
    for i in range(4):
        p, q = pts[rnd.randrange(9)], pts[rnd.randrange(9)]
        out.append(line(p[0] * 0.6 + cx * 0.4, p[1] * 0.6 + cy * 0.4, (q[0] + cx) / 2,
                        (q[1] + cy) / 2, "#a9a9b5", 2))
    return "".join(out)


def _can(cx, cy, s, rnd):
    c = rnd.choice([RED, BLUE, GREEN, ORANGE])
    body = [crect(0, 0, s * 0.8, s * 0.42, c, rx=s * 0.08),
            ellipse(s * 0.4, 0, s * 0.07, s * 0.21, "#d9dce3", sw=2.5),
            rect(-s * 0.25, -s * 0.21, s * 0.3, s * 0.42, WHITE, stroke=None, opacity=0.75),
            crect(-s * 0.1, 0, s * 0.16, s * 0.16, c, rx=s * 0.08, stroke=None)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-30, 30))))


def _bottle(cx, cy, s, rnd):
    c = rnd.choice(["#8fd3f4", "#a6e3a1", "#ffd6a5"])
    d = "M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (
        n(-s * 0.45), n(-s * 0.15), n(s * 0.12), n(-s * 0.15), n(s * 0.22), n(-s * 0.15),
        n(s * 0.28), n(-s * 0.07), n(s * 0.42), n(-s * 0.07), n(s * 0.42), n(s * 0.07),
        n(s * 0.28), n(s * 0.07), n(s * 0.22), n(s * 0.15), n(s * 0.12), n(s * 0.15),
        n(-s * 0.45), n(s * 0.15))
    body = [path(d, c, sw=3), crect(s * 0.45, 0, s * 0.08, s * 0.16, RED, rx=2, sw=2),
            crect(-s * 0.18, 0, s * 0.26, s * 0.3, WHITE, stroke=None, opacity=0.8),
            line(-s * 0.38, -s * 0.08, s * 0.05, -s * 0.08, WHITE, 2.5, opacity=0.8)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-35, 35))))


def _banana(cx, cy, s, rnd):
    y = YELLOW
    body = [path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        n(-s * 0.1), n(-s * 0.05), n(-s * 0.45), n(-s * 0.3), n(-s * 0.42), n(s * 0.2),
        n(-s * 0.3), n(-s * 0.1), n(-s * 0.1), n(-s * 0.05)), y, sw=3),
        path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            n(s * 0.1), n(-s * 0.05), n(s * 0.45), n(-s * 0.3), n(s * 0.42), n(s * 0.2),
            n(s * 0.3), n(-s * 0.1), n(s * 0.1), n(-s * 0.05)), y, sw=3),
        path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
            n(-s * 0.05), n(-s * 0.05), n(0), n(s * 0.45), n(s * 0.12), n(s * 0.4),
            n(s * 0.12), n(0), n(s * 0.05), n(-s * 0.05)), shade(y, 0.9), sw=3),
        crect(0, -s * 0.1, s * 0.22, s * 0.14, "#f0e6b0", rx=s * 0.05, sw=3),
        crect(0, -s * 0.2, s * 0.08, s * 0.1, BROWN, rx=2, sw=2)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-25, 25))))


def _apple(cx, cy, s, rnd):
    body = [path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        n(-s * 0.2), n(-s * 0.35), n(-s * 0.35), n(-s * 0.2), n(-s * 0.05), n(s * 0.1),
        n(-s * 0.2), n(s * 0.35), n(s * 0.35), n(s * 0.35), n(s * 0.05), n(s * 0.1),
        n(s * 0.2), n(-s * 0.35)), CREAM, sw=3),
        path("M%s,%s Q%s,%s %s,%s Z" % (n(-s * 0.2), n(-s * 0.35), n(0), n(-s * 0.45),
                                         n(s * 0.2), n(-s * 0.35)), RED, sw=3),
        path("M%s,%s Q%s,%s %s,%s Z" % (n(-s * 0.2), n(s * 0.35), n(0), n(s * 0.45),
                                         n(s * 0.2), n(s * 0.35)), RED, sw=3),
        line(0, -s * 0.42, s * 0.05, -s * 0.52, BROWN, 3),
        ellipse(-s * 0.03, -s * 0.02, s * 0.025, s * 0.05, BROWN, None),
        ellipse(s * 0.05, s * 0.04, s * 0.025, s * 0.05, BROWN, None)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-40, 40))))


def _juice(cx, cy, s, rnd):
    c = rnd.choice([ORANGE, PINK, PURPLE, GREEN])
    body = [crect(0, 0, s * 0.5, s * 0.7, c, rx=4),
            poly([(-s * 0.25, -s * 0.35), (s * 0.25, -s * 0.35), (s * 0.2, -s * 0.45),
                  (-s * 0.2, -s * 0.45)], shade(c, 0.8), sw=3),
            circle(0, s * 0.05, s * 0.14, WHITE, None),
            circle(0, s * 0.05, s * 0.08, YELLOW, None),
            line(s * 0.12, -s * 0.42, s * 0.22, -s * 0.6, WHITE, 5),
            line(s * 0.12, -s * 0.42, s * 0.22, -s * 0.6, RED, 2)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-60, 60))))


def _chips(cx, cy, s, rnd):
    c = rnd.choice([RED, BLUE, YELLOW])
    body = [path("M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        n(-s * 0.3), n(-s * 0.4), n(s * 0.3), n(-s * 0.4), n(s * 0.35), n(s * 0.3),
        n(s * 0.2), n(s * 0.45), n(0), n(s * 0.36), n(-s * 0.35), n(s * 0.3),
        n(-s * 0.2), n(s * 0.45), n(-s * 0.3), n(-s * 0.4)), c, sw=3),
        poly([(-s * 0.3, -s * 0.4), (s * 0.3, -s * 0.4), (s * 0.28, -s * 0.32),
              (-s * 0.28, -s * 0.32)], shade(c, 0.75), sw=2),
        circle(0, 0, s * 0.14, YELLOW, sw=2),
        star(0, 0, s * 0.1, s * 0.05, ORANGE, stroke=None)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-50, 50))))


def _candy(cx, cy, s, rnd):
    c = rnd.choice([PINK, PURPLE, TEAL, ORANGE])
    body = [poly([(-s * 0.2, 0), (-s * 0.45, -s * 0.18), (-s * 0.4, 0), (-s * 0.45, s * 0.18)],
                 shade(c, 1.2), sw=2.5),
            poly([(s * 0.2, 0), (s * 0.45, -s * 0.18), (s * 0.4, 0), (s * 0.45, s * 0.18)],
                 shade(c, 1.2), sw=2.5),
            ellipse(0, 0, s * 0.24, s * 0.17, c, sw=3),
            line(-s * 0.08, -s * 0.14, s * 0.06, s * 0.14, WHITE, 3)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-45, 45))))


def _fishbone(cx, cy, s, rnd):
    bone = "#f1eee6"
    body = [line(-s * 0.3, 0, s * 0.25, 0, OUTLINE, 8), line(-s * 0.3, 0, s * 0.25, 0, bone, 4)]
    for i in range(4):
        x = -s * 0.2 + i * s * 0.12
        for sy in (-1, 1):
            body.append(line(x, 0, x - s * 0.06, sy * s * 0.16, OUTLINE, 6))
            body.append(line(x, 0, x - s * 0.06, sy * s * 0.16, bone, 2.5))
    body.append(poly([(s * 0.22, 0), (s * 0.45, -s * 0.2), (s * 0.45, s * 0.2)], bone, sw=3))
    body.append(poly([(-s * 0.3, 0), (-s * 0.48, -s * 0.15), (-s * 0.48, s * 0.15)], bone, sw=3))
    body.append(circle(s * 0.36, -s * 0.03, s * 0.035, OUTLINE, None))
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-30, 30))))


def _cup(cx, cy, s, rnd):
    c = rnd.choice([RED, BLUE, TEAL, PINK])
    body = [poly([(-s * 0.38, -s * 0.2), (s * 0.38, -s * 0.3), (s * 0.38, s * 0.3),
                  (-s * 0.38, s * 0.2)], WHITE, sw=3),
            ellipse(s * 0.38, 0, s * 0.08, s * 0.3, shade(WHITE, 0.85), sw=3),
            poly([(-s * 0.1, -s * 0.24), (s * 0.12, -s * 0.27), (s * 0.12, s * 0.27),
                  (-s * 0.1, s * 0.24)], c, stroke=None)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-40, 40))))


def _newspaper(cx, cy, s, rnd):
    body = [poly([(-s * 0.42, -s * 0.3), (s * 0.4, -s * 0.36), (s * 0.44, s * 0.3),
                  (-s * 0.38, s * 0.34)], "#eceae2", sw=3),
            line(-s * 0.02, -s * 0.33, 0.02 * s, s * 0.32, "#b0ada2", 2)]
    for i in range(4):
        y = -s * 0.2 + i * s * 0.12
        body.append(line(-s * 0.34, y, -s * 0.08, y, "#8d8a80", 3))
        body.append(line(s * 0.06, y - 2, s * 0.34, y - 3, "#8d8a80", 3))
    body.append(crect(-s * 0.2, -s * 0.22, s * 0.2, s * 0.08, "#7aa6d8", stroke=None))
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-25, 25))))


def _box(cx, cy, s, rnd):
    c = "#d9a066"
    body = [crect(0, 0, s * 0.7, s * 0.5, c, rx=3),
            poly([(-s * 0.35, -s * 0.25), (-s * 0.1, -s * 0.4), (s * 0.1, -s * 0.25)],
                 shade(c, 1.15), sw=3),
            poly([(s * 0.35, -s * 0.25), (s * 0.15, -s * 0.42), (0, -s * 0.25)],
                 shade(c, 0.9), sw=3),
            line(-s * 0.25, s * 0.05, s * 0.25, s * 0.05, shade(c, 0.7), 2.5)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-20, 20))))


def _tissue(cx, cy, s, rnd):
    return _paper(cx, cy, s * 0.85, rnd, "#f7f3ff")


def _eggshell(cx, cy, s, rnd):
    body = [path("M%s,0 A%s,%s 0 0 0 %s,0 L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        n(-s * 0.3), n(s * 0.3), n(s * 0.34), n(s * 0.3), n(s * 0.18), n(-s * 0.08),
        n(s * 0.06), n(0), n(-s * 0.08), n(-s * 0.1), n(-s * 0.2), n(0)), "#fbf3e4", sw=3)]
    return g(body, "translate(%s %s) rotate(%s)" % (n(cx), n(cy), n(rnd.uniform(-30, 30))))


GARBAGE = {
    "paper": _paper, "can": _can, "bottle": _bottle, "banana": _banana, "apple": _apple,
    "juice": _juice, "chips": _chips, "candy": _candy, "fishbone": _fishbone, "cup": _cup,
    "newspaper": _newspaper, "box": _box, "tissue": _tissue, "eggshell": _eggshell,
}


def garbage(kind, cx, cy, s, seed):
    return GARBAGE[kind](cx, cy, s, random.Random(seed))


# ---- little helpers for furniture and buttons -----------------------------

def shadow(cx, cy, w, h, opacity=0.18):
    return ellipse(cx, cy, w / 2, h / 2, "#000000", None, opacity=opacity)


def shine(x, y, w, h, opacity=0.5):
    return crect(x, y, w, h, WHITE, rx=min(w, h) / 2, stroke=None, opacity=opacity)


def round_button(cx, cy, r, color, icon):
    """A round, raised button with an icon (a list of fragments) on top."""
    return "".join([circle(cx, cy + r * 0.08, r, shade(color, 0.6), None),
                    circle(cx, cy, r, color, sw=max(3, r * 0.07)),
                    ellipse(cx - r * 0.3, cy - r * 0.45, r * 0.35, r * 0.18, WHITE, None,
                            opacity=0.45)] + icon)


def pill_button(cx, cy, w, h, color, label, size=None):
    size = size or h * 0.5
    return "".join([crect(cx, cy + h * 0.07, w, h, shade(color, 0.6), rx=h / 2, stroke=None),
                    crect(cx, cy, w, h, color, rx=h / 2, sw=max(3, h * 0.06)),
                    crect(cx, cy - h * 0.27, w * 0.8, h * 0.16, WHITE, rx=h * 0.08, stroke=None,
                          opacity=0.35),
                    text(cx, cy + size * 0.35, label, size)])


def panel(cx, cy, w, h, color=CREAM, border="#f2a65a", rx=36):
    return "".join([crect(cx, cy + 8, w - 8, h - 8, "#000000", rx=rx, stroke=None, opacity=0.2),
                    crect(cx, cy, w - 8, h - 8, border, rx=rx, sw=4),
                    crect(cx, cy, w - 32, h - 32, color, rx=rx * 0.7, sw=3)])


def sparkle(cx, cy, r, color=WHITE, opacity=1.0):
    return star(cx, cy, r, r * 0.3, color, k=4, stroke=None, opacity=opacity)


def wood_planks(x, y, w, h, color=WOOD, plank=40, vertical=False, sw=2):
    out = [rect(x, y, w, h, color, stroke=None)]
    count = int((w if vertical else h) // plank) + 1
    for i in range(1, count):
        if vertical:
            out.append(line(x + i * plank, y, x + i * plank, y + h, shade(color, 0.8), sw))
        else:
            out.append(line(x, y + i * plank, x + w, y + i * plank, shade(color, 0.8), sw))
    return "".join(out)


def tiles(x, y, w, h, color, size=64, gap_color=None, sw=2):
    gap_color = gap_color or shade(color, 0.85)
    out = [rect(x, y, w, h, color, stroke=None)]
    i = size
    while i < w:
        out.append(line(x + i, y, x + i, y + h, gap_color, sw))
        i += size
    j = size
    while j < h:
        out.append(line(x, y + j, x + w, y + j, gap_color, sw))
        j += size
    return "".join(out)


def stripes(x, y, w, h, colors, width=40):
    out = []
    i, k = 0, 0
    while i < w:
        out.append(rect(x + i, y, min(width, w - i), h, colors[k % len(colors)], stroke=None))
        i += width
        k += 1
    return "".join(out)


def window(cx, cy, w, h, frame=WHITE, sky="#aee3fb", curtains=None):
    out = [crect(cx, cy, w, h, frame, rx=10, sw=4),
           crect(cx, cy, w - 24, h - 24, sky, rx=4, sw=3),
           ellipse(cx - w * 0.15, cy - h * 0.12, w * 0.16, h * 0.07, WHITE, None),
           ellipse(cx + w * 0.18, cy + h * 0.05, w * 0.12, h * 0.05, WHITE, None),
           line(cx, cy - h / 2 + 12, cx, cy + h / 2 - 12, frame, 10),
           line(cx - w / 2 + 12, cy, cx + w / 2 - 12, cy, frame, 10),
           line(cx, cy - h / 2 + 12, cx, cy + h / 2 - 12, OUTLINE, 2),
           line(cx - w / 2 + 12, cy, cx + w / 2 - 12, cy, OUTLINE, 2)]
    if curtains:
        for side in (-1, 1):
            x0 = cx + side * (w / 2 + 6)
            x1 = cx + side * (w / 2 - w * 0.18)
            out.append(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (
                n(x0), n(cy - h / 2 - 14), n(x1), n(cy - h / 2 - 14), n(x1 - side * 10), n(cy),
                n(x1 + side * 8), n(cy + h / 2 + 10), n(x0), n(cy + h / 2 + 10)), curtains))
        out.append(crect(cx, cy - h / 2 - 16, w + 40, 12, WOODDARK, rx=6))
    return "".join(out)


def plant(cx, cy, s, pot=ORANGE, seed="p"):
    rnd = random.Random(seed)
    out = []
    for i in range(6):
        a = -90 + rnd.uniform(-60, 60)
        x = cx + math.cos(math.radians(a)) * s * 0.35
        y = cy - s * 0.3 + math.sin(math.radians(a)) * s * 0.35
        out.append(leaf(x, y, s * 0.45, -a, GREEN, 2.5))
    out.append(poly([(cx - s * 0.28, cy - s * 0.3), (cx + s * 0.28, cy - s * 0.3),
                     (cx + s * 0.2, cy + s * 0.2), (cx - s * 0.2, cy + s * 0.2)], pot))
    out.append(crect(cx, cy - s * 0.3, s * 0.64, s * 0.1, shade(pot, 0.85), rx=4))
    return "".join(out)


def face(cx, cy, r, happy=True):
    """Two eyes and a smile, for things that deserve a face."""
    out = [circle(cx - r * 0.35, cy - r * 0.1, r * 0.12, OUTLINE, None),
           circle(cx + r * 0.35, cy - r * 0.1, r * 0.12, OUTLINE, None),
           circle(cx - r * 0.31, cy - r * 0.14, r * 0.04, WHITE, None),
           circle(cx + r * 0.39, cy - r * 0.14, r * 0.04, WHITE, None)]
    if happy:
        out.append(path("M%s,%s Q%s,%s %s,%s" % (n(cx - r * 0.3), n(cy + r * 0.2), n(cx),
                                                 n(cy + r * 0.5), n(cx + r * 0.3),
                                                 n(cy + r * 0.2)), None, OUTLINE, r * 0.08))
    return "".join(out)
