// Keeps the game playable offline: the first visit caches the build and every asset pack;
// later visits are served from that cache. A new build has a new version, and so a new
// cache, which replaces the old one once no page of the old build is open (a page must
// not get a pack of another build than its index).
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'tidyup-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('tidyup-') && k !== CACHE)
                                  .map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own options (?seed, ?autoplay) do not make another page.
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then(hit => hit || fetch(request)));
});
