#!/bin/sh
# The window at rest under a private Xvfb (1080x2340, this machine's software renderer in
# place of a phone's GPU): for each screen, the game's CPU over SECONDS (default 15) and the
# frames it presented a second, once the screen has settled; beside them, a bare SDL window
# waiting on events on the same Xvfb in the same run; then the room offline, whose network
# notice blinks, and a fade (over 5 s from a tap). Then the window's start: from spawn to
# its first present, the median of STARTS (default 7) runs of the game's title and of the bare
# window, alternating.
# With JSON, the figures also go there, in the benchmarks' JSON form, for the figures table.
#   scripts/bench_window.sh BUILD [SECONDS] [STARTS] [JSON]
set -eu
BUILD="$1"
SECONDS_AT_REST="${2:-15}"
STARTS="${3:-7}"
JSON="${4:-}"
VESK="$BUILD/vesk"
BARE="$BUILD/bench/bare_window"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (run scripts/setup.sh)"; exit 1; }
WORK=$(mktemp -d)
GAME=""
trap 'kill $GAME $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
N=120
while [ -e "/tmp/.X11-unix/X$N" ] || [ -e "/tmp/.X$N-lock" ]; do N=$((N + 1)); done
Xvfb ":$N" -screen 0 1080x2340x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
# `make bench` sets the dummy video driver for the other benchmarks; this one is the window.
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export DISPLAY=":$N" SDL_AUDIODRIVER=dummy
i=0
until xdotool getmouselocation >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
TICK=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
drawn() { [ -f "$WORK/stats" ] && awk '{print $2}' "$WORK/stats" || echo 0; }

# report NAME SECONDS: one line of rest.txt from the CPU ticks c0..c1 and frames drawn d0..d1.
report() {
  awk -v n="$1" -v c=$((c1 - c0)) -v t="$TICK" -v s="$2" -v d=$((d1 - d0)) \
    'BEGIN { printf "%-26s cpu %6.2f%% of one core   presents %6.2f/s\n", n, 100 * c / t / s, d / s }' |
    tee -a "$WORK/rest.txt"
}

# measure NAME SETTLE CMD...: starts CMD, lets it settle, then reports CPU and presents.
measure() {
  name="$1"; settle="$2"; shift 2
  rm -f "$WORK/stats"
  VESK_FRAME_STATS="$WORK/stats" "$@" >"$WORK/$name.log" 2>&1 &
  GAME=$!
  sleep "$settle"
  c0=$(cpu_ticks $GAME); d0=$(drawn)
  sleep "$SECONDS_AT_REST"
  c1=$(cpu_ticks $GAME); d1=$(drawn)
  kill -TERM $GAME; wait $GAME 2>/dev/null || true; GAME=""
  report "$name" "$SECONDS_AT_REST"
}

STORE="$WORK/consented.sqlite"
# Consent given. The room's flags load only through the title's Continue, so the room started
# with --scene opens under its first visit's story window, as a new game does; that is the
# still room measured below (the flags stored here do not reach it).
printf 'store gd000 1\nstore veskflag147 1\nstore veskflag148 1\nframes 2\n' >"$WORK/consent.vsk"
"$VESK" --script "$WORK/consent.vsk" --store "$STORE" >/dev/null 2>&1 || true

measure "bare" 2 "$BARE"
measure "consent" 6 "$VESK" --store "$WORK/fresh.sqlite" --cache "$WORK/c1"
# The title lifts its cover about three seconds after its first frame, a change on screen.
measure "title" 6 "$VESK" --store "$STORE" --cache "$WORK/c2" --scene vesktitle
measure "room" 25 "$VESK" --store "$STORE" --cache "$WORK/c3" --scene veskroom1
measure "room_every_frame" 25 env VESK_DRAW_EVERY_FRAME=1 "$VESK" --store "$STORE" --cache "$WORK/c4" --scene veskroom1
# The room with the network unreachable: the notice's marker toggles once a second (NowNetwork's
# interval), and each toggle is a change on screen; nothing else should present.
measure "notice" 25 "$VESK" --offline --store "$STORE" --cache "$WORK/c6" --scene veskroom1

