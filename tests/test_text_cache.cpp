// The glyph atlases under a window that is resized again and again: their pixels and open font
// sizes stay within their bounds, and a label laid out before the resizes still draws its text.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "backends/sdl/text_sdl.h"
#include "engine/log.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

struct TextCache : ::testing::Test {
  TextCache() {
    TTF_Init();
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 2048, 2048, 32, SDL_PIXELFORMAT_ARGB8888));
    renderer.reset(SDL_CreateSoftwareRenderer(target.get()));
  }
  ~TextCache() override { TTF_Quit(); }

  // The page's pixels as they are drawn: copied whole onto a cleared target.
  std::vector<uint8_t> drawn(TextAtlases& text, int atlas) {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 0);
    SDL_RenderClear(renderer.get());
    SDL_Texture* t = text.texture(atlas);
    EXPECT_NE(t, nullptr);
    if (t) SDL_RenderCopy(renderer.get(), t, nullptr, nullptr);
    const auto* p = static_cast<const uint8_t*>(target->pixels);
    return {p, p + static_cast<size_t>(target->pitch) * target->h};
  }

  SurfacePtr target;
  RendererPtr renderer;
  std::vector<TextVertex> verts;
};

TEST_F(TextCache, ResizesKeepPagesAndFontSizesWithinTheirBounds) {
  TextAtlases text(renderer.get(), default_font_files());
  ASSERT_TRUE(text.has_font());
  const size_t budget = size_t{40} << 20;  // a page of the largest size is 16 MB
  text.set_budget(budget, 6);
  TextStyle style;
  for (int resize = 0; resize < 100; ++resize) {
    const float scale = 0.5f + 0.03f * static_cast<float>(resize);
    for (float size : {40.0f, 52.0f, 120.0f}) {
      style.size = size;
      ASSERT_GE(text.layout("Could not share the picture.", style, 900, 100, scale, verts), 0);
    }
    ASSERT_LE(text.page_bytes(), budget) << "after resize " << resize;
    ASSERT_LE(text.open_sizes(), 6) << "after resize " << resize;
  }
  EXPECT_LE(text.pages(), 512) << "the records of pages without pixels are bounded too";
}

// A label that was hidden through the resizes and shown again at its old size draws with the
// page it was laid out on: the page's glyphs come back where they were.
TEST_F(TextCache, APageWhosePixelsWentDrawsTheSameWhenUsedAgain) {
  TextAtlases text(renderer.get(), default_font_files());
  ASSERT_TRUE(text.has_font());
  text.set_budget(size_t{16} << 20, 4);
  TextStyle style;
  style.size = 60;
  const int atlas = text.layout("Saved. セーブしました。", style, 900, 100, 1, verts);
  ASSERT_GE(atlas, 0);
  const std::vector<uint8_t> before = drawn(text, atlas);
  const size_t held = text.page_bytes();
  for (int resize = 1; resize < 40; ++resize)
    text.layout("Another size", style, 900, 100, 1 + 0.1f * static_cast<float>(resize), verts);
  ASSERT_LE(text.page_bytes(), size_t{16} << 20);
  const std::vector<uint8_t> after = drawn(text, atlas);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_TRUE(std::memcmp(after.data(), before.data(), before.size()) == 0);
  EXPECT_GT(held, 0u);
}

// Without the stock fonts any font of the system will do: the fallback folders are searched
// in order, and a file that only looks like a font is passed over.
TEST_F(TextCache, WithoutTheStockFontsAnyUsableFontOfTheFoldersIsTaken) {
  namespace fs = std::filesystem;
  test::TempFolder first, second;
  std::ofstream(first.file("aaa.ttf")) << "not a font at all";
  fs::create_directories(second.file("truetype"));
  fs::copy_file(default_font_files().latin, second.file("truetype/Any.ttf"));
  set_log_quiet(true);
  TextAtlases text(renderer.get(), {first.file("missing.ttf"), first.file("missing.ttc"),
                                    first.path() + ":" + second.path()});
  set_log_quiet(false);
  ASSERT_TRUE(text.has_font());
  TextStyle style;
  ASSERT_GE(text.layout("A", style, 500, 100, 1, verts), 0);
  ASSERT_EQ(verts.size(), 4u);
  EXPECT_GT(verts[1].pos.x, verts[0].pos.x) << "the letter has ink";

  set_log_quiet(true);
  TextAtlases none(renderer.get(), {first.file("missing.ttf"), first.file("missing.ttc"),
                                    first.path() + ":" + first.file("nowhere")});
  set_log_quiet(false);
  EXPECT_FALSE(none.has_font());
}

}  // namespace
}  // namespace vesk
