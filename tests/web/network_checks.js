// The browser build on a child's real network, in chromium (browser_test.js runs these):
//   serverAnswers   web/serve.py: the compressed copy a browser takes, 304 for one it has;
//   slowFirstVisit  a first visit over a phone's network (CDP throttling, service workers
//                   blocked) served by web/serve.py: only the first pack before the first
//                   frame, the code compressed; the autoplay player chooses the gym before
//                   its pack is in, waits on the loading screen's dots and plays the room to its
//                   end with no error line;
//   twoBuilds       two builds served in turn to one profile: every page holds one build, an
//                   old one until its pages are gone, then the new; offline, the page starts
//                   at / and with a query;
//   storedSettings  stored texts the game cannot read (a NUL, binary, too big) kept whole
//                   under ".bad", the game on its defaults.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { serve } = require('./static_server');
const { serveOnFreePort } = require('../../web/serve_on_free_port');
const { decodePng } = require('./harness');

// Lighthouse's mobile network.
const MOBILE = { offline: false, latency: 150, downloadThroughput: 1.6 * 1024 * 1024 / 8,
                 uploadThroughput: 750 * 1024 / 8 };
// Game seconds per real second for the autoplay player's room: its 200 game seconds in ten.
const SPEED = 20;
const HELD_PACK = 'gym';
const EMPTY_PAGE = '/empty.html';
const MARK_FILE = 'build-mark.txt';
// What the web build's CMake file gives the service worker to cache besides the packs.
const CACHED = ['index.html', 'packs.js', 'tidyup.js', 'tidyup.wasm', 'packs.json',
                'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

function waitFor(predicate, what, timeoutMs) {
  const started = Date.now();
  return new Promise((resolve, reject) => {
    (function poll() {
      const got = predicate();
      if (got) resolve(got);
      else if (Date.now() - started > timeoutMs) reject(new Error('timed out waiting for ' + what));
      else setTimeout(poll, 50);
    })();
  });
}

function firstFrame(page, timeout) {
  return page.waitForFunction(() => window.Module && Module.tidyupPage &&
                              Module.tidyupPage.stats().firstFrameMs > 0, null,
                              { timeout: timeout || 30000 });
}

// Pixels of the checkered placeholder a missing picture is drawn with, in a screenshot.
function magentaPixels(png) {
  const d = decodePng(png).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] > 250 && d[i + 1] < 5 && d[i + 2] > 250) n++;
  return n;
}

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
    const early = [];
    page.on('request', r => { if (!framed && /\/packs\//.test(r.url())) early.push(new URL(r.url()).pathname); });
    let wasm = null;
    page.on('response', r => { if (r.url().endsWith('/tidyup.wasm')) wasm = r.headers(); });
    let release;
    const held = new Promise(resolve => { release = resolve; });
    await page.route('**/packs/' + HELD_PACK + '.pack', route => held.then(() => route.continue()));

    await page.goto(server.base + '?autoplay&log&seed=1&speed=' + SPEED);
    await firstFrame(page, 60000);
    framed = true;
    const firstMs = await page.evaluate(() => Module.tidyupPage.stats().firstFrameMs);
    console.log('info first visit on a mobile network: first frame at ' + firstMs.toFixed(0) +
                ' ms, ' + (bytes / 1024).toFixed(0) + ' KB finished before it');
    const first = JSON.parse(fs.readFileSync(path.join(webDir, 'packs.json'))).order[0];
    check(early.length === 1 && early[0] === '/packs/' + first + '.pack',
          'a first visit fetches only the loading screen\'s pack before the first frame (' +
          early.join(', ') + ')');
    check(wasm && wasm['content-encoding'] === 'br' && wasm['content-type'] === 'application/wasm',
          'the game\'s code comes compressed, as wasm (' + JSON.stringify(wasm) + ')');

    // The player reaches the level selection and chooses the gym, whose pack is held back.
    const seen = re => lines.findIndex(l => re.test(l));
    await waitFor(() => seen(/\tscene\tLevelScreen$/) >= 0, 'the level selection', 60000);
    const levels = seen(/\tscene\tLevelScreen$/);
    await waitFor(() => lines.slice(levels).some(l => /\tscene\tLoadingScreen$/.test(l)),
                  'the waiting loading screen', 60000);
    await page.waitForTimeout(1500);
    const waiting = await page.screenshot({ path: path.join(outDir, 'waiting-for-pack-web.png') });
    const stillWaiting = seen(/\tscene\tGym$/) < 0;
    const magenta = magentaPixels(waiting);
    check(stillWaiting && magenta === 0,
          'a room chosen before its pack: the loading screen waits, no placeholder drawn (' +
          magenta + ' magenta pixels)');
    release();
    const done = await waitFor(() => seen(/\tautoplay\tcomplete\tGym$/) >= 0, 'the gym done', 120000)
      .then(() => true, e => { console.log(e.message); return false; });
    const errors = lines.filter(l => /\terror\t/.test(l));
    check(done && errors.length === 0,
          'then the gym opens whole and the autoplay player finishes it, no error line (' +
          errors.slice(0, 5).join('; ') + ')');
  } finally {
    await context.close();
    server.stop();
  }
}

// A copy of the build that says which it is: in its page, its code and its first pack.
function markedBuild(webDir, dir, mark) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(path.join(dir, 'packs'), { recursive: true });
  const index = JSON.parse(fs.readFileSync(path.join(webDir, 'packs.json')));
  for (const f of CACHED.concat(Object.values(index.packs).map(p => p.url)))
    fs.copyFileSync(path.join(webDir, f), path.join(dir, f));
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
                                 .concat(CACHED), { stdio: 'inherit' });
  if (r.status !== 0) throw new Error('package.py worker failed for build ' + mark);
}

