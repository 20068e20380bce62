// The web build in headless Chromium (Debian's, driven by puppeteer-core), as a phone would
// play it: a 412 x 915 portrait touch screen at device scale 2.625.
//   - real touch taps go splash, consent, title, room; the screens compare with the desktop
//     build's at the same size (the offscreen runner's shots) within a tolerance;
//   - a save, a reload and Continue bring the progress back; so does a browser restart on the
//     same profile;
//   - nothing on that path writes an error to the page's console;
//   - and it prints the page's figures: download sizes, first frame against the bare SDL page,
//     frames per second and time per frame in the page.
//
// Usage: node tests/web/browser_test.mjs PAGE_DIR DESKTOP_VESK
// Chromium is found on PATH (chromium, chromium-browser) or in $CHROMIUM.
import {spawn, spawnSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "..", "..");
const pageDir = path.resolve(process.argv[2] || path.join(root, "build-web"));
const desktopVesk = path.resolve(process.argv[3] || path.join(root, "build", "vesk"));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "vesk-web-test-"));
const profile = path.join(work, "profile");

const VIEW = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
// Screens compare as the same when at most this share of pixels differs by more than
// PIXEL_STEP in some channel: text rasterised by another build of FreeType and the GPU's
// filtering move edges by a pixel, nothing more.
const MAX_DIFFERING = 0.02;
const PIXEL_STEP = 48;

let passed = 0, failed = 0;
const figures = {};
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  return ok;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    const r = spawnSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"});
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

async function startServer() {
  const child = spawn(process.execPath, [path.join(root, "scripts", "serve_web.js"), pageDir, "0"],
                      {stdio: ["ignore", "pipe", "inherit"]});
  const url = await new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error("server exited " + code)));
  });
  return {child, url};
}

async function launch() {
  const args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--lang=en-US", "--autoplay-policy=user-gesture-required"];
  // Chromium refuses to start as root without it; the project's users are not root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath: findChromium(), args, userDataDir: profile,
                           defaultViewport: null});
}

