// The browser build on a child's real network. In every engine (engine_checks.js runs
// ENGINE_CHECKS through the engine's adapter, at origins of their own):
//   roomBeforeItsPack  the test's server holds the gym's pack back: the autoplay player
//                      chooses the gym, waits on the loading screen's dots and, once the pack
//                      is in, plays the room to its end with no error line;
//   storedSettings     stored texts the game cannot read (a NUL, binary, too big) kept whole
//                      under ".bad", the game on its defaults;
//   twoBuilds          two builds served in turn from a folder of the site to one profile:
//                      every page holds one build, an old one until its pages are gone, then
//                      the new; offline, the page starts at the folder and its index.html,
//                      with and without a query.
// In chromium alone (browser_test.js runs these, through its own protocol):
//   serverAnswers      web/serve.py: the compressed copy a browser takes, 304 for one it has;
//   slowFirstVisit     a first visit over a phone's network (CDP throttling, service workers
//                      blocked) served by web/serve.py: only the first pack before the first
//                      frame, the code compressed; then the room before its pack, as above.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { spawnSync } = require('child_process');
const { serveOnFreePort } = require('../../web/serve_on_free_port');
const h = require('./harness');
const { EMPTY_PAGE, until, started, openPage, leave, visit, freshOrigin, watchedFromTheStart,
        keepCaches } = require('./pages');

// Lighthouse's mobile network.
const MOBILE = { offline: false, latency: 150, downloadThroughput: 1.6 * 1024 * 1024 / 8,
                 uploadThroughput: 750 * 1024 / 8 };
// Game seconds per real second for the autoplay player's room: its 200 game seconds in a few.
const SPEED = 60;
const HELD_PACK = 'gym';
const HELD_ROOM = 'Gym';
// How long the loading screen is watched waiting, and the held room may take to play.
const WAITING_MS = 1500;
const ROOM_MS = 120000;
const MARK_FILE = 'build-mark.txt';
const GAME_FOLDER = 'game/';

// Resolves to what the (possibly async) predicate gives once it gives something true, or
// fails after timeoutMs naming `what`.
async function waitFor(predicate, what, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const got = await predicate();
    if (got) return got;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise(r => setTimeout(r, 50));
  }
}

// Pixels of the checkered placeholder a missing picture is drawn with, in a screenshot.
function magentaPixels(png) {
  const d = h.decodePng(png).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] > 250 && d[i + 1] < 5 && d[i + 2] > 250) n++;
  return n;
}

// The page's autoplay player reaches the level selection and chooses the gym, whose pack is
// held back: the loading screen waits, no placeholder drawn; once released, the gym opens whole
// and the player finishes it with no error line. lines() gives the event log so far,
// screenshot(file) writes the page's picture, release() lets the pack come.
async function waitsForItsPack({ lines, screenshot, release, check, shot }) {
  const seen = async re => (await lines()).findIndex(l => re.test(l));
  const levels = /\tscene\tLevelScreen$/;
  await waitFor(async () => (await seen(levels)) >= 0, 'the level selection', 60000);
  const chosen = await seen(levels);
  await waitFor(async () => (await lines()).slice(chosen).some(l => /\tscene\tLoadingScreen$/.test(l)),
                'the waiting loading screen', 60000);
  await new Promise(r => setTimeout(r, WAITING_MS));
  await screenshot(shot);
  const stillWaiting = (await seen(new RegExp('\tscene\t' + HELD_ROOM + '$'))) < 0;
  const magenta = magentaPixels(fs.readFileSync(shot));
  check(stillWaiting && magenta === 0,
        'a room chosen before its pack: the loading screen waits, no placeholder drawn (' +
        magenta + ' magenta pixels; ' + path.basename(shot) + ')');
  release();
  const finished = new RegExp('\tautoplay\tcomplete\t' + HELD_ROOM + '$');
  const done = await waitFor(async () => (await seen(finished)) >= 0, 'the ' + HELD_ROOM + ' done', ROOM_MS)
    .then(() => true, e => { console.log(e.message); return false; });
  const errors = (await lines()).filter(l => /\terror\t/.test(l));
  check(done && errors.length === 0,
        'then the ' + HELD_ROOM + ' opens whole and the autoplay player finishes it, no error line (' +
        errors.slice(0, 5).join('; ') + ')');
}

// --- in every engine ---

