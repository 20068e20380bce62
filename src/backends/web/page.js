// The page's side of the web backend, run before main (emcc --pre-js). What the C++ side asks
// of the browser and cannot ask synchronously lives here: the save's IndexedDB folder, flags
// fetched on demand, and the history entry that stands for the back key.

// ---- the save: /save on IndexedDB, read back before main runs ----
Module.veskSave = {
  mounted: false,     // the folder's IndexedDB was read back before main
  lastFailed: false,  // the last write-back that finished failed
  busy: false,        // a write-back is under way
  again: false,       // commits came during it: one more after it
  finished: 0,        // write-backs that finished, well or not
  healthy: function() { return Module.veskSave.mounted && !Module.veskSave.lastFailed; },
  // Writes /save back to IndexedDB, one write-back at a time, bounded in time.
  writeBack: function() {
    var self = Module.veskSave;
    if (!self.mounted) return;
    if (self.busy) {
      self.again = true;
      return;
    }
    self.busy = true;
    var done = false;
    function finish(ok) {
      if (done) return;
      done = true;
      clearTimeout(timer);
      self.lastFailed = !ok;
      self.busy = false;
      self.finished++;
      if (self.again) {
        self.again = false;
        self.writeBack();
      }
    }
    var timer = setTimeout(function() {
      console.warn("vesk: writing the save to the browser's storage took too long");
      finish(false);
    }, 10000);
    FS.syncfs(false, function(err) {
      if (err) console.warn("vesk: the save could not be written to the browser's storage", err);
      finish(!err);
    });
  },
};

// The read-back starts as soon as this script has run (IDBFS exists then, hence the
// microtask), while the module downloads and compiles, instead of after: on the first frame's
// path it cost 15 to 40 ms. The one thing that needs the module is MEMFS's check of written
// data against the module's memory (HEAP8.buffer), which fails while there is none: until the
// module is instantiated, and replaces it, HEAP8 is an empty array standing in for it. (Read
// back sooner without it, the files failed to land on a reload.) main waits for the read-back
// as a run dependency.
Promise.resolve().then(function() {
  FS.mkdir("/save");
  // Without IndexedDB (some private modes) IDBFS would abort the whole page: the save then
  // lives in memory, and the game says it cannot keep progress.
  var idb = null;
  try {
    idb = typeof indexedDB !== "undefined" ? indexedDB : null;
  } catch (e) {
    idb = null;
  }
  if (!idb) {
    console.warn("vesk: this browser gives the page no storage; progress will not be kept");
    return;
  }
  try {
    FS.mount(IDBFS, {}, "/save");
  } catch (e) {
    console.warn("vesk: no browser storage for the save", e);
    return;
  }
  if (!HEAP8) HEAP8 = new Int8Array(0);
  Module.addRunDependency("vesk-save");
  Module.veskSave.readStart = performance.now();
  FS.syncfs(true, function(err) {
    Module.veskSave.readEnd = performance.now();
    if (err) {
      console.warn("vesk: the browser's storage cannot be read; progress will not be kept", err);
    } else {
      Module.veskSave.mounted = true;
    }
    Module.removeRunDependency("vesk-save");
  });
});

// ---- flags, fetched the first time a frame draws one ----
Module.veskFlags = {
  states: {},  // path: 0 under way, 1 arrived, 2 failed
  fetch: function(url, path) {
    var states = Module.veskFlags.states;
    states[path] = 0;
    fetch(url).then(function(r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.arrayBuffer();
    }).then(function(buf) {
      FS.writeFile(path, new Uint8Array(buf));
      states[path] = 1;
    }).catch(function(e) {
      console.warn("vesk: flag " + url + " not fetched", e);
      states[path] = 2;
    });
  },
  state: function(path) {
    var s = Module.veskFlags.states[path];
    return s === undefined ? 2 : s;
  },
};

// ---- the back key: the browser's back goes to the entry below the game's own ----
Module.veskBack = {
  pending: 0,
  armed: false,
  arm: function() {
    if (typeof window === "undefined" || !window.history || Module.veskBack.armed) return;
    Module.veskBack.armed = true;
    history.replaceState({vesk: "below"}, "");
    history.pushState({vesk: "game"}, "");
    window.addEventListener("popstate", function() {
      if (!Module.veskBack.armed) return;
      Module.veskBack.pending++;
      // Stand on the game's entry again, so the next back is a back key too.
      history.pushState({vesk: "game"}, "");
    });
  },
  // After quitting, back leaves the page as usual.
  disarm: function() { Module.veskBack.armed = false; },
  take: function() {
    var n = Module.veskBack.pending;
    Module.veskBack.pending = 0;
    return n;
  },
};

// ---- sound: the device opens in the handler of the page's first touch, click or key ----
// Browsers let sound start only there (touchend and pointerup count as the user's activation;
// touchstart does not everywhere). Capturing on the window, it opens before the game sees the
// tap, so the tap's own sound plays.
(function() {
  if (typeof window === "undefined") return;
  var events = ["touchend", "pointerup", "mousedown", "keydown", "click"];
  function first() {
    if (!Module.calledRun || !Module._vesk_web_open_audio()) return;  // main has not run yet
    events.forEach(function(e) { window.removeEventListener(e, first, true); });
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== "running") ctx.resume().catch(function() {});
  }
  events.forEach(function(e) { window.addEventListener(e, first, true); });
})();
