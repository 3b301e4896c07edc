// The asset packs (see packs.json): the start pack before the game starts, then, once the
// title screen shows, each room's pack in the background. The game asks
// Module.tidyupPacks.ready(name) before it opens a room; a pack that could not be fetched
// is tried again a little later. With ?manualclock (the browser test) every pack loads
// before the start, so game time never waits for the network.
(function () {
  'use strict';
  var RETRY_MS = 3000;
  var TITLE_SHOWN_SECONDS = 3.5;
  var ready = new Set();
  var index = null;
  var all = new URLSearchParams(window.location.search).has('manualclock');

  function fetchPack(name, onProgress) {
    var pack = index.packs[name];
    return fetch(pack.url).then(function (response) {
      if (!response.ok) throw new Error(pack.url + ': ' + response.status);
      if (!onProgress || !response.body) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      var got = 0;
      return (function next() {
        return reader.read().then(function (r) {
          if (r.done) {
            var whole = new Uint8Array(got);
            var at = 0;
            chunks.forEach(function (c) { whole.set(c, at); at += c.length; });
            return whole.buffer;
          }
          chunks.push(r.value);
          got += r.value.length;
          onProgress(got, pack.size);
          return next();
        });
      })();
    });
  }

  function install(name, buffer) {
    index.packs[name].files.forEach(function (f) {
      FS.writeFile('/assets/' + f[0], new Uint8Array(buffer, f[1], f[2]));
    });
    ready.add(name);
  }

  function load(name, onProgress) {
    return fetchPack(name, onProgress).then(function (buffer) { install(name, buffer); });
  }

  // One pack after another, so the first rooms arrive first; a failure waits and retries.
  function loadInBackground(names) {
    if (!names.length) return;
    load(names[0]).then(function () {
      loadInBackground(names.slice(1));
    }, function (e) {
      console.warn('tidyup: asset pack ' + names[0] + ' not loaded (' + e.message + '), retrying');
      setTimeout(function () { loadInBackground(names); }, RETRY_MS);
    });
  }

  function rest() {
    return Object.keys(index.packs).filter(function (n) { return !ready.has(n); });
  }

  function afterTitle() {
    var t = Module._tidyup_game_time ? Module._tidyup_game_time() : 0;
    if (t >= TITLE_SHOWN_SECONDS) loadInBackground(rest());
    else setTimeout(afterTitle, 250);
  }

  Module.tidyupPacks = {
    // A pack the index does not have brings nothing to wait for.
    ready: function (name) { return ready.has(name) || (index !== null && !index.packs[name]); },
    loaded: function () { return Array.from(ready); },
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.addRunDependency('tidyup-packs');
    FS.mkdirTree('/assets');
    fetch('packs.json').then(function (r) {
      if (!r.ok) throw new Error('packs.json: ' + r.status);
      return r.json();
    }).then(function (json) {
      index = json;
      var first = all ? Object.keys(index.packs) : ['start'];
      var total = first.reduce(function (s, n) { return s + index.packs[n].size; }, 0);
      var done = 0;
      return first.reduce(function (chain, name) {
        return chain.then(function () {
          return load(name, function (got) {
            if (Module.setStatus) Module.setStatus('Downloading data... (' + (done + got) + '/' + total + ')');
          }).then(function () { done += index.packs[name].size; });
        });
      }, Promise.resolve());
    }).then(function () {
      Module.removeRunDependency('tidyup-packs');
      if (!all) afterTitle();
    }, function (e) {
      console.warn('tidyup: ' + e.message);
      if (Module.onAbort) Module.onAbort(e.message);
    });
  });
})();