// The test's server holds the room's pack back, as a slow network would, in any engine.
async function roomBeforeItsPack(t) {
  const server = await freshOrigin(t);
  const release = server.hold('/packs/' + HELD_PACK + '.pack');
  const page = await openPage(t, h.WIDTH, h.HEIGHT);
  try {
    const url = server.base + '?autoplay&log&seed=1&speed=' + SPEED;
    if (!t.report.check(await watchedFromTheStart(t, page, server, url),
                        'pack held back: the game shows its first frame')) return;
    await waitsForItsPack({
      lines: () => page.evaluate(() => tidyupTest.lines), screenshot: file => page.screenshot(file),
      release, check: t.report.check, shot: path.join(t.outDir, 'waiting-for-pack-' + t.engine + '.png') });
  } finally {
    release();
  }
  await leave(t, page);
}

// Texts a game cannot read, made in the page: a lone surrogate crosses no driver's wire whole.
const STORED_TEXTS = ['a NUL', 'binary', 'over the size bound'];
function storedText(what) {
  if (what === 'a NUL') return 'FIRSTTIME bool true\nMULTILANGNO int 3\n\0REMOVE_AD_FLAG bool true\n';
  if (what === 'binary') {
    return 'FIRSTTIME bool true\n' + Array.from({ length: 256 }, (_, i) => String.fromCharCode(i))
      .join('') + '\ud800\n';
  }
  return 'FIRSTTIME bool true\n' + '#'.repeat(4 << 20) + '\n';
}

// Each at an origin of its own, whose page is watched from its start: the corrupt text is
// logged before the first frame.
async function storedSettings(t) {
  for (const what of STORED_TEXTS) {
    const server = await freshOrigin(t);
    const page = await openPage(t, h.WIDTH, h.HEIGHT);
    await visit(t, page, server.base + EMPTY_PAGE);
    const stored = await page.evaluate(([make, w]) => {
      try {
        localStorage.clear();
        localStorage.setItem('tidyup.settings', (0, eval)('(' + make + ')')(w));
        return 'stored';
      } catch (e) {
        return e.name;
      }
    }, [storedText.toString(), what]);
    if (!t.report.check(stored === 'stored', 'a stored text with ' + what + ' can be stored (' + stored + ')') ||
        !t.report.check(await watchedFromTheStart(t, page, server, server.base + 'index.html?manualclock&log'),
                        'a stored text with ' + what + ': the game shows its first frame')) {
      await leave(t, page);
      continue;
    }
    const kept = await page.evaluate(([make, w]) => ({
      bad: localStorage.getItem('tidyup.settings.bad') === (0, eval)('(' + make + ')')(w),
      now: localStorage.getItem('tidyup.settings'),
      corrupt: tidyupTest.lines.some(l => /\terror\tstored settings corrupt/.test(l)) }),
    [storedText.toString(), what]);
    t.report.check(kept.bad && kept.corrupt && /FIRSTTIME bool true/.test(kept.now || '') &&
                   /MULTILANGNO int 6/.test(kept.now || ''),
                   'a stored text with ' + what + ': kept whole as .bad, the game on its defaults (' +
                   JSON.stringify(kept) + ')');
    await leave(t, page);
  }
}

// The files the build's service worker keeps, as its sw.js lists them.
function cachedFiles(webDir) {
  const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8');
  return Object.keys(JSON.parse(/const FILES = (\{[^;]*\});/.exec(worker)[1]));
}

// A copy of the build that says which it is: in its page, its code and its first pack.
function markedBuild(webDir, dir, mark) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'packs'), { recursive: true });
  const cached = cachedFiles(webDir);
  for (const f of cached) fs.copyFileSync(path.join(webDir, f), path.join(dir, f));
  const index = JSON.parse(fs.readFileSync(path.join(webDir, 'packs.json')));
  const page = path.join(dir, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<head>',
                   '<head>\n<meta name="tidyup-build" content="' + mark + '">'));
  fs.appendFileSync(path.join(dir, 'tidyup.js'), '\nModule.tidyupBuild = "' + mark + '";\n');
  const first = index.packs[index.order[0]];
  fs.appendFileSync(path.join(dir, first.url), mark);
  first.files.push([MARK_FILE, first.size, mark.length]);
  first.size += mark.length;
  fs.writeFileSync(path.join(dir, 'packs.json'), JSON.stringify(index));
  const root = path.resolve(__dirname, '..', '..');
  const r = spawnSync('python3', [path.join(root, 'web', 'package.py'), 'worker',
                                  path.join(root, 'web', 'sw.js'), path.join(dir, 'sw.js'), dir]
                                 .concat(cached), { stdio: 'inherit' });
  if (r.status !== 0) throw new Error('package.py worker failed for build ' + mark);
}

