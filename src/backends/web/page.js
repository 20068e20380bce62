// The page's side of the web backend, inside the module (emcc --pre-js). What the C++ side asks
// of the browser and cannot ask synchronously lives here: the save's folder, flags fetched on
// demand, the history entry that stands for the back key, sound and the page hidden.

// ---- the save: /save in memory, read back by the loader and written back by it ----
// The loader (boot.js) read the save's files from IndexedDB before the module was made and
// writes them back after each commit (Module.veskSave): they go into the folder before main.
(function() {
  var save = Module.veskSave;
  if (!save) {
    // Made without the loader (a page of its own): a save in memory only.
    save = Module.veskSave = {mounted: false, inUse: false, write: function() {},
                              landing: function() { return 0; }, failed: false, quota: false,
                              busy: false, finished: 0};
  }
  save.collect = function() {
    var out = {};
    FS.readdir("/save").forEach(function(n) {
      if (n === "." || n === "..") return;
      if (FS.isFile(FS.stat("/save/" + n).mode)) out[n] = FS.readFile("/save/" + n);
    });
    return out;
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    FS.mkdir("/save");
    var files = save.files || {};
    Object.keys(files).forEach(function(n) { FS.writeFile("/save/" + n, files[n]); });
    save.files = null;
    // Files the loader fetched beside the data package (the CJK font), at their places.
    (Module.veskFiles || []).forEach(function(f) {
      FS.mkdirTree(f.path.replace(/\/[^/]*$/, ""));
      FS.writeFile(f.path, f.bytes);
    });
    Module.veskFiles = null;
  });
})();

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
    Module.veskAudioOpened = true;
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== "running" && !Module.veskHidden) ctx.resume().catch(function() {});
    if (Module.veskKeepAwake) Module.veskKeepAwake();
  }
  events.forEach(function(e) { window.addEventListener(e, first, true); });
})();

// ---- the page hidden: the game pauses, the sound stops, the save is flushed ----
// A hidden tab is a minimised window: the game's time stands still (web_main.cpp pauses the
// loop) and the sound device is suspended, not left playing to nobody. While the game is in
// sight the screen is kept awake: a puzzle is often read, not touched.
(function() {
  if (typeof document === "undefined") return;
  var wake = null;
  function keepAwake() {
    if (!navigator.wakeLock || document.visibilityState !== "visible" || wake) return;
    navigator.wakeLock.request("screen").then(function(lock) {
      wake = lock;
      lock.addEventListener("release", function() { if (wake === lock) wake = null; });
    }, function() {});
  }
  function flush() {
    if (Module.calledRun && Module._vesk_web_flush) Module._vesk_web_flush();
  }
  Module.veskHidden = false;
  function changed() {
    var hidden = document.visibilityState === "hidden";
    Module.veskHidden = hidden;
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (hidden) {
      wake = null;  // the browser lets a hidden page's lock go; shown again, it is asked anew
      flush();
      if (Module.calledRun && Module._vesk_web_hidden) Module._vesk_web_hidden(1);
      if (ctx && ctx.state === "running") ctx.suspend().catch(function() {});
    } else {
      if (Module.calledRun && Module._vesk_web_hidden) Module._vesk_web_hidden(0);
      if (ctx && ctx.state === "suspended" && Module.veskAudioOpened) ctx.resume().catch(function() {});
      keepAwake();
    }
  }
  document.addEventListener("visibilitychange", changed);
  // The last chance to write: a tab closed, the page left for another.
  window.addEventListener("pagehide", flush);
  Module.veskKeepAwake = keepAwake;
})();
