// The browser build's folder served as any static file server would, on a free loopback
// port; `pages` adds fixed pages by path ({'/empty.html': '<!doctype html>'}).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

function serve(dir, pages = {}) {
  const server = http.createServer((req, res) => {
    const pathname = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (pathname in pages) {
      res.writeHead(200, { 'Content-Type': TYPES['.html'] });
      res.end(pages[pathname]);
      return;
    }
    const file = path.join(dir, pathname.replace(/^\/+/, '') || 'index.html');
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };
