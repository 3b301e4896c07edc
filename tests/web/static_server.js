// The browser build's folder served as any static file server would, on a free loopback
// port; `pages` adds fixed pages by path ({'/empty.html': '<!doctype html>'}), and
// server.serveFrom(dir) serves another folder from then on (a new build).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

function serve(dir, pages = {}) {
  let root = dir;
  const server = http.createServer((req, res) => {
    const pathname = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (pathname in pages) {
      res.writeHead(200, { 'Content-Type': TYPES['.html'] });
      res.end(pages[pathname]);
      return;
    }
    const file = path.join(root, pathname.replace(/^\/+/, '') || 'index.html');
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  server.serveFrom = other => { root = other; };
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };
