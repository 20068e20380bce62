// Pictures, text meshes and drawing. Positions are canvas units unless a name says pixels; the
// backend letterboxes the canvas into the screen.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource.h"
#include "engine/types.h"

namespace vesk {

// One vertex of a text mesh. A label's mesh has four per character, in string order:
// top-left, top-right, bottom-right, bottom-left.
struct TextVertex {
  Vec2 pos;  // canvas units
  Vec2 uv;   // 0..1 in the glyph atlas
  Color color;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float size = 40;  // canvas units
  Color color;
  TextAlign align = TextAlign::Center;
  bool cjk = false;  // prefer the CJK face (labels in Japanese, Korean or Chinese)
};

// A decoded RGBA picture in memory (a screenshot, a texture's pixels).
struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // w * h * 4 bytes, rows top to bottom
};

// The centre of the left `fill` share of `r` once `r` is turned by `rotation` about its own
// centre: where a partly filled, turned rectangle is drawn.
inline Vec2 filled_centre(Rect r, float fill, float rotation) {
  Vec2 shift = rotated({-r.w * (1 - fill) / 2, 0}, rotation);
  return {r.x + r.w / 2 + shift.x, r.y + r.h / 2 + shift.y};
}

// A picture and the rectangle it would be drawn at, in canvas units.
struct AheadPicture {
  Picture picture;
  Rect dst;
};

// How a picture is written as PNG. The row filter: an adaptive choice tries every filter on
// every row, which costs time; unfiltered and sub-filtered pictures deflate faster.
enum class PngFilter { Adaptive, None, Sub };

struct PngOptions {
  bool alpha = true;  // false: 8-bit RGB, the picture's alpha bytes dropped
  int level = 6;      // deflate level, 0 (none) to 9 (smallest)
  PngFilter filter = PngFilter::Adaptive;
};

// The screenshot form: RGB at deflate level 1, rows unfiltered. On the game's screens (flat
// colours and vertical gradients) unfiltered rows come out both smaller and about a third
// faster than with the sub filter (bench/bench_share.cpp).
inline constexpr PngOptions kPngFastRgb{false, 1, PngFilter::None};

class Gfx {
 public:
  virtual ~Gfx() = default;

  // A picture file (PNG or SVG) under the content folder. Decoding is lazy and cached with a
  // bound; a missing or unreadable file gives an empty handle and one error line.
  virtual Picture load_picture(std::string_view path) = 0;
  // Why load_picture refused a file that is there (too large to draw, say); empty otherwise.
  virtual std::string picture_problem(std::string_view) { return {}; }
  // A picture made in memory, w x h, every pixel transparent black; set_pixels replaces them.
  virtual Picture make_picture(int w, int h) = 0;
  virtual void set_pixels(Picture p, const Image& pixels) = 0;
  virtual Vec2 picture_size(Picture p) = 0;

  // Lays out `text` in a box of `box_w` x `box_h` centred on (0, 0), wrapping at spaces.
  // Writes four vertices per character (an empty quad where nothing is drawn: spaces, line
  // breaks, characters without a glyph). Returns the atlas to draw them with.
  virtual int layout_text(std::string_view text, const TextStyle& style, float box_w, float box_h,
                          std::vector<TextVertex>& out) = 0;

  virtual void begin_frame() = 0;
  // `dst` is the unrotated rectangle; `rotation` turns it about its centre (degrees,
  // clockwise); `fill` (0..1) keeps the left part, as a horizontal fill.
  virtual void draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) = 0;
  // A plain colour, turned as a picture is.
  virtual void draw_rect(Rect dst, Color color, float rotation) = 0;
  // Vertices in canvas units, offset by `origin` and turned by `rotation` degrees around it.
  virtual void draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin,
                         float rotation) = 0;
  // The overlay pass: a picture stretched over a rectangle in screen pixels, tinted.
  virtual void draw_overlay(Picture p, Rect screen_px, Color tint) = 0;
  // A picture the next frame draws at `dst`, said before it starts drawing: a backend may
  // decode all such pictures side by side. Draws nothing.
  virtual void prepare_picture(Picture p, Rect dst) {
    (void)p;
    (void)dst;
  }
  // Pictures a tap may soon bring on screen, likeliest first, each at the rectangle it would
  // be drawn at: a backend may decode them ahead, within its cache's budget, the tail that
  // does not fit left out. Draws nothing. False when it is busy and would take more if asked
  // again in a later frame.
  virtual bool decode_ahead(std::span<const AheadPicture> pictures) {
    (void)pictures;
    return true;
  }
  // The draw pass of this frame is drawn and the overlay pass follows: a backend may keep the
  // scene as it is now, for reuse_scene. False when it keeps nothing.
  virtual bool keep_scene() { return false; }
  // Right after begin_frame, instead of drawing the draw pass again: puts back the scene last
  // kept, when the frame's draw pass is the one drawn then. False (nothing drawn) when none is
  // kept, and the caller draws the pass in full.
  virtual bool reuse_scene() { return false; }
  // As reuse_scene, when what follows is draw_overlay calls alone (a fade, a dimmed screen): a
  // backend may then put the scene and the overlays straight on the screen.
  virtual bool reuse_scene_for_overlays() { return reuse_scene(); }
  // Right after begin_frame, instead of drawing the whole frame: the frame on screen stays and
  // only what lies inside `screen_px` (screen pixels) is drawn again, from the black a frame
  // starts with; draws reach no pixel outside it. False when the backend keeps no such frame,
  // and the caller draws the whole frame.
  virtual bool redraw_only(Rect screen_px) {
    (void)screen_px;
    return false;
  }
  // After the draws of a frame begun with redraw_only: true when each drew inside the rectangle
  // exactly the pixels it draws in a whole frame. False when one could not and was left out:
  // the backend has then begun the whole frame afresh, and the caller draws all of it.
  virtual bool redrew_exactly() { return true; }
  virtual void end_frame() = 0;

  // Size of the drawn screen in pixels.
  virtual Vec2 screen_size() const = 0;
  // Canvas point under a screen pixel, through the letterbox.
  virtual Vec2 screen_to_canvas(Vec2 px) const = 0;
  virtual Vec2 canvas_to_screen(Vec2 canvas) const = 0;
  // The last drawn frame.
  virtual bool read_screen(Image& out) = 0;
  // `img` as the bytes of a PNG file (the shared screenshot); false and `out` empty when it is
  // not w x h x 4 bytes. This one writes the pixels uncompressed (stored deflate blocks, rows
  // unfiltered), which every PNG reader takes; a backend with a deflate library overrides it.
  virtual bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out);
};

}  // namespace vesk
