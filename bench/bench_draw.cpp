// A software-rendered 1080x2340 frame: one full-screen picture and a 30-character label with
// its own alpha per character, through Gfx and with the same primitives straight to SDL.
// The difference is what the backend costs on top of SDL.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "backends/sdl/gfx_sdl.h"
#include "engine/services/gfx.h"

namespace {
using namespace vesk;

constexpr int kScreenW = 1080, kScreenH = 2340;
constexpr int kPicW = 1080, kPicH = 1920;
const char* kLabel = "The key is under the blue vase";  // 30 characters

Image backdrop() {
  Image img{kPicW, kPicH, std::vector<uint8_t>(size_t{kPicW} * kPicH * 4)};
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * kPicW + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / kPicW);
      p[1] = static_cast<uint8_t>(y * 255 / kPicH);
      p[2] = 128;
      p[3] = 255;
    }
  return img;
}

void fade_per_character(std::vector<TextVertex>& mesh) {
  for (size_t i = 0; i < mesh.size(); ++i)
    mesh[i].color.a = 0.3f + 0.7f * static_cast<float>(i / 4 % 10) / 9;
}

void BM_FrameThroughGfx(benchmark::State& state) {
  auto gfx = make_surface_gfx(kScreenW, kScreenH, "");
  Picture pic = gfx->make_picture(kPicW, kPicH);
  gfx->set_pixels(pic, backdrop());
  std::vector<TextVertex> mesh;
  TextStyle style;
  style.size = 40;
  int atlas = gfx->layout_text(kLabel, style, 1000, 100, mesh);
  fade_per_character(mesh);
  for (auto _ : state) {
    gfx->begin_frame();
    gfx->draw_picture(pic, {0, 0, kCanvasWidth, kCanvasHeight}, 0, {1, 1, 1, 1}, 1);
    gfx->draw_text(atlas, mesh, {540, 960}, 0);
    gfx->end_frame();
  }
  Image shot;
  gfx->read_screen(shot);
  benchmark::DoNotOptimize(shot.rgba.data());
}
BENCHMARK(BM_FrameThroughGfx)->Unit(benchmark::kMillisecond);

// The same frame with SDL alone: clear, one blended copy, one batch of textured quads taken
// from the same layout, into a software renderer's surface.
void BM_FrameStraightToSdl(benchmark::State& state) {
  SDL_Surface* screen =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  Image img = backdrop();
  std::vector<uint32_t> argb(size_t{kPicW} * kPicH);
  SDL_ConvertPixels(kPicW, kPicH, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), kPicW * 4,
                    SDL_PIXELFORMAT_ARGB8888, argb.data(), kPicW * 4);
  SDL_Texture* pic =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPicW, kPicH);
  SDL_UpdateTexture(pic, nullptr, argb.data(), kPicW * 4);
  SDL_SetTextureBlendMode(pic, SDL_BLENDMODE_BLEND);

  // A glyph atlas the size Gfx uses for 40-unit text, half covered.
  const int side = 1024;
  std::vector<uint32_t> atlas_px(size_t{side} * side);
  for (size_t i = 0; i < atlas_px.size(); ++i)
    atlas_px[i] = (i % 3 ? 0xFFu : 0x40u) << 24 | 0xFFFFFF;
  SDL_Texture* atlas =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
  SDL_UpdateTexture(atlas, nullptr, atlas_px.data(), side * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);

  // Quads from the same layout, mapped to the screen once.
  auto gfx = make_surface_gfx(kScreenW, kScreenH, "");
  std::vector<TextVertex> mesh;
  TextStyle style;
  style.size = 40;
  gfx->layout_text(kLabel, style, 1000, 100, mesh);
  fade_per_character(mesh);
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  for (size_t q = 0; q < mesh.size() / 4; ++q) {
    const TextVertex* v = &mesh[q * 4];
    if (v[2].pos.x <= v[0].pos.x) continue;
    int base = static_cast<int>(verts.size());
    for (int i = 0; i < 4; ++i) {
      Vec2 s = gfx->canvas_to_screen({540 + v[i].pos.x, 960 + v[i].pos.y});
      verts.push_back({{std::round(s.x), std::round(s.y)},
                       {255, 255, 255, static_cast<Uint8>(v[i].color.a * 255)},
                       {v[i].uv.x, v[i].uv.y}});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  Vec2 o = gfx->canvas_to_screen({0, 0});
  SDL_FRect dst{o.x, o.y, kCanvasWidth, kCanvasHeight};

  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopyF(r, pic, nullptr, &dst);
    SDL_RenderGeometry(r, atlas, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderFlush(r);
  }
  benchmark::DoNotOptimize(screen->pixels);
  SDL_DestroyTexture(atlas);
  SDL_DestroyTexture(pic);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_FrameStraightToSdl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
