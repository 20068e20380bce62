#!/bin/sh
# Sets up the WebAssembly build: Debian's emscripten, Chromium and font tools, the libraries the
# game links (built from Debian's own source packages at pinned versions into
# build-web/prefix/), and the browser tests' npm packages. Idempotent: every step leaves a stamp,
# so a second run costs a few dpkg queries.
#
# Why source packages: emscripten's own library ports (-sUSE_SDL=2 and the rest) download at
# build time, which this build must not need.
#
# Usage: scripts/setup_web.sh [BUILD_DIR]   (default build-web/ in the repository)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build-web}
case "$OUT" in /*) ;; *) OUT="$(pwd)/$OUT" ;; esac
SRC="$OUT/src"
PREFIX="$OUT/prefix"
STAMPS="$OUT/stamps"
JOBS=${VESK_WEB_JOBS:-6}
mkdir -p "$SRC" "$PREFIX" "$STAMPS"

log() { echo "setup-web: $*"; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; fi
fi
# Another apt run (a developer's, the desktop setup) may hold the lock: wait for it, bounded.
APT="$SUDO apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3"

# --- Debian packages -------------------------------------------------------------------------
# emscripten: the compiler; nodejs runs its output and the tests; chromium: the browser tests;
# fonttools: the CJK font subset; vorbis-tools: the page's sounds as Ogg Vorbis; dpkg-dev: dpkg-source for the source packages; tcl: SQLite's
# amalgamation generator; fonts-noto-cjk and iso-flags-png-320x240: the font and flags the
# desktop build reads too.
PKGS="emscripten nodejs chromium fonttools vorbis-tools dpkg-dev xz-utils bzip2 tcl cmake ninja-build make \
pkg-config python3 gzip fonts-noto-cjk fonts-dejavu-core iso-flags-png-320x240"
command -v npm >/dev/null 2>&1 || PKGS="$PKGS npm"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
updated=0
apt_update() {
  [ $updated -eq 1 ] && return 0
  $APT update -qq
  updated=1
}
if [ -n "$missing" ]; then
  if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    echo "setup-web: missing packages:$missing (run as root to install them)" >&2
    exit 1
  fi
  log "installing$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt_update
  # shellcheck disable=SC2086
  $APT install -y -qq --no-install-recommends $missing
fi

# --- Source packages, at the versions this build was made with --------------------------------
# A version the archive no longer serves falls back to the one it offers now, with a warning.
SOURCES="libsdl2=2.26.5+dfsg-1 libsdl2-image=2.6.3+dfsg-1 libsdl2-ttf=2.20.1+dfsg-2 \
libsdl2-mixer=2.6.2+dfsg-2 freetype=2.12.1+dfsg-5+deb12u4 libpng1.6=1.6.39-2+deb12u5 \
zlib=1:1.2.13.dfsg-1 libogg=1.3.5-3 libvorbis=1.3.7-1 sqlite3=3.40.1-2+deb12u2"

have_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}

need_fetch=""
for s in $SOURCES; do
  [ -f "$STAMPS/src-${s%%=*}" ] || need_fetch="$need_fetch $s"
done
if [ -n "$need_fetch" ]; then
  if ! have_deb_src; then
    # A deb-src twin of the machine's own Debian sources.
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $SUDO tee /etc/apt/sources.list.d/vesk-web-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
        $SUDO tee /etc/apt/sources.list.d/vesk-web-src.list >/dev/null
    else
      echo "setup-web: no Debian apt sources to copy for deb-src" >&2
      exit 1
    fi
    updated=0
  fi
  apt_update
  for s in $need_fetch; do
    name=${s%%=*}
    log "fetching source $s"
    dl="$SRC/.dl-$name"
    rm -rf "$dl"
    mkdir -p "$dl"
    chmod 777 "$dl"  # apt's sandbox user writes here
    if ! (cd "$dl" && $APT source -qq --download-only "$s"); then
      echo "setup-web: warning: $s is not served; taking the archive's current $name" >&2
      rm -rf "$dl" && mkdir -p "$dl" && chmod 777 "$dl"
      (cd "$dl" && $APT source -qq --download-only "$name")
    fi
    dsc=$(ls "$dl"/*.dsc | head -n 1)
    # dpkg-source unpacks into a folder named after the package and its upstream version.
    # apt checked the files against the archive's signed index; dpkg-source's own signature
    # check has no keyring here and only says so, into the log.
    (cd "$dl" && dpkg-source -q -x "$dsc" unpacked) >"$SRC/$name.unpack.log" 2>&1 ||
      { cat "$SRC/$name.unpack.log" >&2; exit 1; }
    rm -rf "${SRC:?}/$name"
    mv "$dl/unpacked" "$SRC/$name"
    rm -rf "$dl"
    touch "$STAMPS/src-$name"
  done
fi

# --- The libraries ---------------------------------------------------------------------------
export NODE_PATH=/usr/share/nodejs
# node 20 cannot run emscripten 3.1.6's output with its own fetch; CMake's configure checks run
# test programs through this emulator, and emcmake's default one is rejected by node 20.
NODE_EMU="$(command -v node);--no-experimental-fetch"
CFLAGS_WEB="-O2"
BUILD="$OUT/libs"
mkdir -p "$BUILD"

cmake_lib() {  # NAME SOURCE_SUBDIR [cmake args...]
  name=$1 dir=$2
  shift 2
  [ -f "$STAMPS/lib-$name" ] && return 0
  log "building $name"
  rm -rf "${BUILD:?}/$name"
  emcmake cmake -S "$SRC/$dir" -B "$BUILD/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$CFLAGS_WEB -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE_EMU" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$BUILD/$name.log" 2>&1 ||
    { tail -n 30 "$BUILD/$name.log" >&2; exit 1; }
  cmake --build "$BUILD/$name" -j "$JOBS" >>"$BUILD/$name.log" 2>&1 &&
    cmake --install "$BUILD/$name" >>"$BUILD/$name.log" 2>&1 ||
    { tail -n 30 "$BUILD/$name.log" >&2; exit 1; }
  touch "$STAMPS/lib-$name"
}

# zlib's CMake file is broken in Debian's tarball; its own configure works.
if [ ! -f "$STAMPS/lib-zlib" ]; then
  log "building zlib"
  rm -rf "$BUILD/zlib"
  cp -a "$SRC/zlib" "$BUILD/zlib"
  (cd "$BUILD/zlib" && CFLAGS="$CFLAGS_WEB" emconfigure ./configure --static --prefix="$PREFIX" &&
    emmake make -j "$JOBS" libz.a && mkdir -p "$PREFIX/lib" "$PREFIX/include" &&
    cp libz.a "$PREFIX/lib/" && cp zlib.h zconf.h "$PREFIX/include/") >"$BUILD/zlib.log" 2>&1 ||
    { tail -n 30 "$BUILD/zlib.log" >&2; exit 1; }
  touch "$STAMPS/lib-zlib"
fi

cmake_lib libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
cmake_lib freetype freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
cmake_lib libogg libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
cmake_lib libvorbis libvorbis -DOGG_ROOT="$PREFIX" -DBUILD_TESTING=OFF
# One thread: the page is served without cross-origin isolation, so no pthreads.
cmake_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF -DSDL_STATIC_PIC=OFF
cmake_lib sdl2-image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=OFF \
  -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" \
  -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
cmake_lib sdl2-ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
cmake_lib sdl2-mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF

# SQLite: the single-file source made by its own tools on the host, compiled for one thread
# and for size (the page's download), without what the store never asks of it (JSON, UTF-16,
# tracing, authorizers, shared cache...; none of these changes the parser).
# Exclusive locking by default: the page is the file's only user, and in that mode a WAL
# store keeps its index in memory instead of a shared-memory file the browser cannot map.
SQLITE_FLAGS="-Os -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
-DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_JSON \
-DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK \
-DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_COMPLETE \
-DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_DECLTYPE"
# The stamp holds the flags: built with others, it is built again.
if [ "$(cat "$STAMPS/lib-sqlite" 2>/dev/null)" != "$SQLITE_FLAGS" ]; then
  log "building sqlite"
  rm -rf "$BUILD/sqlite"
  mkdir -p "$BUILD/sqlite"
  # shellcheck disable=SC2086
  (cd "$BUILD/sqlite" && "$SRC/sqlite3/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c &&
    emcc $SQLITE_FLAGS -c sqlite3.c -o sqlite3.o &&
    emar rcs libsqlite3.a sqlite3.o && cp libsqlite3.a "$PREFIX/lib/" &&
    cp sqlite3.h sqlite3ext.h "$PREFIX/include/") >"$BUILD/sqlite.log" 2>&1 ||
    { tail -n 30 "$BUILD/sqlite.log" >&2; exit 1; }
  echo "$SQLITE_FLAGS" >"$STAMPS/lib-sqlite"
fi

# --- The browser tests' npm packages (puppeteer-core drives the system's Chromium; it never
# downloads a browser of its own) ---------------------------------------------------------------
if [ -f "$ROOT/tests/web/package-lock.json" ]; then
  lock_sum=$(sha256sum "$ROOT/tests/web/package-lock.json" | cut -d' ' -f1)
  if [ ! -d "$ROOT/tests/web/node_modules" ] || [ "$(cat "$STAMPS/npm" 2>/dev/null)" != "$lock_sum" ]; then
    log "installing the browser tests' npm packages"
    (cd "$ROOT/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$lock_sum" >"$STAMPS/npm"
  fi
fi
# --- The phrase splitter for the Japanese and Chinese texts (tools/make_texts.py runs it) ---
if [ -f "$ROOT/tools/phrases/package-lock.json" ]; then
  lock_sum=$(sha256sum "$ROOT/tools/phrases/package-lock.json" | cut -d' ' -f1)
  if [ ! -d "$ROOT/tools/phrases/node_modules" ] || [ "$(cat "$STAMPS/npm-phrases" 2>/dev/null)" != "$lock_sum" ]; then
    log "installing the phrase splitter's npm packages"
    (cd "$ROOT/tools/phrases" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$lock_sum" >"$STAMPS/npm-phrases"
  fi
fi
log "ready ($PREFIX)"
