#!/bin/sh
# `make run`: the game in a window, or one line on how to play where there is no display.
VESK="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: play offscreen with '$VESK --script FILE' (see '$VESK --help'), or in a virtual display with 'xvfb-run -s \"-screen 0 1080x1920x24\" $VESK'."
  exit 0
fi
exec "$VESK"
