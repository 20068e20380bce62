#!/bin/sh
# Starts the game's window into the room N times (default 100) under a private Xvfb and counts
# the starts whose room music did not decode. A check of a race, so a long run rather than a
# test: before the mend 5 of 100 starts played the music as silence.
#   scripts/window_music_starts.sh build/vesk [N]
set -eu
VESK="$1"
N="${2:-100}"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (run scripts/setup.sh)"; exit 1; }
WORK=$(mktemp -d)
GAME=
XVFB=
trap 'kill $GAME $XVFB 2>/dev/null || true; rm -rf "$WORK"' EXIT
. "$(dirname "$0")/xvfb.sh"
start_xvfb 720x1280x24
silent=0
n=0
while [ $n -lt "$N" ]; do
  n=$((n + 1))
  rm -rf "$WORK/store"* "$WORK/cache"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$VESK" --scene veskroom1 \
    --store "$WORK/store.sqlite" --cache "$WORK/cache" >"$WORK/game.log" 2>&1 &
  GAME=$!
  # The music starts with the sound device, in the step after the first present.
  i=0
  until grep -q "cannot decode sound" "$WORK/game.log" || [ $i -ge 15 ]; do
    i=$((i + 1))
    sleep 0.1
  done
  kill -TERM $GAME
  wait $GAME || { echo "start $n: the game exited with an error"; cat "$WORK/game.log"; exit 1; }
  GAME=
  if grep -q "cannot decode sound" "$WORK/game.log"; then
    silent=$((silent + 1))
    grep "cannot decode sound" "$WORK/game.log"
  fi
done
echo "window starts $n, music silent in $silent"
[ $silent -eq 0 ]
