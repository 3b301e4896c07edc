// The browser build in Debian's chromium, against the headless front end's pictures.
//
// The page runs with a fixed seed and a manual clock, so the browser and `tidyup --headless`
// reach the same game moments frame for frame; the canvas must then look like the software
// rasteriser's picture within a tolerance (WebGL filters where the rasteriser samples).
// Steps: title screen, tap play -> level selection, browser Back -> title screen,
// Escape -> quit prompt, Yes -> goodbye. Then a fresh start: play, level 3 (the garden), the
// broom dragged over a leaf until it is half faded and then gone. Then ?autoplay: the
// autoplay player playing from a first start. Then, on a normal clock:
// time to the first frame, frame times, the hidden tab pausing the game, sound starting with
// the first touch, stored settings; only the start pack before the first frame and the
// rooms' packs after it. Then the installable web app: its manifest, no installability
// errors, and with the network off a reload that reaches the title and opens a room. Then
// other screen shapes: the title on a phone on its side and on a 4:3 tablet with a circle
// of it drawn round and taps on the bars going nowhere, and a phone held upright showing
// the turn picture while the game waits. Last, a child's real network (network_checks.js):
// a throttled first visit whose autoplay player chooses a room before its pack, stored
// settings the game cannot read, and two builds served in turn to one profile.
//
//   node browser_test.js --web DIR --tidyup EXE --out DIR
// Exit 0 passed, 1 failed, 77 skipped (no web build, chromium or playwright-core).

'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { serve } = require('./static_server');
const network = require('./network_checks');

const SKIP = 77;
const FRAME = 1 / 60;
const WIDTH = 1280;
const HEIGHT = 768;
// Where the title screen's play button sits on the screen (design coordinates, y up).
const PLAY = { x: 538, y: 412 };
const QUIT_YES = { x: 427, y: 292 };
// The garden's first task, on the screen: its layer (like the level selection's) is squeezed
// to 0.8 along x about the middle. Points where design and canvas pixels meet exactly.
const LEVEL_3 = { x: 208, y: 184 };        // the level button at (133, 184)
const BROOM = { x: 936, y: 150 };          // the broom resting at (1040, 150)
// The broom's probe is 150 below the finger: this finger puts it on the leaf at (235, 101),
// the one no dirt lies over. The held broom hides it; each move over it takes 2 off its
// opacity and it hides at 5 or less: 125 moves, in two sweeps so the half-faded leaf shows
// in between.
const LEAF = { picture: 'Garden_Leaf.png', x: 235, y: 101 };
const OVER_LEAF = [{ x: 288, y: 251 }, { x: 292, y: 251 }];
// Each sweep: the broom picked up at `at`, `moves` moves, let go; the canvas compared at
// `seen`, once the broom is back home.
const SWEEPS = [{ at: 10.0, moves: 63, seen: 12.0 }, { at: 12.5, moves: 62, seen: 15.0 }];
// By then the autoplay player has gone through the menus and is cleaning its first room.
const AUTOPLAY_SEEN = 60;
// The garden a moment after its level button was tapped (at 7 s), with the network off.
const OFFLINE_ROOM_SEEN = 9;
// Just after the message of its video unlock (at 11.3 s).
const UNLOCK_MESSAGE_SEEN = 12;
// Tolerances: mean difference per channel (0..255) and the share of pixels off by more
// than OFF_BY. The same moment measures below 0.5 and 0.1 %; the title screen three
// seconds apart (its buttons breathing) is off by 5.5 on average, another screen by 60.
const MAX_MEAN = 2;
const OFF_BY = 64;
const MAX_OFF_SHARE = 0.01;

// Other screen shapes (CSS pixels, device pixel ratio). A circle of the title (the rate
// button) must keep its headless shape within ROUND there.
const SHAPES = [{ name: 'phone-side', width: 844, height: 390, scale: 2 },
                { name: 'tablet', width: 1024, height: 768, scale: 2 }];
const UPRIGHT = { name: 'phone-upright', width: 390, height: 844, scale: 2 };
const CIRCLE = 'MS_RateUs.png';
const ROUND = 0.03;
// The frame the game draws: 1280 x 768 in shape, exact-fit within 2 % of it, else centred.
const FRAME_ASPECT = 1280 / 768;
const EXACT_FIT = 0.02;

function skip(why) {
  console.log('SKIPPED: ' + why);
  process.exit(SKIP);
}

