// A renderer that draws nothing. Over a real renderer it takes pictures, text layout and the
// screen's geometry from it and drops the drawing: the engine runs the frames nobody looks at
// through it, so components behave exactly as in a drawn frame. On its own it answers with
// fixed sizes, for tests and benchmarks, which override the calls they count or record.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "engine/services/gfx.h"

namespace vesk {

class NullGfx : public Gfx {
 public:
  NullGfx() = default;
  // With `announce`, each picture a frame would draw is named to `real` ahead of drawing, so
  // a scene's first frame can decode all of them side by side.
  explicit NullGfx(Gfx& real, bool announce = false) : real_(&real), announce_(announce) {}

  Picture load_picture(std::string_view path) override {
    return real_ ? real_->load_picture(path) : Picture{0};
  }
  Picture make_picture(int w, int h) override {
    return real_ ? real_->make_picture(w, h) : Picture{1};
  }
  void set_pixels(Picture p, const Image& pixels) override {
    if (real_) real_->set_pixels(p, pixels);
  }
  Vec2 picture_size(Picture p) override { return real_ ? real_->picture_size(p) : picture_extent; }
  // Alone: one quad per byte, at x = the byte's index and y = the text's size; counted.
  int layout_text(std::string_view text, const TextStyle& style, float box_w, float box_h,
                  std::vector<TextVertex>& out) override {
    ++layouts;
    if (real_) return real_->layout_text(text, style, box_w, box_h, out);
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
      for (int k = 0; k < 4; ++k)
        out.push_back({{static_cast<float>(i), style.size}, {0, 0}, style.color});
    return 0;
  }
  void begin_frame() override {}
  void draw_picture(Picture p, Rect dst, float, Color, float) override {
    ++draws;
    if (announce_) real_->prepare_picture(p, dst);
  }
  void draw_rect(Rect, Color, float) override { ++draws; }
  void draw_text(int, std::span<const TextVertex>, Vec2, float) override { ++draws; }
  void draw_overlay(Picture, Rect, Color) override {}
  void end_frame() override {}
  Vec2 screen_size() const override { return real_ ? real_->screen_size() : screen; }
  Vec2 screen_to_canvas(Vec2 p) const override { return real_ ? real_->screen_to_canvas(p) : p; }
  Vec2 canvas_to_screen(Vec2 p) const override { return real_ ? real_->canvas_to_screen(p) : p; }
  bool read_screen(Image& out) override { return real_ && real_->read_screen(out); }
  bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out) override {
    return real_ ? real_->encode_png(img, options, out) : Gfx::encode_png(img, options, out);
  }

  // What a renderer of its own answers; tests set them.
  Vec2 screen{1080, 1920};
  Vec2 picture_extent{1, 1};
  // Calls seen, for tests and benchmarks.
  long layouts = 0;
  long draws = 0;

 private:
  Gfx* real_ = nullptr;
  bool announce_ = false;
};

}  // namespace vesk
