#!/usr/bin/env python3
"""Puts one page of the web build together in a folder.

The module's code, its WebAssembly and its data are copied under names that carry a hash of
their content (vesk.1a2b3c4d.wasm), so no cache, the browser's or the service worker's, can
hand a page one build's code with another's data. The loader (boot.js) is filled in with those
names and their sizes and named after its own hash; index.html, the manifest and the service
worker (sw.js, which keeps exactly these files for offline play) keep fixed names and are
served uncached. The icons are the game's emblem, rasterized by the build, on its own colour.

  pack_page.py --out DIR --js vesk.js --data vesk.data --src WEB_SRC --icons DIR [--test]
"""
import argparse
import hashlib
import json
import os
import pathlib
import re
import struct
import zlib

THEME = "#1c2533"  # the emblem's own ground
NAME = "vesk: The Winter Glasshouse"
HASHED = re.compile(r"^(vesk|boot|font-cjk|icon-\d+)\.[0-9a-f]{8}\.(js|wasm|data|png|otf)$")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:8]


def png(width, height, rgba):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    rows = b"".join(b"\0" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def icon(rgba_path, size):
    """The emblem at size x size over the theme colour, opaque, so any mask the system puts on
    it (a circle, a rounded square) cuts only the ground."""
    src = pathlib.Path(rgba_path).read_bytes()
    if len(src) != size * size * 4:
        raise SystemExit(f"pack_page: {rgba_path} is not {size}x{size} RGBA")
    bg = bytes.fromhex(THEME[1:])
    out = bytearray(len(src))
    for i in range(0, len(src), 4):
        a = src[i + 3]
        for c in range(3):
            out[i + c] = (src[i + c] * a + bg[c] * (255 - a) + 127) // 255
        out[i + 3] = 255
    return png(size, size, bytes(out))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--js", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--src", required=True)
    ap.add_argument("--icons", required=True)
    ap.add_argument("--cjk", required=True)
    ap.add_argument("--cjk-path", required=True)
    ap.add_argument("--test", action="store_true")
    a = ap.parse_args()
    out = pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    src = pathlib.Path(a.src)
    js_path = pathlib.Path(a.js)

    written = {}

    def put(stem, ext, data):
        name = f"{stem}.{digest(data)}.{ext}"
        path = out / name
        if not path.exists() or path.read_bytes() != data:
            tmp = out / (name + ".tmp")
            tmp.write_bytes(data)
            os.replace(tmp, path)
        written[name] = len(data)
        return name

    files = {}
    for key, path in (("js", js_path), ("wasm", js_path.with_suffix(".wasm")),
                      ("data", pathlib.Path(a.data))):
        data = path.read_bytes()
        files[key] = {"url": put("vesk", key, data), "size": len(data)}
    cjk = pathlib.Path(a.cjk).read_bytes()
    files["cjk"] = {"url": put("font-cjk", "otf", cjk), "size": len(cjk), "path": a.cjk_path}
    icons = []
    for size in (192, 512):
        name = put(f"icon-{size}", "png", icon(pathlib.Path(a.icons) / f"icon-{size}.rgba", size))
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": "any maskable"})
    page = dict(files, test=a.test)
    boot = (src / "boot.js").read_text(encoding="utf-8").replace("@PAGE@", json.dumps(page))
    boot_name = put("boot", "js", boot.encode("utf-8"))

    html = (src / "index.html").read_text(encoding="utf-8")
    for key, value in (("@BOOT@", boot_name), ("@WASM@", files["wasm"]["url"]),
                       ("@DATA@", files["data"]["url"]), ("@ICON192@", icons[0]["src"]),
                       ("@THEME@", THEME)):
        html = html.replace(key, value)
    if a.test:
        html = html.replace("<title>", "<meta name=\"robots\" content=\"noindex\">\n<title>", 1)

    manifest = {
        "name": NAME, "short_name": "vesk", "description": "A room-escape puzzle game.",
        "start_url": "./", "scope": "./", "display": "standalone", "orientation": "portrait",
        "background_color": "#000000", "theme_color": THEME, "icons": icons,
    }
    manifest_text = json.dumps(manifest, indent=2) + "\n"

    # The worker keeps the page's own files; its version is theirs, so a new build is a new
    # worker, which fetches the new files and lets the old ones go.
    kept = ["./", "index.html", "manifest.webmanifest", boot_name] + sorted(written)
    kept = list(dict.fromkeys(kept))
    version = digest((html + manifest_text + "".join(kept)).encode("utf-8"))
    sw = ((src / "sw.js").read_text(encoding="utf-8").replace("@VERSION@", json.dumps(version))
          .replace("@FILES@", json.dumps(kept)))

    for name, text in (("manifest.webmanifest", manifest_text), ("sw.js", sw), ("index.html", html)):
        tmp = out / (name + ".tmp")
        tmp.write_text(text, encoding="utf-8")
        os.replace(tmp, out / name)

    # Older builds' hashed files go; the folder holds one build.
    for p in out.iterdir():
        if HASHED.match(p.name) and p.name not in written and p.name != boot_name:
            p.unlink()
    for stale in ("vesk.js", "vesk.wasm", "vesk.data", "vesk.data.js"):
        if (out / stale).exists():
            (out / stale).unlink()
    if a.test:
        # The test page draws the same flags as the shipped one, from beside it.
        link = out / "flags"
        if not link.exists() and not link.is_symlink():
            link.symlink_to("../flags")


if __name__ == "__main__":
    main()
