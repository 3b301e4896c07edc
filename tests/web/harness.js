// What the browser tests share, whatever engine they drive: the command line, the report,
// the npm drivers, the headless runs the pages are held against, pictures compared pixel by
// pixel, the design-to-page geometry, the build's server with a network switch, and the
// display and sound device a desktop engine needs.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawn, spawnSync } = require('child_process');
const { serve } = require('./static_server');

const SKIP = 77;
const FRAME = 1 / 60;
const WIDTH = 1280;
const HEIGHT = 768;
// Tolerances: mean difference per channel (0..255) and the share of pixels off by more
// than OFF_BY. The same moment measures below 0.5 and 0.1 %; the title screen three
// seconds apart (its buttons breathing) is off by 5.5 on average, another screen by 60.
const MAX_MEAN = 2;
const OFF_BY = 64;
const MAX_OFF_SHARE = 0.01;
// The frame the game draws: 1280 x 768 in shape, exact-fit within 2 % of it, else centred.
const FRAME_ASPECT = 1280 / 768;
const EXACT_FIT = 0.02;
// What a web build must hold for the tests to load it.
const BUILD_FILES = ['index.html', 'tidyup.js', 'tidyup.wasm', 'packs.json', 'packs.js', 'sw.js',
                     'manifest.webmanifest'];

function skip(why) {
  console.log('SKIPPED: ' + why);
  process.exit(SKIP);
}

// The named --options of the command line, and those of `optional` ({name: default});
// a missing or unknown one prints the usage and exits with 2.
function options(usage, names, optional = {}) {
  const found = { ...optional };
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; i += 2) {
    const name = args[i].replace(/^--/, '');
    if (!args[i].startsWith('--') || !(names.includes(name) || name in optional) || i + 1 >= args.length) {
      console.error('unknown or incomplete option \'' + args[i] + '\'\nusage: ' + usage);
      process.exit(2);
    }
    found[name] = args[i + 1];
  }
  const missing = names.filter(n => found[n] === undefined);
  if (missing.length) {
    console.error('missing --' + missing.join(', --') + '\nusage: ' + usage);
    process.exit(2);
  }
  return found;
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

// A test's verdicts, each printed with its time: `check` passes or fails, `note` says what an
// engine cannot do here (and so what was not tried), so that nothing passes silently.
function report() {
  const failures = [];
  const started = Date.now();
  const stamp = () => ' [' + ((Date.now() - started) / 1000).toFixed(1) + ' s]';
  return {
    failures,
    check(ok, what) {
      console.log((ok ? 'ok   ' : 'FAIL ') + what + stamp());
      if (!ok) failures.push(what);
      return ok;
    },
    note(what) {
      console.log('note ' + what + stamp());
    },
    finish() {
      console.log((failures.length ? 'FAILED' : 'passed') + ' in ' +
                  ((Date.now() - started) / 1000).toFixed(1) + ' s' +
                  (failures.length ? ': ' + failures.length + ' failed' : ''));
      process.exit(failures.length ? 1 : 0);
    },
  };
}

// The web build and the headless game, or a skip naming what is missing.
function requireBuild(webDir, tidyup) {
  for (const f of BUILD_FILES) {
    if (!fs.existsSync(path.join(webDir, f)))
      skip('no web build in ' + webDir + ' (' + f + ' missing): ./play --web --build-only');
  }
  if (!fs.existsSync(tidyup)) skip('no headless tidyup at ' + tidyup);
}

