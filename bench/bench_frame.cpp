// One frame of a scene with 300 objects, 30 live UI elements and 10 labels, drawing into a
// renderer that does nothing: the engine's own cost per frame, and its heap allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/reflect.h"
#include "engine/services/gfx.h"
#include "engine/ui.h"
#include "engine/world.h"

#include "alloc_counter.h"

namespace {
using namespace vesk;

class NullGfx : public Gfx {
 public:
  Picture load_picture(std::string_view) override { return Picture{0}; }
  Picture make_picture(int, int) override { return Picture{1}; }
  void set_pixels(Picture, const Image&) override {}
  Vec2 picture_size(Picture) override { return {100, 100}; }
  int layout_text(std::string_view text, const TextStyle& s, float, float,
                  std::vector<TextVertex>& out) override {
    out.assign(text.size() * 4, TextVertex{{0, 0}, {0, 0}, s.color});
    return 0;
  }
  void begin_frame() override {}
  void draw_picture(Picture, Rect, float, Color, float) override { ++draws; }
  void draw_rect(Rect, Color) override { ++draws; }
  void draw_text(int, std::span<const TextVertex>, Vec2, float) override { ++draws; }
  void draw_overlay(Picture, Rect, Color) override {}
  void end_frame() override {}
  Vec2 screen_size() const override { return {1080, 2340}; }
  Vec2 screen_to_canvas(Vec2 p) const override { return p; }
  Vec2 canvas_to_screen(Vec2 p) const override { return p; }
  bool read_screen(Image&) override { return false; }
  long draws = 0;
};

void build(World& w) {
  // 300 objects: a strip of 260 panels mostly off screen and inactive, plus 40 live UI ones.
  Object& strip = w.create_object("PanelRooms");
  for (int i = 0; i < 260; ++i) {
    Object& p = w.create_object("Panel" + std::to_string(i), &strip);
    p.set_position({2500.0f * static_cast<float>(i), 0, 0});
    p.set_active(i < 3);
  }
  Object& ui = w.create_object("Canvas");
  for (int i = 0; i < 30; ++i) {
    Object& o = w.create_object("Element" + std::to_string(i), &ui);
    o.set_position(
        {static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 200 - 500, 0});
    o.set_size({180, 180});
    o.add<UiImage>();
    if (i % 3 == 0) o.add<UiButton>();
  }
  for (int i = 0; i < 10; ++i) {
    Object& o = w.create_object("Label" + std::to_string(i), &ui);
    o.set_size({600, 80});
    o.add<UiLabel>().set_text("A label of some length");
  }
}

void BM_SceneFrame(benchmark::State& state) {
  NullGfx gfx;
  World w{Services{.gfx = &gfx}};
  build(w);
  FrameInput in;
  for (int i = 0; i < 10; ++i) w.frame(in);  // reach steady state
  long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    w.frame(in);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames);
  state.counters["draws_per_frame"] =
      static_cast<double>(gfx.draws) / static_cast<double>(frames + 10);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