const errors = [];
// What the page asked of the browser, recorded instead of done: tabs opened and shares.
function recordBrowserCalls() {
  window.__opened = [];
  window.__shared = [];
  window.open = (url, target, features) => { window.__opened.push({url, target, features}); return null; };
  navigator.canShare = () => true;
  navigator.share = (data) => {
    window.__shared.push({title: data.title, text: data.text,
                          files: (data.files || []).map((f) => ({name: f.name, type: f.type, size: f.size}))});
    return Promise.resolve();
  };
}
async function openPage(browser, url, context, before) {
  const page = await (context || browser).newPage();
  await page.evaluateOnNewDocument(recordBrowserCalls);
  if (before) await page.evaluateOnNewDocument(before);
  await page.emulate({viewport: VIEW, userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 (KHTML, like Gecko) Mobile"});
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e.message || e)));
  page.on("response", (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction(() => window.Module && Module.veskFirstFrame, {timeout: 60000});
  return page;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function probe(page, name = "") {
  return JSON.parse(await page.evaluate((n) => Module.ccall("vesk_web_probe", "string", ["string"], [n]), name));
}
async function stored(page, key) {
  return page.evaluate((k) => Module.ccall("vesk_web_store", "number", ["string"], [k]), key);
}
async function waitFor(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const p = await probe(page, what.object || "");
    if (test(p)) return p;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what.name}: ${JSON.stringify(p)}`);
    await sleep(50);
  }
}
const inScene = (page, scene) => waitFor(page, {name: "scene " + scene}, (p) => p.scene === scene);
// A real touch tap at the centre of an active object, once it is on the screen.
async function tap(page, object) {
  const p = await waitFor(page, {name: object, object}, (q) => q.rect);
  const ratio = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
  const [x, y, w, h] = p.rect;
  await page.touchscreen.tap((x + w / 2) / ratio, (y + h / 2) / ratio);
}

// ---- screens against the desktop's ----
function desktopShots(size) {
  const script = path.join(work, "shots.vsk");
  fs.writeFileSync(script, [
    "ads fill off",
    "wait 6", "expect scene gdpr", `shot ${work}/desktop-consent.png`, "tap OkButton",
    "wait 3.2", "expect scene vesktitle", "wait 3.5", `shot ${work}/desktop-title.png`,
    "tap NewGameButton", "wait 3", "expect scene veskroom1", `shot ${work}/desktop-room.png`, ""
  ].join("\n"));
  const r = spawnSync(desktopVesk, ["--script", script, "--screen", `${size[0]}x${size[1]}`,
                                    "--store", path.join(work, "desktop.sqlite"), "--lang", "en"],
                      {cwd: root, encoding: "utf8", env: {...process.env, DISPLAY: ""}});
  if (r.status !== 0) throw new Error("desktop shots failed: " + r.stdout + r.stderr);
}

async function compare(page, name, shot) {
  const desktop = fs.readFileSync(path.join(work, `desktop-${name}.png`)).toString("base64");
  fs.writeFileSync(path.join(work, `web-${name}.png`), shot);
  const r = await page.evaluate(async (a, b, step) => {
    async function pixels(b64) {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return {w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data};
    }
    const x = await pixels(a), y = await pixels(b);
    if (x.w !== y.w || x.h !== y.h) return {size: `${x.w}x${x.h} vs ${y.w}x${y.h}`};
    let differing = 0;
    for (let i = 0; i < x.d.length; i += 4) {
      if (Math.abs(x.d[i] - y.d[i]) > step || Math.abs(x.d[i + 1] - y.d[i + 1]) > step ||
          Math.abs(x.d[i + 2] - y.d[i + 2]) > step) differing++;
    }
    return {share: differing / (x.w * x.h)};
  }, shot.toString("base64"), desktop, PIXEL_STEP);
  if (r.size) return check(`${name} screen has the desktop's size`, false, r.size);
  return check(`${name} screen matches the desktop's`, r.share <= MAX_DIFFERING,
               `${(100 * r.share).toFixed(2)}% of pixels differ`);
}

// ---- figures ----
// The shipped page's own files, by the names its index.html and loader give them.
function shippedFiles() {
  const html = fs.readFileSync(path.join(pageDir, "index.html"), "utf8");
  const boot = /<script src="(boot\.[0-9a-f]{8}\.js)">/.exec(html)[1];
  const text = fs.readFileSync(path.join(pageDir, boot), "utf8");
  const named = [...text.matchAll(/"url": "(vesk\.[0-9a-f]{8}\.(?:js|wasm|data))"/g)].map((m) => m[1]);
  const icons = [...html.matchAll(/href="(icon-\d+\.[0-9a-f]{8}\.png)"/g)].map((m) => m[1]);
  return {boot, named, icons, all: ["index.html", boot, ...named, "manifest.webmanifest", ...new Set(icons)]};
}

function sizes() {
  const first = shippedFiles().all;
  const out = {};
  let raw = 0, gz = 0;
  for (const f of first) {
    const b = fs.readFileSync(path.join(pageDir, f));
    const z = zlib.gzipSync(b, {level: 9}).length;
    out[f] = {raw: b.length, gzip: z};
    raw += b.length;
    gz += z;
  }
  out.first_download = {raw, gzip: gz};
  let flags = 0;
  for (const f of fs.readdirSync(path.join(pageDir, "flags"))) {
    if (f.endsWith(".png")) flags += fs.statSync(path.join(pageDir, "flags", f)).size;
  }
  out.flags_on_demand = {raw: flags};
  return out;
}

async function firstFrames(browser, url) {
  // A fresh context each time: nothing cached, no save; the bare page and the game alternate.
  const bare = [], game = [], phases = [];
  for (let i = 0; i < 5; i++) {
    for (const [list, address] of [[bare, url + "bench/"], [game, url + "test/?ads=off"]]) {
      const context = await browser.createBrowserContext();
      const page = await openPage(browser, address, context);
      list.push(await page.evaluate(() => Module.veskFirstFrame));
      if (list === game) {
        const p = await probe(page);
        p.startup.saveRead = await page.evaluate(() => Module.veskSave.readEnd - Module.veskSave.readStart);
        phases.push(p.startup);
      }
      await context.close();
    }
  }
  const median = (a) => [...a].sort((p, q) => p - q)[Math.floor(a.length / 2)];
  // The game's start, phase by phase (ms since navigation at each phase's end), median run.
  const at = phases[game.indexOf(median(game))];
  return {bare_ms: median(bare), game_ms: median(game), bare_all: bare, game_all: game,
          game_phases: at};
}

// VESK_WEB_ONLY=name,name runs only those of the cases below (and not the main path), for a
// quicker turn while working on one.
const only = (process.env.VESK_WEB_ONLY || "").split(",").filter(Boolean);

async function main() {
  const {child: server, url} = await startServer();
  let browser;
  try {
    if (only.length) {
      browser = await launch();
      await runCases(browser, url);
      return;
    }
    figures.sizes = sizes();
    check("first download at most 2.0 MB gzipped", figures.sizes.first_download.gzip <= 2.0e6,
          `${(figures.sizes.first_download.gzip / 1e6).toFixed(2)} MB`);

    browser = await launch();
    figures.first_frame = await firstFrames(browser, url);

    // The first visit: splash, consent, title, room, by touch.
    let page = await openPage(browser, url + "test/?ads=off");
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check("the canvas is drawn in device pixels", Math.abs(size[0] - 412 * 2.625) <= 1 &&
          Math.abs(size[1] - 915 * 2.625) <= 1, `${size[0]}x${size[1]}`);
    // The screenshot covers the viewport in device pixels, rounded up; the canvas's drawing
    // buffer is rounded down and stretched over it by the browser.
    desktopShots([Math.ceil(VIEW.width * VIEW.deviceScaleFactor),
                  Math.ceil(VIEW.height * VIEW.deviceScaleFactor)]);
    check("splash first", (await probe(page)).scene === "splash");
    await inScene(page, "gdpr");
    await sleep(2000);
    await waitFor(page, {name: "flags"}, (p) => p.flagsInFlight === 0);
    await sleep(200);
    await compare(page, "consent", await page.screenshot());
    await tap(page, "OkButton");
    await inScene(page, "vesktitle");
    check("a tap on OK stores the consent", (await stored(page, "gd000")) === 1);
    check("audio runs after the first tap", await page.evaluate(() =>
      !!(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running")));
    await sleep(3500);
    await compare(page, "title", await page.screenshot());
    await waitFor(page, {name: "cover gone", object: "KAKUSI"}, (p) => !p.rect);
    await tap(page, "PrivacyPolicyButton");
    await sleep(300);
    const opened = await page.evaluate(() => window.__opened);
    check("a link opens in a new tab without a way back to the game",
          opened.length === 1 && /^https:\/\//.test(opened[0].url) && opened[0].target === "_blank" &&
          /noopener/.test(opened[0].features || ""), JSON.stringify(opened));
    // A mouse click is one tap too, however the browser also reports it.
    const ratio = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
    const privacy = (await probe(page, "PrivacyPolicyButton")).rect;
    await page.mouse.click((privacy[0] + privacy[2] / 2) / ratio, (privacy[1] + privacy[3] / 2) / ratio);
    await sleep(300);
    check("a mouse click opens the link once", (await page.evaluate(() => window.__opened.length)) === 2);
    await tap(page, "NewGameButton");
    await inScene(page, "veskroom1");
    await sleep(1800);
    await compare(page, "room", await page.screenshot());

    // Play a little: close the story and the how-to-play, then save from the menu.
    await tap(page, "StoryClose");
    await sleep(800);
    await tap(page, "HowtoClose");
    await sleep(800);
    const t0 = await probe(page);
    await sleep(5000);
    const t1 = await probe(page);
    figures.room = {fps: (t1.frames - t0.frames) / 5,
                    ms_per_frame: (t1.stepMs - t0.stepMs) / (t1.frames - t0.frames)};
    await page.setOfflineMode(true);
    await waitFor(page, {name: "the network notice", object: "NetworkWindow"}, (p) => p.rect, 10)
      .then(() => check("offline, the network notice shows", true),
            (e) => check("offline, the network notice shows", false, String(e.message)));
    await page.setOfflineMode(false);
    await waitFor(page, {name: "the network notice gone", object: "NetworkWindow"}, (p) => !p.rect, 10)
      .then(() => check("online again, the notice goes", true),
            (e) => check("online again, the notice goes", false, String(e.message)));
    // Sharing hands the browser's share sheet a PNG of the screen.
    await tap(page, "MenuButton");
    await sleep(1000);
    await tap(page, "MenuShare");
    const shared = await page.waitForFunction(() => window.__shared.length > 0 && window.__shared,
                                              {timeout: 15000}).then((h) => h.jsonValue(), () => []);
    const file = shared[0] && shared[0].files[0];
    check("share gives the share sheet a picture of the screen",
          shared.length === 1 && file && file.type === "image/png" && file.size > 50000,
          JSON.stringify(shared));
    await sleep(1000);
    await tap(page, "MenuButton");
    await sleep(1000);
    const before = (await probe(page)).writeBacks;
    await tap(page, "MenuSave");
    await waitFor(page, {name: "save message", object: "seikou"}, (p) => p.rect);
    // The save's own write-back: one that finished after the tap, none under way.
    await waitFor(page, {name: "write-back"}, (p) => p.writeBacks > before && !p.writingBack);
    check("the save holds the closed windows",
          (await stored(page, "veskflag147")) === 1 && (await stored(page, "veskflag148")) === 1);

    // Reload, then Continue: the flags are back.
    async function continueAndCheck(label) {
      await inScene(page, "vesktitle");
      await waitFor(page, {name: "cover gone", object: "KAKUSI"}, (p) => !p.rect, 30);
      await tap(page, "ContinueButton");
      await inScene(page, "veskroom1");
      await sleep(1500);
      const story = await probe(page, "storywindow");
      const shown = story.rect && story.rect[0] + story.rect[2] > 0;
      check(`${label}: Continue brings the progress back`,
            (await stored(page, "veskflag147")) === 1 && !shown,
            `story window ${shown ? "open again" : "stays closed"}`);
    }
    await page.reload({waitUntil: "load"});
    await page.waitForFunction(() => window.Module && Module.veskFirstFrame, {timeout: 60000});
    await continueAndCheck("after a reload");

    // The browser's back is the back key: on a phone it asks whether to quit.
    await page.goBack();
    await waitFor(page, {name: "quit dialog", object: "End1"}, (p) => p.rect && p.rect[0] >= 0 &&
                  p.rect[0] < size[0]);
    await tap(page, "QuitYes");
    await waitFor(page, {name: "quit"}, (p) => p.quit);
    check("quit leaves the thanks-for-playing page",
          await page.evaluate(() => getComputedStyle(document.getElementById("thanks")).display !== "none"));

    await browser.close();
    browser = await launch();
    page = await openPage(browser, url + "test/?ads=off");
    await continueAndCheck("after a browser restart");

    check("no error in the page's console", errors.length === 0, errors.slice(0, 5).join(" | "));

    // A browser that gives the page no storage: the save says it could not save.
    const bare = await browser.createBrowserContext();
    const noStorage = await openPage(browser, url + "test/?ads=off", bare, () => {
      Object.defineProperty(window, "indexedDB", {get: () => undefined});
    });
    await inScene(noStorage, "gdpr");
    await sleep(1000);
    await tap(noStorage, "OkButton");
    await inScene(noStorage, "vesktitle");
    await waitFor(noStorage, {name: "cover gone", object: "KAKUSI"}, (p) => !p.rect);
    await tap(noStorage, "NewGameButton");
    await inScene(noStorage, "veskroom1");
    await sleep(1800);
    await tap(noStorage, "StoryClose");
    await sleep(800);
    await tap(noStorage, "HowtoClose");
    await sleep(800);
    await tap(noStorage, "MenuButton");
    await sleep(1000);
    await tap(noStorage, "MenuSave");
    await sleep(500);
    const failedShown = !!(await probe(noStorage, "SaveFailed")).rect;
    const savedShown = !!(await probe(noStorage, "seikou")).rect;
    check("without browser storage a save shows the could-not-save notice", failedShown && !savedShown,
          `notice ${failedShown ? "shown" : "not shown"}, success message ${savedShown ? "shown" : "not shown"}`);
    await bare.close();
    await runCases(browser, url);
  } catch (e) {
    check("the browser path ran to its end", false, String(e && e.stack || e));
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (only.length) {
    console.log(`browser: ${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  }
  const ff = figures.first_frame;
  if (ff) {
    figures.first_frame.ratio = ff.game_ms / ff.bare_ms;
    console.log("game start phases (ms from navigation): " + JSON.stringify(ff.game_phases));
    console.log(`first frame: game ${ff.game_ms.toFixed(0)} ms, bare SDL page ${ff.bare_ms.toFixed(0)} ms ` +
                `(${ff.ratio.toFixed(2)}x; runs ${ff.game_all.map((v) => v.toFixed(0))} / ` +
                `${ff.bare_all.map((v) => v.toFixed(0))})`);
  }
  if (figures.room) {
    console.log(`room: ${figures.room.fps.toFixed(1)} frames/s, ` +
                `${figures.room.ms_per_frame.toFixed(2)} ms of script per frame`);
  }
  console.log("sizes: " + JSON.stringify(figures.sizes));
  fs.writeFileSync(path.join(work, "web-figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log(`screens and figures (web-figures.json) in ${work}`);
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

// ---- the cases past the main path, each in a fresh browser context of its own ----
const cases = [];
function browserCase(name, fn) { cases.push({name, fn}); }
async function runCases(browser, url) {
  for (const c of cases) {
    if (only.length && !only.includes(c.name)) continue;
    const context = await browser.createBrowserContext();
    try {
      await c.fn({browser, context, url, origin: new URL(url).origin});
    } catch (e) {
      check(`${c.name}: ran to its end`, false, String(e && e.stack || e) +
            (errors.length ? " | console: " + errors.slice(-3).join(" | ") : ""));
    } finally {
      await context.close().catch(() => {});
    }
  }
}

// From the consent screen to the room's first view with the opening windows closed.
async function playToRoom(page) {
  await inScene(page, "gdpr");
  await sleep(1000);
  await tap(page, "OkButton");
  await inScene(page, "vesktitle");
  await waitFor(page, {name: "cover gone", object: "KAKUSI"}, (p) => !p.rect);
  await tap(page, "NewGameButton");
  await inScene(page, "veskroom1");
  await sleep(1800);
  await tap(page, "StoryClose");
  await sleep(800);
  await tap(page, "HowtoClose");
  await sleep(800);
}
// From the title, with a save: Continue into the room.
async function continueToRoom(page) {
  await inScene(page, "vesktitle");
  await waitFor(page, {name: "cover gone", object: "KAKUSI"}, (p) => !p.rect, 30);
  await tap(page, "ContinueButton");
  await inScene(page, "veskroom1");
  await sleep(1500);
}
const shown = async (page, object) => !!(await probe(page, object)).rect;
// Opens the menu, taps Save and waits for what the save ends in: "Saved." or the notice.
async function saveFromMenu(page) {
  const menu = (await probe(page, "MenuSave")).rect;
  const width = await page.evaluate(() => Module.canvas.width);
  if (!menu || menu[0] < 0 || menu[0] > width) {
    await tap(page, "MenuButton");
    await sleep(1000);
  }
  const asked = await page.evaluate(() => Module.veskSave.asked || 0);
  await tap(page, "MenuSave");
  // The tap was taken: a write-back asked for (without storage, nothing is), then settled.
  await page.waitForFunction((n) => (Module.veskSave.asked || 0) > n ||
                             Module.veskSave.inUse || !Module.veskSave.mounted, {timeout: 10000}, asked)
    .catch(() => {});
  await page.waitForFunction(() => !Module.veskSave.landing || Module.veskSave.landing() !== 1,
                             {timeout: 10000}).catch(() => {});
  for (let i = 0; i < 200; i++) {
    if (await shown(page, "SaveFailed")) return "failed";
    if (await shown(page, "seikou")) return "saved";
    await sleep(25);
  }
  return (await shown(page, "Saving")) ? "saving" : "nothing";
}

// What the page's save database holds now, read beside the game: name -> bytes.
async function savedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open(Module.veskSave.name);
    req.onsuccess = () => {
      const db = req.result;
      const out = {};
      const tx = db.transaction("files", "readonly");
      const cur = tx.objectStore("files").openCursor();
      cur.onsuccess = () => {
        const c = cur.result;
        if (!c) return;
        out[c.key] = Array.from(c.value).join(",");
        c.continue();
      };
      tx.oncomplete = () => { db.close(); resolve(out); };
      tx.onerror = () => reject(tx.error);
    };
    req.onerror = () => reject(req.error);
  }));
}

// "Saved." only once the browser's storage holds the save: the tab closed at once after it
// shows keeps it, at every delay; the database holds exactly the game's files then.
browserCase("saved-means-stored", async ({browser, context, url}) => {
  for (const delay of [0, 30, 100]) {
    const page = await openPage(browser, url + "test/?ads=off", context);
    if (delay === 0) {
      await playToRoom(page);
    } else {
      await continueToRoom(page);
      // Something new to save: the menu's how-to-play window closed again counts as played.
      await tap(page, "MenuButton");
      await sleep(1000);
    }
    const outcome = await saveFromMenu(page);
    // While nothing later is on its way, the database holds the game's files as they are
    // (tried a few times: the room commits now and then on its own).
    const same = await page.evaluate(async () => {
      const s = Module.veskSave;
      const text = (files) => JSON.stringify(Object.keys(files).sort().map((k) => [k, Array.from(files[k]).join(",")]));
      const read = () => new Promise((resolve, reject) => {
        const req = indexedDB.open(s.name);
        req.onsuccess = () => {
          const out = {};
          const tx = req.result.transaction("files", "readonly");
          const cur = tx.objectStore("files").openCursor();
          cur.onsuccess = () => { const c = cur.result; if (c) { out[c.key] = c.value; c.continue(); } };
          tx.oncomplete = () => { req.result.close(); resolve(out); };
          tx.onerror = () => reject(tx.error);
        };
        req.onerror = () => reject(req.error);
      });
      for (let i = 0; i < 20; i++) {
        const asked = s.asked;
        if (s.landing() === 0) {
          const game = text(s.collect());
          const stored = text(await read());
          if (s.asked === asked && s.landing() === 0) return game === stored && stored.length > 2;
        }
        await new Promise((r) => setTimeout(r, 20));
      }
      return false;
    });
    check(`saved-means-stored (${delay} ms): "Saved." shows`, outcome === "saved", outcome);
    check(`saved-means-stored (${delay} ms): the browser's storage then holds the game's save`, same);
    await sleep(delay);
    await page.close();
    const again = await openPage(browser, url + "test/?ads=off", context);
    await inScene(again, "vesktitle");
    check(`saved-means-stored (${delay} ms): the tab closed after it, the save is there`,
          (await stored(again, "veskflag147")) === 1 && (await stored(again, "veskflag148")) === 1);
    await again.close();
  }
});

// A write the browser's storage refuses (over its quota) is a failed save, never "Saved.";
// storage cleared while playing is opened afresh and takes the next save whole.
browserCase("failed-and-cleared-storage", async ({browser, context, url, origin}) => {
  const page = await openPage(browser, url + "test/?ads=off", context);
  await playToRoom(page);
  const cdp = await page.createCDPSession();
  check("failed-and-cleared-storage: a save with room lands",
        (await saveFromMenu(page)) === "saved");
  // The browser refuses the write as over its quota, as a full phone does.
  await page.evaluate(() => {
    window.__put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function() {
      throw new DOMException("over the quota", "QuotaExceededError");
    };
  });
  const over = await saveFromMenu(page);
  check("failed-and-cleared-storage: over the quota the save says it could not save",
        over === "failed", over);
  await page.evaluate(() => { IDBObjectStore.prototype.put = window.__put; });
  check("failed-and-cleared-storage: with room again the next save lands",
        (await saveFromMenu(page)) === "saved");
  await cdp.send("Storage.clearDataForOrigin", {origin, storageTypes: "indexeddb"});
  await sleep(300);
  const cleared = await saveFromMenu(page);
  check("failed-and-cleared-storage: after the storage was cleared the save lands again",
        cleared === "saved", cleared);
  await page.close();
  const again = await openPage(browser, url + "test/?ads=off", context);
  await inScene(again, "vesktitle");
  check("failed-and-cleared-storage: and a reload finds it",
        (await stored(again, "veskflag147")) === 1);
  await again.close();
});

// One tab writes: a second tab of the same page finds the save in use, says so and does not
// write, so it cannot put an older copy over the first tab's.
browserCase("one-writer", async ({browser, context, url}) => {
  const first = await openPage(browser, url + "test/?ads=off", context);
  await playToRoom(first);
  check("one-writer: the first tab saves", (await saveFromMenu(first)) === "saved");
  const second = await openPage(browser, url + "test/?ads=off", context);
  await inScene(second, "gdpr");
  const state = await second.evaluate(() => ({inUse: Module.veskSave.inUse, mounted: Module.veskSave.mounted}));
  check("one-writer: the second tab finds the save in use", state.inUse && !state.mounted,
        JSON.stringify(state));
  await sleep(1000);
  await tap(second, "OkButton");
  await inScene(second, "vesktitle");
  await waitFor(second, {name: "the in-use notice", object: "StoreInUseText"}, (p) => p.rect, 10)
    .then(() => check("one-writer: the second tab shows the in-use notice", true),
          (e) => check("one-writer: the second tab shows the in-use notice", false, String(e.message)));
  await waitFor(second, {name: "cover gone", object: "KAKUSI"}, (p) => !p.rect);
  await tap(second, "NewGameButton");
  await inScene(second, "veskroom1");
  await sleep(1800);
  await tap(second, "StoryClose");
  await sleep(800);
  await tap(second, "HowtoClose");
  await sleep(800);
  const before = await savedFiles(first);
  const outcome = await saveFromMenu(second);
  await first.bringToFront();
  check("one-writer: a save in the second tab says it could not save", outcome === "failed", outcome);
  check("one-writer: and the first tab's save is untouched",
        JSON.stringify(await savedFiles(first)) === JSON.stringify(before));
  check("one-writer: the first tab still saves", (await saveFromMenu(first)) === "saved");
  await second.close();
  await first.close();
  // The first tab gone, the next one is the writer; the database is this page's own.
  const third = await openPage(browser, url + "test/?ads=off", context);
  await inScene(third, "vesktitle");
  const names = await third.evaluate(async () => (await indexedDB.databases()).map((d) => d.name));
  check("one-writer: with the first tab closed the next tab writes, in the page's own database",
        await third.evaluate(() => Module.veskSave.mounted && !Module.veskSave.inUse) &&
        names.includes("vesk-save:/test/") && !names.includes("/save"), names.join(","));
  await third.close();
});

// The shipped page: no test hook, no emscripten global, no inline script (it runs under the
// host's script-src 'self' policy, which the test server sends), nothing of the game's running
// notes on the console, a description, and a viewport that lets a reader zoom the page while
// a pinch on the game's canvas does not.
browserCase("shipped-page", async ({context, url}) => {
  const page = await context.newPage();
  const messages = [];
  page.on("console", (m) => messages.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => messages.push(`pageerror: ${e.message}`));
  await page.evaluateOnNewDocument(() => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(e.violatedDirective));
  });
  await page.emulate({viewport: VIEW, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile"});
  const response = await page.goto(url + "?ads=off", {waitUntil: "load"});
  const csp = response.headers()["content-security-policy"] || "";
  await page.waitForFunction(() => document.getElementById("loading").style.display === "none",
                             {timeout: 60000});
  await sleep(6000);  // splash to the consent screen, where the game has said the most
  check("shipped-page: served under script-src 'self' 'wasm-unsafe-eval', it starts",
        /script-src 'self' 'wasm-unsafe-eval'/.test(csp));
  check("shipped-page: no content security policy violation",
        (await page.evaluate(() => window.__violations)).length === 0,
        JSON.stringify(await page.evaluate(() => window.__violations)));
  const globals = await page.evaluate(() =>
    ["Module", "FS", "ccall", "cwrap", "HEAP8", "HEAPU8", "_vesk_web_probe", "_vesk_web_store",
     "_main", "IDBFS", "SDL2"].filter((n) => n in window));
  check("shipped-page: no emscripten global and no test hook", globals.length === 0, globals.join(","));
  const inline = await page.evaluate(() => [...document.scripts].filter((s) => !s.src).length +
    document.querySelectorAll("[onclick],[oncontextmenu],[onload]").length);
  check("shipped-page: no inline script", inline === 0, String(inline));
  // The browser's own notes on its GL driver are not the page's.
  const own = messages.filter((m) => !/^warn: \[\.WebGL-|software WebGL has been deprecated/.test(m));
  check("shipped-page: nothing of the game's on the console", own.length === 0, own.slice(0, 4).join(" | "));
  const head = await page.evaluate(() => ({
    description: (document.querySelector('meta[name="description"]') || {}).content || "",
    viewport: document.querySelector('meta[name="viewport"]').content,
    touch: getComputedStyle(document.getElementById("canvas")).touchAction,
  }));
  check("shipped-page: a meta description", head.description.length > 50);
  check("shipped-page: the page may zoom, a pinch on the game does not",
        !/user-scalable\s*=\s*no|maximum-scale/.test(head.viewport) && head.touch === "none",
        JSON.stringify(head));
  // Installable: the manifest and its icons, drawn from the game's emblem.
  const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
  const icons = await page.evaluate(async (list) => Promise.all(list.map(async (i) => {
    const b = new Uint8Array(await (await fetch(i.src)).arrayBuffer());
    const v = new DataView(b.buffer);
    return {sizes: i.sizes, png: b[1] === 0x50 && b[2] === 0x4e, w: v.getUint32(16), h: v.getUint32(20)};
  })), manifest.icons);
  check("shipped-page: a manifest, standalone and portrait, with the theme colour",
        manifest.display === "standalone" && manifest.orientation === "portrait" &&
        /^#[0-9a-f]{6}$/.test(manifest.theme_color) && manifest.name && manifest.start_url === "./");
  check("shipped-page: its icons are PNGs of their stated sizes, 192 and 512 among them",
        icons.length >= 2 && icons.every((i) => i.png && `${i.w}x${i.h}` === i.sizes) &&
        ["192x192", "512x512"].every((s) => icons.some((i) => i.sizes === s)), JSON.stringify(icons));
  await page.close();
});

// A second visit offline: the service worker hands the page every file of its build, the game
// starts and plays from the title; nothing comes from the network.
browserCase("offline", async ({browser, context}) => {
  const own = await startServer();  // one this case stops
  const url = own.url + "test/?ads=off";
  let page = await openPage(browser, url, context);
  await inScene(page, "gdpr");
  await sleep(1000);
  await tap(page, "OkButton");
  await inScene(page, "vesktitle");
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return false;
    const keys = await caches.keys();
    const mine = keys.find((k) => k.startsWith("vesk:" + reg.scope));
    return mine && (await (await caches.open(mine)).keys()).length >= 8;
  }, {timeout: 30000, polling: 200});
  await page.close();
  own.child.kill();
  await sleep(300);
  page = await context.newPage();
  const network = [];
  page.on("requestfinished", (r) => { const res = r.response(); if (res && !res.fromServiceWorker()) network.push(r.url()); });
  page.on("requestfailed", (r) => network.push("failed " + r.url()));
  await page.emulate({viewport: VIEW, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile"});
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction(() => window.Module && Module.veskFirstFrame, {timeout: 60000});
  await inScene(page, "vesktitle");
  await waitFor(page, {name: "cover gone", object: "KAKUSI"}, (p) => !p.rect);
  await tap(page, "NewGameButton");
  await inScene(page, "veskroom1");
  check("offline: a second visit with the server gone plays from the title", true);
  check("offline: nothing of it came from the network", network.length === 0, network.slice(0, 3).join(" "));
  await page.close();
});

// A download that fails half-way says what failed, and the retry starts the game; the bar
// counts the code as well as the data.
browserCase("failed-download", async ({browser, context}) => {
  const dir = path.join(pageDir, "test");
  let cut = 0;
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "");
    const file = path.join(dir, rel === "" ? "index.html" : rel);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    const body = fs.readFileSync(file);
    const type = file.endsWith(".wasm") ? "application/wasm" : file.endsWith(".html") ? "text/html" :
                 file.endsWith(".js") ? "text/javascript" : "application/octet-stream";
    res.writeHead(200, {"Content-Type": type, "Content-Length": body.length, "Cache-Control": "no-store"});
    if (file.endsWith(".data") && cut++ === 0) {
      // The connection drops at 40% of the data, once the code has long arrived.
      res.write(body.subarray(0, Math.floor(body.length * 0.4)));
      setTimeout(() => res.socket.destroy(), 1500);
      return;
    }
    res.end(body);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  try {
    const page = await context.newPage();
    await page.emulate({viewport: VIEW, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile"});
    await page.goto(`http://127.0.0.1:${server.address().port}/?ads=off`, {waitUntil: "load"});
    await page.waitForFunction(() => getComputedStyle(document.getElementById("retry")).display !== "none",
                               {timeout: 30000});
    const shown = await page.evaluate(() => ({text: document.getElementById("status").textContent,
                                              bar: parseFloat(document.getElementById("bar").style.width)}));
    const sizes = Object.fromEntries(fs.readdirSync(dir).filter((f) => /\.(wasm|data)$/.test(f))
      .map((f) => [path.extname(f), fs.statSync(path.join(dir, f)).size]));
    const expected = 100 * (sizes[".wasm"] + 0.4 * sizes[".data"]) / (sizes[".wasm"] + sizes[".data"]);
    check("failed-download: it says which download failed, where and why",
          /pictures and sounds/.test(shown.text) && /vesk\.[0-9a-f]{8}\.data/.test(shown.text) &&
          /stopped at (39|40)%/.test(shown.text) && /connection was lost/.test(shown.text), shown.text);
    check("failed-download: the bar counts the code's bytes too", Math.abs(shown.bar - expected) < 2,
          `${shown.bar.toFixed(1)}% shown, ${expected.toFixed(1)}% of all bytes arrived`);
    await page.tap("#retry");
    await page.waitForFunction(() => window.Module && Module.veskFirstFrame, {timeout: 60000});
    check("failed-download: the retry starts the game", (await probe(page)).scene === "splash");
    await page.close();
  } finally {
    server.close();
  }
});

// Out of sight the game pauses and its sound stops; in sight again both go on, and the screen
// is kept awake while the game is shown.
browserCase("background", async ({browser, context, url}) => {
  const page = await openPage(browser, url + "test/?ads=off", context, () => {
    window.__wake = [];
    Object.defineProperty(navigator, "wakeLock", {configurable: true, value: {request: (type) => {
      window.__wake.push(type);
      return Promise.resolve({addEventListener() {}, release: () => Promise.resolve()});
    }}});
  });
  await inScene(page, "gdpr");
  await sleep(1000);
  await tap(page, "OkButton");
  await inScene(page, "vesktitle");
  await sleep(1000);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", {configurable: true, get: () => h ? "hidden" : "visible"});
    Object.defineProperty(document, "hidden", {configurable: true, get: () => h});
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const audio = () => page.evaluate(() => Module.SDL2.audioContext.state);
  check("background: shown, the sound runs and the screen is kept awake",
        (await audio()) === "running" && (await page.evaluate(() => window.__wake)).includes("screen"));
  await setHidden(true);
  await sleep(500);
  const a = (await probe(page)).worldFrames;
  await sleep(1000);
  const b = (await probe(page)).worldFrames;
  check("background: hidden, the sound is suspended", (await audio()) === "suspended", await audio());
  check("background: hidden, the game's time stands still", b === a, `${a} then ${b} frames`);
  const wakes = (await page.evaluate(() => window.__wake)).length;
  await setHidden(false);
  await sleep(800);
  const c = (await probe(page)).worldFrames;
  check("background: shown again, the sound and the game go on",
        (await audio()) === "running" && c > b, `${await audio()}, ${b} then ${c} frames`);
  check("background: and the screen is kept awake again",
        (await page.evaluate(() => window.__wake)).length > wakes);
  await page.close();
});

// The screen: the notch's inset reaches the game; a phone turned sideways is asked to turn
// back (the portrait game would shrink to a strip).
browserCase("screen", async ({browser, context, url}) => {
  const page = await openPage(browser, url + "test/?ads=off", context, () => {
    document.addEventListener("DOMContentLoaded", () => {
      const s = document.createElement("style");
      s.textContent = "#safe { padding: 47px 0 34px 0 !important; }";
      document.head.appendChild(s);
    });
  });
  const area = (await probe(page)).safeArea;
  const [w, h] = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const top = 47 * VIEW.deviceScaleFactor, bottom = 34 * VIEW.deviceScaleFactor;
  check("screen: the safe area leaves out the notch and the home bar",
        Math.abs(area[1] - top) < 1 && Math.abs(area[3] - (h - top - bottom)) < 2 && Math.abs(area[2] - w) < 2,
        JSON.stringify(area));
  const turn = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  check("screen: upright, no prompt", !(await turn()));
  await page.setViewport({...VIEW, width: VIEW.height, height: VIEW.width});
  await sleep(300);
  check("screen: sideways, the page asks to turn the phone", await turn());
  await page.setViewport(VIEW);
  await sleep(300);
  const after = (await probe(page)).safeArea;
  check("screen: upright again, the prompt goes and the safe area holds after the resize",
        !(await turn()) && Math.abs(after[1] - top) < 1, JSON.stringify(after));
  await page.close();
});

// The CJK font is fetched for a phone in Japanese (Korean, Chinese) only, and there it is the
// font the game draws with.
browserCase("cjk-font", async ({browser, context, url}) => {
  for (const lang of ["en-US", "ja-JP"]) {
    const fetched = [];
    const page = await context.newPage();
    page.on("request", (r) => { if (/font-cjk\./.test(r.url())) fetched.push(r.url()); });
    await page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, "language", {configurable: true, get: () => l});
    }, lang);
    await page.emulate({viewport: VIEW, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) Mobile"});
    await page.goto(url + `test/?ads=off&lang=${lang}`, {waitUntil: "load"});
    await page.waitForFunction(() => window.Module && Module.veskFirstFrame, {timeout: 60000});
    await inScene(page, "gdpr");
    await sleep(1500);
    const ja = lang.startsWith("ja");
    check(`cjk-font (${lang}): the CJK font is ${ja ? "" : "not "}fetched`, fetched.length === (ja ? 1 : 0),
          fetched.join(" "));
    if (ja) {
      const shot = await page.screenshot();
      fs.writeFileSync(path.join(work, "web-consent-ja.png"), shot);
      const font = await page.evaluate(() => { try { return Module.veskFiles === null; } catch (e) { return false; } });
      check("cjk-font (ja-JP): the font went to its place before the game started", font);
    }
    await page.close();
  }
});

// Resizes and turns of the phone keep the wasm memory where play left it: the rasters of an
// old size are let go, every cache bounded.
browserCase("memory", async ({browser, context, url}) => {
  const page = await openPage(browser, url + "test/?ads=off", context);
  await playToRoom(page);
  const memory = () => page.evaluate(() => Module.HEAP8.buffer.byteLength);
  const settle = async () => {
    const f = (await probe(page)).frames;
    await waitFor(page, {name: "two frames"}, (p) => p.frames >= f + 2);
  };
  // The room's views once each way, so what play holds is held before the count starts.
  for (const size of [VIEW, {...VIEW, width: VIEW.height, height: VIEW.width}, VIEW]) {
    await page.setViewport(size);
    await settle();
    await sleep(300);
  }
  const start = await memory();
  for (let i = 0; i < 300; i++) {
    await page.setViewport({...VIEW, width: 360 + (i * 7) % 120, height: 740 + (i * 13) % 220});
    await settle();
  }
  for (let i = 0; i < 150; i++) {
    const turned = i % 2 === 0;
    await page.setViewport(turned ? {...VIEW, width: VIEW.height, height: VIEW.width} : VIEW);
    await settle();
  }
  await page.setViewport(VIEW);
  await settle();
  const end = await memory();
  check("memory: 300 resizes and 150 turns keep the wasm memory within 1.2x",
        end <= start * 1.2, `${(start / 1048576).toFixed(0)} MB, then ${(end / 1048576).toFixed(0)} MB`);
  check("memory: the game still plays after them", (await probe(page)).scene === "veskroom1" &&
        !(await page.evaluate(() => getComputedStyle(document.getElementById("failed")).display !== "none")));
});

main();
