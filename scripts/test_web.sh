#!/bin/sh
# The web build's tests (make test-web): every gameplay script and walkthrough replay under
# node in the wasm build, exactly as the desktop runs them offscreen, then the browser test
# (tests/web/browser_test.mjs) in headless Chromium against the desktop build's screens.
# Usage: scripts/test_web.sh [BUILD_DIR] [DESKTOP_VESK]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build-web}
DESKTOP=${2:-$ROOT/build/vesk}
case "$OUT" in /*) ;; *) OUT="$(pwd)/$OUT" ;; esac
case "$DESKTOP" in /*) ;; *) DESKTOP="$(pwd)/$DESKTOP" ;; esac
export NODE_PATH=/usr/share/nodejs

# The wasm runner as the scripts' program: node reads and writes the real files (NODERAWFS).
RUNNER="$OUT/cmake/node/vesk-node"
cat >"$RUNNER" <<WRAP
#!/bin/sh
exec node --no-experimental-fetch "$OUT/cmake/node/vesk_node.js" "\$@"
WRAP
chmod +x "$RUNNER"

# The compatibility headers first: the rest is built on them.
compat=0
node --no-experimental-fetch "$OUT/cmake/node/compat_test.js" || compat=$?

passed=0
failed=0
for script in "$ROOT"/tests/scripts/*.vsk "$ROOT"/tests/replays/*.vsk; do
  name=$(basename "$script")
  log="$OUT/cmake/node/$name.log"
  if (unset DISPLAY; "$ROOT/scripts/run_script_test.sh" "$RUNNER" "$script") >"$log" 2>&1; then
    ok=1
  else
    ok=0
  fi
  # A .fail.vsk script passes when it fails as its "# fails with:" line says
  # (run_script_test.sh checks that).
  if [ $ok -eq 1 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL wasm script $name:"
    tail -n 5 "$log" | sed 's/^/  /'
  fi
done
echo "wasm scripts: $passed passed, $failed failed"

browser=0
node "$ROOT/tests/web/browser_test.mjs" "$OUT" "$DESKTOP" || browser=$?
[ $compat -eq 0 ] && [ $failed -eq 0 ] && [ $browser -eq 0 ]