function arg(name) {
  const i = process.argv.indexOf('--' + name);
  if (i < 0 || i + 1 >= process.argv.length) {
    console.error('usage: node browser_test.js --web DIR --tidyup EXE --out DIR');
    process.exit(2);
  }
  return process.argv[i + 1];
}

function onPath(names) {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const n of names) {
      const p = path.join(dir, n);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* next */ }
    }
  }
  return null;
}

const webDir = path.resolve(arg('web'));
const tidyup = path.resolve(arg('tidyup'));
const outDir = path.resolve(arg('out'));

for (const f of ['index.html', 'tidyup.js', 'tidyup.wasm', 'packs.json', 'packs.js', 'sw.js',
                 'manifest.webmanifest']) {
  if (!fs.existsSync(path.join(webDir, f)))
    skip('no web build in ' + webDir + ' (' + f + ' missing): ./play --web --build-only');
}
const chromiumPath = onPath(['chromium', 'chromium-browser']);
if (!chromiumPath) skip('no chromium on PATH (scripts/install-deps installs it)');
if (!fs.existsSync(tidyup)) skip('no headless tidyup at ' + tidyup);
fs.mkdirSync(outDir, { recursive: true });

// playwright-core from the npm registry, installed beside the test's output.
function loadPlaywright() {
  const modules = path.join(outDir, 'node_modules', 'playwright-core');
  if (!fs.existsSync(modules)) {
    for (const f of ['package.json', 'package-lock.json'])
      fs.copyFileSync(path.join(__dirname, f), path.join(outDir, f));
    const npm = onPath(['npm']);
    if (!npm) skip('no npm to install playwright-core');
    const r = spawnSync(npm, ['ci', '--no-audit', '--no-fund', '--loglevel=error'],
                        { cwd: outDir, stdio: 'inherit', timeout: 90000 });
    if (r.status !== 0 || !fs.existsSync(modules)) skip('playwright-core could not be installed');
  }
  return require(modules);
}
const { chromium } = loadPlaywright();

// --- the headless pictures ---

// The picture at untilSeconds, as {shot, tree}. With.replay: the replay's lines; with.tree:
// the node tree at that moment too; with.autoplay: the autoplay player plays (not finished
// by then, it exits with 3).
function headless(name, untilSeconds, withWhat) {
  const w = withWhat || {};
  const shot = path.join(outDir, name + '-headless.png');
  const args = ['--headless', '--seed', '1', '--settings', path.join(outDir, name + '-settings.txt'),
                '--until', String(untilSeconds), '--screenshot', shot];
  fs.rmSync(path.join(outDir, name + '-settings.txt'), { force: true });
  if (w.replay) {
    const file = path.join(outDir, name + '.replay');
    fs.writeFileSync(file, w.replay.join('\n') + '\n');
    args.push('--replay', file);
  }
  if (w.autoplay) args.push('--autoplay');
  if (w.tree) args.push('--dump-tree');
  const r = spawnSync(tidyup, args, { stdio: ['ignore', 'pipe', 'inherit'], timeout: 60000,
                                      maxBuffer: 64 << 20 });
  if (r.status !== 0 && !(w.autoplay && r.status === 3))
    throw new Error('tidyup ' + args.join(' ') + ': ' + (r.error || 'exit ' + r.status));
  const tree = path.join(outDir, name + '-tree.jsonl');
  if (w.tree) fs.writeFileSync(tree, r.stdout);
  return { shot: shot, tree: tree };
}

// Touches at whole frames: the browser sends each one and then runs a frame; the replay has
// it just after the frame start, so headless delivers it in that same frame.
function replayOf(touches) {
  return touches.map(e => (e.t + 0.005).toFixed(4) + ' ' + e.kind + ' ' + e.x + ' ' + e.y);
}

// A page of the game's origin that is not the game: where the settings are cleared.
const EMPTY_PAGE = '/empty.html';

// --- other screen shapes ---

function frameOn(width, height) {
  const aspect = width / height;
  if (Math.abs(aspect / FRAME_ASPECT - 1) <= EXACT_FIT) return { x: 0, y: 0, width, height };
  if (aspect > FRAME_ASPECT) {
    const w = Math.round(height * FRAME_ASPECT);
    return { x: Math.floor((width - w) / 2), y: 0, width: w, height };
  }
  const h = Math.round(width / FRAME_ASPECT);
  return { x: 0, y: Math.floor((height - h) / 2), width, height: h };
}

