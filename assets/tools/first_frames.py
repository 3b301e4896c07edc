#!/usr/bin/env python3
"""Lists the pictures each scene shows in its first seconds, for the loading screen to load
ahead: the game is run headless into each scene, and the node trees of those moments give
every picture on screen.

  first_frames.py TIDYUP OUTFILE
  first_frames.py --self-test     checks which nodes count as shown

OUTFILE has one line per scene and picture: the scene's layer class, tab, picture; and
under "*" every picture any scene makes, shown or not.
"""

import json
import os
import subprocess
import sys
import tempfile

# LEVEL values the loading screen routes by: the title, the rooms, the level selection.
LEVELS = [0, 2, 3, 4, 5, 6, 7, 8, 9, 10]
LEVEL_SELECTION = 10
# The scene is on screen from 3.25 s (3 s of loading screen, half the fade); its tools
# slide in during the second after.
MOMENTS = [3.3, 3.8, 4.3, 5.0]
SCREEN = (0, 0, 1024, 768)
# The level selection's page switch on screen (its layer is squeezed for the wide screen),
# tapped once the screen takes taps.
PAGE_SWITCH = (194, 587)
PAGE_SWITCH_AT = 4.5


def on_screen(box):
    """Whether any of the box lies on the screen: a box squeezed flat (a close-up at scale 0,
    waiting to zoom in) shows nothing."""
    return (box[0] < box[2] and box[1] < box[3] and box[0] < SCREEN[2] and box[2] > SCREEN[0]
            and box[1] < SCREEN[3] and box[3] > SCREEN[1])


def shown_pictures(lines, everything=False):
    """scene -> pictures shown in the node trees of `lines` (with everything, also those
    hidden or off the screen)"""
    found, scene, nodes = {}, None, {}
    for line in lines:
        if not line.startswith("{"):
            continue
        row = json.loads(line)
        if "scene" in row:
            scene, nodes = row["scene"], {}
            continue
        parent = nodes.get(row["parent"], True) if row["parent"] is not None else True
        nodes[row["id"]] = shown = parent and row["visible"]
        if row["picture"] and (everything or (shown and row["opacity"] > 0 and
                                              on_screen(row["worldBox"]))):
            found.setdefault(scene, set()).add(row["picture"])
    return found


def second_page(tidyup, tmp):
    """Every picture the level selection's second page makes: it is built only when the
    first page's switch is tapped."""
    replay = os.path.join(tmp, "second-page.txt")
    with open(replay, "w") as f:
        f.write("%s down %d %d\n%s up %d %d\n%s dump\n" % (
            PAGE_SWITCH_AT, *PAGE_SWITCH, PAGE_SWITCH_AT + 0.05, *PAGE_SWITCH,
            PAGE_SWITCH_AT + 1.5))
    r = subprocess.run([tidyup, "--headless", "--level", str(LEVEL_SELECTION), "--seed", "1",
                        "--ads", "none", "--settings", os.path.join(tmp, "settings-page2.txt"),
                        "--replay", replay, "--until", str(PAGE_SWITCH_AT + 1.6)],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit("first_frames.py: %s, the second page, failed:\n%s" % (tidyup, r.stderr))
    pictures = shown_pictures(r.stdout.splitlines(), everything=True).get("LevelScreen", set())
    if "Vemo_LS_BG2.jpg" not in pictures:
        sys.exit("first_frames.py: the page switch at %s did not open the second page" %
                 (PAGE_SWITCH,))
    return pictures


def self_test():
    """A node counts when it and its parents are visible, it is not transparent, and some of
    it lies on the screen; one squeezed flat (a close-up waiting at scale 0, its children with
    it) does not. Returns the problems found."""
    def node(id, parent, picture, box, visible=True, opacity=255):
        return json.dumps({"id": id, "parent": parent, "picture": picture, "visible": visible,
                           "opacity": opacity, "worldBox": box})
    lines = ['{"scene": "Room"}',
             node(1, None, "Room_BG.png", [0, 0, 1024, 768]),
             node(2, 1, "Room_Dust.png", [100, 100, 200, 160]),
             node(3, 1, "Room_CloseUpBG.png", [512, 384, 512, 384]),
             node(4, 3, "Room_CloseUpPiece.png", [512, 384, 512, 384]),
             node(5, 1, "Room_Flat.png", [100, 100, 300, 100]),
             node(6, 1, "Room_Off.png", [1100, 0, 1300, 100]),
             node(7, 1, "Room_Hidden.png", [0, 0, 100, 100], visible=False),
             node(8, 7, "Room_UnderHidden.png", [0, 0, 100, 100]),
             node(9, 1, "Room_Clear.png", [0, 0, 100, 100], opacity=0)]
    problems = []
    shown = shown_pictures(lines).get("Room", set())
    if shown != {"Room_BG.png", "Room_Dust.png"}:
        problems.append("shown: %s" % sorted(shown))
    made = shown_pictures(lines, everything=True).get("Room", set())
    if len(made) != 9:
        problems.append("made: %s" % sorted(made))
    return problems


def main(argv):
    if argv[1:] == ["--self-test"]:
        problems = self_test()
        for p in problems:
            print("first_frames.py self-test:", p)
        sys.exit(1 if problems else 0)
    if len(argv) != 3:
        sys.exit(__doc__)
    tidyup, out = argv[1], argv[2]
    rows, selection, every = set(), set(), set()
    with tempfile.TemporaryDirectory() as tmp:
        replay = os.path.join(tmp, "moments.txt")
        with open(replay, "w") as f:
            f.write("".join("%s dump\n" % t for t in MOMENTS))
        for level in LEVELS:
            settings = os.path.join(tmp, "settings-%d.txt" % level)
            r = subprocess.run([tidyup, "--headless", "--level", str(level), "--seed", "1",
                                "--ads", "none", "--settings", settings, "--replay", replay,
                                "--until", str(MOMENTS[-1] + 0.1)],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            if r.returncode != 0:
                sys.exit("first_frames.py: %s --level %d failed:\n%s" % (tidyup, level, r.stderr))
            for scene, pictures in shown_pictures(r.stdout.splitlines()).items():
                if scene != "LoadingScreen":
                    rows |= {(scene, p) for p in pictures}
            made = shown_pictures(r.stdout.splitlines(), everything=True)
            for scene, pictures in made.items():
                every |= pictures
            if level == LEVEL_SELECTION:
                selection = made.get("LevelScreen", set()) | second_page(tidyup, tmp)
                every |= selection
    # The title opens the level selection with no loading screen between: the title's
    # list takes every picture the level selection makes (its second page and popup too),
    # so that its first frame reads no file.
    rows |= {("MainScreen", p) for p in selection}
    # "*": every picture any scene makes, whose sizes the game reads ahead a few a frame.
    rows |= {("*", p) for p in every}
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".tmp", "w") as f:
        f.write("".join("%s\t%s\n" % r for r in sorted(rows)))
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main(sys.argv)
