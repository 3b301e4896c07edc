// The asset packs (see packs.json), one at a time in the order packs.json gives: the first
// (what the loading screen draws) before the game starts, the others in the background while
// it plays (the menus' while the loading screen shows, then the music and the rooms). A pack
// a scene waits for (Module.tidyupPacks.want) is fetched next. A pack that could not
// be fetched is tried again a little later. Once every pack is in, the page hears
// 'tidyup-packs-loaded'. With ?manualclock (the browser test) every pack loads before the
// start, so game time never waits for the network.
(function () {
  'use strict';
  var RETRY_MS = 3000;
  var ready = new Set();
  var index = null;
  var wanted = [];
  var busy = false;
  var all = new URLSearchParams(window.location.search).has('manualclock');

  // An XMLHttpRequest, not fetch: a page's profile (Lighthouse's among them) then sees that
  // each pack is asked for only once the one before has come, as it is.
  function fetchPack(name, onProgress) {
    var pack = index.packs[name];
    return new Promise(function (resolve, reject) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', pack.url);
      xhr.responseType = 'arraybuffer';
      if (onProgress) xhr.onprogress = function (e) { onProgress(e.loaded, pack.size); };
      xhr.onload = function () {
        if (xhr.status === 200 && xhr.response) resolve(xhr.response);
        else reject(new Error(pack.url + ': ' + xhr.status));
      };
      xhr.onerror = function () { reject(new Error(pack.url + ': no answer')); };
      xhr.send();
    });
  }

  function install(name, buffer, first, count) {
    // The files keep their place in the pack's buffer: no copy of a megabyte on a phone.
    var files = index.packs[name].files;
    var end = count === undefined ? files.length : Math.min(files.length, first + count);
    for (var i = first || 0; i < end; i++) {
      var f = files[i];
      FS.writeFile('/assets/' + f[0], new Uint8Array(buffer, f[1], f[2]), { canOwn: true });
    }
    if (end < files.length) return false;
    ready.add(name);
    // Music asked for before its file came starts now.
    if (Module.tidyupAudio) Module.tidyupAudio.filesArrived();
    return true;
  }

  // While the game plays, a pack goes in a few files a task, so that no frame waits long.
  var FILES_A_TASK = 8;
  function installInTurns(name, buffer, done) {
    (function turn(first) {
      if (install(name, buffer, first, FILES_A_TASK)) done();
      else setTimeout(function () { turn(first + FILES_A_TASK); }, 0);
    })(0);
  }

  function order() {
    var listed = (index.order || []).filter(function (n) { return index.packs[n]; });
    return listed.concat(Object.keys(index.packs).filter(function (n) {
      return listed.indexOf(n) < 0;
    }));
  }

  // The next pack: one the game waits for, else the next in order.
  function loadNext() {
    if (busy) return;
    var rest = wanted.concat(order()).filter(function (n) { return !ready.has(n); });
    if (!rest.length) {
      // A task of its own: what the page does then does not lengthen this one.
      setTimeout(function () { window.dispatchEvent(new Event('tidyup-packs-loaded')); }, 0);
      return;
    }
    var name = rest[0];
    busy = true;
    fetchPack(name).then(function (buffer) {
      installInTurns(name, buffer, function () {
        busy = false;
        loadNext();
      });
    }, function (e) {
      console.warn('tidyup: asset pack ' + name + ' not loaded (' + e.message + '), retrying');
      setTimeout(function () { busy = false; loadNext(); }, RETRY_MS);
    });
  }

  Module.tidyupPacks = {
    // A pack the index does not have brings nothing to wait for.
    ready: function (name) {
      return ready.has(name) || (index !== null && !index.packs[name]);
    },
    // A scene waits for it: it comes next.
    want: function (name) {
      if (!ready.has(name) && wanted.indexOf(name) < 0) wanted.push(name);
    },
    loaded: function () { return Array.from(ready); },
  };

  // Fetched at once, while the game's own script still loads.
  var first = fetch('packs.json').then(function (r) {
    if (!r.ok) throw new Error('packs.json: ' + r.status);
    return r.json();
  }).then(function (json) {
    index = json;
    var names = all ? order() : order().slice(0, 1);
    var total = names.reduce(function (s, n) { return s + index.packs[n].size; }, 0);
    var done = 0;
    return names.reduce(function (chain, name) {
      return chain.then(function (buffers) {
        return fetchPack(name, function (got) {
          if (Module.setStatus) Module.setStatus('Downloading data... (' + (done + got) + '/' + total + ')');
        }).then(function (buffer) {
          done += index.packs[name].size;
          return buffers.concat([[name, buffer]]);
        });
      });
    }, Promise.resolve([]));
  });

  // Reported in preRun below; without a game to start, nothing more is to be said.
  first.catch(function () {});

  // The others once the game has shown its first frame (or, away from the start, shows none
  // yet): before, they would share the network with its start. Timers, from the task that
  // starts the game on, so that a page's profile (Lighthouse's) sees that they follow it.
  function afterFirstFrame() {
    var page = Module.tidyupPage;
    if (page && page.started()) loadNext();
    else setTimeout(afterFirstFrame, 16);
  }
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () { setTimeout(afterFirstFrame, 0); });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.addRunDependency('tidyup-packs');
    FS.mkdirTree('/assets');
    first.then(function (buffers) {
      buffers.forEach(function (b) { install(b[0], b[1]); });
      Module.removeRunDependency('tidyup-packs');
    }, function (e) {
      console.warn('tidyup: ' + e.message);
      if (Module.onAbort) Module.onAbort(e.message);
    });
  });
})();
