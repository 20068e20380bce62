// The SDL renderer with the country flags fetched on demand. The page ships without the flag
// files (262 pictures, 5.9 MB): their folder holds empty stand-ins, so the game finds every
// flag it looks for, and a flag's picture is fetched from the server the first time a frame
// wants it and drawn from the frame it arrived in. Everything else goes to the SDL renderer.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/services/gfx.h"

namespace vesk {

// Where the flags are on the desktop (Debian's iso-flags-png-320x240); the page keeps the
// same paths. Every file in it is 320 x 240.
inline constexpr std::string_view kWebFlagFolder = "/usr/share/iso-flags-png-320x240/";
inline constexpr Vec2 kWebFlagSize{320, 240};

class OnDemandFlagsGfx final : public Gfx {
 public:
  // `url_folder`: where the page fetches a flag file by its name, e.g. "flags/".
  OnDemandFlagsGfx(std::unique_ptr<Gfx> inner, std::string url_folder);

  // Empty stand-ins in kWebFlagFolder for the names listed in `index_file` (one file name a
  // line); false if the list cannot be read.
  static bool make_stand_ins(const std::string& index_file);

  Gfx& inner() { return *inner_; }
  // Flags asked for that have not arrived yet (the browser test waits for none).
  int flags_in_flight() const;
  // Looks at the fetches under way; true if one arrived (or failed) since the last call: the
  // screen then needs drawing again, though the game asked for nothing new.
  bool take_arrivals();

  Picture load_picture(std::string_view path) override;
  Picture make_picture(int w, int h) override { return inner_->make_picture(w, h); }
  void set_pixels(Picture p, const Image& pixels) override;
  Vec2 picture_size(Picture p) override;
  int layout_text(std::string_view text, const TextStyle& style, float box_w, float box_h,
                  std::vector<TextVertex>& out) override {
    return inner_->layout_text(text, style, box_w, box_h, out);
  }
  void begin_frame() override;
  void draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) override;
  void draw_rect(Rect dst, Color color, float rotation) override {
    inner_->draw_rect(dst, color, rotation);
  }
  void draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin,
                 float rotation) override {
    inner_->draw_text(atlas, verts, origin, rotation);
  }
  void draw_overlay(Picture p, Rect screen_px, Color tint) override;
  void prepare_picture(Picture p, Rect dst) override;
  // Flags that have not arrived are left out; those that have are the SDL renderer's pictures.
  bool decode_ahead(std::span<const AheadPicture> pictures) override;
  bool keep_scene() override { return inner_->keep_scene(); }
  // A scene kept before a flag arrived lacks it: the draw pass is drawn again in full.
  bool reuse_scene() override;
  void end_frame() override { inner_->end_frame(); }
  Vec2 screen_size() const override { return inner_->screen_size(); }
  Vec2 screen_to_canvas(Vec2 px) const override { return inner_->screen_to_canvas(px); }
  Vec2 canvas_to_screen(Vec2 canvas) const override { return inner_->canvas_to_screen(canvas); }
  bool read_screen(Image& out) override { return inner_->read_screen(out); }
  bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out) override {
    return inner_->encode_png(img, options, out);
  }

 private:
  enum class State { Waiting, Fetching, Ready, Failed };
  struct Flag {
    std::string path;  // in kWebFlagFolder
    std::string name;  // the file's name
    State state = State::Waiting;
    Picture picture;    // the SDL renderer's, once Ready
    long retry_at = 0;  // frame after which a failed fetch is tried again
  };
  // Flags carry ids from here up, which the SDL renderer never hands out.
  static constexpr int32_t kFirstFlagId = 1 << 30;

  Flag* flag_of(Picture p);
  // Moves a fetching flag on by what the page says of it; true if its state changed.
  bool settle(Flag& f);
  // The SDL renderer's picture for p: p itself, a flag that arrived, or none yet.
  Picture resolve(Picture p);

  std::unique_ptr<Gfx> inner_;
  std::string url_folder_;
  std::vector<Flag> flags_;
  std::unordered_map<std::string, int32_t> by_path_;
  long frame_ = 0;
  bool arrived_since_kept_ = false;
  std::vector<AheadPicture> ahead_;  // decode_ahead's list, resolved; its room is kept
};

}  // namespace vesk
