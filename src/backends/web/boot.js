// The page's loader, the one script index.html names (no inline script: the page runs under a
// host's `script-src 'self'`). The build fills in PAGE: the content-hashed names and sizes of
// the module, its code and its data, and whether this is the test page.
//
// Before the game starts it, side by side: downloads the code and the data with one progress
// bar over both (the code compiles as it arrives), takes the save's lock (one writer tab) and
// reads the save from IndexedDB. A download that fails says which and why, and offers to try
// it again. The emscripten module is made only then, so nothing of it is a global of the page.
(function(PAGE) {
  "use strict";
  var $ = function(id) { return document.getElementById(id); };
  var canvas = $("canvas"), loading = $("loading"), bar = $("bar"), status = $("status");
  var retry = $("retry");
  var debug = PAGE.test;  // the test page keeps the game's lines on its console
  function show(id, text) {
    var el = $(id);
    if (text) el.textContent = text;
    el.style.display = "flex";
  }
  canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
  canvas.addEventListener("webglcontextlost", function(e) {
    e.preventDefault();
    show("failed", "The game lost its drawing surface. Reload the page to go on.");
  });
  // Portrait where the browser allows a lock (an installed app, full screen); elsewhere the
  // page's "turn your phone" screen asks for it.
  try {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function() {});
  } catch (e) {}

  // ---- the save: one IndexedDB database for this page's path, one writer tab ----
  var folder = location.pathname.replace(/[^/]*$/, "");
  var save = {
    name: "vesk-save:" + folder,  // two builds on one origin keep saves of their own
    db: null,
    files: null,      // name -> Uint8Array read back before the game started
    inUse: false,     // another tab of this page holds the lock: this one does not write
    mounted: false,   // the database opened and was read
    asked: 0,         // write-backs asked for (each covers every commit before it)
    landed: 0,        // the newest asked-for write-back that reached the browser's storage
    failed: false,    // the newest finished write-back failed, and none landed since
    quota: false,     // ... for want of room
    busy: false,
    again: 0,         // a write-back asked for while one was under way
    finished: 0,
    collect: null,    // set by the module: the save folder's files now
    readStart: 0,
    readEnd: 0,
  };
  function openDb() {
    return new Promise(function(resolve, reject) {
      var req = indexedDB.open(save.name, 1);
      req.onupgradeneeded = function() { req.result.createObjectStore("files"); };
      req.onsuccess = function() {
        var db = req.result;
        // Site data cleared, or another version wants the database: let go, reopen on the
        // next write.
        db.onversionchange = function() { db.close(); if (save.db === db) save.db = null; };
        db.onclose = function() { if (save.db === db) save.db = null; };
        resolve(db);
      };
      req.onerror = function() { reject(req.error); };
      req.onblocked = function() { reject(new Error("the save's database is blocked")); };
    });
  }
  function readAll(db, storeName, keyed) {
    return new Promise(function(resolve, reject) {
      var out = {};
      var tx = db.transaction(storeName, "readonly");
      var req = tx.objectStore(storeName).openCursor();
      req.onsuccess = function() {
        var c = req.result;
        if (!c) return;
        keyed(out, c.key, c.value);
        c.continue();
      };
      tx.oncomplete = function() { resolve(out); };
      tx.onerror = tx.onabort = function() { reject(tx.error); };
    });
  }
  // Saves made before the database was named after the page sat in the file system's own
  // database, "/save": taken over once, so an update keeps the player's progress.
  function earlierSave() {
    if (!indexedDB.databases) return Promise.resolve(null);
    return indexedDB.databases().then(function(list) {
      if (!list.some(function(d) { return d.name === "/save"; })) return null;
      return new Promise(function(resolve) {
        var req = indexedDB.open("/save");
        req.onsuccess = function() {
          var db = req.result;
          if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); return resolve(null); }
          readAll(db, "FILE_DATA", function(out, key, value) {
            var m = /^\/save\/([^/]+)$/.exec(String(key));
            if (m && value && value.contents) out[m[1]] = new Uint8Array(value.contents);
          }).then(function(files) { db.close(); resolve(files); }, function() { db.close(); resolve(null); });
        };
        req.onerror = function() { resolve(null); };
      });
    }, function() { return null; });
  }
  function lock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise(function(resolve) {
      navigator.locks.request(save.name, {ifAvailable: true}, function(held) {
        resolve(!!held);
        // Held for the page's life: a second tab finds it taken.
        return held ? new Promise(function() {}) : undefined;
      }).catch(function() { resolve(true); });
    });
  }
  var saveReady = (function() {
    var idb = null;
    try {
      idb = typeof indexedDB !== "undefined" ? indexedDB : null;
    } catch (e) {
      idb = null;
    }
    save.readStart = performance.now();
    if (!idb) {
      console.warn("vesk: this browser gives the page no storage; progress will not be kept");
      return Promise.resolve();
    }
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function() {});
    return lock().then(function(writer) {
      if (!writer) {
        save.inUse = true;
        return;
      }
      return openDb().then(function(db) {
        save.db = db;
        return readAll(db, "files", function(out, key, value) { out[key] = new Uint8Array(value); });
      }).then(function(files) {
        save.mounted = true;
        if (Object.keys(files).length) return files;
        return earlierSave().then(function(old) { return old || files; });
      }).then(function(files) {
        save.files = files;
      }, function(err) {
        console.warn("vesk: the browser's storage cannot be read; progress will not be kept", err);
      });
    }).then(function() { save.readEnd = performance.now(); });
  })();

  // One write-back at a time: every file of the save folder, in one transaction, so the
  // browser's storage holds the whole save of one commit or the one before. It has landed
  // when the transaction completes, not before.
  function tryWrite(files, seq, second) {
    var db = save.db;
    var opened = db ? Promise.resolve(db) : openDb().then(function(d) { save.db = d; return d; });
    return opened.then(function(db) {
      return new Promise(function(resolve, reject) {
        var tx = db.transaction("files", "readwrite", {durability: "strict"});
        var store = tx.objectStore("files");
        store.clear();
        Object.keys(files).forEach(function(name) { store.put(files[name], name); });
        tx.oncomplete = function() { resolve(); };
        tx.onerror = tx.onabort = function() { reject(tx.error || new Error("aborted")); };
      });
    }).catch(function(err) {
      // The database went away under the page (site data cleared): open it again, once,
      // and write the whole save back into it.
      if (second || (err && err.name === "QuotaExceededError")) throw err;
      save.db = null;
      return tryWrite(files, seq, true);
    });
  }
  save.write = function() {
    if (!save.mounted || save.inUse || !save.collect) return;
    save.asked++;
    if (save.busy) {
      save.again = save.asked;
      return;
    }
    save.busy = true;
    var seq = save.asked;
    var files;
    try {
      files = save.collect();
    } catch (e) {
      files = null;
    }
    function finish(err) {
      save.busy = false;
      save.finished++;
      if (err) {
        console.warn("vesk: the save could not be written to the browser's storage", err);
        save.failed = true;
        save.quota = !!(err && err.name === "QuotaExceededError");
      } else {
        save.landed = seq;
        save.failed = false;
        save.quota = false;
      }
      if (save.again) {
        save.again = 0;
        save.asked--;  // the write asked for again is this one
        save.write();
      }
    }
    if (!files) return finish(new Error("the save's files cannot be read"));
    tryWrite(files, seq, false).then(function() { finish(null); }, finish);
  };
  // 0 landed, 1 on its way, 2 failed.
  save.landing = function() {
    if (save.landed >= save.asked) return 0;
    if (save.busy || save.again) return 1;
    return 2;
  };

  // ---- the downloads ----
  var parts = [
    {key: "wasm", what: "the game's code", file: PAGE.wasm, got: 0, result: null},
    {key: "data", what: "the game's pictures and sounds", file: PAGE.data, got: 0, result: null},
  ];
  // The game speaks the phone's language; only Japanese, Korean and Chinese need the CJK font.
  var cjk = /^(ja|ko|zh)\b/i.test((navigator.language || ""));
  if (cjk) parts.push({key: "cjk", what: "the game's letters", file: PAGE.cjk, got: 0, result: null});
  var total = parts.reduce(function(n, p) { return n + p.file.size; }, 0);
  var finishing = false;
  function progress() {
    if (finishing) return;
    var got = parts.reduce(function(n, p) { return n + Math.min(p.got, p.file.size); }, 0);
    var pct = Math.min(100, 100 * got / total);
    bar.style.width = pct.toFixed(1) + "%";
    status.textContent = "Loading… " + Math.floor(pct) + "%";
  }
  function why(err) {
    if (err && err.status) return "the server answered " + err.status + ".";
    if (!navigator.onLine) return "the phone is offline.";
    return "the connection was lost.";
  }
  // The bytes of one file as they arrive, counted into the bar. The body is read whole, and a
  // short one (a dropped connection the browser reports as an end) is a failure too.
  function readBody(part, response, sink) {
    var reader = response.body.getReader();
    function pump() {
      return reader.read().then(function(r) {
        if (r.done) {
          if (part.got !== part.file.size) throw new Error("short");
          return;
        }
        sink(r.value, part.got);
        part.got += r.value.length;
        progress();
        return pump();
      });
    }
    return pump();
  }
  function download(part) {
    part.got = 0;
    return fetch(part.file.url, {credentials: "same-origin"}).then(function(response) {
      if (!response.ok) {
        var e = new Error("HTTP " + response.status);
        e.status = response.status;
        throw e;
      }
      if (part.key === "wasm") {
        // Compiled while it downloads: one branch of the body to the compiler, one counted.
        var two = response.body.tee();
        var compiled = WebAssembly.compileStreaming(new Response(two[0], {
          headers: {"Content-Type": "application/wasm"}}));
        var counted = readBody(part, new Response(two[1]), function() {});
        return Promise.all([compiled, counted]).then(function(r) { return r[0]; });
      }
      var bytes = new Uint8Array(part.file.size);
      return readBody(part, response, function(chunk, at) {
        if (at + chunk.length > bytes.length) throw new Error("long");
        bytes.set(chunk, at);
      }).then(function() { return bytes.buffer; });
    });
  }
  function fail(part, err) {
    var pct = Math.floor(100 * Math.min(part.got, part.file.size) / part.file.size);
    status.textContent = "Could not download " + part.what + " (" + part.file.url + ", stopped at " +
                         pct + "%): " + why(err) + " Check the connection and try again.";
    if (debug) console.warn("vesk: " + part.file.url + " failed", err);
    retry.style.display = "block";
    retry.focus();
  }
  function fetchAll() {
    retry.style.display = "none";
    progress();
    return Promise.all(parts.map(function(part) {
      if (part.result) return part.result;
      return download(part).then(function(r) {
        part.result = r;
        return r;
      }, function(err) {
        fail(part, err);
        throw err;
      });
    }));
  }
  var downloads = new Promise(function(resolve) {
    function attempt() { fetchAll().then(resolve, function() {}); }
    retry.addEventListener("click", attempt);
    attempt();
  });

  // The module's code arrives as a script of its own, fetched beside the rest.
  var code = new Promise(function(resolve, reject) {
    var s = document.createElement("script");
    s.src = PAGE.js.url;
    s.onload = resolve;
    s.onerror = function() { reject(new Error("script")); };
    document.head.appendChild(s);
  });
  code.catch(function() {
    status.textContent = "Could not download the game's code (" + PAGE.js.url + "). Check the connection and reload the page.";
  });

  Promise.all([downloads, code, saveReady]).then(function(r) {
    finishing = true;
    status.textContent = "Starting…";
    var wasm = parts[0].result, data = parts[1].result;
    var fonts = cjk ? [{path: PAGE.cjk.path, bytes: new Uint8Array(parts[2].result)}] : [];
    var config = {
      canvas: canvas,
      veskSave: save,
      veskTest: PAGE.test,
      veskSafeArea: safeArea,
      veskFiles: fonts,
      getPreloadedPackage: function() { return data; },
      locateFile: function(name) { return name === "vesk.data" ? PAGE.data.url : name; },
      instantiateWasm: function(imports, done) {
        WebAssembly.instantiate(wasm, imports).then(function(instance) { done(instance, wasm); });
        return {};
      },
      print: function(text) { if (debug) console.log(text); },
      // The game's errors stay on the console; its notes and warnings only on the test page.
      printErr: function(text) { if (debug || /^error: /.test(text)) console.warn(text); },
      onFirstFrame: function() {
        loading.style.display = "none";
        canvas.focus();
        registerWorker();
      },
      onQuit: function() {
        canvas.style.display = "none";
        show("thanks");
      },
      onAbort: function() { show("failed", "The game stopped. Reload the page to start again."); },
    };
    if (PAGE.test) window.Module = config;  // the browser test reads the module's state
    createVesk(config).catch(function(e) {
      show("failed", "The game could not start. Reload the page to try again.");
      console.error(e);
    });
  });

  // What the notch and the rounded corners cover, in CSS pixels.
  function safeArea() {
    var s = getComputedStyle($("safe"));
    return [parseFloat(s.paddingTop) || 0, parseFloat(s.paddingRight) || 0,
            parseFloat(s.paddingBottom) || 0, parseFloat(s.paddingLeft) || 0];
  }

  // ---- offline and installable: a service worker keeps this version's files ----
  function registerWorker() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch(function(e) {
      if (debug) console.warn("vesk: no service worker", e);
    });
  }
})(@PAGE@);
