#!/bin/sh
# Starts the game in a real window under a private Xvfb, clicks its button with xdotool and
# checks that the window is alive and answers; then that SIGTERM and SIGHUP (a closed terminal)
# both close it cleanly, its store's -wal and -shm gone, and that a display that is not there
# ends the game with a message instead of running it unseen.
set -eu
VESK="$1"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (run scripts/setup.sh)"; exit 1; }
WORK=$(mktemp -d)
GAME=
XVFB=
trap 'kill $GAME $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/xvfb.sh"
start_xvfb 720x1280x24

# The X11 driver by name, so a lost server fails at once instead of falling back to another.
# The X11 and D-Bus client libraries keep allocations until exit; the unit tests check our own
# leaks.
start_game() {
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$VESK" --store "$WORK/store.sqlite" --cache "$WORK/cache" >"$WORK/game.log" 2>&1 &
  GAME=$!
  i=0
  until WID=$(xdotool search --pid $GAME --name '^vesk$' 2>/dev/null | head -n1) && [ -n "$WID" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 $GAME 2>/dev/null; then
      echo "the game window did not appear"; cat "$WORK/game.log"; exit 1
    fi
    sleep 0.1
  done
}

# Sends the signal and requires a clean end: exit code 0, no error line, the store closed.
end_game_with() {
  kill -"$1" $GAME
  i=0
  while kill -0 $GAME 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 50 ] && { echo "SIG$1: the game did not close"; exit 1; }
    sleep 0.1
  done
  wait $GAME || { echo "SIG$1: the game exited with an error"; cat "$WORK/game.log"; exit 1; }
  GAME=
  if grep -q "error:" "$WORK/game.log"; then cat "$WORK/game.log"; exit 1; fi
  for f in "$WORK/store.sqlite-wal" "$WORK/store.sqlite-shm"; do
    [ ! -e "$f" ] || { echo "SIG$1: $f was left behind"; exit 1; }
  done
}

start_game
# Click the middle of the window a few times; the game must stay up.
eval "$(xdotool getwindowgeometry --shell "$WID")"
xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 70 / 100)) click 1
sleep 0.5
xdotool key --window "$WID" F11
sleep 0.5
kill -0 $GAME || { echo "the game died"; cat "$WORK/game.log"; exit 1; }
[ -e "$WORK/store.sqlite-wal" ] || { echo "the store is not open"; cat "$WORK/game.log"; exit 1; }
end_game_with TERM

start_game
end_game_with HUP

# A display with no server behind it, and no driver asked for: SDL would fall back to one that
# shows nothing. The game must say there is no display and end. (A number far above those
# -displayfd hands out, so no parallel run's server answers to it.)
kill $XVFB
wait $XVFB 2>/dev/null || true
XVFB=
if DISPLAY=":$(( $(cat "$WORK/display") + 4000 ))" SDL_AUDIODRIVER=dummy timeout 30 "$VESK" \
  --store "$WORK/store.sqlite" --cache "$WORK/cache" >"$WORK/dead.log" 2>&1; then
  echo "the game ran on a display that is not there"; cat "$WORK/dead.log"; exit 1
fi
grep -q "no display here" "$WORK/dead.log" || { echo "no word of the missing display"; cat "$WORK/dead.log"; exit 1; }
echo "window test passed"
