#!/bin/sh
# The window at rest under a private Xvfb (1080x2340, this machine's software renderer in
# place of a phone's GPU): for each screen, the game's CPU over SECONDS (default 15), the frames
# it presented a second, its wake-ups a second (the voluntary and involuntary context switches
# of all its threads, from /proc) and the whole-window passes a present, once the screen has
# settled; beside them, the floors in the same run on the same Xvfb
# (bench/floors/bare_window.cpp): a bare SDL window waiting on events, the same with a sound
# device open, one that redraws a marker's rectangle once a second, and a bare fade. Then the
# room offline, whose network notice blinks, and a fade (over 5 s from a tap). Then the
# window's start: from spawn to its first present, the median of STARTS (default 7) runs of
# the game's title and of the bare window, alternating.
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
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1080x2340x24
# `make bench` sets the dummy video driver for the other benchmarks; this one is the window.
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy
TICK=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
drawn() { [ -f "$WORK/stats" ] && awk '{print $2}' "$WORK/stats" || echo 0; }
passes() { [ -f "$WORK/stats" ] && awk '{print $3 + 0}' "$WORK/stats" || echo 0; }
# Context switches of every thread of the process: each time one of them went to sleep or was
# taken off its core, which is what waking it costs.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
# Each thread's switches, by thread id and name, to say which of them woke.
threads() { for t in /proc/"$1"/task/*; do echo "${t##*/} $(tr ' ' _ <"$t/comm") $(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$t/status")"; done 2>/dev/null | sort; }
take0() { c0=$(cpu_ticks $GAME); d0=$(drawn); p0=$(passes); w0=$(switches $GAME); threads $GAME >"$WORK/t0"; }
take1() { c1=$(cpu_ticks $GAME); d1=$(drawn); p1=$(passes); w1=$(switches $GAME); threads $GAME >"$WORK/t1"; }

# report NAME SECONDS: one line of rest.txt from the CPU ticks c0..c1, frames drawn d0..d1,
# passes p0..p1 and context switches w0..w1.
report() {
  awk -v n="$1" -v c=$((c1 - c0)) -v t="$TICK" -v s="$2" -v d=$((d1 - d0)) -v p=$((p1 - p0)) \
    -v w=$((w1 - w0)) \
    'BEGIN { printf "%-26s cpu %6.2f%% of one core   presents %6.2f/s   wakeups %7.2f/s   passes %5.2f/present   cpu %7.2f ms/present\n", n, 100 * c / t / s, d / s, w / s, (d ? p / d : 0), (d ? 1000 * c / t / d : 0) }' |
    tee -a "$WORK/rest.txt"
  # Which threads woke, a second each (those that came or went in between are left out).
  join "$WORK/t0" "$WORK/t1" | awk -v n="$1" -v s="$2" '{ d = $5 - $3; if (d > 0) w[$2] += d / s }
    END { printf "  %s wake-ups by thread:", n; for (k in w) printf " %s %.2f", k, w[k]; printf "\n" }'
}

# measure NAME SETTLE CMD...: starts CMD, lets it settle, then reports CPU and presents.
measure() {
  name="$1"; settle="$2"; shift 2
  rm -f "$WORK/stats"
  VESK_FRAME_STATS="$WORK/stats" "$@" >"$WORK/$name.log" 2>&1 &
  GAME=$!
  sleep "$settle"
  take0
  sleep "$SECONDS_AT_REST"
  take1
  kill -TERM $GAME; wait $GAME 2>/dev/null || true; GAME=""
  report "$name" "$SECONDS_AT_REST"
}

