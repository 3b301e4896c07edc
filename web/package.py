#!/usr/bin/env python3
"""The browser build's asset packs and its offline cache.

  package.py packs ASSET_DIR OUT_DIR
      one file per pack of ASSET_DIR/packs.txt, OUT_DIR/packs/NAME.pack (the files one
      after another), and OUT_DIR/packs.json: for each pack its file, size and the place of
      every file in it.
  package.py worker TEMPLATE OUT BUILD_DIR FILE...
      the service worker: TEMPLATE with the list of files it caches (the FILEs and every
      pack of BUILD_DIR/packs.json) and a version made from their contents, so that a new
      build replaces the cache of the old one.
"""

import hashlib
import json
import os
import sys


def packs(asset_dir, out_dir):
    by_pack = {}
    with open(os.path.join(asset_dir, "packs.txt")) as f:
        for number, line in enumerate(f, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 2 or not all(fields):
                sys.exit("%s/packs.txt:%d: want 'pack<TAB>file', got %r" % (asset_dir, number, line))
            by_pack.setdefault(fields[0], []).append(fields[1])
    if "start" not in by_pack:
        sys.exit("%s/packs.txt: no start pack" % asset_dir)
    # The lists travel in the start pack: the game reads them from its asset folder.
    by_pack["start"] += [f for f in ("packs.txt", "scenes.txt")
                         if os.path.exists(os.path.join(asset_dir, f))]
    os.makedirs(os.path.join(out_dir, "packs"), exist_ok=True)
    index = {}
    for name, files in sorted(by_pack.items()):
        placed, blob = [], bytearray()
        for file in files:
            with open(os.path.join(asset_dir, file), "rb") as f:
                data = f.read()
            placed.append([file, len(blob), len(data)])
            blob += data
        url = "packs/%s.pack" % name
        write(os.path.join(out_dir, url), bytes(blob))
        index[name] = {"url": url, "size": len(blob), "files": placed}
    write(os.path.join(out_dir, "packs.json"),
          json.dumps({"packs": index}, indent=1, sort_keys=True).encode())


def worker(template, out, build_dir, files):
    with open(os.path.join(build_dir, "packs.json")) as f:
        files = list(files) + [p["url"] for p in json.load(f)["packs"].values()]
    digest = hashlib.sha256()
    for file in sorted(files):
        digest.update(file.encode() + b"\0")
        with open(os.path.join(build_dir, file), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(template) as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(sorted(files)))
    write(out, text.encode())


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main(argv):
    if len(argv) == 4 and argv[1] == "packs":
        packs(argv[2], argv[3])
    elif len(argv) >= 5 and argv[1] == "worker":
        worker(argv[2], argv[3], argv[4], argv[5:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
