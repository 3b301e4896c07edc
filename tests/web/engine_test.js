// The browser build in one engine (chromium, firefox or webkit), held against the headless
// front end by the checks of engine_checks.js. An engine that needs a desktop gets a virtual
// display and a sound server of its own, started and stopped here.
//
//   node engine_test.js --engine NAME --web DIR --tidyup EXE --out DIR [--npm DIR]
//                       [--checks NAME,...]
// Exit 0 passed, 1 failed, 2 bad usage, 77 skipped (no web build, engine or driver). The npm
// drivers install into --npm DIR (default: the output folder); --checks runs only the checks
// of those names (engine_checks.js's functions, e.g. twoBuilds), as when one is being mended.
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const h = require('./harness');
const { headlessRefs, runChecks, CHECK_NAMES, EMPTY_PAGE } = require('./engine_checks');

const ENGINES = ['chromium', 'firefox', 'webkit'];
const USAGE = 'node engine_test.js --engine ' + ENGINES.join('|') +
              ' --web DIR --tidyup EXE --out DIR [--npm DIR] [--checks NAME,...]';

async function main() {
  const o = h.options(USAGE, ['engine', 'web', 'tidyup', 'out'], { npm: null, checks: null });
  if (!ENGINES.includes(o.engine)) {
    console.error('engine_test.js: unknown engine \'' + o.engine + '\' (known: ' + ENGINES.join(', ') + ')');
    process.exit(2);
  }
  const only = o.checks === null ? null : o.checks.split(',');
  const unknown = (only || []).filter(n => !CHECK_NAMES.includes(n));
  if (unknown.length) {
    console.error('engine_test.js: unknown check \'' + unknown[0] + '\' (known: ' + CHECK_NAMES.join(', ') + ')');
    process.exit(2);
  }
  const engine = require('./engines/' + o.engine);
  const webDir = path.resolve(o.web), tidyup = path.resolve(o.tidyup), outDir = path.resolve(o.out);
  const npmDir = path.resolve(o.npm || outDir);
  h.requireBuild(webDir, tidyup);
  const missing = engine.missing();
  if (missing) h.skip(missing);
  fs.mkdirSync(outDir, { recursive: true });
  const report = h.report();
  const refs = headlessRefs(h.headlessRunner(tidyup, outDir));

  const env = { ...process.env };
  const display = engine.needsDisplay ? await h.startDisplay() : null;
  if (engine.needsDisplay) {
    if (!display) h.skip('no virtual display for ' + o.engine + ' (scripts/install-deps installs xvfb)');
    env.DISPLAY = display.display;
    delete env.WAYLAND_DISPLAY;
  }
  let sound = null, soundless = false;
  if (engine.needsSoundServer) {
    sound = await h.startSoundServer(h.tempDir('pulse'));
    if (sound) {
      env.PULSE_SERVER = sound.server;
      sound.streams = () => {
        const r = spawnSync('pactl', ['list', 'short', 'sink-inputs'], { env, encoding: 'utf8' });
        return r.status === 0 ? r.stdout.split('\n').filter(Boolean).length : 0;
      };
      // The loudest sample the sound card played in the next `ms` (0 to 1).
      sound.peak = ms => {
        const r = spawnSync('parec', ['--device=' + h.NULL_SINK + '.monitor', '--raw', '--format=s16le',
                                      '--channels=1', '--rate=22050'], { env, timeout: ms });
        const played = r.stdout || Buffer.alloc(0);
        let most = 0;
        for (let i = 0; i + 1 < played.length; i += 2) most = Math.max(most, Math.abs(played.readInt16LE(i)));
        return most / 32768;
      };
    } else {
      soundless = true;
      report.note('no sound server (scripts/install-deps installs pulseaudio): ' + o.engine +
                  ' has no audio device, so its sound is not tried');
    }
  }
  const server = await h.serveBuild(webDir, { ['/' + EMPTY_PAGE]: '<!doctype html>' });
  let browser = null;
  try {
    browser = await engine.launch({ npmDir, env });
    await runChecks({ engine: o.engine, browser, server, refs, webDir, outDir, report, sound, soundless,
                      only });
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.close();
    if (sound) await sound.stop();
    if (display) await display.stop();
  }
  report.finish();
}

main().catch(e => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
