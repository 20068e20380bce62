// Font files: a fuzzed file stands as both the Latin and the CJK face, and a label with both
// scripts is laid out and drawn offscreen.
#include <cstdint>
#include <vector>

#include "backends/sdl/gfx_sdl.h"
#include "engine/services/gfx.h"
#include "fuzz_common.h"

using namespace vesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::put_file("font.ttf", data, size);
  auto gfx = make_surface_gfx(64, 64, fuzz::scratch());
  // No fallback folder: a bad file must not be papered over by a good system font.
  gfx_set_fonts(*gfx, path, path, fuzz::scratch() + "/none");
  std::vector<TextVertex> verts;
  for (bool cjk : {false, true}) {
    TextStyle style;
    style.size = cjk ? 48 : 64;
    style.cjk = cjk;
    verts.clear();
    int atlas = gfx->layout_text("Room 1 \xe9\x8d\xb5\xe3\x82\x92 f\xef\xac\x81 AV\n\t\xc3\xa9",
                                 style, 600, 300, verts);
    gfx->begin_frame();
    if (atlas >= 0) gfx->draw_text(atlas, verts, {540, 960}, 0);
    gfx->end_frame();
  }
  return 0;
}
