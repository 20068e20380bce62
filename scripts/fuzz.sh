#!/bin/sh
# Builds the fuzz targets (fuzz/, clang with libFuzzer, ASan and UBSan) and runs each for
# SECONDS against a corpus seeded from the real files of content/ and tests/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 1800 scene script
# Targets: scene png picture clip font script (all when none is named). FUZZ_JOBS targets run
# at a time (default 2). A finding lands in build-fuzz/findings/TARGET/ and fails the run.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${FUZZ_BUILD:-$ROOT/build-fuzz}
SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-scene png picture clip font script}
JOBS=${FUZZ_JOBS:-2}

if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja >/dev/null
fi
cmake --build "$BUILD"

# Seeds: the real files each loader reads. The picture target's first byte picks the file
# name (0 .png, 1 .svg, 2 no extension).
seed() {
  target=$1
  dir="$BUILD/seeds/$target"
  rm -rf "$dir"
  mkdir -p "$dir"
  case $target in
    scene) cp "$ROOT"/content/scenes/*.scene "$ROOT"/tests/data/content/scenes/*.scene "$dir"/ ;;
    png) find "$ROOT/content" "$ROOT/tests/data" -name '*.png' -exec cp {} "$dir"/ \; ;;
    picture)
      for f in $(find "$ROOT/content" "$ROOT/tests/data" -name '*.png'); do
        { printf '\000'; cat "$f"; } >"$dir/png-$(basename "$f")"
      done
      for f in $(find "$ROOT/content" "$ROOT/tests/data" -name '*.svg'); do
        { printf '\001'; cat "$f"; } >"$dir/svg-$(basename "$f")"
        { printf '\002'; cat "$f"; } >"$dir/bare-$(basename "$f")"
      done
      ;;
    clip) find "$ROOT/content" "$ROOT/tests/data" -name '*.wav' -exec cp {} "$dir"/ \; ;;
    font) cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$dir"/ ;;
    script) cp "$ROOT"/tests/scripts/*.vsk "$dir"/ ;;
  esac
}

run() {
  target=$1
  corpus="$BUILD/corpus/$target"
  findings="$BUILD/findings/$target"
  mkdir -p "$corpus" "$findings"
  seed "$target"
  log="$BUILD/logs/$target.log"
  mkdir -p "$BUILD/logs"
  # Leaks count as findings; third-party caches that live for the process are suppressed.
  # Outside libraries lack frame pointers, so for the SVG rasterizer's known leak the slow
  # unwinder must give the suppression a whole stack; it costs the other targets too much.
  unwind=1
  [ "$target" = picture ] && unwind=0
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:fast_unwind_on_malloc=$unwind \
     LSAN_OPTIONS=suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$BUILD/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2048 \
       -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$BUILD/seeds/$target" \
       >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz $target: ${SECONDS_EACH}s, ${runs:-?} inputs, no finding"
  else
    echo "fuzz $target: FINDING, see $log and $findings/" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

status=0
pids=""
running=0
for t in $TARGETS; do
  run "$t" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    for p in $pids; do wait "$p" || status=1; done
    pids=""
    running=0
  fi
done
for p in $pids; do wait "$p" || status=1; done
exit $status
