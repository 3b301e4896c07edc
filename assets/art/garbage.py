"""Rubbish the child carries to a bin: paper, cans, bottles, peels and the like."""

from lib_shapes import GARBAGE, garbage
from registry import add
from svg import g

GROUP = "garbage"

KINDS = ["paper", "can", "bottle", "banana", "apple", "juice", "chips", "candy", "fishbone",
         "cup", "newspaper", "box", "tissue", "eggshell"]
WHY = "a piece of rubbish carried by the finger; at least 60 across so a small finger can pick it"


def item(name, kind, size=80):
    what = {"paper": "crumpled paper ball", "can": "empty drink can", "bottle": "empty plastic "
            "bottle", "banana": "banana peel", "apple": "apple core", "juice": "empty juice box",
            "chips": "empty crisps bag", "candy": "sweet wrapper", "fishbone": "fish bones",
            "cup": "paper cup", "newspaper": "old newspaper", "box": "small cardboard box",
            "tissue": "used tissue", "eggshell": "broken egg shell"}[kind]
    add(name, size, size, what, lambda c: [garbage(kind, size / 2, size / 2, size * 0.9, name)],
        WHY)


for i in range(23):
    item("Kitchen_Garbage%d.png" % i, KINDS[i % len(KINDS)])
for i in range(11):
    item("BathRoom_Garbage%d.png" % i, KINDS[(i * 3 + 1) % len(KINDS)])
for i in range(1, 10):
    item("SW_Garbage%d.png" % i, KINDS[(i * 5 + 2) % len(KINDS)])
for i in range(1, 14):
    item("Dustbin%d.png" % i, KINDS[(i * 2 + 3) % len(KINDS)])