# tap_canvas X Y: a click on the game's window at canvas point (X, Y) of the 1080x1920 canvas,
# letterboxed as the game draws it.
tap_canvas() {
  WID=$(xdotool search --pid $GAME 2>/dev/null | head -1)
  [ -n "$WID" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  set -- $(awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN { s = w / 1080; if (h / 1920 < s) s = h / 1920
    printf "%d %d", (w - 1080 * s) / 2 + x * s, (h - 1920 * s) / 2 + y * s }')
  xdotool mousemove --window "$WID" "$1" "$2" click 1
}

STORE="$WORK/consented.sqlite"
# Consent given. The room's flags load only through the title's Continue, so the room started
# with --scene opens under its first visit's story window, as a new game does; that is the
# still room measured below (the flags stored here do not reach it).
printf 'store gd000 1\nstore veskflag147 1\nstore veskflag148 1\nframes 2\n' >"$WORK/consent.vsk"
"$VESK" --script "$WORK/consent.vsk" --store "$STORE" >/dev/null 2>&1 || true

# The floors: nothing but a window; the same with a sound device open (SDL's thread wakes for
# every buffer); a marker's rectangle redrawn once a second over a kept frame; a bare fade.
measure "bare" 2 "$BARE"
measure "bare_audio" 2 "$BARE" audio
measure "bare_blink" 3 "$BARE" blink
measure "bare_fade" 2 "$BARE" fade
measure "consent" 6 "$VESK" --store "$WORK/fresh.sqlite" --cache "$WORK/c1"
# The title lifts its cover about three seconds after its first frame, a change on screen.
measure "title" 6 "$VESK" --store "$STORE" --cache "$WORK/c2" --scene vesktitle
measure "room" 25 "$VESK" --store "$STORE" --cache "$WORK/c3" --scene veskroom1
measure "room_every_frame" 25 env VESK_DRAW_EVERY_FRAME=1 "$VESK" --store "$STORE" --cache "$WORK/c4" --scene veskroom1
# The room as a player who switched the music off finds it: the title's Continue, with the
# music flag (149) and the story and how-to windows' flags stored, the house ads off so no
# interstitial comes between. Then the same with the network unreachable: the notice's marker
# toggles once a second (NowNetwork's interval), and each toggle is a change on screen; nothing
# else should present, and no music is mixed beside it.
QUIET="$WORK/quiet.sqlite"
printf 'store gd000 1\nstore veskflag147 1\nstore veskflag148 1\nstore veskflag149 1\nframes 2\n' >"$WORK/quiet.vsk"
"$VESK" --script "$WORK/quiet.vsk" --store "$QUIET" >/dev/null 2>&1 || true
# continued NAME [OPTIONS]: the room reached through the title's Continue, measured.
continued() {
  name="$1"; shift
  rm -f "$WORK/stats"
  VESK_HOUSE_ADS=off VESK_FRAME_STATS="$WORK/stats" "$VESK" "$@" --store "$QUIET" \
    --cache "$WORK/c-$name" --scene vesktitle >"$WORK/$name.log" 2>&1 &
  GAME=$!
  sleep 6
  # The title's Continue sits at (540, 1440) on the canvas.
  if tap_canvas 540 1440; then
    sleep 12
    take0
    sleep "$SECONDS_AT_REST"
    take1
    report "$name" "$SECONDS_AT_REST"
  else
    echo "$name: the window did not come up"
  fi
  kill -TERM $GAME; wait $GAME 2>/dev/null || true; GAME=""
}
continued room_quiet
continued notice --offline

# During a fade: the first start's consent screen, OK tapped through xdotool, fades out over 3 s
# and the title fades in over 3 s; measured over FADE_SECONDS from the tap. The house ads stay
# off so no cover comes between.
FADE_SECONDS=5
rm -f "$WORK/stats"
VESK_HOUSE_ADS=off VESK_FRAME_STATS="$WORK/stats" "$VESK" --store "$WORK/fresh2.sqlite" \
  --cache "$WORK/c7" >"$WORK/fade.log" 2>&1 &
GAME=$!
sleep 6
# The consent screen's OK sits at (540, 1259) on the canvas.
if tap_canvas 540 1259; then
  take0
  sleep "$FADE_SECONDS"
  take1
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
# One entry a screen at rest (the bare window's CPU and wake-ups as its floors, the blinking
# and fading floors' CPU and passes a present beside the notice and the fade), one a floor, and
# one for the start.
awk -v g="$(median "$WORK/game.starts")" -v b="$(median "$WORK/bare.starts")" '
  { cpu[$1] = $3 + 0; presents[$1] = $8 + 0; wakeups[$1] = $10 + 0; passes[$1] = $12 + 0
    ms[$1] = $14 + 0; order[++n] = $1 }
  END {
    printf "{\"benchmarks\": [\n"
    for (i = 1; i <= n; ++i) {
      o = order[i]
      if (o == "room_every_frame") continue
      if (o ~ /^bare/) {
        printf "{\"name\": \"BM_Floor/%s\", \"run_type\": \"iteration\", \"cpu_percent\": %g, \"presents\": %g, \"wakeups\": %g, \"passes\": %g, \"cpu_ms_per_present\": %g},\n", o, cpu[o], presents[o], wakeups[o], passes[o], ms[o]
        continue
      }
      kind = o == "fade" ? "bare_fade" : "bare_blink"
      printf "{\"name\": \"BM_AtRest/%s\", \"run_type\": \"iteration\", \"cpu_percent\": %g, \"presents\": %g, \"wakeups\": %g, \"passes\": %g, \"cpu_ms_per_present\": %g, \"floor\": %g, \"floor_wakeups\": %g, \"floor_wakeups_audio\": %g, \"floor_passes\": %g, \"floor_cpu_ms_per_present\": %g, \"floor_drawing_wakeups\": %g},\n", o, cpu[o], presents[o], wakeups[o], passes[o], ms[o], cpu["bare"], wakeups["bare"], wakeups["bare_audio"], passes[kind], ms[kind], wakeups[kind]
    }
    printf "{\"name\": \"BM_WindowStart\", \"run_type\": \"iteration\", \"value\": %g, \"floor\": %g}\n]}\n", g, b
  }' "$WORK/rest.txt" >"$JSON"
