// The browser build in Debian's chromium, against the headless front end's pictures: deeper
// than the checks every engine runs (engine_checks.js), through Chromium's own protocol.
//
// The page runs with a fixed seed and a manual clock, so the browser and `tidyup --headless`
// reach the same game moments frame for frame; the canvas must then look like the software
// rasteriser's picture within a tolerance (WebGL filters where the rasteriser samples).
// Steps: title screen, tap play -> level selection, browser Back -> title screen,
// Escape -> quit prompt, Yes -> back to the page it came from (and, with no page before it,
// a goodbye). Then a fresh start: play, level 3 (the garden), the
// broom dragged over a leaf until it is half faded and then gone. Then ?autoplay: the
// autoplay player playing from a first start. Then, on a normal clock:
// time to the first frame, frame times, the hidden tab pausing the game, sound starting with
// the first touch, stored settings; only the start pack before the first frame and the
// rooms' packs after it. Then the installable web app: its manifest, no installability
// errors, and with the network off a reload that reaches the title and opens a room. Then
// other screen shapes: the title on a phone on its side and on a 4:3 tablet with a circle
// of it drawn round and taps on the bars going nowhere, a phone held upright showing the
// turn picture (turning the way its arrow points) while the game waits, and full screen
// asked for at the first tap on a touch screen only. Last, a child's real network
// (network_checks.js): what web/serve.py answers, and a throttled first visit whose autoplay
// player chooses a room before its pack (the network checks every engine runs are
// engine_checks.js's).
//
//   node browser_test.js --web DIR --tidyup EXE --out DIR [--npm DIR]
// Exit 0 passed, 1 failed, 77 skipped (no web build, chromium or playwright-core). The npm
// drivers install into --npm DIR (default: the output folder).

'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./static_server');
const { FRAME, WIDTH, HEIGHT, skip, options, onPath, report, requireBuild, npmModule,
        headlessRunner, replayOf, nodeIn, client, frameOn, onFrame, canvasBox, compare, likeEnough,
        describe, writeDataUrl, discShape, advanceTo } = require('./harness');
const network = require('./network_checks');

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

// Other screen shapes (CSS pixels, device pixel ratio). A circle of the title (the rate
// button) must keep its headless shape within ROUND there.
const SHAPES = [{ name: 'phone-side', width: 844, height: 390, scale: 2 },
                { name: 'tablet', width: 1024, height: 768, scale: 2 }];
const UPRIGHT = { name: 'phone-upright', width: 390, height: 844, scale: 2 };
const CIRCLE = 'MS_RateUs.png';
const ROUND = 0.03;

const o = options('node browser_test.js --web DIR --tidyup EXE --out DIR [--npm DIR]',
                  ['web', 'tidyup', 'out'], { npm: null });
const webDir = path.resolve(o.web);
const tidyup = path.resolve(o.tidyup);
const outDir = path.resolve(o.out);
requireBuild(webDir, tidyup);
const chromiumPath = onPath(['chromium', 'chromium-browser']);
if (!chromiumPath) skip('no chromium on PATH (scripts/install-deps installs it)');
fs.mkdirSync(outDir, { recursive: true });
const { chromium } = npmModule(path.resolve(o.npm || outDir), 'playwright-core');
const headless = headlessRunner(tidyup, outDir);
const { check, finish } = report();

// A page of the game's origin that is not the game: where the settings are cleared.
const EMPTY_PAGE = '/empty.html';

// --- other screen shapes ---

async function canvasPng(page, file) {
  writeDataUrl(file, await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png')));
}

// A fresh browser context of one shape, with a touch screen (shape.mouse: a mouse only).
// Held upright the game draws no frame until it is turned: the page is ready once the game
// runs.
async function shapedPage(browser, url, shape, errors) {
  const context = await browser.newContext({
    viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: shape.scale,
    hasTouch: !shape.mouse });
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

async function screenShapes(browser, base, titleRef, errors) {
  const circle = nodeIn(titleRef.tree, CIRCLE);
  const truth = discShape(titleRef.shot, frameOn(WIDTH, HEIGHT), circle.worldBox);
  console.log('info the rate button in the headless title: ' + truth.width.toFixed(1) + ' x ' +
              truth.height.toFixed(1) + ' px');
  for (const shape of SHAPES) {
    const page = await shapedPage(browser, base + '?seed=1&manualclock', shape, errors);
    await advanceTo(page, 5.0);
    const png = path.join(outDir, 'title-' + shape.name + '-web.png');
    await canvasPng(page, png);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const frame = frameOn(canvas[0], canvas[1]);
    const seen = discShape(png, frame, circle.worldBox);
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
    const stayed = compare(afterBar, png);
    const moved = compare(afterPlay, png);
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
  await turnsTheWayItsArrowPoints(page);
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

// The phone in the turn picture at the middle of its turn, against the arrow over it: in
// SVG (y down) an arc's sweep flag 1 runs clockwise, as a positive CSS rotation does.
async function turnsTheWayItsArrowPoints(page) {
  const turn = await page.evaluate(() => {
    const arc = document.querySelector('#turn path').getAttribute('d').trim().split(/[\s,]+/);
    const phone = document.querySelector('#turn .phone');
    const spin = phone.getAnimations()[0];
    spin.pause();
    spin.currentTime = 0.7 * spin.effect.getComputedTiming().duration;
    const m = new DOMMatrix(getComputedStyle(phone).transform);
    return { sweep: Number(arc[arc.indexOf('A') + 5]), degrees: Math.atan2(m.b, m.a) * 180 / Math.PI };
  });
  const clockwise = turn.degrees > 45, counter = turn.degrees < -45;
  check((turn.sweep === 1 && clockwise) || (turn.sweep === 0 && counter),
        'the phone of the turn picture turns the way its arrow points (' + JSON.stringify(turn) + ')');
}

// A finger's first tap asks for full screen (the browser allows it at a lift); Escape where the
// browser keeps full screen is still the game's Back; left by the page's own means, it is not
// asked for again. A mouse never asks.
async function fullScreenOnATouchScreen(browser, base, errors) {
  const phone = await shapedPage(browser, base + '?seed=1&manualclock&log', SHAPES[0], errors);
  const bridge = [];
  phone.on('console', m => { if (/\tbridge\t/.test(m.text())) bridge.push(m.text()); });
  await advanceTo(phone, 5.0);
  const full = () => phone.evaluate(() => document.fullscreenElement !== null);
  // The bar beside the frame: a tap that reaches nothing of the game.
  const cssFrame = frameOn(SHAPES[0].width, SHAPES[0].height);
  const bar = { x: cssFrame.x / 2, y: SHAPES[0].height / 2 };
  await tapAt(phone, bar);
  await phone.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 3000 })
    .catch(() => {});
  const afterTap = await full();
  const asked = bridge.length;
  await phone.keyboard.press('Escape');
  await phone.waitForTimeout(600);
  await advanceTo(phone, 5.5);
  const escapeIsBack = bridge.slice(asked).some(l => /IsInterstitalLoaded/.test(l));
  await phone.evaluate(() => document.exitFullscreen());
  await phone.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 3000 })
    .catch(() => {});
  await tapAt(phone, bar);
  await phone.waitForTimeout(500);
  const again = await full();
  check(afterTap && escapeIsBack && !again,
        'on a touch screen the first tap goes full screen, Escape kept there is Back, and once ' +
        'left it stays left (' + JSON.stringify({ afterTap, escapeIsBack, again }) + ')');
  await phone.context().close();

  const desk = await shapedPage(browser, base + '?seed=1&manualclock',
                                { width: WIDTH, height: HEIGHT, scale: 1, mouse: true }, errors);
  await advanceTo(desk, 5.0);
  await desk.mouse.click(10, 10);
  await desk.waitForTimeout(500);
  const deskFull = await desk.evaluate(() => document.fullscreenElement !== null);
  check(!deskFull, 'with a mouse the page is left as it is, not full screen');
  await desk.context().close();
}

// The quit prompt's Yes in a tab with no page before the game: nothing to go back to and no
// window a page may close, so the page says goodbye and the tab can be closed.
async function goodbyeWithNothingBefore(context, base, errors) {
  const page = await context.newPage();
  page.on('pageerror', e => errors.push(e.message));
  // The game as the tab's first page: about:blank's entry replaced.
  await page.evaluate(u => location.replace(u), base + '?seed=1&manualclock');
  await page.waitForFunction(() => window.Module && Module.tidyupPage &&
                             Module.tidyupPage.stats().firstFrameMs > 0, null, { timeout: 30000 });
  await page.mouse.click(10, 10);
  await page.evaluate(() => { setTimeout(() => Module.tidyupPage.ended(), 0); });
  const bye = await page.locator('.tidyup-card').textContent({ timeout: 5000 }).catch(() => '');
  check(/See you soon/.test(bye) && /index\.html/.test(page.url()),
        'with no page before it, quitting stays and says goodbye (' + JSON.stringify(bye) + ')');
  await page.close();
}

// --- steps ---

