#!/bin/sh
# Runs ctest in BUILD with a temporary folder of its own, and fails if the tests left anything
# in it: every test cleans up after itself.
#   scripts/ctest_in_own_tmp.sh BUILD [CTEST ARGS...]
# The folder is under /tmp and open to all (as /tmp is), since some tests drop to another user.
set -eu
BUILD="$1"
shift
TMP=$(mktemp -d /tmp/vesk-tests-XXXXXX)
chmod 1777 "$TMP"
set +e
(cd "$BUILD" && TMPDIR="$TMP" TEST_TMPDIR="$TMP/" ctest "$@")
code=$?
set -e
left=$(ls -A "$TMP")
rm -rf "$TMP"
if [ -n "$left" ]; then
  echo "the tests left these in their temporary folder:" >&2
  printf '  %s\n' $left >&2
  [ "$code" -eq 0 ] && code=1
fi
exit "$code"
