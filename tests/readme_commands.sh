#!/bin/sh
# Every runner and tool command the README shows runs as written: each `build/vesk ...`,
# `rm -f ... && build/vesk ...` and `tools/NAME.sh ...` in its code spans and blocks, from a
# scratch copy of the tree's top (the build, content, tools and tests linked, docs copied, so
# what a command writes lands in the copy), with a scratch HOME so no command touches the
# player's own save, and a scratch temporary folder for what a stopped window leaves. A window (`xvfb-run ... build/vesk`) passes if it is still up after 5 s.
#   tests/readme_commands.sh ROOT
set -u
ROOT=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/tree" "$WORK/home" "$WORK/tmp"
for d in build content tools tests src bench; do ln -s "$ROOT/$d" "$WORK/tree/$d"; done
cp -r "$ROOT/docs" "$WORK/tree/docs"
# Code spans, then the lines of code blocks.
{
  grep -o '`[^`]*`' "$ROOT/README.md" | sed 's/^`//; s/`$//'
  awk '/^```/{f=!f; next} f' "$ROOT/README.md" | sed 's/[[:space:]]*#.*$//'
} | grep -E '^(build/vesk |rm -f .*&& build/vesk |tools/[a-z_]+\.sh |xvfb-run .*build/vesk)' >"$WORK/commands"
[ -s "$WORK/commands" ] || { echo "no commands found in README.md" >&2; exit 1; }
failures=0
while IFS= read -r cmd; do
  case "$cmd" in
    xvfb-run*)
      (cd "$WORK/tree" && HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" \
        XDG_CACHE_HOME="$WORK/home/cache" TMPDIR="$WORK/tmp" timeout 5 sh -c "$cmd" \
        >"$WORK/out" 2>&1)
      code=$?
      [ "$code" -eq 124 ] && code=0  # still up: the window ran
      ;;
    *)
      (cd "$WORK/tree" && env -u DISPLAY HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" \
        XDG_CACHE_HOME="$WORK/home/cache" TMPDIR="$WORK/tmp" timeout 300 sh -c "$cmd" \
        >"$WORK/out" 2>&1)
      code=$?
      ;;
  esac
  if [ "$code" -eq 0 ]; then
    echo "ok    $cmd"
  else
    echo "FAIL  $cmd (exit $code):"
    tail -n 20 "$WORK/out" | sed 's/^/      /'
    failures=$((failures + 1))
  fi
done <"$WORK/commands"
[ "$failures" -eq 0 ]
