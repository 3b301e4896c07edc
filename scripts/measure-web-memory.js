// The browser build's memory over a whole autoplay game (?autoplay on the manual clock, 30
// game frames a drawn frame, as the window's --speed 30), and the bytes fetched before the
// first frame on a normal start.   node measure-web-memory.js WEB_BUILD_DIR
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require(process.env.PLAYWRIGHT);
const { serve } = require('../tests/web/static_server');

const dir = path.resolve(process.argv[2]);
const mb = bytes => (bytes / 1048576).toFixed(1) + ' MB';

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.tidyupPage &&
                             Module.tidyupPage.stats().firstFrameMs > 0, null, { timeout: 60000 });
}

(async () => {
  const server = await serve(dir);
  const base = 'http://127.0.0.1:' + server.address().port + '/index.html';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyup-measure-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, viewport: { width: 1280, height: 768 },
    args: ['--disable-gpu', '--no-first-run'].concat(process.getuid() === 0 ? ['--no-sandbox'] : []),
  });
  try {
    const start = await context.newPage();
    let early = true, bytes = 0, assets = 0;
    start.on('requestfinished', async r => {
      const s = await r.sizes().catch(() => null);
      if (!s || !early) return;
      bytes += s.responseBodySize;
      if (/\/packs(\/|\.json)/.test(r.url())) assets += s.responseBodySize;
    });
    await start.goto(base);
    await firstFrame(start);
    early = false;
    console.log('browser: before the first frame ' + mb(bytes) + ' (assets ' + mb(assets) + ')');
    await start.close();

    const page = await context.newPage();
    await page.goto(base + '?seed=1&manualclock&autoplay');
    await firstFrame(page);
    const memory = () => page.evaluate(() => Module.HEAP8.length);
    let t = 0, title = 0;
    while (t < 1540) {
      t = await page.evaluate(() => new Promise(resolve => {
        Module._tidyup_advance(30);
        requestAnimationFrame(() => requestAnimationFrame(() => resolve(Module._tidyup_game_time())));
      }));
      if (!title && t >= 5) title = await memory();
    }
    console.log('browser: wasm memory ' + mb(title) + ' at the title, ' + mb(await memory()) +
                ' after the whole game');
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch(e => {
  console.error(e);
  process.exit(1);
});
