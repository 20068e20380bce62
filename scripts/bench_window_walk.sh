#!/bin/sh
# A walk in the real window under a private Xvfb (1080x2340, this machine's software renderer
# in place of a phone's GPU): TAPS taps (default 250) 0.6 s apart through the room's controls,
# shuffled (bench_walk --plan-taps plans them offscreen, the room opened as the window opens
# it), clicked with xdotool; the game takes down each frame after a tap (VESK_TAP_FRAMES).
# Each run: the bare SDL program that redraws a full frame a click (bench/floors/bare_taps.cpp,
# the floor), the game from an empty cache folder (its first visits), then the game again on
# the cache folder that run filled. Prints median, p95 and worst of each; with JSON, writes
# them in the benchmarks' JSON form for the figures table (the median over RUNS of each).
#   scripts/bench_window_walk.sh BUILD [RUNS] [TAPS] [JSON]
set -eu
BUILD="$1"
RUNS="${2:-1}"
TAPS="${3:-250}"
JSON="${4:-}"
VESK="$BUILD/vesk"
BARE="$BUILD/bench/bare_taps"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (run scripts/setup.sh)"; exit 1; }
WORK=$(mktemp -d)
GAME=""
trap 'kill $GAME $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$BUILD/bench/bench_walk" --plan-taps "$WORK" 15 "$TAPS" \
  >"$WORK/taps.txt" || { echo "the walk could not be planned"; exit 1; }
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1080x2340x24
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy VESK_HOUSE_ADS=off

# walk OUT SETTLE CMD...: starts CMD, lets it settle, clicks every planned tap 0.6 s apart.
walk() {
  out="$1"; settle="$2"; shift 2
  rm -f "$out"
  VESK_TAP_FRAMES="$out" "$@" >"$WORK/walk.log" 2>&1 &
  GAME=$!
  sleep "$settle"
  WID=$(xdotool search --pid $GAME 2>/dev/null | head -1)
  [ -n "$WID" ] || { echo "the window did not come up"; kill $GAME; GAME=""; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  # Canvas points (1080x1920) to window points, letterboxed as the game draws.
  awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 1080; if (h / 1920 < s) s = h / 1920 }
    { printf "%d %d\n", (w - 1080 * s) / 2 + $1 * s, (h - 1920 * s) / 2 + $2 * s }' \
    "$WORK/taps.txt" >"$WORK/points.txt"
  while read -r x y; do
    xdotool mousemove --window "$WID" "$x" "$y" click 1
    sleep 0.6
  done <"$WORK/points.txt"
  kill -TERM $GAME; wait $GAME 2>/dev/null || true; GAME=""
}

# stats FILE: "median p95 worst count" of the frames in FILE.
stats() {
  sort -n "$1" | awk '{ a[NR] = $1 } END {
    if (!NR) { print "0 0 0 0"; exit }
    p = int(0.95 * NR + 0.999999); if (p < 1) p = 1
    printf "%.2f %.2f %.2f %d\n", (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2), a[p], a[NR], NR }'
}

r=1
while [ $r -le "$RUNS" ]; do
  STORE="$WORK/store$r.sqlite"
  CACHE="$WORK/cache$r"
  walk "$WORK/bare$r.txt" 2 "$BARE"
  walk "$WORK/first$r.txt" 8 "$VESK" --store "$STORE" --cache "$CACHE" --scene veskroom1
  rm -f "$STORE"*
  walk "$WORK/filled$r.txt" 8 "$VESK" --store "$STORE" --cache "$CACHE" --scene veskroom1
  for k in bare first filled; do
    set -- $(stats "$WORK/$k$r.txt")
    printf 'run %d %-7s median %6.2f ms  p95 %6.2f ms  worst %6.2f ms  (%d taps)\n' "$r" "$k" "$1" "$2" "$3" "$4"
    echo "$1 $2 $3" >>"$WORK/$k.runs"
  done
  r=$((r + 1))
done
[ -n "$JSON" ] || exit 0
# The median over the runs of each figure.
med() { awk -v c="$2" '{ print $c }' "$WORK/$1.runs" | sort -n | awk '{ a[NR] = $1 } END { print (NR ? a[int((NR + 1) / 2)] : 0) }'; }
{
  printf '{"benchmarks": [\n'
  for k in first filled; do
    printf '{"name": "BM_WindowWalk/%s", "run_type": "iteration", "median_ms": %s, "p95_ms": %s, "worst_ms": %s, "floor": %s, "floor_p95": %s, "floor_worst": %s},\n' \
      "$k" "$(med $k 1)" "$(med $k 2)" "$(med $k 3)" "$(med bare 1)" "$(med bare 2)" "$(med bare 3)"
  done
  printf '{"name": "BM_WindowWalk/bare", "run_type": "iteration", "median_ms": %s, "p95_ms": %s, "worst_ms": %s, "runs": %s}\n]}\n' \
    "$(med bare 1)" "$(med bare 2)" "$(med bare 3)" "$RUNS"
} >"$JSON"