// The npm drivers (playwright-core, puppeteer-core, selenium-webdriver) from the registry,
// installed into `dir` from the committed lock file, again only when the lock changes.
function installDrivers(dir) {
  const lock = path.join(__dirname, 'package-lock.json');
  const installed = path.join(dir, 'node_modules', '.package-lock.json');
  if (fs.existsSync(installed) && fs.statSync(installed).mtimeMs >= fs.statSync(lock).mtimeMs) return;
  fs.mkdirSync(dir, { recursive: true });
  for (const f of ['package.json', 'package-lock.json'])
    fs.copyFileSync(path.join(__dirname, f), path.join(dir, f));
  const npm = onPath(['npm']);
  if (!npm) skip('no npm to install the browser drivers (scripts/install-deps installs it)');
  const r = spawnSync(npm, ['ci', '--no-audit', '--no-fund', '--loglevel=error'],
                      { cwd: dir, stdio: 'inherit', timeout: 180000 });
  if (r.status !== 0 || !fs.existsSync(installed))
    skip('the browser drivers could not be installed from the npm registry');
}

function npmModule(dir, name) {
  installDrivers(dir);
  return require(path.join(dir, 'node_modules', name));
}

// --- the headless game ---

// headless(name, untilSeconds, with) runs `tidyup --headless` from a first start and gives
// {shot, tree, log}: the picture at untilSeconds, with.tree the node tree then, with.log the
// event log. with.replay: the replay's lines; with.autoplay: the autoplay player plays (not
// finished by then, it exits with 3).
function headlessRunner(tidyup, outDir) {
  return function headless(name, untilSeconds, withWhat) {
    const w = withWhat || {};
    const file = suffix => path.join(outDir, name + suffix);
    const shot = file('-headless.png');
    const settings = file('-settings.txt');
    fs.rmSync(settings, { force: true });
    const args = ['--headless', '--seed', '1', '--settings', settings, '--screenshot', shot];
    if (untilSeconds !== null) args.push('--until', String(untilSeconds));
    if (w.replay) {
      fs.writeFileSync(file('.replay'), w.replay.join('\n') + '\n');
      args.push('--replay', file('.replay'));
    }
    if (w.autoplay) args.push('--autoplay');
    if (w.tree) args.push('--dump-tree');
    if (w.log) args.push('--log', file('-headless.log'));
    const r = spawnSync(tidyup, args, { stdio: ['ignore', 'pipe', 'inherit'], timeout: 60000,
                                        maxBuffer: 64 << 20 });
    if (r.status !== 0 && !(w.autoplay && r.status === 3))
      throw new Error('tidyup ' + args.join(' ') + ': ' + (r.error || 'exit ' + r.status));
    if (w.tree) fs.writeFileSync(file('-tree.jsonl'), r.stdout);
    return { shot, tree: file('-tree.jsonl'), log: file('-headless.log') };
  };
}

// Touches at whole frames: the browser sends each one and then runs a frame; the replay has
// it just after the frame start, so headless delivers it in that same frame.
function replayOf(touches) {
  return touches.map(e => (e.t + 0.005).toFixed(4) + ' ' + e.kind + ' ' + e.x + ' ' + e.y);
}

// The node of a picture in a headless node tree.
function nodeIn(treeFile, picture) {
  for (const line of fs.readFileSync(treeFile, 'utf8').split('\n'))
    if (line.startsWith('{"id"') && JSON.parse(line).picture === picture) return JSON.parse(line);
  return null;
}

// --- geometry ---

// A design point (y up) in CSS pixels of a 1280 x 768 page.
function client(p) {
  return { x: p.x / 1024 * WIDTH, y: (768 - p.y) / 768 * HEIGHT };
}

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

// A node's box on the screen (design units, y up) as [left, top, right, bottom] canvas pixels.
function canvasBox(worldBox) {
  const topLeft = client({ x: worldBox[0], y: worldBox[3] });
  const bottomRight = client({ x: worldBox[2], y: worldBox[1] });
  return [Math.floor(topLeft.x), Math.floor(topLeft.y), Math.ceil(bottomRight.x),
          Math.ceil(bottomRight.y)];
}

// --- the page's manual clock ---

// Until the game time reaches `seconds` (the manual clock runs the frames it is owed), on
// any driver's page whose evaluate(fn, arg) runs fn in the page with arg. A game whose time
// stops short of it (ended, or waiting while the device is upright) fails after STUCK_MS.
const STUCK_MS = 30000;
async function advanceTo(page, seconds) {
  const at = await page.evaluate(([t, frame, stuckMs]) => new Promise(resolve => {
    Module._tidyup_advance(Math.max(0, Math.round((t - Module._tidyup_game_time()) / frame)));
    const giveUp = performance.now() + stuckMs;
    (function wait() {
      const now = Module._tidyup_game_time();
      if (now >= t - 1e-4 || performance.now() > giveUp) resolve(now);
      else setTimeout(wait, 1);
    })();
  }), [seconds, FRAME, STUCK_MS]);
  if (at < seconds - 1e-4)
    throw new Error('the game time stopped at ' + at.toFixed(3) + ' s, short of ' + seconds + ' s');
}

// --- pictures ---

// The pixels of a PNG as the browsers, the headless game and the asset build write them
// (8 bits a channel, grey, RGB or RGBA or a palette, not interlaced), as RGBA. A grey or RGB
// picture's transparent colour is not read: none of them has one.
function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, type = 0, palette = null, alphas = null;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0) throw new Error('a PNG of 8-bit channels, not interlaced');
    } else if (kind === 'PLTE') {
      palette = body;
    } else if (kind === 'tRNS') {
      alphas = body;
    } else if (kind === 'IDAT') {
      idat.push(body);
    } else if (kind === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  if (!channels) throw new Error('a PNG of colour type ' + type);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  const none = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : none;
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
  }
  if (type === 6) return { width, height, data: rows };
  const data = Buffer.alloc(width * height * 4);
  for (let i = 0, from = 0; i < data.length; i += 4, from += channels) {
    const v = rows[from];
    if (type === 3) palette.copy(data, i, v * 3, v * 3 + 3);
    else if (type === 2) rows.copy(data, i, from, from + 3);
    else data[i] = data[i + 1] = data[i + 2] = v;
    data[i + 3] = type === 4 ? rows[from + 1] : type === 3 && alphas && v < alphas.length ? alphas[v] : 255;
  }
  return { width, height, data };
}

function readPng(file) {
  return decodePng(fs.readFileSync(file));
}

// Mean and large differences of two same-sized pictures: over the whole picture and, given
// a box [left, top, right, bottom] in pixels, within it too.
function compare(webPng, headlessPng, box) {
  const [pa, pb] = [readPng(webPng), readPng(headlessPng)];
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
        if (worst > OFF_BY) off++;
        n++;
      }
    }
    return n ? { mean: sum / (n * 3), offShare: off / n } : {};
  }
  const whole = measure(0, 0, pa.width, pa.height);
  return box ? { ...whole, box: measure(...box) } : whole;
}

function likeEnough(d) {
  return d && d.mean !== undefined && d.mean <= MAX_MEAN && d.offShare <= MAX_OFF_SHARE;
}

function describe(d) {
  if (d && d.sizeA) return 'sizes ' + d.sizeA.join('x') + ' and ' + d.sizeB.join('x');
  return 'mean ' + (d && d.mean !== undefined ? d.mean.toFixed(2) : 'n/a') + ', off ' +
         (d && d.offShare !== undefined ? (d.offShare * 100).toFixed(2) + '%' : 'n/a');
}

