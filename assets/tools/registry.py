"""The list of every asset the build makes, filled in by the art, sound and
particle modules when they are imported."""

import os
import sys

PICTURES = {}
SOUNDS = {}
PARTICLES = {}


class Canvas:
    """A picture being drawn. Points of the room (x right, y up, in design
    units) map onto the canvas when the picture's node stands at `origin`."""

    def __init__(self, w, h, origin=None):
        self.w, self.h = w, h
        self.origin = origin

    def at(self, x, y):
        ox, oy = self.origin
        return (x - ox + self.w / 2, self.h / 2 - (y - oy))

    def up(self, x, y):
        """A point given from the picture's bottom left, y up (the engine's node space)."""
        return (x, self.h - y)


class Picture:
    def __init__(self, name, w, h, what, draw, derived, group, origin, background, source):
        self.name, self.w, self.h, self.what = name, w, h, what
        self.draw, self.derived, self.group = draw, derived, group
        self.origin, self.background, self.source = origin, background, source
        # The size it is drawn at; w and h may be larger (a clear margin around it).
        self.drawn_w, self.drawn_h = w, h

    def enlarge(self, w, h, why):
        """At least w x h, the drawing as it was in the middle of a clear margin."""
        if self.background:
            raise ValueError("%s: a margin would show its background" % self.name)
        self.w, self.h = max(self.w, w), max(self.h, h)
        self.derived = (self.derived + "; " if self.derived else "") + why

    @property
    def jpeg(self):
        return self.name.endswith(".jpg")


def _caller_group(depth=2):
    glob = sys._getframe(depth).f_globals
    return glob["GROUP"], os.path.abspath(glob["__file__"])


def add(name, w, h, what, draw, derived="", origin=None, background=None, group=None):
    """Registers a picture; draw(canvas) returns a list of SVG fragments."""
    if name in PICTURES:
        raise ValueError("picture defined twice: " + name)
    grp, source = _caller_group()
    PICTURES[name] = Picture(name, int(w), int(h), what, draw, derived, group or grp,
                             origin, background, source)


def picture(name, w, h, what, derived="", origin=None, background=None, group=None):
    """Decorator form of add()."""
    def wrap(fn):
        grp, source = fn.__globals__["GROUP"], os.path.abspath(fn.__globals__["__file__"])
        if name in PICTURES:
            raise ValueError("picture defined twice: " + name)
        PICTURES[name] = Picture(name, int(w), int(h), what, fn, derived, group or grp, origin,
                                 background, source)
        return fn
    return wrap


class Sound:
    def __init__(self, name, what, steps, group, source):
        self.name, self.what, self.steps, self.group, self.source = name, what, steps, group, source


def sound(name, what, steps, group):
    """steps: list of argv lists; "{tmp}" and "{out}" are filled in when run."""
    if name in SOUNDS:
        raise ValueError("sound defined twice: " + name)
    SOUNDS[name] = Sound(name, what, steps, group, os.path.abspath(sys._getframe(1).f_globals["__file__"]))
