#!/bin/sh
# Starts the game in a real window under a private Xvfb, clicks its button with xdotool and
# checks that the window is alive and answers; the game quits when Xvfb goes away.
set -eu
VESK="$1"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (run scripts/setup.sh)"; exit 1; }
WORK=$(mktemp -d)
trap 'kill $GAME $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
# Find a free display number.
N=90
while [ -e "/tmp/.X11-unix/X$N" ] || [ -e "/tmp/.X$N-lock" ]; do N=$((N + 1)); done
Xvfb ":$N" -screen 0 720x1280x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
export DISPLAY=":$N"
i=0
until xdotool getmouselocation >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
  sleep 0.1
done
# The X11 and D-Bus client libraries keep allocations until exit; the unit tests check our
# own leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_AUDIODRIVER=dummy "$VESK" --store "$WORK/store.sqlite" --cache "$WORK/cache" >"$WORK/game.log" 2>&1 &
GAME=$!
i=0
until WID=$(xdotool search --name '^vesk$' 2>/dev/null | head -n1) && [ -n "$WID" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 $GAME 2>/dev/null; then
    echo "the game window did not appear"; cat "$WORK/game.log"; exit 1
  fi
  sleep 0.1
done
# Click the middle of the window a few times; the game must stay up.
eval "$(xdotool getwindowgeometry --shell "$WID")"
xdotool mousemove --window "$WID" $((WIDTH / 2)) $((HEIGHT * 70 / 100)) click 1
sleep 0.5
xdotool key --window "$WID" F11
sleep 0.5
kill -0 $GAME || { echo "the game died"; cat "$WORK/game.log"; exit 1; }
# SDL turns SIGTERM into a quit event: the game must shut down cleanly.
kill -TERM $GAME
i=0
while kill -0 $GAME 2>/dev/null; do
  i=$((i + 1)); [ $i -gt 50 ] && { echo "the game did not close"; exit 1; }
  sleep 0.1
done
wait $GAME || { echo "the game exited with an error"; cat "$WORK/game.log"; exit 1; }
if grep -q "error:" "$WORK/game.log"; then cat "$WORK/game.log"; exit 1; fi
echo "window test passed"
