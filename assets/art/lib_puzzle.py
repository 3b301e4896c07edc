"""Puzzle pieces that must land exactly on their slots.

A slot picture is centred on its node, so a piece is drawn as an irregular
shard whose bounding box is centred on the slot's position: the dragged piece,
the slot and the hole behind them then line up without any padding."""

import math
import random

from svg import OUTLINE, path, poly, shade, smooth_closed, n


def shard(cx, cy, hw, hh, seed, k=7):
    """Shard outline (room space, y up) whose bounding box is exactly cx ± hw, cy ± hh."""
    rnd = random.Random(seed)
    pts = []
    for i in range(k):
        a = 2 * math.pi * i / k + rnd.uniform(-0.25, 0.25)
        r = rnd.uniform(0.75, 1.0)
        pts.append((math.cos(a) * r, math.sin(a) * r))
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    return [(cx - hw + (x - x0) / (x1 - x0) * 2 * hw, cy - hh + (y - y0) / (y1 - y0) * 2 * hh)
            for x, y in pts]


def shard_picture(points, center, fill, edge=OUTLINE, sw=3, gloss=None):
    """Draws a shard given in room space onto a canvas centred on `center`, of the shard's size."""
    cx, cy = center
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    hw = max(cx - min(xs), max(xs) - cx) + sw
    hh = max(cy - min(ys), max(ys) - cy) + sw

    def draw(c):
        pts = [(c.w / 2 + x - cx, c.h / 2 - (y - cy)) for x, y in points]
        out = [poly(pts, fill, edge, sw)]
        if gloss:
            inner = [(c.w / 2 + (x - cx) * 0.55 - 4, c.h / 2 - (y - cy) * 0.55 - 4)
                     for x, y in points]
            out.append(poly(inner, gloss, None, 0, opacity=0.6))
        return out
    return 2 * hw, 2 * hh, draw


def hole_drawing(shards, grow=1.12, color="#4a3a36"):
    """The dark hole behind a set of shards, for a canvas with an origin."""
    def draw(c):
        out = []
        for pts in shards:
            sx = sum(p[0] for p in pts) / len(pts)
            sy = sum(p[1] for p in pts) / len(pts)
            big = [c.at(sx + (x - sx) * grow, sy + (y - sy) * grow) for x, y in pts]
            out.append(poly(big, color, OUTLINE, 3))
        for pts in shards:
            sx = sum(p[0] for p in pts) / len(pts)
            sy = sum(p[1] for p in pts) / len(pts)
            out.append(poly([c.at(sx + (x - sx) * grow, sy + (y - sy) * grow) for x, y in pts],
                            color, None, 0))
        return out
    return draw


def extent(shards, center, margin=12):
    cx, cy = center
    xs = [p[0] for s in shards for p in s]
    ys = [p[1] for s in shards for p in s]
    hw = max(cx - min(xs), max(xs) - cx) * 1.15 + margin
    hh = max(cy - min(ys), max(ys) - cy) * 1.15 + margin
    return 2 * hw, 2 * hh
