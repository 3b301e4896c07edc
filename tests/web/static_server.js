// The browser build's folder served as any static file server would, on a free loopback
// port, at the site's root or in the folder `under` ('/game/'); `pages` adds fixed pages by
// path ({'/empty.html': '<!doctype html>'}),
// server.serveFrom(dir) serves another folder from then on (a new build), and
// server.hold(pathname) keeps that file's answers back until the release it gives is called
// (a slow network, in any browser).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

function serve(dir, pages = {}, under = '/') {
  let root = dir;
  const held = new Map();
  const server = http.createServer(async (req, res) => {
    const pathname = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (held.has(pathname)) await held.get(pathname);
    if (pathname in pages) {
      res.writeHead(200, { 'Content-Type': TYPES['.html'] });
      res.end(pages[pathname]);
      return;
    }
    const file = path.join(root, pathname.slice(under.length).replace(/^\/+/, '') || 'index.html');
    if (!pathname.startsWith(under) || !file.startsWith(root + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  server.serveFrom = other => { root = other; };
  server.hold = pathname => {
    let release;
    held.set(pathname, new Promise(resolve => { release = resolve; }));
    return () => {
      held.delete(pathname);
      release();
    };
  };
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };
