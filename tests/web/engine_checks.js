// The checks every browser engine runs, against the headless front end: one list, driven
// through an engine's page adapter (engines/*.js), so that a check written once plays in
// Chromium, Firefox and WebKit alike.
//
// An adapter's browser gives pages of a CSS size; a page can goto(url), evaluate(fn, arg)
// (fn runs in the page, arg is plain data), send a finger (pointer 'down' | 'move' | 'up'
// at CSS pixels: a touch where the engine's driver has one, else the mouse), press a key,
// resize, take a screenshot and close; `errors` collects what the driver reports as page
// errors, and safeArea(insets), where the engine can, gives the page a notch and a home bar.
//
// The pages run with a fixed seed and the manual clock, so they reach the same game moments
// as `tidyup --headless`, frame for frame.
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./harness');
const { EMPTY_PAGE, until, watchPage, started, harvest, openPage, leave, visit,
        cacheKeeper } = require('./pages');
const network = require('./network_checks');

// Where the title screen's play button sits, and the garden's level button on the level
// selection, whose layer is squeezed to 0.8 along x about the middle (design coordinates).
const PLAY = { x: 538, y: 412 };
const LEVEL_3 = { x: 208, y: 184 };
const TITLE_SEEN = 5.0;
const LEVELS_TAPPED = 7.0;
const ROOM_SEEN = 9.0;
// Back from the garden (the browser's Back), then Back on the level selection it leads to
// (the Escape key) once its interstitial ad (12 s to 15 s) is gone, each seen a moment later.
const ROOM_LEFT = { back: ROOM_SEEN, seen: 10.0 };
const LEVELS_LEFT = { back: 16.5, seen: 17.5 };
// How long a browser may take to go full screen after a tap.
const FULL_SCREEN_MS = 3000;
// How long the page may take to decode the music after the first tap.
const MUSIC_MS = 10000;
// The sound card is listened to for the music this long at a time, up to so many times: an
// engine's sound pipeline may take seconds to reach the card on a busy machine.
const HEARD_MS = 800;
const HEARD_TRIES = 10;
// The whole game is played this many game seconds at a time (one page script each).
const GAME_CHUNK = 120;
const UPRIGHT = { width: 390, height: 844 };
// A phone on its side with a notch on the left and right and a home bar below.
const NOTCHED = { width: 844, height: 390, insets: { top: 0, left: 47, right: 47, bottom: 21 } };
const OFFLINE_PROBE = EMPTY_PAGE + '?offline-probe';

function touchesToRoom() {
  const at = (t, kind, p) => ({ t, kind, x: p.x, y: p.y });
  return [at(TITLE_SEEN, 'down', PLAY), at(TITLE_SEEN + h.FRAME, 'up', PLAY),
          at(LEVELS_TAPPED, 'down', LEVEL_3), at(LEVELS_TAPPED + h.FRAME, 'up', LEVEL_3)];
}

// The headless runs the pages are held against.
function headlessRefs(headless) {
  const toRoom = h.replayOf(touchesToRoom());
  // As a touch: just after the frame start, so that it lands in the browser's frame.
  const back = b => (b.back + 0.005).toFixed(4) + ' back';
  return {
    title: headless('title', TITLE_SEEN),
    room: headless('room', ROOM_SEEN, { replay: toRoom }),
    roomLeft: headless('room-left', ROOM_LEFT.seen, { replay: toRoom.concat([back(ROOM_LEFT)]) }),
    levelsLeft: headless('levels-left', LEVELS_LEFT.seen,
                         { replay: toRoom.concat([back(ROOM_LEFT), back(LEVELS_LEFT)]) }),
    game: headless('game', null, { autoplay: true, log: true }),
  };
}

// A page of the game on a first start, as the headless runs have it: no settings stored.
async function firstStart(t, query) {
  const page = await openPage(t, h.WIDTH, h.HEIGHT);
  await visit(t, page, EMPTY_PAGE);
  await page.evaluate(() => localStorage.clear());
  await visit(t, page, 'index.html' + query);
  if (!t.report.check(await started(page), query + ': the game shows its first frame')) return null;
  await watchPage(page);
  return page;
}

// A finger down on a design point for one frame, at game time `at`.
async function tap(page, p, at) {
  const c = h.client(p);
  await h.advanceTo(page, at);
  await page.pointer('down', c.x, c.y);
  await h.advanceTo(page, at + h.FRAME);
  await page.pointer('up', c.x, c.y);
}

async function expectLike(t, page, name, headlessPng) {
  const webPng = path.join(t.outDir, name + '-' + t.engine + '.png');
  h.writeDataUrl(webPng, await page.evaluate(() => Module.canvas.toDataURL('image/png')));
  const d = h.compare(webPng, headlessPng);
  return t.report.check(h.likeEnough(d), name + ': canvas like the headless picture (' + h.describe(d) +
                        '; ' + path.basename(webPng) + ' vs ' + path.basename(headlessPng) + ')');
}

// Play, then the garden's level button, each tapped on the manual clock; the garden then as
// headless shows it.
async function tapIntoRoom(t, page, name) {
  await tap(page, PLAY, TITLE_SEEN);
  await outOfFullScreen(t, page);
  await tap(page, LEVEL_3, LEVELS_TAPPED);
  await h.advanceTo(page, ROOM_SEEN);
  return expectLike(t, page, name, t.refs.room.shot);
}

// A finger's first tap takes the page full screen where the browser allows it, a mouse's
// never; then out again, as a parent's gesture would, so that the canvas keeps the window's
// size for the pictures and Escape is plainly Back.
async function outOfFullScreen(t, page) {
  const kind = await page.evaluate(() => tidyupTest.pointerType);
  const full = await until(page, () => document.fullscreenElement !== null || null, null,
                           kind === 'touch' ? FULL_SCREEN_MS : 0);
  if (kind === 'touch') t.report.check(full, 'the first finger tap takes the page full screen');
  else t.report.check(!full, 'a ' + kind + ' tap leaves the page as it is, not full screen');
  if (!full) return;
  await page.evaluate(() => new Promise(resolve => {
    document.addEventListener('fullscreenchange', () => resolve(), { once: true });
    document.exitFullscreen();
  }));
}

// The event log's lines that show the game's course: the autoplay player's verdicts and the
// ad bridge's calls (every frame's reward poll among them), after the start and up to `end`.
function course(lines, end) {
  return lines.filter(l => {
    const [time, category, what] = l.split('\t');
    return Number(time) > 0 && Number(time) <= end &&
           (category === 'bridge' || (category === 'autoplay' && what !== 'trace'));
  });
}

// --- the checks ---

// The first frame, then a tap on Play (the first touch: sound starts), the garden's level
// button (the room opens), and the device held upright.
async function firstVisit(t) {
  const page = await firstStart(t, '?seed=1&manualclock');
  if (!page) return;
  const before = await page.evaluate(() => ({
    loading: getComputedStyle(document.getElementById('loading')).display,
    unlocked: Module.tidyupAudio.state().unlocked }));
  t.report.check(before.loading === 'none' && !before.unlocked,
                 'at the first frame the progress screen is gone and no sound has started (' +
                 JSON.stringify(before) + ')');
  await h.advanceTo(page, TITLE_SEEN);
  await expectLike(t, page, 'title', t.refs.title.shot);

  await tapIntoRoom(t, page, 'room');
  const kind = await page.evaluate(() => tidyupTest.pointerType);
  if (kind !== 'touch')
    t.report.note('this engine\'s driver gives the page no touch here: its taps arrive as a ' + kind +
                  ' pointer (the game takes both alike)');
  await heardAfterFirstTap(t, page);
  await backOut(t, page);
  await soundsDecode(t, page);
  await upright(t, page);
  await homeScreenIcons(t, page);
  await quietConsole(t, page);
  await leave(t, page);
}

// Without ?log the console hears nothing of the game, though the level selection polls its
// reward bridge every frame (a line each with ?log, as the whole game below shows).
async function quietConsole(t, page) {
  const lines = await page.evaluate(() => tidyupTest.lines);
  t.report.check(lines.length === 0, 'the console stays quiet without ?log (' + lines.length +
                 ' lines' + (lines.length ? ': ' + JSON.stringify(lines.slice(0, 3)) : '') + ')');
}

// The first tap lets the page make sound: the audio context runs and the music plays (where
// the test gave the engine a sound server, the engine's stream reaches it).
async function heardAfterFirstTap(t, page) {
  if (t.soundless) return;
  const audio = await until(page, () => {
    const s = Module.tidyupAudio.state();
    return s.musicPlaying ? s : null;
  }, null, MUSIC_MS) || await page.evaluate(() => Module.tidyupAudio.state());
  t.report.check(audio.unlocked && audio.context === 'running' && audio.musicPlaying &&
                 /BGSound\.mp3$/.test(audio.music),
                 'the first tap starts the sound: the music plays (' + JSON.stringify(audio) + ')');
  if (t.sound) {
    let peak = 0, tries = 0;
    while (peak <= 0.01 && tries++ < HEARD_TRIES) peak = t.sound.peak(HEARD_MS);
    const streams = t.sound.streams();
    t.report.check(streams > 0 && peak > 0.01, 'the music is heard on the sound card (' + streams +
                   ' streams, peak ' + peak.toFixed(3) + ' in ' + tries * HEARD_MS + ' ms)');
  }
}

// The browser's Back leaves the room, the Escape key the level selection: each as the
// game's Back key. (The page turns a back step into Back through a history entry pushed in
// the first touch, which browsers keep only when a gesture pushed it.)
async function backOut(t, page) {
  await h.advanceTo(page, ROOM_LEFT.back);
  const popped = await page.evaluate(() => new Promise(resolve => {
    window.addEventListener('popstate', () => resolve(true), { once: true });
    history.back();
    setTimeout(() => resolve(false), 5000);
  }));
  t.report.check(popped, 'the browser\'s Back reaches the page');
  await h.advanceTo(page, ROOM_LEFT.seen);
  await expectLike(t, page, 'room-left', t.refs.roomLeft.shot);
  await h.advanceTo(page, LEVELS_LEFT.back);
  await page.key('Escape');
  await h.advanceTo(page, LEVELS_LEFT.seen);
  await expectLike(t, page, 'levels-left', t.refs.levelsLeft.shot);
}

// Every sound the page has decodes in this engine, and each gapless loop (an MP3 with LAME's
// encoder delay and padding) decodes to exactly its samples, so that it loops without a gap.
async function soundsDecode(t, page) {
  const decoded = await page.evaluate(async () => {
    // The LAME tag of an MP3: its sample rate and, when it has one, its samples.
    function lameTag(b) {
      let i = 0;
      if (b[0] === 0x49 && b[1] === 0x44 && b[2] === 0x33)
        i = 10 + ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]);
      const version = (b[i + 1] >> 3) & 3, rateIndex = (b[i + 2] >> 2) & 3, mono = (b[i + 3] >> 6) === 3;
      const rate = [44100, 48000, 32000][rateIndex] / (version === 3 ? 1 : version === 2 ? 2 : 4);
      const perFrame = version === 3 ? 1152 : 576;
      const x = i + 4 + (version === 3 ? (mono ? 17 : 32) : (mono ? 9 : 17));
      const tag = String.fromCharCode(b[x], b[x + 1], b[x + 2], b[x + 3]);
      if (tag !== 'Info' && tag !== 'Xing') return { rate };
      const word = at => ((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]) >>> 0;
      const flags = word(x + 4);
      if (!(flags & 1)) return { rate };
      const frames = word(x + 8);
      const lame = x + 8 + 4 + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
      const delay = (b[lame + 21] << 4) | (b[lame + 22] >> 4);
      const padding = ((b[lame + 22] & 15) << 8) | b[lame + 23];
      return { rate, samples: frames * perFrame - delay - padding };
    }
    const found = [];
    for (const name of Module.FS.readdir('/assets').filter(n => n.endsWith('.mp3')).sort()) {
      const bytes = Module.FS.readFile('/assets/' + name);
      const tag = lameTag(bytes);
      const ctx = new OfflineAudioContext(1, 1, tag.rate);
      const buf = await new Promise(resolve =>
        ctx.decodeAudioData(bytes.slice().buffer, resolve, () => resolve(null)));
      found.push({ name, expected: tag.samples, length: buf ? buf.length : null });
    }
    return found;
  });
  const broken = decoded.filter(s => s.length === null).map(s => s.name);
  const loops = decoded.filter(s => s.expected);
  const gaps = loops.filter(s => s.length !== s.expected)
    .map(s => s.name + ' ' + s.length + ' not ' + s.expected);
  t.report.check(decoded.length > 20 && broken.length === 0,
                 decoded.length + ' sounds decode' + (broken.length ? '; not ' + broken.join(', ') : ''));
  t.report.check(loops.length >= 6 && gaps.length === 0,
                 loops.length + ' gapless loops decode to their exact samples' +
                 (gaps.length ? '; not ' + gaps.join(', ') : ''));
}

// Held upright, the turn picture covers the game, which waits (the frames the clock is owed
// do not run) until the device is on its side again.
async function upright(t, page) {
  await page.resize(UPRIGHT.width, UPRIGHT.height);
  const shown = await until(page, () => {
    const turn = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
    return turn && turn.closest('#turn') ? Module._tidyup_game_time() : null;
  }, null, 5000);
  await page.screenshot(path.join(t.outDir, 'upright-' + t.engine + '.png'));
  if (!t.report.check(shown !== null, 'held upright, the turn picture covers the game')) {
    await page.resize(h.WIDTH, h.HEIGHT);
    return;
  }
  await page.evaluate(() => Module._tidyup_advance(30));
  await new Promise(r => setTimeout(r, 500));
  const waited = await page.evaluate(() => Module._tidyup_game_time());
  await page.resize(h.WIDTH, h.HEIGHT);
  const resumed = await until(page, at => {
    const now = Module._tidyup_game_time();
    return now >= at + 0.45 ? now : null;
  }, shown, 5000);
  t.report.check(waited === shown && resumed !== null,
                 'the game waits while upright and goes on on its side (' + shown.toFixed(3) + ' -> ' +
                 waited.toFixed(3) + ' -> ' + (resumed === null ? 'stopped' : resumed.toFixed(3)) + ')');
}

// The icons a home screen shows load in this engine at their given sizes: the manifest's
// and the one WebKit reads from the page's head. A mask cuts only sky from a maskable icon
// (everything beyond 40 % of its width from the centre is the backdrop), and the iPhone's
// and iPad's icon is opaque (they show transparency black).
async function homeScreenIcons(t, page) {
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const apple = document.querySelector('link[rel="apple-touch-icon"]');
    const all = manifest.icons.slice();
    if (apple) {
      all.push({ src: apple.getAttribute('href'), sizes: apple.getAttribute('sizes'),
                 purpose: 'apple' });
    }
    for (const icon of all) {
      const img = new Image();
      img.src = icon.src;
      icon.loaded = await img.decode().then(() => img.naturalWidth + 'x' + img.naturalHeight, () => 'broken');
    }
    return all;
  });
  const wrong = icons.filter(i => i.loaded !== i.sizes).map(i => i.src + ' ' + i.loaded + ' not ' + i.sizes);
  const kinds = ['any', 'maskable', 'apple'].filter(k => icons.some(i => i.purpose === k));
  t.report.check(kinds.length === 3 && wrong.length === 0,
                 'home-screen icons (' + kinds.join(', ') + ') load at their sizes' +
                 (wrong.length ? '; not ' + wrong.join(', ') : ''));
  const flaws = [];
  for (const icon of icons.filter(i => i.purpose !== 'any')) {
    const flaw = iconFlaw(h.readPng(path.join(t.webDir, icon.src)), icon.purpose);
    if (flaw) flaws.push(icon.src + ' ' + flaw);
  }
  t.report.check(flaws.length === 0, 'the maskable icons keep the logo in the safe zone, ' +
                 'the apple icon is opaque' + (flaws.length ? ': ' + flaws.join('; ') : ''));
}

function iconFlaw(img, purpose) {
  const px = i => img.data.readUInt32BE(i * 4);
  for (let y = 0; y < img.height; y++) {
    for (let x = 0; x < img.width; x++) {
      const i = y * img.width + x;
      if ((px(i) & 255) !== 255) return 'is not opaque';
      if (purpose === 'maskable' && px(i) !== px(0) &&
          Math.hypot(x + 0.5 - img.width / 2, y + 0.5 - img.height / 2) > 0.4 * img.width)
        return 'has the logo outside the safe zone';
    }
  }
  return null;
}

// The whole game by the autoplay player, on the manual clock: every room ends at its headless
// time, and the game's course (every ad bridge call, every frame's reward poll) is the same.
async function wholeGame(t) {
  const page = await firstStart(t, '?seed=1&manualclock&autoplay&log');
  if (!page) return;
  const headless = fs.readFileSync(t.refs.game.log, 'utf8').split('\n');
  const rooms = headless.filter(l => /\tautoplay\tcomplete\t/.test(l));
  const end = Number(rooms[rooms.length - 1].split('\t')[0]);
  for (let at = GAME_CHUNK; at < end + GAME_CHUNK; at += GAME_CHUNK)
    await h.advanceTo(page, Math.min(at, end + 1));
  const lines = await page.evaluate(() => tidyupTest.lines);
  const web = course(lines, end), want = course(headless, end);
  t.report.note('rooms ended: ' + web.filter(l => /\tautoplay\tcomplete\t/.test(l))
    .map(l => l.split('\t')[3] + ' ' + l.split('\t')[0]).join(', '));
  let differ = want.findIndex((l, i) => web[i] !== l);
  if (differ < 0 && web.length !== want.length) differ = want.length;
  const unlike = differ < 0 ? '' : ' (line ' + (differ + 1) + ': ' + JSON.stringify(web[differ]) +
                                  ', headless ' + JSON.stringify(want[differ]) + ')';
  t.report.check(differ < 0, 'the whole game ends each of its ' + rooms.length + ' rooms at the ' +
                 'headless time, ' + want.length + ' logged steps alike' + unlike);
  await leave(t, page);
}

// After a visit the service worker has the build: with the network off, a reload starts,
// shows the title and opens a room, whose pack comes from the offline copy too; the page starts
// at the site's root too, with and without a query.
async function offlineReload(t) {
  const keeper = await cacheKeeper(t, EMPTY_PAGE);
  try {
    await offlineAtTheRoot(t);
  } finally {
    if (keeper) await leave(t, keeper);
  }
}

async function offlineAtTheRoot(t) {
  const page = await firstStart(t, '?seed=1&manualclock');
  if (!page) return;
  const worker = await page.evaluate(() => 'serviceWorker' in navigator &&
    Promise.race([navigator.serviceWorker.ready.then(r => !!r.active),
                  new Promise(resolve => setTimeout(() => resolve(false), 20000))]));
  if (!t.report.check(worker, 'the first visit leaves a service worker with the build')) return;
  await visit(t, page, EMPTY_PAGE);
  await page.evaluate(() => localStorage.clear());
  t.server.setOffline(true);
  try {
    await visit(t, page, 'index.html?seed=1&manualclock');
    const offline = await started(page);
    if (!t.report.check(offline, 'with the network off the page starts from its offline copy')) return;
    await watchPage(page);
    // A page the offline copy does not hold must not arrive: the network is off indeed. (The
    // service worker's failed fetch is an error some engines report: it is this probe's.)
    const reached = await page.evaluate(p => fetch(p).then(() => true, () => false), OFFLINE_PROBE);
    t.report.check(!reached, 'offline, a page the offline copy does not hold does not load');
    await h.advanceTo(page, TITLE_SEEN);
    await expectLike(t, page, 'offline-title', t.refs.title.shot);
    await tapIntoRoom(t, page, 'offline-room');
    for (const address of ['', '?seed=3']) {
      await visit(t, page, address);
      t.report.check(await started(page), 'offline, /' + address + ' starts the game from its copy');
    }
  } finally {
    t.server.setOffline(false);
  }
  await leave(t, page);
}

// A notch and a home bar never cover the game: the canvas keeps to the safe area.
async function safeArea(t) {
  const page = await openPage(t, NOTCHED.width, NOTCHED.height);
  if (!page.safeArea) {
    t.report.note('this engine cannot give a page a notch here: the safe area is not tried');
    await leave(t, page);
    return;
  }
  await page.safeArea(NOTCHED.insets);
  await visit(t, page, 'index.html?seed=1&manualclock');
  if (!t.report.check(await started(page), 'notched: the game shows its first frame')) return;
  await h.advanceTo(page, TITLE_SEEN);
  await page.screenshot(path.join(t.outDir, 'notched-' + t.engine + '.png'));
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom, Module.canvas.width, Module.canvas.height];
  });
  const i = NOTCHED.insets;
  const want = [i.left, i.top, NOTCHED.width - i.right, NOTCHED.height - i.bottom];
  t.report.check(want.every((v, k) => Math.abs(box[k] - v) < 0.5) &&
                 box[4] === want[2] - want[0] && box[5] === want[3] - want[1],
                 'notched: the canvas fills the safe area ' + JSON.stringify(want) + ' (' +
                 JSON.stringify(box) + ')');
  await leave(t, page);
}

// Firefox on a busy machine now and then reports a pack read through the service worker as
// failed (seen only with another browser test running beside it): a page fetches a failed pack
// again a few seconds later, and the checks that need every pack in have passed.
const PACK_READ_RETRIED = /^Failed to load .*\/packs\/[^/]+\.pack.*A ServiceWorker intercepted the request and encountered an unexpected error/;

async function noPageErrors(t) {
  for (const page of t.opened) await harvest(t, page);
  const seen = [...new Set(t.errors)].filter(e => !e.includes(OFFLINE_PROBE));
  const retried = seen.filter(e => PACK_READ_RETRIED.test(e));
  if (retried.length) t.report.note('a pack read through the service worker was reported failed: ' +
                                    retried.join('; '));
  const errors = seen.filter(e => !PACK_READ_RETRIED.test(e));
  t.report.check(errors.length === 0, 'no page errors' + (errors.length ? ': ' + errors.join('; ') : ''));
}

const CHECKS = [firstVisit, wholeGame, offlineReload, safeArea, ...network.ENGINE_CHECKS,
                noPageErrors];
const CHECK_NAMES = CHECKS.map(c => c.name);

// Runs the list in one browser. `t`: engine (its name), browser (the adapter's), server
// (serveBuild's), refs (headlessRefs'), webDir, outDir, report, sound (a sound server, or null),
// soundless (the engine has no audio device here: its sound is not tried), only (the names of
// the checks to run, or null for all).
async function runChecks(t) {
  t.errors = [];
  t.opened = [];
  t.servers = [];
  try {
    for (const check of CHECKS.filter(c => !t.only || t.only.includes(c.name))) {
      try {
        await check(t);
      } catch (e) {
        const where = e && e.stack ? e.stack.split('\n').slice(0, 3).join(' / ') : e;
        t.report.check(false, check.name + ': ' + where);
      }
    }
  } finally {
    for (const server of t.servers) server.close();
  }
}

module.exports = { headlessRefs, runChecks, CHECK_NAMES, EMPTY_PAGE };