# During a fade: the first start's consent screen, OK tapped through xdotool, fades out over 3 s
# and the title fades in over 3 s; measured over FADE_SECONDS from the tap. The house ads stay
# off so no cover comes between.
FADE_SECONDS=5
rm -f "$WORK/stats"
VESK_HOUSE_ADS=off VESK_FRAME_STATS="$WORK/stats" "$VESK" --store "$WORK/fresh2.sqlite" \
  --cache "$WORK/c7" >"$WORK/fade.log" 2>&1 &
GAME=$!
sleep 6
WID=$(xdotool search --pid $GAME 2>/dev/null | head -1)
if [ -n "$WID" ]; then
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  # The consent screen's OK sits at (540, 1259) on the 1080x1920 canvas, letterboxed.
  set -- $(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 1080; if (h / 1920 < s) s = h / 1920
    printf "%d %d", (w - 1080 * s) / 2 + 540 * s, (h - 1920 * s) / 2 + 1259 * s }')
  xdotool mousemove --window "$WID" "$1" "$2" click 1
  c0=$(cpu_ticks $GAME); d0=$(drawn)
  sleep "$FADE_SECONDS"
  c1=$(cpu_ticks $GAME); d1=$(drawn)
  report "fade" "$FADE_SECONDS"
else
  echo "fade: the window did not come up"
fi
kill -TERM $GAME; wait $GAME 2>/dev/null || true; GAME=""

# start NAME CMD...: the median milliseconds from spawn to the first present over STARTS runs.
start_ms() {
  out="$1"; shift
  rm -f "$WORK/present"
  t0=$(date +%s%N)
  VESK_FIRST_PRESENT="$WORK/present" "$@" >/dev/null 2>&1 &
  GAME=$!
  i=0
  until [ -s "$WORK/present" ]; do
    i=$((i + 1)); [ $i -gt 300 ] && break
    sleep 0.02
  done
  kill -TERM $GAME; wait $GAME 2>/dev/null || true; GAME=""
  [ -s "$WORK/present" ] && echo $((($(cat "$WORK/present") - t0) / 1000)) >>"$out"
}
k=0
while [ $k -lt "$STARTS" ]; do
  start_ms "$WORK/bare.starts" "$BARE"
  start_ms "$WORK/game.starts" "$VESK" --store "$STORE" --cache "$WORK/c5" --scene vesktitle
  k=$((k + 1))
done
median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR ? a[int((NR + 1) / 2)] / 1000 : 0)}'; }
awk -v g="$(median "$WORK/game.starts")" -v b="$(median "$WORK/bare.starts")" \
  'BEGIN { printf "start to first present: game %.1f ms, bare SDL window %.1f ms, ratio %.2f (budget 1.5)\n", g, b, (b > 0 ? g / b : 0) }'
[ -n "$JSON" ] || exit 0
# One entry a screen at rest (the bare window's CPU as its floor) and one for the start.
awk -v g="$(median "$WORK/game.starts")" -v b="$(median "$WORK/bare.starts")" '
  { cpu[$1] = $3 + 0; presents[$1] = $8 + 0; order[++n] = $1 }
  END {
    printf "{\"benchmarks\": [\n"
    for (i = 1; i <= n; ++i) {
      if (order[i] == "bare" || order[i] == "room_every_frame") continue
      printf "{\"name\": \"BM_AtRest/%s\", \"run_type\": \"iteration\", \"cpu_percent\": %g, \"presents\": %g, \"floor\": %g},\n", order[i], cpu[order[i]], presents[order[i]], cpu["bare"]
    }
    printf "{\"name\": \"BM_WindowStart\", \"run_type\": \"iteration\", \"value\": %g, \"floor\": %g}\n]}\n", g, b
  }' "$WORK/rest.txt" >"$JSON"
