// Browser side of the web front end (linked in front of the generated code): sound, input,
// tab visibility, the Back gesture, full screen, leaving the page, the canvas size and the
// page's cards. The C++ side calls Module.tidyupAudio and Module.tidyupPage; the page shell
// may add hooks (onProgress, onFirstFrame, onEnded) to Module before loading.

// Command line from the page address: ?seed=7&manualclock&autoplay&log&speed=4&level=6.
Module.arguments = Module.arguments || (function () {
  var args = [];
  var q = new URLSearchParams(window.location.search);
  if (q.has('seed')) args.push('--seed', q.get('seed'));
  if (q.has('level')) args.push('--level', q.get('level'));
  if (q.has('manualclock')) args.push('--manual-clock');
  if (q.has('autoplay')) args.push('--autoplay');
  if (q.has('log')) args.push('--log');
  if (q.has('speed')) args.push('--speed', q.get('speed'));
  return args;
})();

Module.tidyupAudio = (function () {
  var ctx = null;
  var unlocked = false;
  var hidden = false;
  var musicGain = null;
  var effectsGain = null;
  var buffers = new Map(); // path -> Promise of AudioBuffer or null
  var effects = new Map(); // id -> {source, stopped}
  var music = { path: null, loop: false, volume: 1, source: null, token: 0 };
  var effectsVolume = 1;
  var warned = new Set();

  function context() {
    if (ctx) return ctx;
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return null;
    ctx = new AC();
    musicGain = ctx.createGain();
    musicGain.gain.value = music.volume;
    musicGain.connect(ctx.destination);
    effectsGain = ctx.createGain();
    effectsGain.gain.value = effectsVolume;
    effectsGain.connect(ctx.destination);
    return ctx;
  }

  function running() {
    return ctx !== null && unlocked && !hidden;
  }

  function load(path) {
    if (buffers.has(path)) return buffers.get(path);
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      // Its asset pack may still be on the way: looked for again next time.
      return Promise.resolve(null);
    }
    var p = new Promise(function (resolve) {
      // decodeAudioData takes the buffer over: give it a copy of the file.
      var copy = bytes.slice().buffer;
      var done = function (buf) { resolve(buf); };
      var fail = function () {
        if (!warned.has(path)) {
          warned.add(path);
          console.warn('tidyup: cannot decode sound ' + path);
        }
        resolve(null);
      };
      var r = ctx.decodeAudioData(copy, done, fail);
      if (r && r.catch) r.catch(fail);
    });
    buffers.set(path, p);
    return p;
  }

  function startMusic() {
    if (!running() || !music.path || music.source) return;
    var token = ++music.token;
    load(music.path).then(function (buf) {
      if (!buf || token !== music.token || !running() || music.source) return;
      var s = ctx.createBufferSource();
      s.buffer = buf;
      s.loop = music.loop;
      s.connect(musicGain);
      s.onended = function () { if (music.source === s) music.source = null; };
      music.source = s;
      s.start();
    });
  }

  function stopMusic() {
    music.token++;
    if (music.source) {
      try { music.source.stop(); } catch (e) { /* never started */ }
      music.source = null;
    }
  }

  function stopOne(id) {
    var e = effects.get(id);
    if (!e) return;
    e.stopped = true;
    if (e.source) {
      try { e.source.stop(); } catch (err) { /* never started */ }
    }
    effects.delete(id);
  }

  return {
    // The first touch or key: browsers let a page make sound from then on.
    unlock: function () {
      if (unlocked || !context()) return;
      unlocked = true;
      if (!hidden) ctx.resume().then(startMusic, function () {});
    },
    setHidden: function (h) {
      hidden = h;
      if (!ctx || !unlocked) return;
      if (h) ctx.suspend().catch(function () {});
      else ctx.resume().then(startMusic, function () {});
    },
    music: function (path, loop) {
      stopMusic();
      music.path = path;
      music.loop = loop;
      // The audio context is made at the first touch: before it nothing can sound, and
      // making one holds a phone's start up.
      startMusic();
    },
    musicVolume: function (v) {
      music.volume = v;
      if (musicGain) musicGain.gain.value = v;
    },
    effect: function (id, path, loop, pitch, pan, gain) {
      // Before the first touch an effect would only be heard late, together with others.
      if (!running()) return;
      var entry = { source: null, stopped: false };
      effects.set(id, entry);
      load(path).then(function (buf) {
        if (!buf || entry.stopped || !running()) {
          effects.delete(id);
          return;
        }
        var s = ctx.createBufferSource();
        s.buffer = buf;
        s.loop = loop;
        s.playbackRate.value = pitch;
        var g = ctx.createGain();
        g.gain.value = gain;
        var out = g;
        if (pan !== 0 && ctx.createStereoPanner) {
          var p = ctx.createStereoPanner();
          p.pan.value = pan;
          g.connect(p);
          out = p;
        }
        s.connect(g);
        out.connect(effectsGain);
        s.onended = function () { if (effects.get(id) === entry) effects.delete(id); };
        entry.source = s;
        s.start();
      });
    },
    // An asset pack has arrived: music that waited for its file can start.
    filesArrived: startMusic,
    stop: stopOne,
    stopAll: function () {
      Array.from(effects.keys()).forEach(stopOne);
    },
    effectsVolume: function (v) {
      effectsVolume = v;
      if (effectsGain) effectsGain.gain.value = v;
    },
    state: function () {
      return { context: ctx ? ctx.state : 'none', unlocked: unlocked, music: music.path,
               musicPlaying: music.source !== null, effects: effects.size };
    }
  };
})();

