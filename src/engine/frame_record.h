// One frame's drawing, written down instead of drawn. The world runs a frame's draw and overlay
// passes into a record, compares it with the record of the frame last put on screen, and
// replays it into the renderer only when the two differ: a screen at rest then costs its
// logic alone, with no pixel touched and nothing presented. Everything else (pictures, text
// layout, the screen's geometry) goes straight to the renderer underneath.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/services/gfx.h"

namespace vesk {

class FrameRecord final : public Gfx {
 public:
  // Starts a new record over `real`: what it forwards goes there.
  void start(Gfx& real);
  // The draw pass is over; what follows is the overlay pass.
  void end_tree() {
    tree_end_ = cmds_.size();
    tree_verts_ = verts_.size();
  }
  // True when this record draws exactly what the last replayed one did and no picture's
  // pixels were replaced since.
  bool same_as_shown() const;
  // Names to `real` each picture the draw pass drew, before any is drawn, so a backend can
  // decode them side by side.
  void announce(Gfx& real) const;
  // Draws the record into `real` (between its begin_frame and end_frame) and keeps it as the
  // frame on screen. When only the overlay pass differs from the frame on screen (a fade over a
  // still room), the scene `real` kept is put back instead of drawn again.
  void replay(Gfx& real);
  // True when the last replay put back a kept scene instead of drawing the draw pass.
  bool reused_scene() const { return reused_; }
  // True when the last replay drew only where it differed from the frame on screen (a blinking
  // marker, a label typing), through Gfx::redraw_only.
  bool redrew_part() const { return partial_; }
  // The screen no longer shows the last replayed record (a resize, an exposed window).
  void forget_shown() { have_shown_ = false; }
  size_t commands() const { return cmds_.size(); }

  Picture load_picture(std::string_view path) override { return real_->load_picture(path); }
  Picture make_picture(int w, int h) override { return real_->make_picture(w, h); }
  void set_pixels(Picture p, const Image& pixels) override;
  Vec2 picture_size(Picture p) override { return real_->picture_size(p); }
  int layout_text(std::string_view text, const TextStyle& style, float box_w, float box_h,
                  std::vector<TextVertex>& out) override {
    return real_->layout_text(text, style, box_w, box_h, out);
  }
  void begin_frame() override {}
  void draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) override;
  void draw_rect(Rect dst, Color color, float rotation) override;
  void draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin,
                 float rotation) override;
  void draw_overlay(Picture p, Rect screen_px, Color tint) override;
  void prepare_picture(Picture p, Rect dst) override { real_->prepare_picture(p, dst); }
  void end_frame() override {}
  Vec2 screen_size() const override { return real_->screen_size(); }
  Vec2 screen_to_canvas(Vec2 px) const override { return real_->screen_to_canvas(px); }
  Vec2 canvas_to_screen(Vec2 c) const override { return real_->canvas_to_screen(c); }
  bool read_screen(Image& out) override { return real_->read_screen(out); }
  bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out) override {
    return real_->encode_png(img, options, out);
  }

 private:
  enum Kind : int32_t { kPicture, kRect, kText, kOverlay };
  // Four-byte fields only, so two commands compare as bytes.
  struct Cmd {
    int32_t kind = 0;
    int32_t id = 0;  // picture or atlas
    Rect r;
    float rotation = 0;
    Color color;
    float fill = 0;
    Vec2 origin;
    uint32_t first = 0, count = 0;  // text vertices
  };
  Gfx* real_ = nullptr;
  std::vector<Cmd> cmds_, shown_;
  std::vector<TextVertex> verts_, shown_verts_;
  bool same_tree_as_shown() const;
  bool same_overlay_as_shown() const;
  bool overlays_only() const;
  // The screen rectangle where this record's drawing differs from the one on screen; false
  // when none can be told or it is too large to be worth drawing apart.
  bool changed_area(const Gfx& real, Rect& out) const;
  void replay_range(Gfx& real, size_t from, size_t to);
  void replay_within(Gfx& real, size_t from, size_t to, const Rect& area);
  size_t first_seen(const Gfx& real) const;

  size_t tree_end_ = 0, tree_verts_ = 0;
  size_t shown_tree_end_ = 0, shown_tree_verts_ = 0;
  bool have_shown_ = false;
  bool kept_ = false;  // `real` holds the draw pass of the frame on screen, drawn
  bool reused_ = false;
  bool partial_ = false;
  bool pixels_changed_ = false;
};

}  // namespace vesk