// A small thing (a leaf) barely moves the whole picture's numbers: with a box, the same
// tolerance holds within it too.
async function expectLike(page, name, headlessPng, box) {
  const webPng = path.join(outDir, name + '-web.png');
  // The canvas keeps its drawing buffer under the manual clock: read it straight back.
  await canvasPng(page, webPng);
  const d = compare(webPng, headlessPng, box);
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

    // --- frame for frame with the headless front end, come to from another page ---
    await page.goto(new URL(EMPTY_PAGE, base).href);
    await page.goto(base + '?seed=1&manualclock');
    await page.waitForFunction(() => window.Module && Module.tidyupPage &&
                               Module.tidyupPage.stats().firstFrameMs > 0, null, { timeout: 30000 });
    check(!(await page.locator('#loading').isVisible()), 'progress screen gone at the first frame');
    check((await page.evaluate(() => Module.tidyupAudio.state().unlocked)) === false,
          'no sound before the first touch');

    await advanceTo(page, 5.0);
    await expectLike(page, 'title', refs.title.shot);

    // Play is tapped with a finger (a touch screen's events), Yes below with the mouse.
    const p = client(PLAY);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
    await advanceTo(page, 5 + FRAME);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    // The finger's tap took the page full screen; out again, Escape below is plainly Back.
    await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
    await advanceTo(page, 7.0);
    await expectLike(page, 'levels', refs.levels.shot);
    check(logLines === 0, 'the console stays quiet without ?log (' + logLines + ' event lines)');

    await page.evaluate(() => new Promise(resolve => {
      window.addEventListener('popstate', () => resolve(), { once: true });
      history.back();
    }));
    await advanceTo(page, 8.0);
    await expectLike(page, 'back', refs.back.shot);

    await page.keyboard.press('Escape');
    await advanceTo(page, 12.0);
    await expectLike(page, 'quit', refs.quit.shot);

    // --- sound and settings after the first touch ---
    await page.waitForFunction(() => Module.tidyupAudio.state().musicPlaying, null, { timeout: 10000 })
      .catch(() => {});
    const audio = await page.evaluate(() => Module.tidyupAudio.state());
    check(audio.unlocked && audio.context === 'running' && audio.musicPlaying &&
          /BGSound\.mp3$/.test(audio.music), 'music playing after the first touch (' +
          JSON.stringify(audio) + ')');
    const stored = await page.evaluate(() => localStorage.getItem('tidyup.settings'));
    check(/^# Tidy Up! settings\n/.test(stored || '') && /FIRSTTIME bool true/.test(stored || '') &&
          /MULTILANGNO int 6/.test(stored || ''),
          'first-run settings kept in localStorage under the game\'s heading');

    // "Yes" leaves the game: back to the page it came from, past the entry that traps Back.
    const yes = client(QUIT_YES);
    await page.mouse.click(yes.x, yes.y);
    await page.evaluate(() => Module._tidyup_advance(6));
    const back = await page.waitForURL(u => new URL(u).pathname === EMPTY_PAGE, { timeout: 5000 })
      .then(() => true, () => false);
    check(back, 'quitting takes the tab back to where the game was opened from (' + page.url() + ')');
    await goodbyeWithNothingBefore(context, base, errors);

    // --- the garden from a first start, frame for frame with the headless front end ---
    await page.close();
    const garden = await firstStart(context, base + '?seed=1&manualclock', errors);
    const gardenTouch = await context.newCDPSession(garden);
    await gardenTouch.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await playTouches(garden, gardenTouch, sweeps[0], SWEEPS[0].seen);
    await expectLike(garden, 'leaf-half', refs.leafHalf.shot, leafBox);
    await playTouches(garden, gardenTouch, sweeps[1], SWEEPS[1].seen);
    await expectLike(garden, 'leaf-gone', refs.leafGone.shot, leafBox);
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
    await expectLike(autoplay, 'autoplay', refs.autoplay.shot);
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

    // The title at rest draws its moving parts again every frame: the frame's vertices go
    // to WebGL once, not once for each part and picture drawn.
    const sent = await live.evaluate(() => new Promise(resolve => {
      const P = WebGLRenderingContext.prototype, send = P.bufferData, drawElements = P.drawElements;
      let frame = 0;
      const sends = {}, draws = {};
      P.bufferData = function () { sends[frame] = (sends[frame] || 0) + 1; return send.apply(this, arguments); };
      P.drawElements = function () { draws[frame] = (draws[frame] || 0) + 1; return drawElements.apply(this, arguments); };
      const start = performance.now();
      requestAnimationFrame(function tick(t) {
        ++frame;
        if (t - start < 1000) return requestAnimationFrame(tick);
        P.bufferData = send;
        P.drawElements = drawElements;
        const drawn = Object.keys(draws);
        resolve({ frames: drawn.length, draws: drawn.reduce((n, f) => n + draws[f], 0),
                  most: Math.max(0, ...drawn.map(f => sends[f] || 0)) });
      });
    }));
    check(sent.frames > 10 && sent.draws > 2 * sent.frames && sent.most === 1,
          'a frame sends its vertices to WebGL once (' + sent.frames + ' frames drawn, ' +
          sent.draws + ' draw calls, at most ' + sent.most + ' sends in a frame)');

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
      await expectLike(offline, 'offline-title', refs.title.shot);
      const offlineTouch = await context.newCDPSession(offline);
      await offlineTouch.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      await playTouches(offline, offlineTouch, sweeps[0].slice(0, 4), OFFLINE_ROOM_SEEN);
      await expectLike(offline, 'offline-room', refs.offlineRoom.shot);
    }
    await offline.close();
    await context.setOffline(false);

    // --- other screen shapes, in a browser of their own (contexts of any size and density) ---
    const shaped = await chromium.launch({ executablePath: chromiumPath, headless: true, args: flags });
    try {
      await screenShapes(shaped, base, refs.title, errors);
      await fullScreenOnATouchScreen(shaped, base, errors);
      // --- a child's real network: what serve.py answers, a slow first visit ---
      await network.serverAnswers({ webDir, check });
      await network.slowFirstVisit({ browser: shaped, webDir, outDir, check });
    } finally {
      await shaped.close();
    }

    check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join('; ') : ''));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  finish();
}

main().catch(e => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