Module.tidyupPage = (function () {
  var canvas = null;
  var pointers = new Map(); // browser pointer id -> game touch id
  var nextTouch = 1;
  var trapped = false;
  var stats = { firstFrameMs: -1, frames: 0, work: [] };

  function resize() {
    // Sharp on high-density screens, but no more than twice the CSS size: a phone's
    // three-times screen costs more fill than the pictures are worth.
    var dpr = Math.min(window.devicePixelRatio || 1, 2);
    var w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    var h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }

  function fractions(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / Math.max(1, r.width), (e.clientY - r.top) / Math.max(1, r.height)];
  }

  // --- held upright: the page shows a phone turning (#turn, by its own media query) and the
  // game waits behind it, silent and taking no touches, until the device is on its side. ---
  var portrait = window.matchMedia('(orientation: portrait)');
  var upright = false;

  function away() {
    return document.hidden || upright;
  }

  function orientationChanged() {
    if (portrait.matches === upright) return;
    upright = portrait.matches;
    Module.tidyupAudio.setHidden(away());
    Module._tidyup_upright(upright ? 1 : 0);
    askForLandscape();
  }

  // Browsers lock the orientation only for an installed app or in full screen.
  function askForLandscape() {
    var o = screen.orientation;
    if (!o || !o.lock || !(installedApp() || fullScreenElement())) return;
    o.lock('landscape').catch(function () { /* not allowed here */ });
  }

  function watchOrientation() {
    if (portrait.addEventListener) portrait.addEventListener('change', orientationChanged);
    else portrait.addListener(orientationChanged);
    document.addEventListener('fullscreenchange', askForLandscape);
    document.addEventListener('webkitfullscreenchange', askForLandscape);
    orientationChanged();
    askForLandscape();
  }

  // --- full screen: on a phone or tablet the first tap asks for it, where the browser
  // allows it (then the landscape lock follows); a mouse, or a page already installed, is
  // left as it is. Asked once: Escape, Back or the browser's own gesture leave it for good. ---
  var fullScreenAsked = false;

  function installedApp() {
    return window.navigator.standalone === true ||
           window.matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches;
  }

  function fullScreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  function askForFullScreen(e) {
    if (fullScreenAsked || e.pointerType === 'mouse') return;
    fullScreenAsked = true;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || fullScreenElement() || installedApp()) return;
    try {
      var asked = request.call(root, { navigationUI: 'hide' });
      if (asked && asked.catch) asked.catch(function () { /* refused: the page stays as it is */ });
    } catch (err) { /* not allowed here */ }
  }

  // Browsers take an Escape in full screen to leave it: then it is not the game's Back too.
  // Where the page stays in full screen, it is.
  var escapeInFullScreen = false;
  var ESCAPE_WAIT_MS = 300;

  function escapeReleased() {
    if (!escapeInFullScreen) return Module._tidyup_back();
    escapeInFullScreen = false;
    setTimeout(function () { if (fullScreenElement()) Module._tidyup_back(); }, ESCAPE_WAIT_MS);
  }

  // The Back gesture: one extra history entry, pushed in a user gesture (browsers skip
  // entries pushed without one), turns a back step into the game's Back key.
  function trapBack() {
    if (trapped) return;
    trapped = true;
    history.pushState({ tidyup: 'game' }, '');
  }

  function userGesture() {
    Module.tidyupAudio.unlock();
    trapBack();
  }

  function pointer(kind, e) {
    var id = pointers.get(e.pointerId);
    if (kind === 0) {
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      if (upright) return;
      userGesture();
      id = nextTouch++;
      pointers.set(e.pointerId, id);
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
    } else if (id === undefined) {
      return;
    }
    if (kind === 2) pointers.delete(e.pointerId);
    // A finger's lift, not its touch, is what lets a page go full screen.
    if (e.type === 'pointerup') askForFullScreen(e);
    var f = fractions(e);
    Module._tidyup_pointer(kind, id, f[0], f[1]);
    e.preventDefault();
  }

  function card(title, text, button, action) {
    var box = document.createElement('div');
    box.className = 'tidyup-card';
    box.setAttribute('role', 'dialog');
    var inner = document.createElement('div');
    var h = document.createElement('h2');
    h.textContent = title;
    var p = document.createElement('p');
    p.textContent = text;
    var b = document.createElement('button');
    b.textContent = button;
    b.addEventListener('click', function () {
      box.remove();
      if (action) action();
    });
    inner.append(h, p, b);
    box.append(inner);
    document.body.append(box);
    b.focus();
    return box;
  }

  // As in the window: a message stays a few seconds over the game, which goes on and takes
  // touches around it (the autoplay player's too); a tap on it closes it sooner.
  var MESSAGE_MS = 4000;
  function message(title, text) {
    var box = card(title, text, 'OK');
    box.classList.add('tidyup-message');
    box.firstChild.addEventListener('click', function () { box.remove(); });
    setTimeout(function () { box.remove(); }, MESSAGE_MS);
  }

  // --- the quit prompt's Yes: out of the game for real. An installed app closes its window;
  // a tab goes back to the page it came from, past the Back trap. Where neither works (a tab
  // opened on the game itself) the page says goodbye, and the tab can be closed. ---
  var leaving = false;
  var LEAVE_WAIT_MS = 700;

  function leaveGame() {
    leaving = true;
    // Read before full screen ends: a tab of ours in full screen is no installed app.
    var installed = installedApp() && !fullScreenElement();
    var gone = false;
    window.addEventListener('pagehide', function () { gone = true; });
    // Brought back (Forward) to a game that has ended: it starts again.
    window.addEventListener('pageshow', function (e) { if (e.persisted) window.location.reload(); });
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    if (fullScreenElement() && exit) {
      try {
        var left = exit.call(document);
        if (left && left.catch) left.catch(function () {});
      } catch (err) { /* already out */ }
    }
    var steps = [];
    if (installed) steps.push(function () { window.close(); });
    steps.push(function () { history.go(trapped ? -2 : -1); });
    steps.push(function () { window.close(); });
    (function next() {
      if (gone) return;
      var step = steps.shift();
      if (!step) {
        card(document.title, 'See you soon! You can close this page now.', 'Play again',
             function () { window.location.reload(); });
        return;
      }
      step();
      setTimeout(next, LEAVE_WAIT_MS);
    })();
  }

  return {
    start: function () {
      canvas = Module.canvas || document.getElementById('canvas');
      resize();
      window.addEventListener('resize', resize);
      canvas.addEventListener('pointerdown', function (e) { pointer(0, e); });
      canvas.addEventListener('pointermove', function (e) { pointer(1, e); });
      canvas.addEventListener('pointerup', function (e) { pointer(2, e); });
      canvas.addEventListener('pointercancel', function (e) { pointer(2, e); });
      canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      window.addEventListener('keydown', function (e) {
        if (e.key === 'Escape') escapeInFullScreen = fullScreenElement() !== null;
        if (e.key === 'Escape' || e.key === 'Backspace') e.preventDefault();
        userGesture();
      });
      window.addEventListener('keyup', function (e) {
        if (e.key === 'Escape' || e.key === 'Backspace') {
          e.preventDefault();
          if (e.key === 'Escape') escapeReleased();
          else Module._tidyup_back();
        }
      });
      window.addEventListener('popstate', function () {
        if (!trapped || leaving) return;
        trapped = false;
        Module._tidyup_back();
        trapBack();
      });
      document.addEventListener('visibilitychange', function () {
        Module.tidyupAudio.setHidden(away());
        Module._tidyup_visible(document.hidden ? 0 : 1);
      });
      if (document.hidden) {
        Module.tidyupAudio.setHidden(true);
        Module._tidyup_visible(0);
      }
      watchOrientation();
    },
    frameDrawn: function (workMs) {
      if (stats.firstFrameMs < 0) {
        stats.firstFrameMs = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame(stats.firstFrameMs);
      }
      stats.frames++;
      stats.work.push(workMs);
      if (stats.work.length > 600) stats.work.shift();
    },
    stats: function () { return stats; },
    // The first frame is drawn, or the game is away and draws none yet.
    started: function () { return canvas !== null && (stats.frames > 0 || away()); },
    message: message,
    ended: function () {
      if (Module.onEnded) Module.onEnded();
      leaveGame();
    },
    noWebGL: function () {
      card(document.title, 'This browser cannot show the game: WebGL is switched off or missing.',
           'Try again', function () { window.location.reload(); });
    }
  };
})();