// A design point (y up) in pixels of a picture showing the frame at `frame`.
function onFrame(frame, p) {
  return { x: frame.x + p.x / 1024 * frame.width, y: frame.y + (768 - p.y) / 768 * frame.height };
}

// The node of a picture in a headless node tree.
function nodeIn(treeFile, picture) {
  for (const line of fs.readFileSync(treeFile, 'utf8').split('\n'))
    if (line.startsWith('{"id"') && JSON.parse(line).picture === picture) return JSON.parse(line);
  return null;
}

// Width over height of a round button in a picture, from its rim: from inside the disc
// outwards in four directions, to where the colour has come halfway back to the backdrop
// beside it (interpolated between pixels, so blur on both sides cancels).
async function discShape(blankPage, png, frame, worldBox) {
  const src = 'data:image/png;base64,' + fs.readFileSync(png).toString('base64');
  const centre = onFrame(frame, { x: (worldBox[0] + worldBox[2]) / 2, y: (worldBox[1] + worldBox[3]) / 2 });
  const radius = (worldBox[2] - worldBox[0]) / 2 / 1024 * frame.width;
  return blankPage.evaluate(async ([src, cx, cy, r]) => {
    const img = await window.pixelsOf(src);
    const d = img.data;
    const at = (x, y) => {
      const i = (Math.round(y) * img.width + Math.round(x)) * 4;
      return [d[i], d[i + 1], d[i + 2]];
    };
    const far = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    // Left of the button is the wall, between it and its neighbour.
    const backdrop = at(cx - 1.3 * r, cy);
    function reach(dx, dy) {
      let most = 0, last = null;
      for (let s = 0.8 * r; s <= 1.25 * r; s += 0.5) {
        const dist = far(at(cx + dx * s, cy + dy * s), backdrop);
        most = Math.max(most, dist);
        if (last && dist < most / 2) return last.s + (last.dist - most / 2) / (last.dist - dist) * 0.5;
        last = { s, dist };
      }
      return NaN;
    }
    const width = reach(-1, 0) + reach(1, 0), height = reach(0, -1) + reach(0, 1);
    return { width, height, ratio: width / height };
  }, [src, centre.x, centre.y, radius]);
}

