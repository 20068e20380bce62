#!/usr/bin/env node
// Serves the web build's page from a folder on 127.0.0.1 only, as any static web host would:
// the right types (application/wasm for the module), gzip for clients that take it, and
// nothing outside the folder; and the headers docs/porting.md asks a host to send: the content
// security policy the page runs under, cross-origin isolation of the window, and caching that
// keeps the content-hashed files for good and asks again for the rest. Prints the address it
// listens on.
//
//   node scripts/serve_web.js [FOLDER] [PORT]   (default build-web/, port 8417; 0 picks one)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const root = path.resolve(process.argv[2] || path.join(__dirname, "..", "build-web"));
const port = Number(process.argv[3] === undefined ? 8417 : process.argv[3]);

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".json": "application/json",
  ".txt": "text/plain; charset=utf-8",
  ".webmanifest": "application/manifest+json",
};
const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; " +
  "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; object-src 'none'; " +
  "base-uri 'self'; frame-ancestors 'none'";
// vesk.1a2b3c4d.wasm and the like: a new build has new names.
const hashed = /\.[0-9a-f]{8}\.[a-z]+$/;
// Files already compressed gain nothing from gzip.
const compressible = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".svg", ".json", ".txt",
                              ".webmanifest"]);
const gzipped = new Map();  // path -> {mtimeMs, body}; the page's files are few

function send(res, status, text) {
  res.writeHead(status, {"Content-Type": "text/plain; charset=utf-8"});
  res.end(text);
}

const server = http.createServer((req, res) => {
  if (req.method !== "GET" && req.method !== "HEAD") return send(res, 405, "GET only\n");
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  } catch (e) {
    return send(res, 400, "bad path\n");
  }
  if (rel.endsWith("/")) rel += "index.html";
  const file = path.join(root, path.normalize(rel));
  if (file !== root && !file.startsWith(root + path.sep)) return send(res, 403, "outside\n");
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) return send(res, 404, "not found\n");
    const ext = path.extname(file).toLowerCase();
    const headers = {
      "Content-Type": types[ext] || "application/octet-stream",
      "Cache-Control": hashed.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      "Vary": "Accept-Encoding",
      "Content-Security-Policy": policy,
      "Cross-Origin-Opener-Policy": "same-origin",
      "X-Content-Type-Options": "nosniff",
    };
    const wantsGzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    if (wantsGzip && compressible.has(ext)) {
      let cached = gzipped.get(file);
      if (!cached || cached.mtimeMs !== st.mtimeMs) {
        cached = {mtimeMs: st.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
        gzipped.set(file, cached);
      }
      headers["Content-Encoding"] = "gzip";
      headers["Content-Length"] = cached.body.length;
      res.writeHead(200, headers);
      return res.end(req.method === "HEAD" ? undefined : cached.body);
    }
    headers["Content-Length"] = st.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") return res.end();
    fs.createReadStream(file).pipe(res);
  });
});

server.listen(port, "127.0.0.1", () => {
  const a = server.address();
  console.log(`serving ${root} at http://127.0.0.1:${a.port}/`);
});
