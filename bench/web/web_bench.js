// The browser build on a phone's network, as a first visit meets it: served by web/serve.py,
// in Debian's chromium with a fresh profile. Prints one JSON object.
//   - first visit over Lighthouse's mobile network (150 ms round trip, 1.6 Mbps), service
//     workers blocked: time to the game's first frame and to the title screen, and the bytes
//     on the wire before the first frame;
//   - Lighthouse (mobile preset, and desktop): performance score, first contentful paint,
//     total blocking time, time to interactive.
// Medians over --runs runs. No figure is judged here.
//   node web_bench.js --web DIR [--runs N]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serveOnFreePort } = require('../../web/serve_on_free_port');

// Lighthouse's mobile network.
const MOBILE = { latency: 150, downloadThroughput: 1.6 * 1024 * 1024 / 8,
                 uploadThroughput: 750 * 1024 / 8 };
const FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) FLAGS.push('--no-sandbox');

function arg(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  if (i >= 0 && i + 1 < process.argv.length) return process.argv[i + 1];
  if (fallback !== undefined) return fallback;
  console.error('usage: node web_bench.js --web DIR [--runs N]');
  process.exit(2);
}

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':'))
    for (const n of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, n);
      if (fs.existsSync(p)) return p;
    }
  throw new Error('no chromium on PATH');
}

function median(values) {
  const v = values.filter(x => typeof x === 'number' && isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return null;
  return v.length % 2 ? v[v.length >> 1] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

// One first visit: a fresh context, its cache off, service workers blocked.
async function firstVisit(browser, base) {
  const context = await browser.newContext({ serviceWorkers: 'block',
                                             viewport: { width: 1280, height: 768 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', Object.assign({ offline: false }, MOBILE));
  // Bytes as they arrive, stamped with the browser's monotonic clock; one wall time maps it.
  const chunks = [];
  let clock = null;
  cdp.on('Network.requestWillBeSent', e => {
    if (!clock) clock = { wall: e.wallTime, mono: e.timestamp };
  });
  cdp.on('Network.responseReceived', e => chunks.push({ at: e.timestamp, bytes: e.response.encodedDataLength || 0 }));
  cdp.on('Network.dataReceived', e => chunks.push({ at: e.timestamp, bytes: e.encodedDataLength }));
  let title = null;
  page.on('console', m => {
    if (title === null && /\tscene\tMainScreen$/.test(m.text())) title = Date.now();
  });
  await page.goto(base + '?log');
  await page.waitForFunction(() => window.Module && Module.tidyupPage &&
                             Module.tidyupPage.stats().firstFrameMs > 0, null,
                             { timeout: 120000, polling: 50 });
  const first = await page.evaluate(() => ({ ms: Module.tidyupPage.stats().firstFrameMs,
                                             origin: performance.timeOrigin }));
  await page.waitForFunction(() => window.Module && Module._tidyup_game_time() > 4, null,
                             { timeout: 120000 }).catch(() => {});
  const titleMs = title === null ? null : title - first.origin;
  await context.close();
  const firstMono = clock.mono + (first.origin + first.ms) / 1000 - clock.wall;
  const bytes = chunks.filter(c => c.at <= firstMono).reduce((s, c) => s + c.bytes, 0);
  return { firstFrameMs: first.ms, titleMs, kbBeforeFirstFrame: bytes / 1024 };
}

function lighthouse(bin, url, chrome, preset, out) {
  const args = [url, '--output=json', '--output-path=' + out, '--only-categories=performance',
                '--quiet', '--chrome-flags=--headless=new ' + FLAGS.join(' ')];
  if (preset === 'desktop') args.push('--preset=desktop');
  const r = spawnSync(process.execPath, [bin].concat(args),
                      { env: Object.assign({}, process.env, { CHROME_PATH: chrome }),
                        stdio: ['ignore', 'ignore', 'pipe'], timeout: 180000 });
  if (r.status !== 0 || !fs.existsSync(out))
    throw new Error('lighthouse failed: ' + (r.stderr || '').toString().slice(-400));
  const report = JSON.parse(fs.readFileSync(out, 'utf8'));
  const value = id => (report.audits[id] ? report.audits[id].numericValue : null);
  return { score: report.categories.performance.score, fcp: value('first-contentful-paint'),
           lcp: value('largest-contentful-paint'), tbt: value('total-blocking-time'),
           tti: value('interactive'), version: report.lighthouseVersion };
}

async function main() {
  const webDir = path.resolve(arg('web'));
  const runs = Math.max(1, Number(arg('runs', '3')));
  const chrome = chromiumPath();
  const lhBin = require.resolve('lighthouse/cli/index.js');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyup-web-bench-'));
  const server = await serveOnFreePort(webDir);
  const figures = {};
  const details = {};
  try {
    const browser = await chromium.launch({ executablePath: chrome, headless: true, args: FLAGS });
    const visits = [];
    try {
      for (let i = 0; i < runs; i++) visits.push(await firstVisit(browser, server.base));
    } finally {
      await browser.close();
    }
    figures.web_first_frame_ms_mobile = median(visits.map(v => v.firstFrameMs));
    figures.web_kb_before_first_frame = median(visits.map(v => v.kbBeforeFirstFrame));
    details.web_title_ms_mobile = median(visits.map(v => v.titleMs));

    const mobile = [], desktop = [];
    for (let i = 0; i < runs; i++) {
      mobile.push(lighthouse(lhBin, server.base, chrome, 'mobile', path.join(work, 'm' + i + '.json')));
      desktop.push(lighthouse(lhBin, server.base, chrome, 'desktop', path.join(work, 'd' + i + '.json')));
    }
    figures.lighthouse_mobile_performance = median(mobile.map(r => r.score));
    figures.lighthouse_mobile_tbt_ms = median(mobile.map(r => r.tbt));
    figures.lighthouse_mobile_tti_ms = median(mobile.map(r => r.tti));
    details.lighthouse_mobile_fcp_ms = median(mobile.map(r => r.fcp));
    details.lighthouse_mobile_lcp_ms = median(mobile.map(r => r.lcp));
    details.lighthouse_mobile_scores = mobile.map(r => r.score);
    details.lighthouse_desktop_performance = median(desktop.map(r => r.score));
    details.lighthouse_version = mobile[0].version;
  } finally {
    server.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(JSON.stringify({ figures, details }));
}

main().catch(e => {
  console.error(e && e.stack ? e.stack : String(e));
  process.exit(1);
});
