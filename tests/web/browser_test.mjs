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

async function main() {
  const {child: server, url} = await startServer();
  let browser;
  try {
    figures.sizes = sizes();
    check("first download under 8 MB gzipped", figures.sizes.first_download.gzip < 8e6,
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
  } catch (e) {
    check("the browser path ran to its end", false, String(e && e.stack || e));
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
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

main();
