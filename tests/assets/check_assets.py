#!/usr/bin/env python3
"""Fails when a file the game can load is missing from the asset folder or is
not a real file of its format, or when a picture's size differs from the catalog.

  check_assets.py ASSET_DIR REPO_ROOT   check the built assets
  check_assets.py --self-test           check that the checker catches what it should

Names come from three places: string literals in the game's code, the list of
every name the game refers to (assets/names.txt) and the picture catalog
(assets/catalog.tsv). Numbered names in the code ("Dust%d.png") are expanded
with the ranges below; a numbered name without a range is matched against
names.txt, and one that matches nothing is reported.
"""

import os
import plistlib
import re
import struct
import sys
import tempfile

CODE_DIRS = ["frame", "ads", "toolkit", "menus", "rooms", "app"]
CODE_EXTS = (".h", ".hpp", ".cpp", ".cc", ".inl")
NAME = re.compile(r'"([A-Za-z0-9_%\-]+\.(?:png|jpg|mp3|plist))"')
NUMBER = re.compile(r"%0?\d*[di]")

# Numbered names and the numbers the game fills in, one range per %d or %i.
RANGES = {
    "BathRoom_Garbage%i.png": [range(0, 11)],
    "Kitchen_Garbage%i.png": [range(0, 23)],
    "Dust%d.png": [range(1, 7)],
    "Dustbin%d.png": [range(1, 14)],
    "ExpVacNo%d.mp3": [range(1, 7)],
    "PC_Particle%d.plist": [range(2, 4)],
    "Garden_BenchCut%i.png": [range(1, 4)],
    "Garden_BenchWoodU%i.png": [range(1, 4)],
    "Garden_FlowerHubDark%i.png": [range(1, 5)],
    "Garden_FlowerHubP%i.png": [range(1, 5)],
    "Garden_FlowerHubU%i.png": [range(1, 5)],
    "Garden_Nail%iAn%i.png": [range(1, 3), range(1, 5)],
    "Garden_Nail%iAn1.png": [range(1, 3)],
    "MirrorPartTool%d.png": [range(1, 6)],
    "MirrorPartUse%d.png": [range(1, 6)],
    "SW_Garbage%d.png": [range(1, 10)],
    "SW_NidA%d.png": [range(1, 10)],
    "SpreyDust%d.png": [range(1, 6)],
    "Vemo_LS_LvlBrd%d.png": [range(1, 5)],
    "Vemo_LS_LvlBtn%d.png": [range(1, 10)],
    "WV_BasketCloth%d.png": [range(1, 7)],
    "WV_CleanCloth%d.png": [range(1, 7)],
    "WV_ClothAnim%d.png": [range(1, 42)],
    "WV_MachineCloth%d.png": [range(1, 7)],
    "WV_RopeCloth%d.png": [range(1, 7)],
    "WV_RopeClothShade%d.png": [range(1, 7)],
    "Wall_Tool%d.png": [range(1, 4)],
    "Wall_Use%d.png": [range(1, 4)],
    "WaterDst%d.png": [range(1, 6)],
}


def expand(pattern, ranges):
    names = [pattern]
    for r in ranges:
        names = [NUMBER.sub(str(i), nm, count=1) for nm in names for i in r]
    return names


def code_names(root):
    """name -> first place it is used, for every loadable name in the code."""
    found = {}
    for d in CODE_DIRS:
        for base, _, files in os.walk(os.path.join(root, d)):
            for f in sorted(files):
                if not f.endswith(CODE_EXTS):
                    continue
                path = os.path.join(base, f)
                with open(path, encoding="utf-8", errors="replace") as src:
                    for lineno, line in enumerate(src, 1):
                        for m in NAME.finditer(line):
                            found.setdefault(m.group(1), "%s:%d" % (os.path.relpath(path, root),
                                                                    lineno))
    return found


def listed_names(path):
    with open(path) as f:
        return [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]


def catalog_sizes(path):
    sizes = {}
    with open(path) as f:
        next(f)
        for ln in f:
            cols = ln.rstrip("\n").split("\t")
            sizes[cols[0]] = (int(cols[1]), int(cols[2]))
    return sizes


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def jpeg_size(data):
    if data[:3] != b"\xff\xd8\xff":
        return None
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return (w, h)
        i += 2 + length
    return None


def is_mp3(data):
    if data[:3] == b"ID3":
        return True
    return len(data) > 4 and data[0] == 0xFF and (data[1] & 0xE0) == 0xE0