// Which build the page, its code and its assets are of.
async function buildOf(page) {
  await firstFrame(page);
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
  return page.waitForFunction(n => Module.tidyupPacks && Module.tidyupPacks.loaded().length === n &&
                              navigator.serviceWorker.controller !== null,
                              packs, { timeout: 60000 });
}

async function twoBuilds({ chromium, chromiumPath, flags, webDir, outDir, check }) {
  const dirA = path.join(outDir, 'build-A');
  const dirB = path.join(outDir, 'build-B');
  markedBuild(webDir, dirA, 'A');
  markedBuild(webDir, dirB, 'B');
  const packs = Object.keys(JSON.parse(fs.readFileSync(path.join(webDir, 'packs.json'))).packs).length;
  const server = await serve(dirA, { [EMPTY_PAGE]: '<!doctype html>' });
  const root = 'http://127.0.0.1:' + server.address().port + '/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyup-builds-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: flags,
    viewport: { width: 1280, height: 768 } });
  try {
    const first = await context.newPage();
    await first.goto(root);
    const a = await buildOf(first);
    await offlineCopy(first, packs);
    check(oneBuild(a, 'A'), 'build A served: its page, code and packs (' + JSON.stringify(a) + ')');

    // A new build on the server while a page of the old one is open: a second tab at / gets
    // the old build whole, from the offline copy.
    server.serveFrom(dirB);
    const second = await context.newPage();
    await second.goto(root + '?seed=2');
    const both = await buildOf(second);
    check(oneBuild(both, 'A'), 'build B served, A open: a new tab holds build A only (' +
          JSON.stringify(both) + ')');
    await first.close();
    await second.close();
    // The new build's worker installs beside the old one (here in a page of the site that is
    // not the game: headless chromium's software drawing keeps a playing page too busy for a
    // worker to start), and takes over once no page of the old build is open.
    const other = await context.newPage();
    await other.goto(root.replace(/\/$/, EMPTY_PAGE));
    const installed = await other.evaluate(() => navigator.serviceWorker.getRegistration()
      .then(r => r.update().then(() => new Promise(resolve => {
        const until = Date.now() + 30000;
        (function poll() {
          if (r.waiting || Date.now() > until) resolve(!!r.waiting);
          else setTimeout(poll, 50);
        })();
      })))).then(ok => ok, e => e.message.split('\n')[0]);
    await other.close();
    // With no page of the old build left it takes over, soon: a page opened meanwhile would
    // hold the old one on, so each try closes its page and waits a little.
    let b = null;
    for (let i = 0; i < 5 && !(b && oneBuild(b, 'B')); i++) {
      await new Promise(r => setTimeout(r, 1000));
      const page = await context.newPage();
      await page.goto(root);
      b = await buildOf(page);
      check(oneBuild(b, 'A') || oneBuild(b, 'B'), 'every page holds one build (' + JSON.stringify(b) + ')');
      if (oneBuild(b, 'B')) await offlineCopy(page, packs);
      await page.close();
    }
    check(installed === true && oneBuild(b, 'B'), 'the old build\'s pages closed, build B whole (' +
          JSON.stringify({ installed, b }) + ')');

    // Offline at the addresses the README prints, with and without a query.
    await context.setOffline(true);
    for (const address of [root, root + '?seed=3', root + 'index.html?autoplay']) {
      const page = await context.newPage();
      const reached = await page.goto(address).then(() => buildOf(page)).then(
        got => oneBuild(got, 'B'), e => { console.log('offline: ' + e.message.split('\n')[0]); return false; });
      check(reached, 'offline, ' + address.replace(root, '/') + ' starts the game from its copy');
      await page.close();
    }
    await context.setOffline(false);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function storedSettings({ browser, webDir, check }) {
  const server = await serve(webDir, { [EMPTY_PAGE]: '<!doctype html>' });
  const base = 'http://127.0.0.1:' + server.address().port;
  const texts = {
    'a NUL': 'FIRSTTIME bool true\nMULTILANGNO int 3\n\0REMOVE_AD_FLAG bool true\n',
    'binary': 'FIRSTTIME bool true\n' + Array.from({ length: 256 }, (_, i) => String.fromCharCode(i))
      .join('') + '\ud800\n',
    'over the size bound': 'FIRSTTIME bool true\n' + '#'.repeat(4 << 20) + '\n',
  };
  try {
    for (const [what, text] of Object.entries(texts)) {
      const context = await browser.newContext({ serviceWorkers: 'block' });
      const page = await context.newPage();
      const lines = [];
      page.on('console', m => lines.push(m.text()));
      await page.goto(base + EMPTY_PAGE);
      await page.evaluate(t => { localStorage.clear(); localStorage.setItem('tidyup.settings', t); }, text);
      await page.goto(base + '/index.html?manualclock&log');
      await firstFrame(page);
      const kept = await page.evaluate(t => ({
        bad: localStorage.getItem('tidyup.settings.bad') === t,
        now: localStorage.getItem('tidyup.settings') }), text);
      const corrupt = lines.some(l => /\terror\tstored settings corrupt/.test(l));
      check(kept.bad && corrupt && /FIRSTTIME bool true/.test(kept.now || '') &&
            /MULTILANGNO int 6/.test(kept.now || ''),
            'a stored text with ' + what + ': kept whole as .bad, the game on its defaults (' +
            JSON.stringify({ bad: kept.bad, corrupt, now: kept.now }) + ')');
      await context.close();
    }
  } finally {
    server.close();
  }
}

module.exports = { serverAnswers, slowFirstVisit, twoBuilds, storedSettings };
