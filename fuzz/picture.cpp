// Pictures as the game loads them: the head read at load time (PNG size, SVG root tag), then
// the lazy decode and texture upload when drawn, offscreen. The first byte picks the name the
// file is found under, since the loader also looks at the extension.
//
// SVG documents stop after the head: the rasterizer inside SDL_image 2.6 reads out of bounds on
// some malformed documents (fuzz/known/svg-rasterizer-out-of-bounds-read, docs/reliability.md),
// a fault outside this code that would end every run here.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "backends/sdl/gfx_sdl.h"
#include "engine/services/gfx.h"
#include "fuzz_common.h"

using namespace vesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"picture.png", "picture.svg", "picture"};
  const char* name = kNames[data[0] % 3];
  fuzz::put_file(name, data + 1, size - 1);
  auto gfx = make_surface_gfx(64, 64, fuzz::scratch());
  Picture p = gfx->load_picture(name);
  if (!p) return 0;
  // The loader's own test for an SVG (and SDL_image's): the tag within the first 4 kB.
  const std::string_view head = fuzz::as_text(data + 1, std::min<size_t>(size - 1, 4096));
  if (head.find("<svg") != std::string_view::npos) return 0;
  gfx->picture_size(p);
  gfx->begin_frame();
  gfx->draw_picture(p, {0, 0, 1080, 1920}, 0, {1, 1, 1, 1}, 1);
  gfx->draw_picture(p, {100, 100, 300, 200}, 30, {1, 1, 1, 0.5f}, 0.5f);
  gfx->end_frame();
  return 0;
}
