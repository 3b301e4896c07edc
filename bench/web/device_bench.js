// The browser build's figures in Debian's chromium (bench/run starts it):
//  - idle: the CPU time of the renderer's main thread (and of the whole renderer process)
//    per wall second of the title screen at rest, of a blank page that asks for every
//    frame as a game page does (an empty requestAnimationFrame loop), and of the least
//    WebGL page that changes every frame, measured in turn; without a GPU, then again with
//    SwiftShader standing in for one (gpu_stand_in);
//  - dropped: the share of display frames the page missed (from requestAnimationFrame
//    intervals) while the autoplay player plays the busiest room with the CPU throttled.
//
//   node device_bench.js --web DIR --playwright DIR [--repeats N] [--seconds S]
//                     [--throttle X] [--level N]
// Prints one JSON object.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../../tests/web/static_server');

function arg(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  if (i < 0) {
    if (fallback === undefined) throw new Error('device_bench: --' + name + ' is needed');
    return fallback;
  }
  return process.argv[i + 1];
}

const webDir = path.resolve(arg('web'));
const { chromium } = require(path.resolve(arg('playwright')));
const repeats = Number(arg('repeats', '3'));
const seconds = Number(arg('seconds', '10'));
const throttle = Number(arg('throttle', '6'));
const level = Number(arg('level', '6'));
const dropSeconds = Number(arg('drop-seconds', '60'));

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const median = v => v.slice().sort((a, b) => a - b)[v.length >> 1];

async function gameTime(page) {
  return page.evaluate(() => (window.Module && Module._tidyup_game_time)
    ? Module._tidyup_game_time() : -1);
}

async function waitForGameTime(page, t) {
  await page.waitForFunction(target => {
    try {
      return Module.tidyupPage.stats().frames > 0 && Module._tidyup_game_time() >= target;
    } catch (e) {
      return false;  // the page's code is not running yet
    }
  }, t, { timeout: 120000 });
}

const TICK = 100;  // clock ticks a second of /proc's CPU times (USER_HZ)

// A thread's CPU seconds: from the scheduler's nanoseconds where the kernel keeps them (a
// blank page's few ms a second are a handful of clock ticks), else from its clock ticks.
function threadCpu(pid) {
  const task = '/proc/' + pid + '/task/' + pid;
  try {
    return Number(fs.readFileSync(task + '/schedstat', 'utf8').split(' ')[0]) / 1e9;
  } catch (e) { /* no scheduler statistics */ }
  const stat = fs.readFileSync(task + '/stat', 'utf8');
  const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(f[11]) + Number(f[12])) / TICK;
}

// CPU seconds of the renderer processes, and of their main threads (the thread whose id is
// the process's), from the browser's process list and /proc.
async function rendererCpu(browserSession) {
  const info = await browserSession.send('SystemInfo.getProcessInfo');
  let main = 0, all = 0;
  for (const p of info.processInfo.filter(p => p.type === 'renderer')) {
    all += p.cpuTime;
    try {
      main += threadCpu(p.id);
    } catch (e) { /* the process went */ }
  }
  return { main, all };
}

// The renderer's main thread and the whole renderer process: CPU seconds per wall second
// over `seconds`.
async function busyPerSecond(browserSession) {
  const t0 = Date.now(), c0 = await rendererCpu(browserSession);
  await sleep(seconds * 1000);
  const t1 = Date.now(), c1 = await rendererCpu(browserSession);
  const wall = (t1 - t0) / 1000;
  return { main: (c1.main - c0.main) / wall, renderer: (c1.all - c0.all) / wall };
}