def problem(asset_dir, name, want_size=None):
    """What is wrong with one asset, or None."""
    path = os.path.join(asset_dir, name)
    if not os.path.isfile(path):
        return "missing"
    with open(path, "rb") as f:
        data = f.read()
    ext = name.rsplit(".", 1)[1]
    if ext in ("png", "jpg"):
        size = png_size(data) if ext == "png" else jpeg_size(data)
        if size is None:
            return "not a %s file" % ext.upper().replace("JPG", "JPEG")
        if want_size and tuple(size) != want_size:
            return "is %dx%d, the catalog says %dx%d" % (size + want_size)
    elif ext == "mp3":
        if not is_mp3(data):
            return "not an MP3 file"
    elif ext == "plist":
        try:
            fields = plistlib.loads(data, fmt=plistlib.FMT_XML)
        except Exception as e:
            return "not an XML property list (%s)" % e
        texture = fields.get("textureFileName") if isinstance(fields, dict) else None
        if texture and not os.path.isfile(os.path.join(asset_dir, texture)):
            return "its texture %s is missing" % texture
    return None


def check(asset_dir, root):
    wanted = {}
    for name in listed_names(os.path.join(root, "assets", "names.txt")):
        wanted.setdefault(name, "assets/names.txt")
    listed = set(wanted)
    errors = []
    for name, where in sorted(code_names(root).items()):
        if NUMBER.search(name):
            if name in RANGES:
                expanded = expand(name, RANGES[name])
            else:
                rx = re.compile("^" + NUMBER.sub(r"\\d+", re.escape(name)) + "$")
                expanded = [nm for nm in listed if rx.match(nm)]
                if not expanded:
                    errors.append("%s (%s): numbered name with no range and no listed match"
                                  % (name, where))
            for nm in expanded:
                wanted.setdefault(nm, where)
        elif "%" not in name:
            wanted.setdefault(name, where)
    sizes = catalog_sizes(os.path.join(root, "assets", "catalog.tsv"))
    for name in sizes:
        wanted.setdefault(name, "assets/catalog.tsv")
    for name, where in sorted(wanted.items()):
        p = problem(asset_dir, name, sizes.get(name))
        if p:
            errors.append("%s (%s): %s" % (name, where, p))
    return errors, len(wanted)


def self_test():
    """The checker must notice a missing file, a wrong format, a wrong size and a
    numbered name in the code that has no range."""
    with tempfile.TemporaryDirectory() as tmp:
        root, out = os.path.join(tmp, "repo"), os.path.join(tmp, "assets")
        os.makedirs(os.path.join(root, "assets"))
        os.makedirs(os.path.join(root, "rooms"))
        os.makedirs(out)
        png = b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + struct.pack(">II", 40, 40)
        files = {"Good.png": png + b"\0" * 9, "Wrong.png": b"GIF89a", "Big.png": png + b"\0" * 9,
                 "Song.mp3": b"ID3\4\0", "Noise.mp3": b"RIFF....WAVE",
                 "Fx.plist": plistlib.dumps({"textureFileName": "Gone.png"})}
        for name, data in files.items():
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)
        with open(os.path.join(root, "assets", "names.txt"), "w") as f:
            f.write("# test\nGood.png\nSong.mp3\nMissing.jpg\n")
        with open(os.path.join(root, "assets", "catalog.tsv"), "w") as f:
            f.write("name\twidth\theight\tshows\tsize\nGood.png\t40\t40\t\t\nBig.png\t64\t40\t\t\n")
        with open(os.path.join(root, "rooms", "Room.cpp"), "w") as f:
            f.write('a("Wrong.png"); b("Noise.mp3"); c("Fx.plist"); d("Step%d.png");\n')
        errors, _ = check(out, root)
    expected = {"Missing.jpg": "missing", "Wrong.png": "not a PNG", "Big.png": "is 40x40",
                "Noise.mp3": "not an MP3", "Fx.plist": "texture Gone.png",
                "Step%d.png": "no range"}
    bad = []
    for name, what in expected.items():
        if not any(e.startswith(name + " ") and what in e for e in errors):
            bad.append("not reported: %s %s" % (name, what))
    if len(errors) != len(expected):
        bad.append("reported %d problems, expected %d:\n  %s" % (len(errors), len(expected),
                                                                "\n  ".join(errors)))
    return bad


def main(argv):
    if argv[1:] == ["--self-test"]:
        bad = self_test()
        for b in bad:
            print(b)
        return 1 if bad else 0
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    errors, count = check(argv[1], argv[2])
    for e in errors:
        print(e)
    print("%d asset names checked, %d problems" % (count, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
