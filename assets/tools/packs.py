#!/usr/bin/env python3
"""Splits the game's asset files into packs: a boot pack, a start pack, a music pack and one
pack per room.

  packs.py SOURCE_ROOT PACKS_FILE

The boot pack holds what the loading screen draws (a browser's first frame waits for it
alone); the music pack the music the launch starts (it plays once it has come). The start
pack holds what the menus and the shared toolkit use, and every other file more than one
room names; a room's pack holds the files only that room names.
A file is named by a room when a string in its code is the file's name, or the start of
it followed by a number (names made from a prefix and a number). A file nobody names goes in the start pack, so
a room never misses a file it asks for in a way this does not see.

PACKS_FILE has one line per file: pack, tab, file name.
"""

import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import build  # noqa: E402
import registry  # noqa: E402

START = "start"
# Packs of their own, by the one source file that names their files.
OWN_PACKS = (("boot", "frame/LoadingScreen.cpp"), ("music", "frame/GameApp.cpp"))
# Code outside the rooms: what every scene may use.
SHARED_FOLDERS = ("frame", "toolkit", "menus", "ads", "app", "engine")
LITERAL = re.compile(r'"([A-Za-z][A-Za-z0-9_.%]*)"')
NUMBERED = re.compile(r"^\d+\.[a-z]+$")
TEXTURE = re.compile(r"<key>textureFileName</key>\s*<string>([^<]+)</string>")


def literals(folder):
    found = set()
    for f in glob.glob(os.path.join(folder, "**", "*.[ch]*"), recursive=True):
        with open(f, encoding="utf-8", errors="replace") as src:
            found.update(LITERAL.findall(src.read()))
    return found


def names_by(strings, names):
    """The file names among `names` that a string of the code names: the whole name, or its
    start when only a number and the extension follow (a name made from a prefix)."""
    prefixes = [s for s in strings if len(s) >= 4 and "." not in s]
    return {n for n in names
            if n in strings or any(n.startswith(p) and NUMBERED.match(n[len(p):]) for p in prefixes)}


def assign(root, names):
    shared = names_by(literals_of(root, SHARED_FOLDERS), names)
    claims = {}
    for room in sorted(os.listdir(os.path.join(root, "rooms"))):
        folder = os.path.join(root, "rooms", room)
        if os.path.isdir(folder):
            for n in names_by(literals(folder), names):
                claims.setdefault(n, set()).add(room)
    packs = {}
    for n in names:
        rooms = claims.get(n, set())
        packs[n] = rooms.pop() if len(rooms) == 1 and n not in shared else START
    for pack, source in OWN_PACKS:
        with open(os.path.join(root, source), encoding="utf-8") as src:
            for n in names_by(set(LITERAL.findall(src.read())), names):
                if not claims.get(n):
                    packs[n] = pack
    # A particle file's picture travels with it.
    for name in registry.PARTICLES:
        picture = particle_picture(name)
        if picture in packs and packs[picture] != packs[name]:
            packs[picture] = START
    return packs


def literals_of(root, folders):
    found = set()
    for f in folders:
        found |= literals(os.path.join(root, f))
    return found


def particle_picture(name):
    m = TEXTURE.search(open(registry.PARTICLES[name]).read())
    return m.group(1) if m else None


def write(path, rows):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("".join("%s\t%s\n" % r for r in rows))
    os.replace(tmp, path)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    build.load()
    names = set(registry.PICTURES) | set(registry.SOUNDS) | set(registry.PARTICLES)
    packs = assign(argv[1], names)
    write(argv[2], sorted((packs[n], n) for n in names))


if __name__ == "__main__":
    main(sys.argv)