// The title at rest against two pages measured the same way: a blank page asking for every
// frame, and the least a page whose WebGL canvas changes every frame costs (a 64 x 64
// square of a kept canvas of the game's size, cleared again each frame), in turn.
async function idle(browser, base) {
  const browserSession = await browser.newBrowserCDPSession();
  const pages = { blank: '/blank.html', floor: '/webgl-floor.html', game: '/index.html?seed=1' };
  const cpu = { blank: [], floor: [], game: [] };
  for (let r = 0; r < repeats; ++r) {
    for (const [name, address] of Object.entries(pages)) {
      // One page at a time: a second tab's work would count in the renderer's time.
      const page = await browser.newPage({ viewport: { width: 1280, height: 768 } });
      await page.goto(base + address);
      // The game: the loading screen (3 s) and the title's first seconds, which load the
      // next pictures.
      if (name === 'game') await waitForGameTime(page, 8);
      else await sleep(2000);
      cpu[name].push(await busyPerSecond(browserSession));
      await page.close();
    }
  }
  const main = name => median(cpu[name].map(x => x.main));
  const g = main('game'), b = main('blank'), f = main('floor');
  return {
    idle_main_per_s: g, blank_main_per_s: b, idle_vs_blank_page: b > 0 ? g / b : null,
    floor_main_per_s: f, floor_vs_blank_page: b > 0 ? f / b : null,
    idle_vs_webgl_floor: f > 0 ? g / f : null,
    idle_renderer_per_s: median(cpu.game.map(x => x.renderer)),
    blank_renderer_per_s: median(cpu.blank.map(x => x.renderer)),
    floor_renderer_per_s: median(cpu.floor.map(x => x.renderer)),
  };
}

// requestAnimationFrame intervals over `ms`, in ms.
async function frameIntervals(page, ms) {
  return page.evaluate(duration => new Promise(resolve => {
    const times = [];
    const start = performance.now();
    function tick(t) {
      times.push(t);
      if (t - start < duration) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((x, i) => x - times[i]));
    }
    requestAnimationFrame(tick);
  }), ms);
}

async function dropped(browser, base) {
  // The display's own interval, from a blank page.
  const blank = await browser.newPage();
  await blank.goto(base + '/blank.html');
  const vsync = median(await frameIntervals(blank, 1000));
  await blank.close();
  const page = await browser.newPage({ viewport: { width: 1280, height: 768 } });
  await page.goto(base + '/index.html?seed=1&autoplay&level=' + level);
  // The loading screen, and the room's opening once on screen.
  await waitForGameTime(page, 5);
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const from = await gameTime(page);
  const intervals = await frameIntervals(page, dropSeconds * 1000);
  const to = await gameTime(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const scene = await page.evaluate(() => document.title);
  await page.close();
  let missed = 0;
  for (const iv of intervals) missed += Math.max(0, Math.round(iv / vsync) - 1);
  const sorted = intervals.slice().sort((a, b) => a - b);
  return {
    web_dropped_pct_6x: 100 * missed / (missed + intervals.length),
    dropped_frames: missed, shown_frames: intervals.length, vsync_ms: vsync,
    interval_ms_p99: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))],
    interval_ms_max: sorted[sorted.length - 1], game_seconds: to - from, throttle, level,
    page: scene,
  };
}

(async () => {
  const server = await serve(webDir, {
    '/blank.html': '<!doctype html><title>blank</title><script>' +
                   'requestAnimationFrame(function f() { requestAnimationFrame(f); });</script>',
    '/webgl-floor.html': '<!doctype html><title>floor</title><body style="margin:0">' +
      '<canvas id=c width=1280 height=768></canvas><script>' +
      'const gl = document.getElementById("c").getContext("webgl", ' +
      '{ alpha: false, antialias: false, preserveDrawingBuffer: true });' +
      'let i = 0; gl.enable(gl.SCISSOR_TEST); gl.scissor(608, 352, 64, 64);' +
      'requestAnimationFrame(function f() { gl.clearColor((++i % 60) / 60, 0.5, 0.5, 1);' +
      ' gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(f); });</script>',
  });
  const base = 'http://127.0.0.1:' + server.address().port;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyup-web-bench-'));
  const flags = ['--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const launch = more => chromium.launch({ executablePath: '/usr/bin/chromium',
                                           headless: !process.env.DISPLAY,
                                           args: flags.concat(more) });
  // No GPU, as the keys are measured; then SwiftShader standing in for a device's GPU, which
  // composites the canvas where a browser without one reads it back every frame.
  let browser = await launch(['--disable-gpu']);
  try {
    const out = Object.assign({}, await idle(browser, base), await dropped(browser, base));
    await browser.close();
    browser = await launch(['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                            '--ignore-gpu-blocklist']);
    out.gpu_stand_in = await idle(browser, base);
    console.log(JSON.stringify(out));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch(e => {
  console.error('device_bench: ' + (e && e.stack || e));
  process.exit(1);
});
