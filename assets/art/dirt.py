"""Everything the child cleans away: leaves, dust, stains, water, cobwebs, marks.

Sizes: big enough to see and hit with a 40-unit probe on the first try, small
enough that targets placed close together stay apart."""

from lib_shapes import (BROWN, GREEN, ORANGE, YELLOW, cobweb, dust, leaf, stain, water)
from registry import add
from svg import blob, ellipse, g, path, n

GROUP = "dirt"

TARGET = "a target to clean; sized to be seen and reached easily by the tool's probe"


def leaf_pic(name, color, angle, what):
    add(name, 84, 60, what, lambda c: [leaf(42, 30, 70, angle, color)], TARGET)


leaf_pic("BathRoom_Leaf.png", GREEN, 20, "green leaf blown in")
leaf_pic("Leaf.png", "#9ccf4f", -15, "light green leaf on the floor")
leaf_pic("Garden_Leaf.png", ORANGE, 35, "orange autumn leaf")
leaf_pic("SW_Leaf.png", "#d9a23b", -25, "yellow-brown leaf floating on the water")


def dust_pic(name, w, h, what, color="#b7a48c"):
    add(name, w, h, what, lambda c: [dust(w / 2, h / 2, w, h, name, color)], TARGET)


dust_pic("BathRoom_BathDust.png", 110, 76, "big grey dust bunny")
for i, (w, h) in enumerate(((90, 66), (100, 70), (84, 64), (96, 72), (88, 70), (104, 74)), 1):
    dust_pic("BathRoom_Dust%d.png" % i, w, h, "grey-brown dust bunny")
for i, (w, h) in enumerate(((92, 68), (100, 74), (86, 64), (96, 70), (90, 66), (100, 72)), 1):
    dust_pic("Dust%d.png" % i, w, h, "fluffy dust bunny", "#b3a894")


def stain_pic(name, w, h, color, what):
    add(name, w, h, what, lambda c: [stain(w / 2, h / 2, w, h, name, color)], TARGET)


stain_pic("BathRoom_WallDust.png", 110, 90, "#8d7a63", "brown dirt smudge on the wall")
stain_pic("BathRoom_WDust1.png", 100, 84, "#7f8f5a", "green-grey grime spot")
stain_pic("BathRoom_WDust2.png", 92, 100, "#96785a", "brown drip stain")
for i in range(1, 5):
    stain_pic("Gym_WallDust%d.png" % i, 100, 84, ["#8d7a63", "#6f6a8a", "#8f7a52", "#7a6a66"][i - 1],
              "dirty smudge on the wall")
for i in range(1, 8):
    stain_pic("BathRoom_TowelDust%d.png" % i, 94, 74,
              ["#9a8a78", "#8f9fb0", "#a38b6d", "#8e9a7c", "#a58f8f", "#8a8f9c", "#9e8a6a"][i - 1],
              "grey smear to rub off")
for i in range(1, 6):
    stain_pic("SpreyDust%d.png" % i, 100, 84,
              ["#c2566b", "#7d5cc2", "#c78a3a", "#5c8fc2", "#6a9e4a"][i - 1],
              "splash of spilt juice or paint")


def grime(name, w, h, what):
    def draw(c):
        return [blob(w / 2, h / 2, w * 0.46, h * 0.36, "#a08b6a", name, k=10, jitter=0.18),
                blob(w / 2 + 6, h / 2 + 2, w * 0.3, h * 0.18, "#b9a682", name + "i", k=8,
                     stroke=None)]
    add(name, w, h, what, draw, TARGET)


grime("BathRoom_BathTubDust.png", 130, 60, "brown soap scum streak in the tub")


def mud(name, w, h, what, print_marks):
    def draw(c):
        out = [blob(w / 2, h / 2, w * 0.44, h * 0.36, "#8b6a4a", name, k=11, jitter=0.25)]
        if print_marks:
            for k, (x, y) in enumerate(((0.32, 0.45), (0.62, 0.55))):
                out.append(ellipse(w * x, h * y, w * 0.09, h * 0.2, "#6b4d33", None))
                out.append(ellipse(w * x, h * y - h * 0.26, w * 0.05, h * 0.08, "#6b4d33", None))
        else:
            out.append(blob(w * 0.45, h * 0.45, w * 0.22, h * 0.16, "#a5825e", name + "i", k=8,
                            stroke=None))
        return out
    add(name, w, h, what, draw, TARGET)


for i in range(1, 9):
    mud("BathRoom_WiperDust%d.png" % i, 116, 64, "muddy footprints on the floor" if i % 2 else
        "muddy puddle on the floor", i % 2 == 1)
for i in (1, 2, 4, 5, 6):
    mud("Gym_WipeDust%d.png" % i, 112, 62, "dirty shoe marks on the floor", i % 2 == 0)
mud("Garden_Dirt.png", 120, 70, "heap of mud on the path", False)


def water_pic(name, w, h):
    add(name, w, h, "shiny water puddle", lambda c: [water(w / 2, h / 2, w, h, name)], TARGET)


for i, (w, h) in enumerate(((112, 62), (104, 60), (118, 66), (100, 58), (110, 64)), 1):
    water_pic("WaterDst%d.png" % i, w, h)


def web_pic(name):
    add(name, 124, 124, "grey cobweb with a little spider", lambda c: [cobweb(62, 60, 56, name)],
        TARGET)


web_pic("BathRoom_SpiderNet.png")
web_pic("Bedroom_SpiderNet.png")
