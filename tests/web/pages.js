// A check's pages in whatever engine drives them (through its adapter, engines/*.js): opened,
// visited, watched from within and left, with the errors each saw kept. `t` is the check
// list's state (engine_checks.js: runChecks).
'use strict';
const { serveBuild } = require('./harness');

// How long the page may take to start.
const START_MS = 30000;
const EMPTY_PAGE = 'empty.html';

// Polls fn in the page until it gives something true, or gives up after ms.
async function until(page, fn, arg, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await page.evaluate(fn, arg);
    if (v || Date.now() > end) return v;
    await new Promise(r => setTimeout(r, 100));
  }
}

// What the page writes to its console (the event log among it), its errors and the kind of
// its last pointer, kept in the page from now on: before the first frame the manual clock has
// run none, and a page whose asset list the test's server holds back has not started.
function watchPage(page) {
  return page.evaluate(() => {
    window.tidyupTest = { lines: [], errors: [], pointerType: null };
    for (const kind of ['log', 'info', 'warn', 'error', 'debug']) {
      const write = console[kind];
      console[kind] = function (...args) {
        tidyupTest.lines.push(args.join(' '));
        return write.apply(console, args);
      };
    }
    window.addEventListener('error', e => tidyupTest.errors.push(e.message));
    window.addEventListener('unhandledrejection', e => tidyupTest.errors.push(String(e.reason)));
    Module.canvas.addEventListener('pointerdown', e => { tidyupTest.pointerType = e.pointerType; });
  });
}

async function started(page) {
  return until(page, () => !!(window.Module && Module.tidyupPage &&
                              Module.tidyupPage.stats().firstFrameMs > 0), null, START_MS);
}

// Errors the page saw, kept before it is left (an engine may reuse a window).
async function harvest(t, page) {
  t.errors.push(...page.errors.splice(0));
  const seen = await page.evaluate(() => window.tidyupTest ? tidyupTest.errors.splice(0) : [])
    .catch(() => []);
  t.errors.push(...seen);
}

async function openPage(t, width, height) {
  const page = await t.browser.page(width, height);
  t.opened.push(page);
  return page;
}

async function leave(t, page) {
  await harvest(t, page);
  if (t.opened.includes(page)) t.opened.splice(t.opened.indexOf(page), 1);
  await page.close();
}

// To `url`, or to `where` on the test's own server.
async function visit(t, page, where) {
  await harvest(t, page);
  await page.goto(/^https?:/.test(where) ? where : t.server.base + where);
}

// A server of the build at an origin of its own (no offline copy, no settings, nothing cached
// there yet), at its root or in the folder `under`, closed with the check list.
async function freshOrigin(t, dir, under) {
  const server = await serveBuild(dir || t.webDir, { ['/' + EMPTY_PAGE]: '<!doctype html>' }, under);
  t.servers.push(server);
  return server;
}

// The game at `url` of `server`, watched from before its start: the server holds the asset
// list back until the page is watched (so only at an origin with no offline copy).
async function watchedFromTheStart(t, page, server, url) {
  const release = server.hold('/packs.json');
  try {
    await visit(t, page, url);
    await watchPage(page);
  } finally {
    release();
  }
  return started(page);
}

// Where the engine forgets a cache's files once nothing holds the cache open (WebKit's
// automation session keeps a site's data in memory so, though the cache's name stays), `page`,
// a page of the site, holds every cache of the site open from now until it is left, as the
// disk a browser keeps them on would. Says whether it does.
async function keepCaches(t, page) {
  if (!t.browser.forgetsUnheldCaches) return false;
  if (!t.cachesNoted) {
    t.report.note('this engine\'s automation session forgets a cache\'s files once nothing holds ' +
                  'the cache open: a page of the site holds the offline copy open meanwhile');
    t.cachesNoted = true;
  }
  await page.evaluate(() => {
    const held = new Map();
    setInterval(() => caches.keys().then(names => {
      for (const name of names) if (!held.has(name)) held.set(name, caches.open(name));
    }), 20);
  });
  return true;
}

// A page of its own that keeps the caches of the site at `url`, where the engine needs one.
async function cacheKeeper(t, url) {
  if (!t.browser.forgetsUnheldCaches) return null;
  const page = await openPage(t, 320, 240);
  await visit(t, page, url);
  await keepCaches(t, page);
  return page;
}

module.exports = { START_MS, EMPTY_PAGE, until, watchPage, started, harvest, openPage, leave, visit,
                   freshOrigin, watchedFromTheStart, keepCaches, cacheKeeper };
