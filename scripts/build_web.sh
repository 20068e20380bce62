#!/bin/sh
# Builds the game's page into build-web/ (index.html, vesk.js, vesk.wasm, vesk.data, flags/),
# the runner under node for the gameplay tests, and the bare SDL page (build-web/bench/).
# scripts/setup_web.sh must have run (make web runs both).
# Usage: scripts/build_web.sh [BUILD_DIR]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build-web}
case "$OUT" in /*) ;; *) OUT="$(pwd)/$OUT" ;; esac
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$OUT/cmake/build.ninja" ]; then
  emcmake cmake -S "$ROOT/src/backends/web" -B "$OUT/cmake" -G Ninja \
    -DVESK_WEB_PREFIX="${VESK_WEB_PREFIX:-$OUT/prefix}" -DVESK_WEB_OUT="$OUT" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
fi
cmake --build "$OUT/cmake" -j "${VESK_WEB_JOBS:-6}"
echo "build-web: the page is in $OUT (make serve-web to play it here)"
