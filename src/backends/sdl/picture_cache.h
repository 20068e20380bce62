// Picture files decoded into textures, within a memory bound: the least recently drawn go
// first, never one the current frame drew. SVG pictures are rasterized at the size they are
// drawn, and those about to be drawn are rasterized ahead on worker threads.
#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/sdl_own.h"
#include "backends/sdl/svg_raster.h"

namespace vesk {

struct Image;

class PictureCache {
 public:
  enum class Source { File, Svg, Memory };
  struct Pic {
    std::string path;
    Source source = Source::File;
    int natural_w = 0, natural_h = 0;  // 0 until known
    TexturePtr texture;
    int tex_w = 0, tex_h = 0;
    size_t bytes = 0;
    int prev = -1, next = -1;  // least recently drawn last
    bool listed = false;
    bool failed = false;
    bool opaque = false;  // every decoded pixel has full alpha: drawn untinted, no blending
    std::shared_ptr<SvgRasterizer::Job> ahead;  // rasterizing before its first draw
    int ahead_w = 0, ahead_h = 0;
    int want_w = 0, want_h = 0;  // the size the last draw asked for, in pixels
    // The part of the tex_w x tex_h raster that has visible pixels, which is all the texture
    // holds: an overlay laid over a whole view is mostly transparent.
    SDL_Rect trim{0, 0, 0, 0};
    long drawn = -1;  // the frame that last drew it
    int other = -1;   // the same file at another size drawn in the same frames (see sized)
  };

  // `renderer` may come later (set_renderer): until then pictures load and rasterize ahead,
  // and nothing is made into a texture.
  PictureCache(SDL_Renderer* renderer, std::string content_folder);
  void set_renderer(SDL_Renderer* renderer) { renderer_ = renderer; }

  // An id for a picture file under the content folder (-1 when it cannot be read, said in the
  // log unless `quiet`); the file's head gives its natural size without decoding it.
  int load(std::string_view path, bool quiet = false);
  // Why load refused a file it could read (a size past any drawn), or empty.
  std::string problem(std::string_view path) const;
  // A picture made in memory, every pixel transparent black; -1 when it cannot be made.
  int make(int w, int h);
  void set_pixels(int id, const Image& img);
  // The natural size, decoding once a file whose head did not tell it.
  void natural_size(int id, int& w, int& h);
  bool valid(int id) const { return id >= 0 && id < static_cast<int>(pics_.size()); }
  const Pic& pic(int id) const { return pics_[id]; }

  // The entry to draw `id` from at px_w x px_h: `id` itself, or one of its own for a second
  // or third size a frame draws the same file at (a button at two widths), so that each size
  // keeps a raster of its own. Each is bounded like any other picture.
  int sized(int id, int px_w, int px_h);
  // Counts a new frame and turns rasters finished ahead into textures.
  // With `adopt` false (a window's first frame, which should show as soon as it can), rasters
  // finished ahead stay on the side until a frame draws them or a later frame takes them in.
  void begin_frame(bool adopt = true);
  // The texture for drawing at px_w x px_h whole pixels, decoded at that size if need be (see
  // Pic::tex_w for the size it has); null when it cannot be decoded.
  SDL_Texture* texture_for(int id, int px_w, int px_h);
  // Starts rasterizing an SVG picture for drawing at px_w x px_h pixels. `now`: the picture
  // is drawn in this very frame, so neither the number under way nor the room the screen
  // leaves holds it back.
  void decode_ahead(int id, int px_w, int px_h, bool now = false);
  // Pictures a tap may bring on screen next, likeliest first, each at its drawn size:
  // rasterized ahead into the room the screen on show leaves, the tail that does not fit left
  // out, and those that fit kept before anything else the screen does not draw. Turns rasters
  // finished ahead into textures meanwhile. False while some that fit are still to come (the
  // workers were all taken, or a raster is not a texture yet): ask again a few frames later.
  struct Want {
    int id = -1;
    int px_w = 0, px_h = 0;
  };
  bool plan_ahead(std::span<const Want> wants);

  // Rasters kept on disk from now on (see RasterStore).
  void set_raster_store(std::shared_ptr<RasterStore> store) { raster_.set_store(std::move(store)); }
  size_t cached_bytes() const { return cached_; }
  // Everything the pictures hold: the textures, the spare textures and raster buffers kept
  // for reuse, and the rasters under way. The limit bounds this.
  size_t held_bytes() const;
  void set_limit(size_t bytes);
  // The limit follows the screen, a few canvases' worth of pixels (`canvas_bytes` each),
  // unless set_limit chose one.
  void set_canvas_bytes(size_t canvas_bytes);
  // The screen's scale changed. Pictures the last frames did not draw were rasterized for the
  // old one and are let go, with the spare textures (sizes of the old scale) and the rasters
  // under way; those drawn stand in, scaled, until their rasters at the new size are made.
  void release_other_sizes();
  // Textures let go and kept to be filled again, beside cached_bytes(): at most kSpares.
  size_t spare_bytes() const;

 private:
  bool decode(Pic& p, int px_w, int px_h);
  bool adopt(Pic& p, Raster r, int px_w, int px_h);
  int svg_width(const Pic& p, int px_w, int px_h) const;
  void adopt_finished();
  size_t ahead_bytes() const;
  void forget(int id);
  void touch(int id);
  void make_room(size_t incoming);
  void make_room(size_t incoming, long keep_since);

  SDL_Renderer* renderer_;
  std::string content_;
  std::vector<Pic> pics_;
  std::unordered_map<std::string, int> by_path_;
  // Files refused from their head (too large to draw), with why; bounded by the files named.
  std::unordered_map<std::string, std::string> problems_;
  int head_ = -1, tail_ = -1;
  size_t cached_ = 0;
  size_t limit_;
  bool limit_chosen_ = false;
  std::vector<uint32_t> convert_;
  struct Spare {
    int w = 0, h = 0;
    TexturePtr texture;
  };
  std::vector<Spare> spares_;  // textures let go, oldest first
  SvgRasterizer raster_{SvgRasterizer::default_threads()};
  std::vector<int> ahead_;  // pictures with a raster under way
  long frame_no_ = 0;
  size_t recent_bytes_ = 0;   // decoded pictures the last frame drew
  size_t planned_bytes_ = 0;  // what the last plan_ahead keeps room for
  std::vector<int> planned_;
};

}  // namespace vesk
