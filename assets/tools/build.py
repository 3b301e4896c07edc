#!/usr/bin/env python3
"""Builds the game's pictures, sounds and particle files from assets/.

  build.py list                         groups, their sources and their outputs (for CMake)
  build.py build GROUP OUTDIR CACHEDIR  make one group; only changed items are redone
  build.py catalog [--check] FILE       write (or compare with) the picture catalog
  build.py names                        every asset name, one a line
  build.py icon KIND SIZE OUT           a home-screen icon of the game's logo (KIND: any,
                                        maskable, apple)

An item is redone when its recipe (the SVG text of a picture, the command
lines of a sound) differs from the one kept in CACHEDIR, or its output is
missing. Unchanged outputs are only touched so that make sees them as new.
"""

import concurrent.futures
import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "art"))
sys.path.insert(0, os.path.join(ROOT, "sounds"))

import registry  # noqa: E402
import svg  # noqa: E402

SHARED = [os.path.join(HERE, f) for f in ("build.py", "registry.py", "svg.py")]
ART_SHARED = sorted(glob.glob(os.path.join(ROOT, "art", "lib_*.py"))) + [os.path.join(ROOT, "art", "touch_targets.py")]
SOUND_SHARED = sorted(glob.glob(os.path.join(ROOT, "sounds", "lib_*.py"))) + [
    os.path.join(ROOT, "sounds", f) for f in ("tune.py", "loudness.py")]


def load():
    import importlib
    for pattern in ("art", "sounds"):
        for f in sorted(glob.glob(os.path.join(ROOT, pattern, "*.py"))):
            base = os.path.basename(f)[:-3]
            if not base.startswith("lib_"):
                importlib.import_module(base)
    for f in sorted(glob.glob(os.path.join(ROOT, "particles", "*.plist"))):
        registry.PARTICLES[os.path.basename(f)] = f
    import touch_targets
    touch_targets.enlarge(registry.PICTURES)


def groups():
    """group -> (sources, outputs)"""
    out = {}
    for p in registry.PICTURES.values():
        srcs, outs = out.setdefault(p.group, (set(SHARED + ART_SHARED), []))
        srcs.add(p.source)
        outs.append(p.name)
    for s in registry.SOUNDS.values():
        srcs, outs = out.setdefault(s.group, (set(SHARED + SOUND_SHARED), []))
        srcs.add(s.source)
        outs.append(s.name)
    if registry.PARTICLES:
        srcs, outs = out.setdefault("particles", (set(SHARED), []))
        for name, f in registry.PARTICLES.items():
            srcs.add(f)
            outs.append(name)
    return out


def picture_svg(p):
    canvas = registry.Canvas(p.drawn_w, p.drawn_h, p.origin)
    body = p.draw(canvas)
    if (p.w, p.h) != (p.drawn_w, p.drawn_h):
        body = ['<g transform="translate(%s %s)">' % (svg.n((p.w - p.drawn_w) / 2),
                                                       svg.n((p.h - p.drawn_h) / 2))] + \
            list(body) + ["</g>"]
    return svg.document(p.w, p.h, body, p.background)


def run(argv):
    r = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed:\n%s" % (" ".join(argv), r.stderr.decode(errors="replace")))


# PNGs are quantised to a 256-colour palette with dithering: about a third of the bytes, and
# no banding a screenshot of any scene shows at this quality. A picture pngquant cannot get
# that close stays as drawn.
PNGQUANT = ["pngquant", "--quality=60-90", "--speed", "1", "--strip", "--force"]
JPEG_QUALITY = "88"


def make_picture(p, outdir, cachedir):
    # The recipe is the drawing and how it is compressed: a new setting remakes every picture.
    text = picture_svg(p) + "\n<!-- %s -->\n" % " ".join(
        ["jpeg", JPEG_QUALITY] if p.jpeg else PNGQUANT)
    out = os.path.join(outdir, p.name)
    kept = os.path.join(cachedir, p.name + ".svg")
    if os.path.exists(out) and os.path.exists(kept) and open(kept).read() == text:
        os.utime(out)
        return False
    with tempfile.TemporaryDirectory(dir=cachedir) as tmp:
        src = os.path.join(tmp, "p.svg")
        with open(src, "w") as f:
            f.write(picture_svg(p))
        png = os.path.join(tmp, "p.png")
        run(["rsvg-convert", "-w", str(p.w), "-h", str(p.h), "-o", png, src])
        if p.jpeg:
            done = os.path.join(tmp, "p.jpg")
            run(["convert", png, "-strip", "-background", "white", "-flatten",
                 "-sampling-factor", "2x2", "-quality", JPEG_QUALITY, done])
        else:
            done = quantised(png, os.path.join(tmp, "q.png"))
        os.replace(done, out)
    with open(kept, "w") as f:
        f.write(text)
    return True


