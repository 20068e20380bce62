#!/bin/sh
# Lighthouse (tests/web's pinned npm package) over the game's page and the bare SDL page, as a
# phone (its default mobile preset: a slow 4G link and a 4x slower CPU), served with gzip on
# 127.0.0.1 by scripts/serve_web.js. RUNS runs of each (default 3); prints each run's four
# scores and first contentful paint, and the medians.
#   scripts/lighthouse_web.sh [BUILD_DIR] [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build-web}
RUNS=${2:-3}
LH="$ROOT/tests/web/node_modules/.bin/lighthouse"
[ -x "$LH" ] || { echo "no lighthouse: run scripts/setup_web.sh"; exit 1; }
CHROME=${CHROMIUM:-$(command -v chromium || command -v chromium-browser)}
WORK=$(mktemp -d)
node "$ROOT/scripts/serve_web.js" "$OUT" 0 >"$WORK/server.log" &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true; rm -rf "$WORK"' EXIT
i=0
until grep -q "http://127.0.0.1" "$WORK/server.log"; do
  i=$((i + 1)); [ $i -gt 100 ] && { echo "the server did not start"; exit 1; }
  sleep 0.1
done
URL=$(grep -o "http://127.0.0.1:[0-9]*/" "$WORK/server.log")
SANDBOX=""
[ "$(id -u)" -eq 0 ] && SANDBOX="--no-sandbox"
for page in "" "bench/"; do
  n=0
  while [ $n -lt "$RUNS" ]; do
    n=$((n + 1))
    CHROME_PATH="$CHROME" "$LH" "$URL$page" --quiet --output=json --output-path="$WORK/lh.json" \
      --only-categories=performance,accessibility,best-practices,seo \
      --chrome-flags="--headless=new $SANDBOX --disable-gpu" >/dev/null 2>&1 || true
    node -e '
      const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
      const c = r.categories, a = r.audits;
      const s = (k) => c[k] ? Math.round(c[k].score * 100) : "-";
      console.log(`${process.argv[2] || "game"} run ${process.argv[3]}: performance ${s("performance")}, ` +
        `accessibility ${s("accessibility")}, best practices ${s("best-practices")}, seo ${s("seo")}, ` +
        `first contentful paint ${Math.round(a["first-contentful-paint"].numericValue)} ms, ` +
        `total blocking ${Math.round(a["total-blocking-time"].numericValue)} ms, ` +
        `bytes ${a["total-byte-weight"].numericValue}`);
      for (const k of ["accessibility", "best-practices", "seo"]) {
        for (const ref of (c[k] ? c[k].auditRefs : [])) {
          const x = a[ref.id];
          if (ref.weight > 0 && x.score !== null && x.score < 1) console.log(`  ${k}: ${ref.id}: ${x.title}`);
        }
      }' "$WORK/lh.json" "$page" "$n"
  done
done
