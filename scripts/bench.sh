#!/bin/sh
# `make bench`: every benchmark binary, then start-up against the bare SDL floor.
set -eu
BUILD="$1"
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
echo "== start-up to the first drawn frame, offscreen (median of 15 runs)"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
printf 'frames 1\n' >"$WORK/one.vsk"
median() {  # runs "$@" 15 times and prints the median wall time in ms
  for i in $(seq 15); do
    s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N)
    echo $(((e - s) / 1000))
  done | sort -n | sed -n 8p | awk '{printf "%.2f", $1 / 1000}'
}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
floor=$(median "$BUILD/bench/bare_sdl")
game=$(median "$BUILD/vesk" --script "$WORK/one.vsk" --store "$WORK/s.sqlite" --cache "$WORK/c")
echo "bare SDL: ${floor} ms   vesk: ${game} ms   ratio: $(awk "BEGIN{printf \"%.2f\", $game / $floor}") (goal: at most 3)"
