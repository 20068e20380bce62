#!/bin/sh
# Screenshots of every screen with text, in the four languages at three phone screens, to look
# at after changing a text, a font size or a layout:
#   tools/text_shots.sh [BUILD_DIR] [OUT_DIR]     (default build, /tmp/vesk-text-shots)
# OUT_DIR/LANG-WxH/*.png, and OUT_DIR/LANG-WxH.png, all of one run side by side (ImageMagick's
# montage, when it is there). tests/test_text_fit.cpp checks the same labels without looking.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
out=${2:-/tmp/vesk-text-shots}
shots=$root/tools/text_shots
failed=$(mktemp)
trap 'rm -f "$failed"' EXIT
for lang in en ja ko zh-TW; do
  for screen in 720x1280 1080x2340 1440x3120; do
    dir=$out/$lang-$screen
    rm -rf "$dir"
    mkdir -p "$dir"
    run() {
      (cd "$dir" && "$build/vesk" --content "$root/content" --lang "$lang" --screen "$screen" \
        "$@" >/dev/null 2>>"$dir/log.txt") || {
        echo "$lang $screen: $* failed (see $dir/log.txt)"
        echo x >>"$failed"
      }
    }
    run --script "$shots/front.vsk" --store "$dir/front.db"
    run --script "$shots/store.vsk" --store /dev/null
    # Android: its back key opens the quit dialog.
    run --script "$shots/room.vsk" --scene veskroom1 --platform android --store "$dir/room.db"
    for scene in veskending1 veskending2; do
      sed "s/SCENE/$scene/" "$shots/ending.vsk" >"$dir/$scene.vsk"
      run --script "$dir/$scene.vsk" --scene "$scene" --store "$dir/$scene.db"
    done
    rm -f "$dir"/*.db "$dir"/*.vsk
    if command -v montage >/dev/null; then
      # Each shot made small as it is read: the big screens' shots together pass ImageMagick's
      # memory bounds.
      set --
      for f in "$dir"/*.png; do set -- "$@" "$f[270x]"; done
      montage -font DejaVu-Sans -label "%t" "$@" -tile 8x -geometry 270x+4+4 \
        "$out/$lang-$screen.png" || echo "montage failed"
    fi
  done
done
echo "$out"
# Every shot is taken even when one run fails; the exit code says whether any did.
[ ! -s "$failed" ]
