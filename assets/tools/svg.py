"""Small SVG writing helpers shared by every picture.

Coordinates are SVG's own (origin top left, y down). Numbers are rounded so
that the same drawing always gives byte-identical SVG, which is what the
incremental build compares.
"""

import math
import random

OUTLINE = "#4b3a52"
FONT = "Comic Neue"


def n(v):
    """Stable short number text."""
    r = round(float(v), 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def _style(fill, stroke, sw, opacity=None, extra=""):
    s = ' fill="%s"' % (fill or "none")
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            stroke, n(sw))
    if opacity is not None:
        s += ' opacity="%s"' % n(opacity)
    return s + extra


def rect(x, y, w, h, fill, rx=0, stroke=OUTLINE, sw=3, opacity=None):
    r = ' rx="%s"' % n(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
        n(x), n(y), n(w), n(h), r, _style(fill, stroke, sw, opacity))


def crect(cx, cy, w, h, fill, rx=0, stroke=OUTLINE, sw=3, opacity=None):
    return rect(cx - w / 2, cy - h / 2, w, h, fill, rx, stroke, sw, opacity)


def circle(cx, cy, r, fill, stroke=OUTLINE, sw=3, opacity=None):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (n(cx), n(cy), n(r),
                                                    _style(fill, stroke, sw, opacity))


def ellipse(cx, cy, rx, ry, fill, stroke=OUTLINE, sw=3, opacity=None):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        n(cx), n(cy), n(rx), n(ry), _style(fill, stroke, sw, opacity))


def poly(points, fill, stroke=OUTLINE, sw=3, opacity=None):
    pts = " ".join("%s,%s" % (n(x), n(y)) for x, y in points)
    return '<polygon points="%s"%s/>' % (pts, _style(fill, stroke, sw, opacity))


def polyline(points, stroke=OUTLINE, sw=3, opacity=None):
    pts = " ".join("%s,%s" % (n(x), n(y)) for x, y in points)
    return '<polyline points="%s"%s/>' % (pts, _style(None, stroke, sw, opacity))


def path(d, fill, stroke=OUTLINE, sw=3, opacity=None):
    return '<path d="%s"%s/>' % (d, _style(fill, stroke, sw, opacity))


def line(x1, y1, x2, y2, stroke=OUTLINE, sw=3, opacity=None):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (
        n(x1), n(y1), n(x2), n(y2), _style(None, stroke, sw, opacity))


def text(x, y, s, size, fill="#ffffff", stroke=OUTLINE, sw=None, anchor="middle",
         weight="bold", spacing=0):
    """Caption text; y is the baseline. The outline is painted under the fill."""
    sw = size / 7 if sw is None else sw
    esc = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    sp = ' letter-spacing="%s"' % n(spacing) if spacing else ""
    base = '<text x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" text-anchor="%s"%s' % (
        n(x), n(y), FONT, weight, n(size), anchor, sp)
    out = ""
    if stroke:
        out += base + ' fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>' % (
            stroke, stroke, n(sw), esc)
    out += base + ' fill="%s">%s</text>' % (fill, esc)
    return out


def g(content, transform="", opacity=None):
    t = ' transform="%s"' % transform if transform else ""
    o = ' opacity="%s"' % n(opacity) if opacity is not None else ""
    return "<g%s%s>%s</g>" % (t, o, "".join(content) if isinstance(content, list) else content)


def rot(deg, cx, cy):
    return "rotate(%s %s %s)" % (n(deg), n(cx), n(cy))


def smooth_closed(points):
    """Closed Catmull-Rom curve through the points, as a path."""
    k = len(points)
    d = "M%s,%s" % (n(points[0][0]), n(points[0][1]))
    for i in range(k):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % k], points[(i + 2) % k]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s,%s %s,%s %s,%s" % (n(c1[0]), n(c1[1]), n(c2[0]), n(c2[1]), n(p2[0]), n(p2[1]))
    return d + "Z"


def blob_points(cx, cy, rx, ry, seed, k=9, jitter=0.22):
    rnd = random.Random(seed)
    pts = []
    for i in range(k):
        a = 2 * math.pi * i / k + rnd.uniform(-0.15, 0.15)
        f = 1 + rnd.uniform(-jitter, jitter)
        pts.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
    return pts


def blob(cx, cy, rx, ry, fill, seed, k=9, jitter=0.22, stroke=OUTLINE, sw=3, opacity=None):
    return path(smooth_closed(blob_points(cx, cy, rx, ry, seed, k, jitter)), fill, stroke, sw,
                opacity)


def star_points(cx, cy, r1, r2, k=5, start=-90):
    pts = []
    for i in range(2 * k):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(start + 180 * i / k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r1, r2, fill, k=5, stroke=OUTLINE, sw=3, opacity=None):
    return poly(star_points(cx, cy, r1, r2, k), fill, stroke, sw, opacity)


def rounded_star(cx, cy, r1, r2, fill, k=5, stroke=OUTLINE, sw=3):
    return path(smooth_closed(star_points(cx, cy, r1, r2, k)), fill, stroke, sw)


def shade(color, f):
    """Darker (f < 1) or lighter (f > 1) variant of a #rrggbb colour."""
    c = color.lstrip("#")
    r, gg, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    if f <= 1:
        r, gg, b = r * f, gg * f, b * f
    else:
        t = f - 1
        r, gg, b = r + (255 - r) * t, gg + (255 - gg) * t, b + (255 - b) * t
    return "#%02x%02x%02x" % (int(max(0, min(255, r))), int(max(0, min(255, gg))),
                              int(max(0, min(255, b))))


def document(w, h, body, background=None):
    bg = '<rect width="%s" height="%s" fill="%s"/>' % (n(w), n(h), background) if background else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
            '%s%s</svg>\n') % (n(w), n(h), n(w), n(h), bg, "".join(body))
