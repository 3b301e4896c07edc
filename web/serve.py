#!/usr/bin/env python3
"""Serves the browser build to this machine and the local network: only the game's files,
so the build folder's other contents (paths, caches) are not on show.

A file's compressed copy beside it (FILE.br, FILE.gz, made by the build) goes to a browser
that accepts it, with Content-Encoding. Every answer carries an ETag of its bytes and asks
the browser to check it again before use: a browser (or the service worker, filling its
offline copy) that has the file already is told so in a few bytes. Connections are kept
open between requests."""

import hashlib
import http.server
import os
import re
import sys

FILES = {
    "/": ("index.html", "text/html; charset=utf-8"),
    "/index.html": ("index.html", "text/html; charset=utf-8"),
    "/tidyup.js": ("tidyup.js", "text/javascript"),
    "/tidyup.wasm": ("tidyup.wasm", "application/wasm"),
    "/packs.js": ("packs.js", "text/javascript"),
    "/packs.json": ("packs.json", "application/json"),
    "/sw.js": ("sw.js", "text/javascript"),
    "/manifest.webmanifest": ("manifest.webmanifest", "application/manifest+json"),
    "/icon-192.png": ("icon-192.png", "image/png"),
    "/icon-512.png": ("icon-512.png", "image/png"),
    "/icon-maskable-192.png": ("icon-maskable-192.png", "image/png"),
    "/icon-maskable-512.png": ("icon-maskable-512.png", "image/png"),
    "/apple-touch-icon.png": ("apple-touch-icon.png", "image/png"),
}
# The asset packs, by name only: nothing else of the build folder.
PACK = re.compile(r"^/packs/[a-z]+\.pack$")
# Best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def entry_for(path):
    if path in FILES:
        return FILES[path]
    if PACK.match(path):
        return (path[1:], "application/octet-stream")
    return None


def accepted(header):
    """The content codings an Accept-Encoding header allows (a q of 0 refuses one)."""
    allowed = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            allowed.add(name)
    return allowed


def choose(root, file, accept_encoding):
    """(path, coding or None): the best copy of `file` the browser takes. A compressed copy
    older than its file is left alone: it is of an earlier build."""
    path = os.path.join(root, file)
    allowed = accepted(accept_encoding)
    try:
        plain = os.stat(path).st_mtime_ns
    except OSError:
        return path, None
    for coding, suffix in ENCODINGS:
        if coding in allowed or "*" in allowed:
            try:
                if os.stat(path + suffix).st_mtime_ns >= plain:
                    return path + suffix, coding
            except OSError:
                pass
    return path, None


def etag_of(body, coding):
    return '"%s%s"' % (hashlib.sha256(body).hexdigest()[:32], "-" + coding if coding else "")


def matches(if_none_match, etag):
    for tag in (if_none_match or "").split(","):
        tag = tag.strip()
        if tag == "*" or (tag[2:] if tag.startswith("W/") else tag) == etag:
            return True
    return False


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: serve.py BUILD_DIR PORT")
    root, port = sys.argv[1], int(sys.argv[2])

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            self.reply(body_too=True)

        def do_HEAD(self):
            self.reply(body_too=False)

        def reply(self, body_too):
            entry = entry_for(self.path.split("?", 1)[0])
            if entry is None:
                self.send_error(404)
                return
            path, coding = choose(root, entry[0], self.headers.get("Accept-Encoding"))
            try:
                with open(path, "rb") as f:
                    body = f.read()
            except OSError:
                self.send_error(404)
                return
            etag = etag_of(body, coding)
            fresh = matches(self.headers.get("If-None-Match"), etag)
            self.send_response(304 if fresh else 200)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            if fresh:
                self.end_headers()
                return
            self.send_header("Content-Type", entry[1])
            if coding:
                self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if body_too:
                self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("", port), Handler)
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
