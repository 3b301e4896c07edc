// Debian's firefox-esr, driven by puppeteer-core over WebDriver BiDi. In a window on a
// virtual display: headless Firefox here has no WebGL, and under Xvfb its software WebGL is
// on the block list unless forced, as a desktop with a GPU would have it anyway.
'use strict';
const { npmModule, onPath } = require('../harness');

module.exports = {
  name: 'firefox',
  needsDisplay: true,
  needsSoundServer: true,
  missing() {
    return onPath(['firefox-esr', 'firefox']) ? null
                                              : 'no firefox-esr on PATH (scripts/install-deps installs it)';
  },
  async launch({ npmDir, env }) {
    const puppeteer = npmModule(npmDir, 'puppeteer-core');
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: onPath(['firefox-esr', 'firefox']), headless: false, env,
      extraPrefsFirefox: { 'webgl.force-enabled': true }, protocolTimeout: 120000,
    });
    return {
      async page(width, height) {
        const page = await browser.newPage();
        await page.setViewport({ width, height });
        const errors = [];
        page.on('pageerror', e => errors.push(e.message));
        const finger = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' };
        return {
          errors,
          goto: url => page.goto(url),
          evaluate: (fn, arg) => page.evaluate(fn, arg),
          pointer: (kind, x, y) => page.touchscreen[finger[kind]](x, y),
          key: name => page.keyboard.press(name),
          resize: (w, h) => page.setViewport({ width: w, height: h }),
          screenshot: file => page.screenshot({ path: file }),
          close: () => page.close(),
        };
      },
      close: () => browser.close(),
    };
  },
};
