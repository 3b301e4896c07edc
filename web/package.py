#!/usr/bin/env python3
"""The browser build's asset packs, its offline cache and its compressed copies.

  package.py packs ASSET_DIR OUT_DIR PACK...
      one file per pack of ASSET_DIR/packs.txt, OUT_DIR/packs/NAME.pack (the files one
      after another), and OUT_DIR/packs.json: for each pack its file, size and the place of
      every file in it, and the order the page loads them in (the PACKs first, in their
      order, then any other). The first pack is the one before the first frame: the asset
      lists travel in it.
  package.py worker TEMPLATE OUT BUILD_DIR FILE...
      the service worker: TEMPLATE with the list of files it caches (the FILEs and every
      pack of BUILD_DIR/packs.json), the digest of each (a cached file must be of this
      build) and a version made from them, so that a new build replaces the cache of the
      old one.
  package.py compress BUILD_DIR FILE...
      beside each FILE and each pack, FILE.gz and (with Debian's brotli) FILE.br, for a
      server to send to a browser that takes them; none where they save little.
"""

import base64
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

LISTS = ("packs.txt", "scenes.txt")
# A compressed copy that saves less than this share is not worth a second file.
WORTH = 0.95


def packs(asset_dir, out_dir, order):
    by_pack = {}
    with open(os.path.join(asset_dir, "packs.txt")) as f:
        for number, line in enumerate(f, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 2 or not all(fields):
                sys.exit("%s/packs.txt:%d: want 'pack<TAB>file', got %r" % (asset_dir, number, line))
            by_pack.setdefault(fields[0], []).append(fields[1])
    missing = [p for p in order if p not in by_pack]
    if missing:
        sys.exit("%s/packs.txt: no pack %s" % (asset_dir, ", ".join(missing)))
    # The lists travel in the first pack: the game reads them at its start.
    by_pack[order[0]] += [f for f in LISTS if os.path.exists(os.path.join(asset_dir, f))]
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
    loading = list(order) + sorted(p for p in by_pack if p not in order)
    write(os.path.join(out_dir, "packs.json"),
          json.dumps({"packs": index, "order": loading}, indent=1, sort_keys=True).encode())


def pack_urls(build_dir):
    with open(os.path.join(build_dir, "packs.json")) as f:
        return [p["url"] for p in json.load(f)["packs"].values()]


def worker(template, out, build_dir, files):
    files = sorted(set(files) | set(pack_urls(build_dir)))
    digest = hashlib.sha256()
    integrity = {}
    for file in files:
        with open(os.path.join(build_dir, file), "rb") as f:
            own = hashlib.sha256(f.read()).digest()
        digest.update(file.encode() + b"\0" + own)
        integrity[file] = "sha256-" + base64.b64encode(own).decode()
    with open(template) as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(integrity, indent=1, sort_keys=True))
    write(out, text.encode())


def compress(build_dir, files):
    brotli = shutil.which("brotli")
    for file in sorted(set(files) | set(pack_urls(build_dir))):
        path = os.path.join(build_dir, file)
        with open(path, "rb") as f:
            data = f.read()
        # No time stamp inside: the same build gives the same bytes.
        keep(path + ".gz", gzip.compress(data, 9, mtime=0), len(data))
        if brotli:
            squeezed = subprocess.run([brotli, "-q", "11", "-c", path], check=True,
                                      capture_output=True).stdout
            keep(path + ".br", squeezed, len(data))


def keep(path, data, original):
    if len(data) < WORTH * original:
        write(path, data)
    elif os.path.exists(path):
        os.remove(path)


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main(argv):
    if len(argv) >= 5 and argv[1] == "packs":
        packs(argv[2], argv[3], argv[4:])
    elif len(argv) >= 5 and argv[1] == "worker":
        worker(argv[2], argv[3], argv[4], argv[5:])
    elif len(argv) >= 3 and argv[1] == "compress":
        compress(argv[2], argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