// Which build the page, its code and its assets are of.
async function buildOf(page) {
  if (!(await started(page))) return { started: false };
  return page.evaluate(file => {
    let pack = null;
    try { pack = new TextDecoder().decode(FS.readFile('/assets/' + file)); } catch (e) { /* none */ }
    const meta = document.querySelector('meta[name="tidyup-build"]');
    return { page: meta && meta.content, code: Module.tidyupBuild || null, pack };
  }, MARK_FILE);
}

function oneBuild(b, mark) {
  return b.page === mark && b.code === mark && b.pack === mark;
}

// Once every pack is in, the page makes its offline copy and the service worker takes it.
function offlineCopy(page, packs) {
  return until(page, n => Module.tidyupPacks && Module.tidyupPacks.loaded().length === n &&
                          navigator.serviceWorker.controller !== null, packs, 60000);
}

// A page opened at `url`, and the build it holds (or why it holds none: some drivers take a
// page that does not come for an error).
async function buildAt(t, url) {
  const page = await openPage(t, h.WIDTH, h.HEIGHT);
  const b = await visit(t, page, url).then(() => buildOf(page),
                                           e => ({ error: String(e.message || e).split('\n')[0] }));
  return { page, b };
}

async function twoBuilds(t) {
  const dirA = path.join(t.outDir, 'build-A');
  const dirB = path.join(t.outDir, 'build-B');
  markedBuild(t.webDir, dirA, 'A');
  markedBuild(t.webDir, dirB, 'B');
  const packs = Object.keys(JSON.parse(fs.readFileSync(path.join(t.webDir, 'packs.json'))).packs).length;
  // In a folder of the site, as a web host may have it: the offline copy keeps to that folder.
  const server = await freshOrigin(t, dirA, '/' + GAME_FOLDER);
  const root = server.base + GAME_FOLDER;
  // A page of the site outside the game's folder, open throughout: it is no page of either
  // build, so it holds neither on.
  const site = await openPage(t, h.WIDTH, h.HEIGHT);
  await visit(t, site, server.base + EMPTY_PAGE);
  await keepCaches(t, site);
  try {
    await buildsInTurn(t, { server, root, site, packs, dirB });
  } finally {
    await leave(t, site);
  }
}

async function buildsInTurn(t, { server, root, site, packs, dirB }) {
  const first = await buildAt(t, root);
  const copied = await offlineCopy(first.page, packs);
  if (!t.report.check(oneBuild(first.b, 'A') && copied,
                      'build A served: its page, code and packs, and its offline copy (' +
                      JSON.stringify(first.b) + ')')) {
    await leave(t, first.page);
    return;
  }

  // A new build on the server while a page of the old one is open: a second page of the game
  // gets the old build whole, from the offline copy.
  server.serveFrom(dirB);
  const second = await buildAt(t, root + '?seed=2');
  t.report.check(oneBuild(second.b, 'A'), 'build B served, A open: a new page holds build A only (' +
                 JSON.stringify(second.b) + ')');
  await leave(t, first.page);
  await leave(t, second.page);
  // The new build's worker installs beside the old one (asked for in the page that is not the
  // game: a browser's software drawing can keep a playing page too busy for a worker to
  // start), and takes over once no page of the old build is open.
  const installed = await site.evaluate(scope => navigator.serviceWorker.getRegistration(scope)
    .then(r => r.update()).then(() => true, e => String(e).split('\n')[0]), root);
  // With no page of the old build left it takes over, soon: a page opened meanwhile would
  // hold the old one on, so each try leaves its page and waits a little.
  let b = null;
  for (let i = 0; i < 5 && !(b && oneBuild(b, 'B')); i++) {
    await new Promise(r => setTimeout(r, 1000));
    const next = await buildAt(t, root);
    b = next.b;
    t.report.check(oneBuild(b, 'A') || oneBuild(b, 'B'), 'every page holds one build (' + JSON.stringify(b) + ')');
    if (oneBuild(b, 'B')) await offlineCopy(next.page, packs);
    await leave(t, next.page);
  }
  t.report.check(installed === true && oneBuild(b, 'B'), 'the old build\'s pages closed, build B whole (' +
                 JSON.stringify({ installed, b }) + ')');

  // Offline at every address of the game, with and without a query.
  server.setOffline(true);
  try {
    for (const address of ['', '?seed=3', 'index.html', 'index.html?autoplay']) {
      const { page, b: got } = await buildAt(t, root + address);
      t.report.check(oneBuild(got, 'B'), 'offline, ' + GAME_FOLDER + address + ' starts the game from its ' +
                     'copy (' + JSON.stringify(got) + ')');
      await leave(t, page);
    }
  } finally {
    server.setOffline(false);
  }
}

