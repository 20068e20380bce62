#!/bin/sh
# `make bench`: every benchmark binary (each figure the median of several runs, beside its
# floor measured in the same run), then one table of the whole game's figures and budgets.
#   scripts/bench.sh BUILD [FILTER]    FILTER: only the binaries whose name contains it
set -eu
BUILD="$1"
FILTER="${2:-}"
OUT="$BUILD/bench/results"
rm -rf "$OUT"
mkdir -p "$OUT"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  case "$name" in *"$FILTER"*) ;; *) continue ;; esac
  echo "== $name"
  "$b" --benchmark_min_time=0.2 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$OUT/$name.json" --benchmark_out_format=json
done
# The real window resized under Xvfb (a minute), where the tools are there.
case "window_resize" in *"$FILTER"*)
  if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    echo "== window_resize"
    "$(dirname "$0")/bench_window_resize.sh" "$BUILD" "$OUT/bench_window_resize.json" ||
      echo "window_resize did not finish"
  else
    echo "== window_resize: skipped (Xvfb or xdotool is not installed)"
  fi ;;
esac
# The window at rest and its start under Xvfb (two minutes).
case "window" in *"$FILTER"*)
  if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    echo "== window"
    "$(dirname "$0")/bench_window.sh" "$BUILD" 15 7 "$OUT/bench_window.json" ||
      echo "window did not finish"
  else
    echo "== window: skipped (Xvfb or xdotool is not installed)"
  fi ;;
esac
# A walk of 250 shuffled taps in the window under Xvfb, from an empty cache folder and again on
# the one it filled, beside the bare SDL program redrawing a frame a tap (eight minutes a run;
# VESK_WALK_RUNS=3 for three).
case "window_walk" in *"$FILTER"*)
  if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    echo "== window_walk"
    "$(dirname "$0")/bench_window_walk.sh" "$BUILD" "${VESK_WALK_RUNS:-1}" 250 \
      "$OUT/bench_window_walk.json" || echo "window_walk did not finish"
  else
    echo "== window_walk: skipped (Xvfb or xdotool is not installed)"
  fi ;;
esac
echo
echo "== the whole game against its floors ($(nproc) cores: $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1))"
"$BUILD/bench/figures" "$OUT"
