// The page's first frame without rasterizing its SVG pictures on the page's one thread: an SVG
// with a stand-in in the data package (its pixels at its natural size, rasterized by the build
// with the same rasterizer) is drawn from the stand-in in the first frame, and from its own
// raster at the drawn size from the second on. The picture is the same; only its sharpness at
// sizes other than the natural one waits a frame.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/services/gfx.h"

namespace vesk {

// Where the data package puts the stand-ins: a picture's path under it with ".rgba" added,
// holding natural width x height RGBA pixels, rows top to bottom.
inline constexpr std::string_view kWebStandInFolder = "/stand-ins/";

class FirstFrameGfx final : public Gfx {
 public:
  explicit FirstFrameGfx(std::unique_ptr<Gfx> inner);

  // True once, after the first frame drew a stand-in: the screen needs drawing again for its
  // own raster, though the game asked for nothing new.
  bool take_redraw();
  Gfx& inner() { return *inner_; }

  Picture load_picture(std::string_view path) override;
  Picture make_picture(int w, int h) override { return inner_->make_picture(w, h); }
  void set_pixels(Picture p, const Image& pixels) override { inner_->set_pixels(p, pixels); }
  Vec2 picture_size(Picture p) override { return inner_->picture_size(p); }
  int layout_text(std::string_view text, const TextStyle& style, float box_w, float box_h,
                  std::vector<TextVertex>& out) override {
    return inner_->layout_text(text, style, box_w, box_h, out);
  }
  void begin_frame() override { inner_->begin_frame(); }
  void draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) override {
    inner_->draw_picture(drawn(p), dst, rotation, tint, fill);
  }
  void draw_rect(Rect dst, Color color, float rotation) override {
    inner_->draw_rect(dst, color, rotation);
  }
  void draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin,
                 float rotation) override {
    inner_->draw_text(atlas, verts, origin, rotation);
  }
  void draw_overlay(Picture p, Rect screen_px, Color tint) override {
    inner_->draw_overlay(drawn(p), screen_px, tint);
  }
  // A stand-in is not rasterized ahead: the frame that would use the raster does not come.
  void prepare_picture(Picture p, Rect dst) override;
  bool decode_ahead(std::span<const AheadPicture> pictures) override {
    return inner_->decode_ahead(pictures);
  }
  // The first frame, drawn from stand-ins, is not kept: the next draws the rasters.
  bool keep_scene() override { return first_done_ && inner_->keep_scene(); }
  bool reuse_scene() override { return first_done_ && !redraw_ && inner_->reuse_scene(); }
  void end_frame() override;
  Vec2 screen_size() const override { return inner_->screen_size(); }
  Vec2 screen_to_canvas(Vec2 px) const override { return inner_->screen_to_canvas(px); }
  Vec2 canvas_to_screen(Vec2 canvas) const override { return inner_->canvas_to_screen(canvas); }
  bool read_screen(Image& out) override { return inner_->read_screen(out); }
  bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out) override {
    return inner_->encode_png(img, options, out);
  }

 private:
  // The picture to draw for p in this frame.
  Picture drawn(Picture p);

  std::unique_ptr<Gfx> inner_;
  std::unordered_map<int32_t, Picture> stand_ins_;  // by the SVG's id; until the first frame
  std::vector<Picture> made_;                       // the stand-ins' own pictures
  bool first_done_ = false;
  bool used_ = false;  // the first frame drew a stand-in
  bool redraw_ = false;
};

}  // namespace vesk
