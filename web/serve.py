#!/usr/bin/env python3
"""Serves the browser build to this machine and the local network: only the game's files,
so the build folder's other contents (paths, caches) are not on show."""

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


def entry_for(path):
    if path in FILES:
        return FILES[path]
    if PACK.match(path):
        return (path[1:], "application/octet-stream")
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: serve.py BUILD_DIR PORT")
    root, port = sys.argv[1], int(sys.argv[2])

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.reply(body_too=True)

        def do_HEAD(self):
            self.reply(body_too=False)

        def reply(self, body_too):
            entry = entry_for(self.path.split("?", 1)[0])
            if entry is None:
                self.send_error(404)
                return
            try:
                with open(os.path.join(root, entry[0]), "rb") as f:
                    body = f.read()
            except OSError:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", entry[1])
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if body_too:
                self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("", port), Handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
