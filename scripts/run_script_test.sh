#!/bin/sh
# Runs one gameplay script offscreen against a fresh store and cache, from the repository root.
# A first line "#! ARGS" adds command-line arguments (split at spaces), e.g.
#   #! --scene demo --offline --content tests/data/content
# A script named NAME.fail.vsk must end with exit code 1 and write the text of its line
# "# fails with: TEXT" to stderr: any other ending (a pass, a crash, another error) fails.
# Usage: scripts/run_script_test.sh VESK SCRIPT
set -eu
if [ $# -ne 2 ]; then
  echo "usage: $0 VESK SCRIPT" >&2
  exit 2
fi
abs() { case "$1" in /*) printf '%s\n' "$1" ;; *) printf '%s/%s\n' "$(pwd)" "$1" ;; esac; }
VESK=$(abs "$1")
SCRIPT=$(abs "$2")
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ARGS=$(sed -n '1s/^#!//p' "$SCRIPT")
cd "$ROOT"
set -f  # the arguments are words, not patterns
set +e
case "$SCRIPT" in
  *.fail.vsk)
    WANT=$(sed -n 's/^# fails with: //p' "$SCRIPT" | head -n 1)
    if [ -z "$WANT" ]; then
      echo "$SCRIPT: a .fail.vsk script needs a line \"# fails with: TEXT\"" >&2
      exit 2
    fi
    # shellcheck disable=SC2086
    "$VESK" --script "$SCRIPT" --store "$WORK/store.sqlite" --cache "$WORK/cache" $ARGS \
      2>"$WORK/stderr"
    code=$?
    set -e
    cat "$WORK/stderr" >&2
    if [ "$code" -ne 1 ]; then
      echo "$SCRIPT: expected exit code 1, got $code" >&2
      exit 1
    fi
    if ! grep -qF -- "$WANT" "$WORK/stderr"; then
      echo "$SCRIPT: the error did not say: $WANT" >&2
      exit 1
    fi
    exit 0
    ;;
esac
# shellcheck disable=SC2086
"$VESK" --script "$SCRIPT" --store "$WORK/store.sqlite" --cache "$WORK/cache" $ARGS
code=$?
set -e
exit $code
