// The page's service worker: keeps this build's files (all named by their content's hash but
// the page itself), so a second visit plays offline and downloads nothing, and a flag once
// drawn is drawn offline too. A new build is a new worker: it fetches the new build's files
// whole before it takes over, then drops the old build's, so a page is never served one
// build's code with another's data.
"use strict";
const VERSION = @VERSION@;
const FILES = @FILES@;
const SCOPE = self.registration.scope;
const CACHE = "vesk:" + SCOPE + ":" + VERSION;
const FLAGS = "vesk-flags:" + SCOPE;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(keys.map((k) => {
    if (k.startsWith("vesk:" + SCOPE + ":") && k !== CACHE) return caches.delete(k);
    return null;
  }))).then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET") return;
  const url = new URL(req.url);
  if (!url.href.startsWith(SCOPE)) return;
  const rel = url.href.slice(SCOPE.length).replace(/[?#].*$/, "");
  if (rel === "" || rel === "index.html") {
    // The page from this build's files (any query: ?ads=off and the like), the network only
    // if they are not kept.
    event.respondWith(caches.open(CACHE).then((c) => c.match("index.html"))
      .then((hit) => hit || fetch(req)));
    return;
  }
  if (FILES.includes(rel)) {
    event.respondWith(caches.open(CACHE).then((c) => c.match(rel)).then((hit) => hit || fetch(req)));
    return;
  }
  if (rel.startsWith("flags/")) {
    event.respondWith(caches.open(FLAGS).then((c) => c.match(req).then((hit) => hit ||
      fetch(req).then((r) => {
        if (r.ok) c.put(req, r.clone());
        return r;
      }))));
  }
});