async function canvasPng(page, file) {
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// A fresh browser context of one shape, with a touch screen. Held upright the game draws
// no frame until it is turned: the page is ready once the game runs.
async function shapedPage(browser, url, shape, errors) {
  const context = await browser.newContext({
    viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: shape.scale,
    hasTouch: true });
  const page = await context.newPage();
  page.on('pageerror', e => errors.push(e.message));
  await page.goto(url);
  const upright = shape.height > shape.width;
  await page.waitForFunction(up => window.Module && Module.tidyupPage &&
                             (up ? Module.calledRun : Module.tidyupPage.stats().firstFrameMs > 0),
                             upright, { timeout: 30000 });
  return page;
}

// A finger down for one frame at p (CSS pixels).
async function tapAt(page, p) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  const now = await page.evaluate(() => Module._tidyup_game_time());
  await advanceTo(page, now + FRAME);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function screenShapes(browser, base, blank, titleRef, errors) {
  const circle = nodeIn(titleRef.tree, CIRCLE);
  const truth = await discShape(blank, titleRef.shot, frameOn(WIDTH, HEIGHT), circle.worldBox);
  console.log('info the rate button in the headless title: ' + truth.width.toFixed(1) + ' x ' +
              truth.height.toFixed(1) + ' px');
  for (const shape of SHAPES) {
    const page = await shapedPage(browser, base + '?seed=1&manualclock', shape, errors);
    await advanceTo(page, 5.0);
    const png = path.join(outDir, 'title-' + shape.name + '-web.png');
    await canvasPng(page, png);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const frame = frameOn(canvas[0], canvas[1]);
    const seen = await discShape(blank, png, frame, circle.worldBox);
    check(Math.abs(seen.ratio / truth.ratio - 1) <= ROUND,
          shape.name + ' ' + shape.width + 'x' + shape.height + ': the title\'s rate button is round (' +
          seen.width.toFixed(1) + ' x ' + seen.height.toFixed(1) + ' canvas px, ' +
          ((seen.ratio / truth.ratio - 1) * 100).toFixed(1) + ' % off its headless shape)');

    // A tap on the bar beside the play button reaches nothing; on the button it plays.
    const cssFrame = frameOn(shape.width, shape.height);
    const play = onFrame(cssFrame, PLAY);
    const bar = cssFrame.x > 0 ? { x: cssFrame.x / 2, y: play.y } : { x: play.x, y: cssFrame.y / 2 };
    // The title moves a little (mean 5 or so), another screen a lot.
    await tapAt(page, bar);
    await advanceTo(page, 7.0);
    const afterBar = path.join(outDir, 'bar-tap-' + shape.name + '-web.png');
    await canvasPng(page, afterBar);
    await tapAt(page, play);
    await advanceTo(page, 9.0);
    const afterPlay = path.join(outDir, 'play-tap-' + shape.name + '-web.png');
    await canvasPng(page, afterPlay);
    const stayed = await compare(blank, afterBar, png);
    const moved = await compare(blank, afterPlay, png);
    check(stayed.mean < 15 && moved.mean > 30,
          shape.name + ': a tap on a bar reaches nothing, on the play button it opens the levels ' +
          '(mean change ' + stayed.mean.toFixed(1) + ' after the bar, ' + moved.mean.toFixed(1) +
          ' after the button)');
    await page.context().close();
  }

  // Upright: the turn picture, and the game waiting behind it until the phone turns.
  const page = await shapedPage(browser, base + '?seed=1&manualclock', UPRIGHT, errors);
  await page.screenshot({ path: path.join(outDir, UPRIGHT.name + '-page.png') });
  const shown = await page.evaluate(() => ({
    turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
    top: document.elementFromPoint(innerWidth / 2, innerHeight / 2).closest('#turn') !== null,
    time: Module._tidyup_game_time(), frames: Module.tidyupPage.stats().frames }));
  await page.evaluate(() => Module._tidyup_advance(60));
  await page.waitForTimeout(300);
  const waited = await page.evaluate(() => Module._tidyup_game_time());
  check(shown.turn && shown.top && waited === shown.time,
        'held upright: the turn picture covers the page and the game waits (' +
        JSON.stringify(shown) + ', then ' + waited + ')');
  await page.setViewportSize({ width: UPRIGHT.height, height: UPRIGHT.width });
  await page.waitForFunction(t => Module._tidyup_game_time() > t + 0.5, shown.time, { timeout: 5000 })
    .catch(() => {});
  const turned = await page.evaluate(() => ({
    turn: getComputedStyle(document.getElementById('turn')).display !== 'none',
    time: Module._tidyup_game_time(), frames: Module.tidyupPage.stats().frames }));
  check(!turned.turn && turned.time > shown.time + 0.5,
        'turned on its side, the picture goes and the game goes on (' + JSON.stringify(turned) + ')');
  check(shown.frames === 0 && turned.frames > 0,
        'held upright the game draws nothing, turned it draws (' + shown.frames + ', then ' +
        turned.frames + ' frames)');
  await page.context().close();
}

// --- steps ---

const failures = [];
const started = Date.now();
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + ' [' + ((Date.now() - started) / 1000).toFixed(1) + ' s]');
  if (!ok) failures.push(what);
}

function client(p) {
  return { x: p.x / 1024 * WIDTH, y: (768 - p.y) / 768 * HEIGHT };
}

// One round trip: the drag below runs a frame at a time.
function advanceTo(page, seconds) {
  return page.evaluate(([t, frame]) => new Promise(resolve => {
    Module._tidyup_advance(Math.max(0, Math.round((t - Module._tidyup_game_time()) / frame)));
    (function wait() {
      if (Module._tidyup_game_time() >= t - 1e-4) resolve();
      else setTimeout(wait, 1);
    })();
  }), [seconds, FRAME]);
}

