#!/bin/sh
# Runs one gameplay script offscreen against a fresh store and cache, from the repository root.
# A first line "#! ARGS" adds command-line arguments (split at spaces), e.g.
#   #! --scene demo --offline --content tests/data/content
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
# shellcheck disable=SC2086
"$VESK" --script "$SCRIPT" --store "$WORK/store.sqlite" --cache "$WORK/cache" $ARGS
code=$?
set -e
exit $code