// A data: URL's bytes into a file.
function writeDataUrl(file, url) {
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Width over height of a round button in a picture, from its rim: from inside the disc
// outwards in four directions, to where the colour has come halfway back to the backdrop
// beside it (interpolated between pixels, so blur on both sides cancels).
function discShape(png, frame, worldBox) {
  const img = readPng(png);
  const centre = onFrame(frame, { x: (worldBox[0] + worldBox[2]) / 2,
                                 y: (worldBox[1] + worldBox[3]) / 2 });
  const [cx, cy] = [centre.x, centre.y];
  const r = (worldBox[2] - worldBox[0]) / 2 / 1024 * frame.width;
  const at = (x, y) => {
    const i = (Math.round(y) * img.width + Math.round(x)) * 4;
    return [img.data[i], img.data[i + 1], img.data[i + 2]];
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
}

// --- the build's server, with the network switchable off ---

// Off, every connection is cut as it comes (as a phone without signal fails to connect),
// so only the page's offline copy can answer. `under`, hold(pathname) and serveFrom(dir) are
// the static server's.
async function serveBuild(webDir, pages, under) {
  const server = await serve(webDir, pages, under);
  const sockets = new Set();
  let offline = false;
  server.on('connection', socket => {
    if (offline) {
      socket.destroy();
      return;
    }
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return {
    base: 'http://127.0.0.1:' + server.address().port + '/',
    setOffline(off) {
      offline = off;
      if (off) for (const s of sockets) s.destroy();
    },
    hold: pathname => server.hold(pathname),
    serveFrom: dir => server.serveFrom(dir),
    close() {
      for (const s of sockets) s.destroy();
      server.close();
    },
  };
}

// --- a desktop engine's surroundings, started and stopped by the test ---

// A process that is stopped with the test, even when the test fails or is interrupted.
const children = new Set();
function own(child) {
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}
function stopAll() {
  for (const c of children) {
    try { c.kill('SIGTERM'); } catch (e) { /* gone */ }
  }
}
process.on('exit', stopAll);
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));

function stop(child) {
  return new Promise(resolve => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

// A virtual display of its own (Xvfb picks a free one and says which).
async function startDisplay() {
  const xvfb = onPath(['Xvfb']);
  if (!xvfb) return null;
  const child = own(spawn(xvfb, ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
                          { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] }));
  const display = await new Promise(resolve => {
    let text = '';
    child.stdio[3].on('data', d => {
      text += d;
      if (text.includes('\n')) resolve(':' + text.trim());
    });
    child.on('exit', () => resolve(null));
    setTimeout(() => resolve(null), 10000);
  });
  return display && { display, stop: () => stop(child) };
}

const NULL_SINK = 'tidyup_test';

// A sound server of its own with one null sink, as a desktop's sound card: an engine then
// opens an audio device and its audio clock runs. Gives the environment that reaches it.
async function startSoundServer(dir) {
  const pulseaudio = onPath(['pulseaudio']);
  if (!pulseaudio) return null;
  fs.mkdirSync(dir, { recursive: true });
  const socket = path.join(dir, 'native');
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir };
  const child = own(spawn(pulseaudio, [
    '--daemonize=no', '--exit-idle-time=-1', '-n', '--disable-shm=yes', '--log-target=stderr',
    '--load=module-null-sink sink_name=' + NULL_SINK,
    '--load=module-native-protocol-unix auth-anonymous=1 socket=' + socket,
  ], { env, stdio: ['ignore', 'ignore', 'pipe'] }));
  let log = '';
  child.stderr.on('data', d => { log += d; });
  for (let i = 0; i < 100 && !fs.existsSync(socket) && child.exitCode === null; i++)
    await new Promise(r => setTimeout(r, 50));
  if (!fs.existsSync(socket)) {
    await stop(child);
    console.log('pulseaudio: ' + log.trim().split('\n').slice(-2).join(' / '));
    return null;
  }
  return { server: 'unix:' + socket,
           stop: () => stop(child).then(() => fs.rmSync(dir, { recursive: true, force: true })) };
}

function tempDir(what) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'tidyup-' + what + '-'));
}

module.exports = {
  SKIP, FRAME, WIDTH, HEIGHT, skip, options, onPath, report, requireBuild, installDrivers, npmModule,
  headlessRunner, replayOf, nodeIn, client, advanceTo, frameOn, onFrame, canvasBox, decodePng, readPng, compare,
  likeEnough, describe, writeDataUrl, discShape, serveBuild, own, stop, startDisplay,
  startSoundServer, NULL_SINK, tempDir,
};