// The blank page the pictures are measured in: pixelsOf(data URL) gives a PNG's ImageData.
async function blankPage(context) {
  const page = await context.newPage();
  await page.evaluate(() => {
    window.pixelsOf = async src => {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
  });
  return page;
}

// Mean and large differences of two same-sized pictures, measured in a blank page: over
// the whole picture and, given a box [left, top, right, bottom] in pixels, within it too.
async function compare(browserPage, webPng, headlessPng, box) {
  const a = 'data:image/png;base64,' + fs.readFileSync(webPng).toString('base64');
  const b = 'data:image/png;base64,' + fs.readFileSync(headlessPng).toString('base64');
  return browserPage.evaluate(async ([srcA, srcB, offBy, box]) => {
    const [pa, pb] = [await window.pixelsOf(srcA), await window.pixelsOf(srcB)];
    if (pa.width !== pb.width || pa.height !== pb.height)
      return { sizeA: [pa.width, pa.height], sizeB: [pb.width, pb.height] };
    function measure(left, top, right, bottom) {
      let sum = 0, off = 0, n = 0;
      for (let y = Math.max(0, top); y < Math.min(pa.height, bottom); y++) {
        for (let x = Math.max(0, left); x < Math.min(pa.width, right); x++) {
          const i = (y * pa.width + x) * 4;
          let worst = 0;
          for (let c = 0; c < 3; c++) {
            const d = Math.abs(pa.data[i + c] - pb.data[i + c]);
            sum += d;
            worst = Math.max(worst, d);
          }
          if (worst > offBy) off++;
          n++;
        }
      }
      return n ? { mean: sum / (n * 3), offShare: off / n } : {};
    }
    const whole = measure(0, 0, pa.width, pa.height);
    return box ? { ...whole, box: measure(...box) } : whole;
  }, [a, b, OFF_BY, box || null]);
}

function likeEnough(d) {
  return d && d.mean !== undefined && d.mean <= MAX_MEAN && d.offShare <= MAX_OFF_SHARE;
}

function describe(d) {
  return 'mean ' + (d && d.mean !== undefined ? d.mean.toFixed(2) : 'n/a') + ', off ' +
         (d && d.offShare !== undefined ? (d.offShare * 100).toFixed(2) + '%' : 'n/a');
}

// A small thing (a leaf) barely moves the whole picture's numbers: with a box, the same
// tolerance holds within it too.
async function expectLike(page, blank, name, headlessPng, box) {
  const webPng = path.join(outDir, name + '-web.png');
  // The canvas keeps its drawing buffer under the manual clock: read it straight back.
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  fs.writeFileSync(webPng, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  const d = await compare(blank, webPng, headlessPng, box);
  check(likeEnough(d) && (!box || likeEnough(d.box)),
        name + ': canvas like the headless picture (' + describe(d) +
        (box ? '; around the leaf ' + describe(d.box) : '') + '; ' +
        path.basename(webPng) + ' vs ' + path.basename(headlessPng) + ')');
}

// Plays touches on the manual clock: each at its frame, one frame at a time when they come
// frame after frame. The game time then stands at `until`.
async function playTouches(page, cdp, touches, until) {
  const kinds = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' };
  for (const e of touches) {
    await advanceTo(page, e.t);
    const point = client(e);
    await cdp.send('Input.dispatchTouchEvent',
                   { type: kinds[e.kind], touchPoints: e.kind === 'up' ? [] : [point] });
    await advanceTo(page, e.t + FRAME);
  }
  await advanceTo(page, until);
}

// Title, play, level 3, then each sweep: the broom picked up, a move a frame over the leaf,
// let go (the broom goes home).
function gardenTouches() {
  const at = (t, kind, p) => ({ t: t, kind: kind, x: p.x, y: p.y });
  const phases = [[at(5.0, 'down', PLAY), at(5 + FRAME, 'up', PLAY),
                   at(7.0, 'down', LEVEL_3), at(7 + FRAME, 'up', LEVEL_3)]];
  for (const sweep of SWEEPS) {
    const touches = [at(sweep.at, 'down', BROOM)];
    for (let k = 1; k <= sweep.moves; k++)
      touches.push(at(sweep.at + k * FRAME, 'move', OVER_LEAF[k % 2]));
    touches.push(at(sweep.at + (sweep.moves + 1) * FRAME, 'up', OVER_LEAF[sweep.moves % 2]));
    phases.push(touches);
  }
  return [phases[0].concat(phases[1]), phases[2]];
}

// A node's box on the screen (design units, y up) as [left, top, right, bottom] canvas pixels.
function canvasBox(worldBox) {
  const topLeft = client({ x: worldBox[0], y: worldBox[3] });
  const bottomRight = client({ x: worldBox[2], y: worldBox[1] });
  return [Math.floor(topLeft.x), Math.floor(topLeft.y), Math.ceil(bottomRight.x),
          Math.ceil(bottomRight.y)];
}

// The leaf as the headless run left it, from its node tree.
function leafIn(treeFile) {
  for (const line of fs.readFileSync(treeFile, 'utf8').split('\n')) {
    if (!line.startsWith('{"id"')) continue;
    const n = JSON.parse(line);
    if (n.picture === LEAF.picture && n.x === LEAF.x && n.y === LEAF.y) return n;
  }
  return null;
}

// A page of the game on a first start: the settings of earlier pages go, as the headless
// runs start with none.
async function firstStart(context, url, errors) {
  const page = await context.newPage();
  page.on('pageerror', e => errors.push(e.message));
  // Served by the test's server (a page route would not see past the service worker).
  await page.goto(new URL(EMPTY_PAGE, url).href);
  await page.evaluate(() => localStorage.clear());
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.tidyupPage &&
                             Module.tidyupPage.stats().firstFrameMs > 0, null, { timeout: 30000 });
  return page;
}

async function main() {
  const t0 = Date.now();
  const tapPlay = ['5.01 down ' + PLAY.x + ' ' + PLAY.y, '5.03 up ' + PLAY.x + ' ' + PLAY.y];
  const sweeps = gardenTouches();
  const refs = {
    title: headless('title', 5.0, { tree: true }),
    levels: headless('levels', 7.0, { replay: tapPlay }),
    back: headless('back', 8.0, { replay: tapPlay.concat(['7.01 back']) }),
    // The Back key on the title screen asks for an interstitial first: the prompt shows after it.
    quit: headless('quit', 12.0, { replay: tapPlay.concat(['7.01 back', '8.01 back']) }),
    leafHalf: headless('leaf-half', SWEEPS[0].seen, { replay: replayOf(sweeps[0]), tree: true }),
    leafGone: headless('leaf-gone', SWEEPS[1].seen,
                       { replay: replayOf(sweeps[0].concat(sweeps[1])), tree: true }),
    autoplay: headless('autoplay', AUTOPLAY_SEEN, { autoplay: true, tree: true }),
    offlineRoom: headless('offline-room', OFFLINE_ROOM_SEEN, { replay: replayOf(sweeps[0].slice(0, 4)) }),
  };
  // The sweep must reach the leaf at all, or the pictures below would show nothing swept.
  const half = leafIn(refs.leafHalf.tree);
  const gone = leafIn(refs.leafGone.tree);
  check(half && half.visible && half.opacity === 255 - 2 * SWEEPS[0].moves,
        'headless: the first sweep half fades the leaf (' + JSON.stringify(half && half.opacity) + ')');
  check(gone && !gone.visible, 'headless: the second sweep clears it away');
  const leafBox = half && canvasBox(half.worldBox);
  const autoplayScene = JSON.parse(fs.readFileSync(refs.autoplay.tree, 'utf8').split('\n')[0]).scene;
  check(!['LoadingScreen', 'MainScreen', 'LevelScreen'].includes(autoplayScene),
        'headless: the autoplay player is in a room by ' + AUTOPLAY_SEEN + ' s (' + autoplayScene + ')');

  const server = await serve(webDir, { [EMPTY_PAGE]: '<!doctype html>' });
  const base = 'http://127.0.0.1:' + server.address().port + '/index.html';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyup-chromium-'));
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args: flags,
    viewport: { width: WIDTH, height: HEIGHT }, deviceScaleFactor: 1,
  });
  try {
    const errors = [];
    const page = await context.newPage();
    page.on('pageerror', e => errors.push(e.message));
    // Without ?log the event log stays out of the console (the level selection polls its
    // reward bridge every frame).
    let logLines = 0;
    page.on('console', m => { if (/^\d+\.\d{3}\t/.test(m.text())) logLines++; });
    const blank = await blankPage(context);

    // --- frame for frame with the headless front end ---
    await page.goto(base + '?seed=1&manualclock');
    await page.waitForFunction(() => window.Module && Module.tidyupPage &&
                               Module.tidyupPage.stats().firstFrameMs > 0, null, { timeout: 30000 });
    check(!(await page.locator('#loading').isVisible()), 'progress screen gone at the first frame');
    check((await page.evaluate(() => Module.tidyupAudio.state().unlocked)) === false,
          'no sound before the first touch');

    await advanceTo(page, 5.0);
    await expectLike(page, blank, 'title', refs.title.shot);

    // Play is tapped with a finger (a touch screen's events), Yes below with the mouse.
    const p = client(PLAY);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
    await advanceTo(page, 5 + FRAME);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await advanceTo(page, 7.0);
    await expectLike(page, blank, 'levels', refs.levels.shot);
    check(logLines === 0, 'the console stays quiet without ?log (' + logLines + ' event lines)');

    await page.evaluate(() => new Promise(resolve => {
      window.addEventListener('popstate', () => resolve(), { once: true });
      history.back();
    }));
    await advanceTo(page, 8.0);
    await expectLike(page, blank, 'back', refs.back.shot);

    await page.keyboard.press('Escape');
    await advanceTo(page, 12.0);
    await expectLike(page, blank, 'quit', refs.quit.shot);

    // "Yes" ends the game; a page cannot close its own tab, so it says goodbye instead.
    const yes = client(QUIT_YES);
    await page.mouse.click(yes.x, yes.y);
    await page.evaluate(() => Module._tidyup_advance(6));
    const bye = await page.locator('.tidyup-card').textContent({ timeout: 5000 }).catch(() => '');
    check(/See you soon/.test(bye), 'quitting shows the goodbye card (' + JSON.stringify(bye) + ')');

    // --- sound and settings after that touch ---
    await page.waitForFunction(() => Module.tidyupAudio.state().musicPlaying, null, { timeout: 10000 })
      .catch(() => {});
    const audio = await page.evaluate(() => Module.tidyupAudio.state());
    check(audio.unlocked && audio.context === 'running' && audio.musicPlaying &&
          /BGSound\.mp3$/.test(audio.music), 'music playing after the first touch (' +
          JSON.stringify(audio) + ')');
    const stored = await page.evaluate(() => localStorage.getItem('tidyup.settings'));
    check(/FIRSTTIME bool true/.test(stored || '') && /MULTILANGNO int 6/.test(stored || ''),
          'first-run settings kept in localStorage');

    // --- the garden from a first start, frame for frame with the headless front end ---
    await page.close();
    const garden = await firstStart(context, base + '?seed=1&manualclock', errors);
    const gardenTouch = await context.newCDPSession(garden);
    await gardenTouch.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await playTouches(garden, gardenTouch, sweeps[0], SWEEPS[0].seen);
    await expectLike(garden, blank, 'leaf-half', refs.leafHalf.shot, leafBox);
    await playTouches(garden, gardenTouch, sweeps[1], SWEEPS[1].seen);
    await expectLike(garden, blank, 'leaf-gone', refs.leafGone.shot, leafBox);
    await garden.close();

    // --- ?autoplay: the player drives the page's frame loop as it does the headless run ---
    const autoplay = await firstStart(context, base + '?seed=1&manualclock&autoplay', errors);
    // Its video unlock brings a message: the game goes on around it and takes touches there.
    await advanceTo(autoplay, UNLOCK_MESSAGE_SEEN);
    const around = await autoplay.evaluate(() => ({
      cards: document.querySelectorAll('.tidyup-message').length,
      corner: document.elementFromPoint(5, 5).id,
    }));
    check(around.cards === 1 && around.corner === 'canvas',
          'the message card lets touches by (' + JSON.stringify(around) + ')');
    await advanceTo(autoplay, AUTOPLAY_SEEN);
    await expectLike(autoplay, blank, 'autoplay', refs.autoplay.shot);
    await autoplay.close();

    // --- on the browser's own clock ---
    const live = await context.newPage();
    live.on('pageerror', e => errors.push(e.message));
    const fetched = [];
    let firstFrameShown = false;
    live.on('requestfinished', r => fetched.push({ name: new URL(r.url()).pathname, early: !firstFrameShown }));
    await live.goto(base);
    await live.waitForFunction(() => window.Module && Module.tidyupPage &&
                               Module.tidyupPage.stats().firstFrameMs > 0, null, { timeout: 30000 });
    firstFrameShown = true;
    const early = fetched.filter(f => f.early && f.name.startsWith('/packs/')).map(f => f.name);
    const firstPack = JSON.parse(fs.readFileSync(path.join(webDir, 'packs.json'))).order[0];
    check(early.length === 1 && early[0] === '/packs/' + firstPack + '.pack',
          'only the loading screen\'s pack before the first frame (' + early.join(', ') + ')');
    await live.waitForTimeout(1500);
    const stats = await live.evaluate(() => {
      const s = Module.tidyupPage.stats();
      const w = s.work.slice().sort((x, y) => x - y);
      return { firstFrameMs: s.firstFrameMs, frames: s.frames, medianWorkMs: w[w.length >> 1],
               p95WorkMs: w[Math.floor(w.length * 0.95)], gameTime: Module._tidyup_game_time() };
    });
    console.log('info first frame ' + stats.firstFrameMs.toFixed(0) + ' ms after page load; ' +
                'frame work median ' + stats.medianWorkMs.toFixed(2) + ' ms, 95% ' +
                stats.p95WorkMs.toFixed(2) + ' ms over ' + stats.frames + ' frames');
    check(stats.gameTime > 0.5, 'game time runs on the browser clock');

    const setHidden = h => live.evaluate(hidden => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event('visibilitychange'));
    }, h);
    await setHidden(true);
    const hiddenAt = await live.evaluate(() => Module._tidyup_game_time());
    await live.waitForTimeout(500);
    const stillAt = await live.evaluate(() => Module._tidyup_game_time());
    check(stillAt === hiddenAt, 'a hidden tab pauses the game (' + hiddenAt + ' -> ' + stillAt + ')');
    await setHidden(false);
    await live.waitForTimeout(300);
    const after = await live.evaluate(() => Module._tidyup_game_time());
    check(after > stillAt && after - stillAt < 0.5,
          'shown again, the game goes on from where it stopped (' + stillAt + ' -> ' + after + ')');

    // The rooms' packs follow once the title shows.
    const packs = Object.keys(JSON.parse(fs.readFileSync(path.join(webDir, 'packs.json'))).packs);
    const loaded = await live.waitForFunction(n => Module.tidyupPacks.loaded().length === n,
                                              packs.length, { timeout: 20000 })
      .then(() => true, () => false);
    check(loaded, 'every room pack loaded in the background (' +
          JSON.stringify(await live.evaluate(() => Module.tidyupPacks.loaded())) + ')');
    await live.close();

    // --- installable, and playable offline after the first visit ---
    const app = await context.newPage();
    app.on('pageerror', e => errors.push(e.message));
    await app.goto(base);
    const manifest = await app.evaluate(() => fetch('manifest.webmanifest').then(r => r.json()));
    check(manifest.display === 'fullscreen' && manifest.orientation === 'landscape' &&
          [192, 512].every(n => manifest.icons.some(i => i.sizes === n + 'x' + n)),
          'the manifest is served: fullscreen, landscape, icons at 192 and 512');
    const worker = await app.evaluate(() => navigator.serviceWorker.ready.then(r => !!r.active));
    const appCdp = await context.newCDPSession(app);
    const installability = await appCdp.send('Page.getInstallabilityErrors');
    check(worker && installability.installabilityErrors.length === 0,
          'installable: a service worker and no installability errors (' +
          JSON.stringify(installability.installabilityErrors) + ')');
    // The offline start below is a first start too, as the headless runs are.
    await app.evaluate(() => localStorage.clear());
    await app.close();

    await context.setOffline(true);
    const offline = await context.newPage();
    offline.on('pageerror', e => errors.push(e.message));
    const reached = await offline.goto(base + '?seed=1&manualclock').then(
      () => offline.waitForFunction(() => window.Module && Module.tidyupPage &&
                                    Module.tidyupPage.stats().firstFrameMs > 0, null, { timeout: 30000 }))
      .then(() => true, e => { console.log('offline: ' + e.message.split('\n')[0]); return false; });
    check(reached, 'with the network off the page starts from its offline copy');
    if (reached) {
      await advanceTo(offline, 5.0);
      await expectLike(offline, blank, 'offline-title', refs.title.shot);
      const offlineTouch = await context.newCDPSession(offline);
      await offlineTouch.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      await playTouches(offline, offlineTouch, sweeps[0].slice(0, 4), OFFLINE_ROOM_SEEN);
      await expectLike(offline, blank, 'offline-room', refs.offlineRoom.shot);
    }
    await offline.close();
    await context.setOffline(false);

    // --- other screen shapes, in a browser of their own (contexts of any size and density) ---
    const shaped = await chromium.launch({ executablePath: chromiumPath, headless: true, args: flags });
    try {
      await screenShapes(shaped, base, blank, refs.title, errors);
      // --- a child's real network: a slow first visit, stored settings, two builds in turn ---
      await network.serverAnswers({ webDir, check });
      await network.slowFirstVisit({ browser: shaped, blank, webDir, outDir, check });
      await network.storedSettings({ browser: shaped, webDir, check });
    } finally {
      await shaped.close();
    }
    await network.twoBuilds({ chromium, chromiumPath, flags, webDir, outDir, check });

    check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log((failures.length ? 'FAILED' : 'passed') + ' in ' + ((Date.now() - t0) / 1000).toFixed(1) + ' s');
  process.exit(failures.length ? 1 : 0);
}

main().catch(e => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