const ENGINE_CHECKS = [roomBeforeItsPack, storedSettings, twoBuilds];

// --- in chromium alone ---

function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, res => {
      let bytes = 0;
      res.on('data', d => { bytes += d.length; });
      res.on('end', () => resolve({ status: res.statusCode, encoding: res.headers['content-encoding'] || null,
                                    etag: res.headers.etag, bytes }));
    }).on('error', reject);
  });
}

// What web/serve.py answers: the best copy a browser takes, and "unchanged" in no bytes.
async function serverAnswers({ webDir, check }) {
  const server = await serveOnFreePort(webDir);
  try {
    const url = server.base + 'tidyup.wasm';
    const plain = fs.statSync(path.join(webDir, 'tidyup.wasm')).size;
    const cases = [
      { accept: 'gzip, deflate, br', encoding: 'br' },
      { accept: 'gzip', encoding: 'gzip' },
      { accept: 'br;q=0, gzip', encoding: 'gzip' },
      { accept: 'identity', encoding: null, bytes: plain },
    ];
    for (const c of cases) {
      const got = await get(url, { 'Accept-Encoding': c.accept });
      const again = await get(url, { 'Accept-Encoding': c.accept, 'If-None-Match': got.etag });
      check(got.status === 200 && got.encoding === c.encoding && (!c.bytes || got.bytes === c.bytes) &&
            again.status === 304 && again.bytes === 0,
            'serve.py, Accept-Encoding "' + c.accept + '": ' + (c.encoding || 'plain') +
            ', then unchanged in no bytes (' + JSON.stringify({ got, again }) + ')');
    }
    const other = await get(server.base + 'CMakeCache.txt', {});
    check(other.status === 404, 'serve.py serves nothing but the game\'s files (' + other.status + ')');
  } finally {
    server.stop();
  }
}

async function slowFirstVisit({ browser, webDir, outDir, check }) {
  const server = await serveOnFreePort(webDir);
  const context = await browser.newContext({ serviceWorkers: 'block',
                                             viewport: { width: 1280, height: 768 } });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', MOBILE);
    let bytes = 0;
    let framed = false;
    cdp.on('Network.loadingFinished', e => { if (!framed) bytes += e.encodedDataLength; });
    const lines = [];
    page.on('console', m => lines.push(m.text()));
    let wasm = null;
    page.on('response', r => { if (r.url().endsWith('/tidyup.wasm')) wasm = r.headers(); });
    let release;
    const held = new Promise(resolve => { release = resolve; });
    await page.route('**/packs/' + HELD_PACK + '.pack', route => held.then(() => route.continue()));

    await page.goto(server.base + '?autoplay&log&seed=1&speed=' + SPEED);
    await page.waitForFunction(() => window.Module && Module.tidyupPage &&
                               Module.tidyupPage.stats().firstFrameMs > 0, null, { timeout: 60000 });
    framed = true;
    const firstMs = await page.evaluate(() => Module.tidyupPage.stats().firstFrameMs);
    console.log('info first visit on a mobile network: first frame at ' + firstMs.toFixed(0) +
                ' ms, ' + (bytes / 1024).toFixed(0) + ' KB finished before it');
    check(wasm && wasm['content-encoding'] === 'br' && wasm['content-type'] === 'application/wasm',
          'the game\'s code comes compressed, as wasm (' + JSON.stringify(wasm) + ')');
    await waitsForItsPack({ lines: () => lines, screenshot: file => page.screenshot({ path: file }),
                            release, check, shot: path.join(outDir, 'waiting-for-pack-web.png') });
    // Asked for before the first frame by the page's own clock (the test hears of the frame a
    // little later), of the packs that have come by now (a pack on its way has no entry yet).
    const early = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter(e => /\/packs\//.test(e.name) && e.startTime < Module.tidyupPage.stats().firstFrameMs)
      .map(e => new URL(e.name).pathname));
    const first = JSON.parse(fs.readFileSync(path.join(webDir, 'packs.json'))).order[0];
    check(early.length === 1 && early[0] === '/packs/' + first + '.pack',
          'a first visit fetches only the loading screen\'s pack before the first frame (' +
          early.join(', ') + ')');
  } finally {
    await context.close();
    server.stop();
  }
}

module.exports = { ENGINE_CHECKS, serverAnswers, slowFirstVisit };
