#!/bin/sh
# Resident memory of the room window under RESIZES (default 300) resizes, each through
# `xdotool windowsize` on a private Xvfb, for the default renderer (OpenGL on Mesa here) and
# for SDL_RENDER_DRIVER=software. The figure: VmRSS 4 s after the last resize (back to the
# starting size) against VmRSS once the room has settled, before the first (goal: at most 1.2
# times). Nothing is trimmed from outside: what the game holds is what is counted.
#   scripts/bench_window_resize.sh BUILD [JSON] [RESIZES] [SHAPES]
# JSON: where to write the figures for bench/tools/figures (google-benchmark's layout).
# SHAPES: "phone" (default: widths 360 to 1080 at 13:6) or "random" (any shape from 120x120 to
# 1900x2300, the same ones every run).
set -eu
BUILD="$1"
JSON="${2:-}"
RESIZES="${3:-300}"
SHAPES="${4:-phone}"
VESK="$BUILD/vesk"
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "$tool is not installed (run scripts/setup.sh)"; exit 1; }
done
WORK=$(mktemp -d)
GAME=""
trap 'kill $GAME $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
# Room for the largest window the sizes below reach.
. "$(dirname "$0")/xvfb.sh"
start_xvfb "${VESK_XVFB_SCREEN:-1920x2400x24}"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

STORE="$WORK/consented.sqlite"
# Consent given, and the room's opening story and how-to-play windows closed once.
printf 'store gd000 1\nstore veskflag147 1\nstore veskflag148 1\nframes 2\n' >"$WORK/consent.vsk"
"$VESK" --script "$WORK/consent.vsk" --store "$STORE" >/dev/null 2>&1 || true

# measure NAME [VAR=VALUE...]: prints "NAME BEFORE AFTER" in MB.
measure() {
  name="$1"; shift
  env "$@" "$VESK" --store "$STORE" --cache "$WORK/cache-$name" --scene veskroom1 \
    >"$WORK/$name.log" 2>&1 &
  GAME=$!
  win=""
  i=0
  until [ -n "$win" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "$name: no window"; exit 1; }
    sleep 0.1
    win=$(xdotool search --pid $GAME 2>/dev/null | head -1 || true)
  done
  # The room's first frames and the pictures rasterized ahead of the views beside it.
  sleep 8
  w0=$(xdotool getwindowgeometry $win | awk '/Geometry/ { split($2, g, "x"); print g[1] }')
  h0=$(xdotool getwindowgeometry $win | awk '/Geometry/ { split($2, g, "x"); print g[2] }')
  before=$(rss_mb $GAME)
  # The same sizes every run: widths 360 to 1080 at the phone's 13:6, the last one the first.
  awk -v n="$RESIZES" -v w0="$w0" -v h0="$h0" -v shapes="$SHAPES" 'BEGIN {
      s = 13
      for (k = 1; k < n; k++) {
        s = (s * 1103515245 + 12345) % 2147483648
        if (shapes == "random") {
          w = 120 + s % 1781
          s = (s * 1103515245 + 12345) % 2147483648
          print w, 120 + s % 2181
        } else {
          w = 360 + s % 721
          print w, int(w * 13 / 6)
        }
      }
      print w0, h0 }' |
    while read -r w h; do
      xdotool windowsize $win $w $h
      sleep 0.05
    done
  sleep 4
  after=$(rss_mb $GAME)
  kill -TERM $GAME; wait $GAME 2>/dev/null || true; GAME=""
  echo "$name $before $after"
}

measure default >"$WORK/default.txt"
measure software SDL_RENDER_DRIVER=software >"$WORK/software.txt"
for r in default software; do
  read -r name before after <"$WORK/$r.txt"
  awk -v n="$name" -v b="$before" -v a="$after" -v k="$RESIZES" 'BEGIN {
    printf "%-9s renderer: %s resizes, resident %.1f MB before, %.1f MB after: %.2f times (budget 1.2)\n",
           n, k, b, a, a / b }'
done
if [ -n "$JSON" ]; then
  {
    printf '{"benchmarks": ['
    sep=""
    for r in default software; do
      read -r name before after <"$WORK/$r.txt"
      printf '%s{"name": "BM_WindowResizes/%s", "run_name": "BM_WindowResizes/%s", "run_type": "iteration", "iterations": 1, "real_time": 0, "time_unit": "ms", "value": %s, "floor": %s, "resizes": %s}' \
        "$sep" "$name" "$name" "$after" "$before" "$RESIZES"
      sep=", "
    done
    printf ']}\n'
  } >"$JSON"
fi
