// Keeps the game playable offline. The page registers it once every asset pack has come, so
// the install finds the build in the browser's HTTP cache and only asks the server whether
// each file is still the same, instead of fetching the build a second time. Each file must
// match its digest below: a cache holds one build and nothing else. The game's page, at any
// of its addresses (the folder itself or index.html, with any query), is answered from the
// same cache as the files it loads. A new build has a new version, and so a new cache, which
// replaces the old one once no page of the old build is open.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'tidyup-' + VERSION;
// Each file the page may fetch, with its digest (as a subresource integrity value).
const FILES = @FILES@;
const PAGE = 'index.html';
const MATCH = { ignoreVary: true };

function scopePath() {
  return new URL(self.registration.scope).pathname;
}

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(
    Object.keys(FILES).map(f => new Request(f, { cache: 'no-cache', integrity: FILES[f] })))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('tidyup-') && k !== CACHE)
                                  .map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const file = url.pathname.startsWith(scopePath()) ? url.pathname.slice(scopePath().length) : null;
  if (request.mode === 'navigate') {
    // Other pages of the same site are not the game's.
    if (file !== '' && file !== PAGE) return;
    event.respondWith(caches.open(CACHE).then(cache => cache.match(PAGE, MATCH))
      .then(hit => hit || fetch(request)));
    return;
  }
  // Any other file (a favicon the browser asks for itself) is the browser's own fetch: passed
  // on through the worker, its failure offline was reported as the worker's.
  if (file === null || !FILES[file]) return;
  // A file of the build that is not in the cache (the browser cleared it) comes from the
  // network only as this build's.
  event.respondWith(caches.open(CACHE).then(cache => cache.match(request, MATCH))
    .then(hit => hit || fetch(new Request(request, { integrity: FILES[file] }))));
});
