// Debian's chromium, driven by playwright-core over its DevTools protocol. Headless: it draws
// WebGL in software and plays sound without a device.
'use strict';
const { npmModule, onPath, tempDir } = require('../harness');
const fs = require('fs');

const FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'];

module.exports = {
  name: 'chromium',
  needsDisplay: false,
  needsSoundServer: false,
  missing() {
    if (onPath(['chromium', 'chromium-browser'])) return null;
    return 'no chromium on PATH (scripts/install-deps installs it)';
  },
  async launch({ npmDir }) {
    const { chromium } = npmModule(npmDir, 'playwright-core');
    const profile = tempDir('chromium');
    const args = FLAGS.slice();
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: onPath(['chromium', 'chromium-browser']), headless: true, args,
      hasTouch: true,
    });
    return {
      async page(width, height) {
        const page = await context.newPage();
        await page.setViewportSize({ width, height });
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
        const touches = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' };
        const errors = [];
        page.on('pageerror', e => errors.push(e.message));
        return {
          errors,
          goto: url => page.goto(url),
          evaluate: (fn, arg) => page.evaluate(fn, arg),
          pointer: (kind, x, y) => cdp.send('Input.dispatchTouchEvent', {
            type: touches[kind], touchPoints: kind === 'up' ? [] : [{ x, y }] }),
          key: name => page.keyboard.press(name),
          resize: (w, h) => page.setViewportSize({ width: w, height: h }),
          screenshot: file => page.screenshot({ path: file }),
          // A notch and a home bar, as a phone reports them to the page.
          safeArea: insets => cdp.send('Emulation.setSafeAreaInsetsOverride', { insets }),
          close: () => page.close(),
        };
      },
      async close() {
        await context.close();
        fs.rmSync(profile, { recursive: true, force: true });
      },
    };
  },
};
