# Sourced by the window scripts: start_xvfb SCREEN starts a private Xvfb on a display it picks
# itself, waits until it answers, and sets XVFB (its pid) and DISPLAY. A display number chosen
# from the lock files could be taken by a parallel run between the look and the start.
# -noreset: when its last client leaves (the probe below) the server would start over and
# refuse the next connection meanwhile. Needs WORK (a scratch folder) set.
XVFB=${XVFB:-}
start_xvfb() {
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB=$!
  exec 3>&-
  _i=0
  until [ -s "$WORK/display" ] && grep -q '^[0-9][0-9]*$' "$WORK/display"; do
    _i=$((_i + 1))
    if [ $_i -gt 100 ] || ! kill -0 $XVFB 2>/dev/null; then
      echo "Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1
    fi
    sleep 0.1
  done
  DISPLAY=":$(cat "$WORK/display")"
  export DISPLAY
  kill -0 $XVFB 2>/dev/null || { echo "Xvfb ended"; cat "$WORK/xvfb.log"; exit 1; }
  xdotool getmouselocation >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY does not answer"; exit 1; }
}
