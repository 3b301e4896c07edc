// WebKitGTK's MiniBrowser (Debian's webkit2gtk-driver), driven by selenium-webdriver through
// WebKitWebDriver, in a window on a virtual display. The engine of every browser on iPads
// and iPhones.
'use strict';
const fs = require('fs');
const net = require('net');
const { spawn } = require('child_process');
const { npmModule, onPath, own, stop } = require('../harness');

const BROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const ESCAPE = '\uE00C';

function freePort() {
  return new Promise(resolve => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

async function ready(url, driver) {
  for (let i = 0; i < 100 && driver.exitCode === null; i++) {
    try {
      if ((await fetch(url + '/status')).ok) return true;
    } catch (e) { /* not listening yet */ }
    await new Promise(r => setTimeout(r, 100));
  }
  return false;
}

module.exports = {
  name: 'webkit',
  needsDisplay: true,
  needsSoundServer: true,
  missing() {
    if (!onPath(['WebKitWebDriver']))
      return 'no WebKitWebDriver (scripts/install-deps installs webkit2gtk-driver)';
    if (!fs.existsSync(BROWSER)) return 'no MiniBrowser at ' + BROWSER;
    return null;
  },
  async launch({ npmDir, env }) {
    const { Builder } = npmModule(npmDir, 'selenium-webdriver');
    const { Command } = require(require.resolve('selenium-webdriver/lib/command',
                                                { paths: [npmDir] }));
    const port = await freePort();
    const server = own(spawn(onPath(['WebKitWebDriver']), ['--port=' + port],
                             { env, stdio: ['ignore', 'ignore', 'inherit'] }));
    const url = 'http://127.0.0.1:' + port;
    if (!(await ready(url, server))) throw new Error('WebKitWebDriver did not start');
    const driver = await new Builder().usingServer(url).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: BROWSER, args: ['--automation'] },
    }).build();
    await driver.manage().setTimeouts({ script: 120000 });
    const actions = list => driver.execute(new Command('actions').setParameter('actions', list));
    const press = { down: 'pointerDown', up: 'pointerUp' };
    // The window's toolbar and frame around the page, measured once.
    let chrome = null;
    const evaluate = (fn, arg) => driver.executeScript('return (' + fn + ')(arguments[0]);', arg);
    const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
    // The page's size once it stops changing: a window takes a new size a little later, later
    // still on a busy machine (read at once, the toolbar once seemed 256 pixels wide).
    async function settledSize() {
      let last = await evaluate(() => [innerWidth, innerHeight]);
      for (let i = 0; i < 30; i++) {
        await pause(100);
        const now = await evaluate(() => [innerWidth, innerHeight]);
        if (now[0] === last[0] && now[1] === last[1]) return now;
        last = now;
      }
      return last;
    }
    async function resize(width, height) {
      if (!chrome) {
        await driver.manage().window().setRect({ width, height });
        const inner = await settledSize();
        chrome = { width: width - inner[0], height: height - inner[1] };
      }
      await driver.manage().window().setRect({ width: width + chrome.width, height: height + chrome.height });
      await settledSize();
    }
    // Each page is a window of its own in front of the session's first (left blank): two pages
    // can be open at once, and a page left is closed, not kept for a Back button.
    const home = await driver.getWindowHandle();
    let current = home;
    const into = async handle => {
      if (current !== handle) await driver.switchTo().window(handle);
      current = handle;
    };
    return {
      // Its automation session keeps the site data in memory, where a cache's files last only
      // while a page or worker holds the cache open.
      forgetsUnheldCaches: true,
      async page(width, height) {
        await into(home);
        await driver.switchTo().newWindow('window');
        const handle = await driver.getWindowHandle();
        current = handle;
        await resize(width, height);
        const inPage = fn => async (...args) => {
          await into(handle);
          return fn(...args);
        };
        return {
          errors: [],
          goto: inPage(u => driver.get(u)),
          evaluate: inPage(evaluate),
          pointer: inPage((kind, x, y) => actions([{
            type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
            actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }]
              .concat(press[kind] ? [{ type: press[kind], button: 0 }] : []) }])),
          key: inPage(name => actions([{ type: 'key', id: 'keys', actions: [
            { type: 'keyDown', value: name === 'Escape' ? ESCAPE : name },
            { type: 'keyUp', value: name === 'Escape' ? ESCAPE : name }] }])),
          resize: inPage(resize),
          screenshot: inPage(async file =>
            fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'))),
          close: inPage(async () => {
            await driver.close();
            current = null;
            await into(home);
          }),
        };
      },
      async close() {
        await driver.quit().catch(() => {});
        await stop(server);
      },
    };
  },
};