def quantised(png, out):
    r = subprocess.run(PNGQUANT + ["--output", out, "--", png],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # 98: no smaller than the original; 99: below the quality floor. Both keep the original.
    if r.returncode in (98, 99):
        return png
    if r.returncode != 0:
        raise RuntimeError("pngquant failed:\n%s" % r.stderr.decode(errors="replace"))
    return out


def make_sound(s, outdir, cachedir):
    recipe = repr(s.steps)
    out = os.path.join(outdir, s.name)
    kept = os.path.join(cachedir, s.name + ".recipe")
    if os.path.exists(out) and os.path.exists(kept) and open(kept).read() == recipe:
        os.utime(out)
        return False
    with tempfile.TemporaryDirectory(dir=cachedir) as tmp:
        result = os.path.join(tmp, "out.mp3")
        for step in s.steps:
            if callable(step):
                step(tmp)
            else:
                run([a.replace("{tmp}", tmp).replace("{out}", result) for a in step])
        os.replace(result, out)
    with open(kept, "w") as f:
        f.write(recipe)
    return True


def make_particle(name, src, outdir):
    out = os.path.join(outdir, name)
    data = open(src, "rb").read()
    if os.path.exists(out) and open(out, "rb").read() == data:
        os.utime(out)
        return False
    shutil.copyfile(src, out)
    return True


def build(group, outdir, cachedir):
    os.makedirs(outdir, exist_ok=True)
    cachedir = os.path.join(cachedir, group)
    os.makedirs(cachedir, exist_ok=True)
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for p in registry.PICTURES.values():
            if p.group == group:
                jobs.append((p.name, pool.submit(make_picture, p, outdir, cachedir)))
        for s in registry.SOUNDS.values():
            if s.group == group:
                jobs.append((s.name, pool.submit(make_sound, s, outdir, cachedir)))
        if group == "particles":
            for name, src in registry.PARTICLES.items():
                jobs.append((name, pool.submit(make_particle, name, src, outdir)))
        remade, failed = 0, 0
        for name, job in jobs:
            try:
                remade += job.result()
            except Exception as e:  # report every broken item, not just the first
                failed += 1
                print("asset %s: %s" % (name, e), file=sys.stderr)
    if failed:
        sys.exit(1)
    print("%s: %d of %d remade" % (group, remade, len(jobs)))


# The home-screen icons: the loading screen's badge, as each home screen shows it. "any"
# is the badge alone, shown as it is (a tab, a desktop); "maskable" the badge on the
# loading screen's sky within the middle 80 % that a round or rounded mask leaves whole
# (the badge's rim is 0.49 of its width from its centre); "apple" the badge larger on the
# sky, opaque (a home screen shows transparency black), for the rounded square an iPhone
# or iPad cuts.
ICON_LOGO = "Loading_Logo.png"
ICON_SKY = "#6cc3f0"
ICON_KINDS = {"any": (1.0, "none"), "maskable": (0.7, ICON_SKY), "apple": (0.8, ICON_SKY)}


def icon(kind, size, out):
    share, backdrop = ICON_KINDS[kind]
    logo = registry.PICTURES[ICON_LOGO]
    inner = round(size * share)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "logo.svg")
        with open(src, "w") as f:
            f.write(picture_svg(logo))
        png = os.path.join(tmp, "logo.png")
        run(["rsvg-convert", "-w", str(inner), "-h", str(inner), "-o", png, src])
        done = os.path.join(tmp, "icon.png")
        run(["convert", "-size", "%dx%d" % (size, size), "xc:" + backdrop, png,
             "-gravity", "center", "-composite", "-depth", "8", "-strip", done])
        shutil.copyfile(done, out)


def catalog(path, check_only=False):
    rows = ["name\twidth\theight\tshows\tsize follows from"]
    for name in sorted(registry.PICTURES, key=str.lower):
        p = registry.PICTURES[name]
        rows.append("\t".join([name, str(p.w), str(p.h), p.what, p.derived]))
    text = "\n".join(rows) + "\n"
    if check_only:
        if not os.path.exists(path) or open(path).read() != text:
            sys.exit("%s is not up to date: run assets/tools/build.py catalog %s" % (path, path))
        return
    with open(path, "w") as f:
        f.write(text)


def main(argv):
    load()
    if len(argv) >= 2 and argv[1] == "list":
        for grp, (srcs, outs) in sorted(groups().items()):
            print("%s\t%s\t%s" % (grp, ",".join(sorted(srcs)), ",".join(sorted(outs))))
    elif len(argv) == 5 and argv[1] == "build":
        if argv[2] not in groups():
            sys.exit("unknown asset group: " + argv[2])
        build(argv[2], argv[3], argv[4])
    elif len(argv) == 3 and argv[1] == "catalog":
        catalog(argv[2])
    elif len(argv) == 4 and argv[1] == "catalog" and argv[2] == "--check":
        catalog(argv[3], check_only=True)
    elif len(argv) == 5 and argv[1] == "icon" and argv[2] in ICON_KINDS and argv[3].isdigit():
        icon(argv[2], int(argv[3]), argv[4])
    elif len(argv) == 2 and argv[1] == "names":
        names = list(registry.PICTURES) + list(registry.SOUNDS) + list(registry.PARTICLES)
        print("\n".join(sorted(names)))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
