// A renderer that draws nothing, for tests that only watch what reaches it: each test's fake
// overrides the calls it counts or records.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "engine/services/gfx.h"

namespace vesk {

class FakeGfx : public Gfx {
 public:
  Picture load_picture(std::string_view) override { return Picture{0}; }
  Picture make_picture(int, int) override { return Picture{1}; }
  void set_pixels(Picture, const Image&) override {}
  Vec2 picture_size(Picture) override { return {1, 1}; }
  // One quad per byte, at x = the byte's index and y = the text's size; counted.
  int layout_text(std::string_view t, const TextStyle& s, float, float,
                  std::vector<TextVertex>& out) override {
    ++layouts;
    out.clear();
    for (size_t i = 0; i < t.size(); ++i)
      for (int k = 0; k < 4; ++k) out.push_back({{static_cast<float>(i), s.size}, {0, 0}, s.color});
    return 0;
  }
  void begin_frame() override {}
  void draw_picture(Picture, Rect, float, Color, float) override {}
  void draw_rect(Rect, Color) override {}
  void draw_text(int, std::span<const TextVertex>, Vec2, float) override {}
  void draw_overlay(Picture, Rect, Color) override {}
  void end_frame() override {}
  Vec2 screen_size() const override { return screen; }
  Vec2 screen_to_canvas(Vec2 p) const override { return p; }
  Vec2 canvas_to_screen(Vec2 p) const override { return p; }
  bool read_screen(Image&) override { return false; }

  int layouts = 0;
  Vec2 screen{1080, 1920};
};

}  // namespace vesk
