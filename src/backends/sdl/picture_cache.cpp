#include "backends/sdl/picture_cache.h"
#include "backends/sdl/png.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "backends/sdl/picture_limits.h"
#include "backends/sdl/svg_raster.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/gfx.h"

namespace vesk {
namespace {

// Until the screen's size is known. Then what is left of kPicturesAndFrames once the frame
// texture and a fade's kept scene (near two canvases between them, kFrameCanvases) are counted:
// on a larger screen those take more, and each view too, so fewer views are held (48 MB at
// 1080x2340, 36 MB at 1440x3120), and a whole play stays under 120 MB at either.
constexpr size_t kDefaultCacheLimit = size_t{48} << 20;
constexpr double kPicturesAndFrames = 62.0 * (1 << 20);
constexpr double kFrameCanvases = 1.75;
constexpr size_t kMinCacheLimit = size_t{16} << 20;
constexpr int kMaxSvgSide = kMaxPictureSide;
constexpr size_t kMaxAhead = 6;
constexpr size_t kAdoptPerFrame = size_t{4} << 20;
// Making a texture of a view's size costs the software renderer 4 ms (it clears fresh
// memory); one let go is kept a while for the next picture of the same size.
constexpr size_t kSpares = 3;
constexpr size_t kSpareMinBytes = size_t{1} << 20;
// Sizes of one file a frame may draw, each from a raster of its own.
constexpr int kSizesPerFrame = 3;

// The file's bytes; empty when it cannot be read (the rasterizer then says it failed).
std::string file_bytes(const std::string& path) {
  std::string out;
  read_file(path, out);
  return out;
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool is_png_file(const std::string& path) {
  unsigned char head[sizeof kPngSignature] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool whole = std::fread(head, 1, sizeof head, f) == sizeof head;
  std::fclose(f);
  return whole && std::equal(kPngSignature, kPngSignature + sizeof head, head);
}

uint32_t read_be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Leaves out the rows and columns past w x h: only the visible box and the size change, the
// pixels stay where they are.
void crop(Raster& r, int w, int h) {
  r.logical_w = w;
  r.logical_h = h;
  // The antialiased edge that made the raster translucent is often the part cut off: a view
  // opaque within the kept part is copied without blending, five times faster.
  if (!r.opaque && r.w > 0) {
    r.opaque = true;
    for (int y = 0; y < h && r.opaque; ++y) {
      const uint32_t* row = r.argb.data() + static_cast<size_t>(y) * r.w;
      for (int x = 0; x < w; ++x)
        if (row[x] >> 24 != 0xFF) {
          r.opaque = false;
          break;
        }
    }
  }
  int x1 = std::min(r.box_x + r.box_w, w), y1 = std::min(r.box_y + r.box_h, h);
  if (r.box_w <= 0 || x1 <= r.box_x || y1 <= r.box_y) {
    r.box_x = r.box_y = r.box_w = r.box_h = 0;
    return;
  }
  r.box_w = x1 - r.box_x;
  r.box_h = y1 - r.box_y;
}

bool resample(Raster& r, int w, int h) {
  Raster out;
  out.w = w;
  out.h = h;
  out.argb.resize(static_cast<size_t>(w) * h);
  SurfacePtr from(SDL_CreateRGBSurfaceWithFormatFrom(r.argb.data(), r.w, r.h, 32, r.w * 4,
                                                     SDL_PIXELFORMAT_ARGB8888));
  SurfacePtr to(SDL_CreateRGBSurfaceWithFormatFrom(out.argb.data(), w, h, 32, w * 4,
                                                   SDL_PIXELFORMAT_ARGB8888));
  if (!from || !to || SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0)
    return false;
  measure_raster(out);
  r = std::move(out);
  return true;
}

}  // namespace

// Pictures come and go in blocks of megabytes. glibc serves a block from its heap once a block
// that size has been freed (its mmap threshold rises to it), and a heap block freed stays
// resident while anything above it lives: a whole play at 1440x3120 held 30 MB that nothing
// used. With the threshold fixed, every such block is mapped on its own and given back when
// freed.
static void keep_large_blocks_apart() {
#if defined(__GLIBC__)
  static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 256 << 10) == 1; }();
  (void)once;
#endif
}

PictureCache::PictureCache(SDL_Renderer* renderer, std::string content_folder)
    : renderer_(renderer), content_(std::move(content_folder)), limit_(kDefaultCacheLimit) {
  keep_large_blocks_apart();
}

void PictureCache::set_limit(size_t bytes) {
  limit_ = bytes;
  limit_chosen_ = true;
  make_room(0);
}

void PictureCache::set_canvas_bytes(size_t canvas_bytes) {
  if (limit_chosen_) return;
  const double left = kPicturesAndFrames - kFrameCanvases * static_cast<double>(canvas_bytes);
  limit_ = std::max(kMinCacheLimit, static_cast<size_t>(std::max(left, 0.0)));
  make_room(0);
}

size_t PictureCache::ahead_bytes() const {
  size_t bytes = 0;
  for (int id : ahead_) bytes += static_cast<size_t>(pics_[id].ahead_w) * pics_[id].ahead_h * 4;
  return bytes;
}

size_t PictureCache::held_bytes() const {
  return cached_ + spare_bytes() + raster_.spare_bytes() + ahead_bytes();
}

void PictureCache::release_other_sizes() {
  for (int id = tail_; id >= 0;) {
    const int newer = pics_[id].prev;
    if (pics_[id].source == Source::Svg && pics_[id].drawn < frame_no_ - 1) forget(id);
    id = newer;
  }
  spares_.clear();
  // The workers finish the bands they took; the rest are never run, nobody holding the job.
  for (int id : ahead_) pics_[id].ahead.reset();
  ahead_.clear();
  raster_.drop_unheld();
}

size_t PictureCache::spare_bytes() const {
  size_t bytes = 0;
  for (const Spare& s : spares_) bytes += static_cast<size_t>(s.w) * s.h * 4;
  return bytes;
}

void PictureCache::begin_frame(bool adopt) {
  if (!renderer_) return;
  // What the last frame drew is what the next one most likely draws again.
  recent_bytes_ = 0;
  for (int id = head_; id >= 0; id = pics_[id].next)
    if (pics_[id].drawn >= frame_no_) recent_bytes_ += pics_[id].bytes;
  ++frame_no_;
  if (adopt) adopt_finished();
}

int PictureCache::load(std::string_view path, bool quiet) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(content_) / p;
  std::string full = p.lexically_normal().string();
  if (auto it = by_path_.find(full); it != by_path_.end()) return it->second;

  // Read the head now: it tells a missing file at load time and gives the natural size.
  unsigned char head[4096];
  size_t n = 0;
  if (std::FILE* f = std::fopen(full.c_str(), "rb")) {
    n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
  }
  if (n == 0) {
    if (!quiet) log_error("cannot read picture " + full);
    return -1;
  }
  Pic pic;
  pic.path = full;
  std::string_view text(reinterpret_cast<const char*>(head), n);
  std::string too_large;
  if (n >= 24 && std::equal(kPngSignature, kPngSignature + 8, head)) {
    const uint32_t w = read_be32(head + 16), h = read_be32(head + 20);
    too_large = picture_size_problem(w, h);
    pic.natural_w = static_cast<int>(w);
    pic.natural_h = static_cast<int>(h);
  } else if (text.find("<svg") != std::string_view::npos || p.extension() == ".svg") {
    pic.source = Source::Svg;
    if (!svg_size(text, pic.natural_w, pic.natural_h))
      pic.natural_w = pic.natural_h = 0;
    else
      too_large = picture_size_problem(pic.natural_w, pic.natural_h);
  }
  if (!too_large.empty()) {
    if (!quiet) log_error("cannot use picture " + full + ": " + too_large);
    problems_.insert_or_assign(full, std::move(too_large));
    return -1;
  }
  int id = static_cast<int>(pics_.size());
  pics_.push_back(std::move(pic));
  by_path_.emplace(full, id);
  return id;
}

std::string PictureCache::problem(std::string_view path) const {
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(content_) / p;
  auto it = problems_.find(p.lexically_normal().string());
  return it == problems_.end() ? std::string() : it->second;
}

int PictureCache::make(int w, int h) {
  if (w <= 0 || h <= 0) {
    log_error("cannot make a picture of " + std::to_string(w) + "x" + std::to_string(h));
    return -1;
  }
  TexturePtr t(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
  if (!t) {
    log_error(std::string("cannot make a picture: ") + SDL_GetError());
    return -1;
  }
  convert_.assign(static_cast<size_t>(w) * h, 0);
  SDL_UpdateTexture(t.get(), nullptr, convert_.data(), w * 4);
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  Pic pic;
  pic.source = Source::Memory;
  pic.natural_w = pic.tex_w = w;
  pic.natural_h = pic.tex_h = h;
  pic.texture = std::move(t);
  pics_.push_back(std::move(pic));
  return static_cast<int>(pics_.size()) - 1;
}

void PictureCache::set_pixels(int id, const Image& img) {
  if (!valid(id)) return;
  if (img.w <= 0 || img.h <= 0 || img.rgba.size() != static_cast<size_t>(img.w) * img.h * 4) {
    log_error("set_pixels: the image is not " + std::to_string(img.w) + "x" +
              std::to_string(img.h) + " RGBA");
    return;
  }
  Pic& pic = pics_[id];
  if (pic.source != Source::Memory) {
    // A file picture given pixels of its own stops being a file picture.
    forget(id);
    for (int e = pic.other; e >= 0; e = pics_[e].other) forget(e);
    pic.other = -1;
    pic.ahead.reset();
    pic.source = Source::Memory;
    by_path_.erase(pic.path);
  }
  if (!pic.texture || pic.tex_w != img.w || pic.tex_h != img.h) {
    pic.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STATIC, img.w, img.h));
    if (!pic.texture) return;
    SDL_SetTextureBlendMode(pic.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(pic.texture.get(), SDL_ScaleModeLinear);
    pic.natural_w = pic.tex_w = img.w;
    pic.natural_h = pic.tex_h = img.h;
  }
  convert_.resize(static_cast<size_t>(img.w) * img.h);
  SDL_ConvertPixels(img.w, img.h, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.w * 4,
                    SDL_PIXELFORMAT_ARGB8888, convert_.data(), img.w * 4);
  SDL_UpdateTexture(pic.texture.get(), nullptr, convert_.data(), img.w * 4);
}

void PictureCache::natural_size(int id, int& w, int& h) {
  w = h = 0;
  if (!valid(id)) return;
  Pic& pic = pics_[id];
  if (pic.natural_w == 0 && !pic.failed) {
    // Neither a PNG header nor a readable SVG tag: decode once to learn the size.
    SurfacePtr s(IMG_Load(pic.path.c_str()));
    if (s) {
      pic.natural_w = s->w;
      pic.natural_h = s->h;
    } else {
      log_error("cannot decode picture " + pic.path + ": " + IMG_GetError());
      pic.failed = true;
    }
  }
  w = pic.natural_w;
  h = pic.natural_h;
}

void PictureCache::touch(int id) {
  Pic& p = pics_[id];
  if (p.listed) {
    if (head_ == id) return;
    if (p.prev >= 0) pics_[p.prev].next = p.next;
    if (p.next >= 0) pics_[p.next].prev = p.prev;
    if (tail_ == id) tail_ = p.prev;
  }
  p.prev = -1;
  p.next = head_;
  if (head_ >= 0) pics_[head_].prev = id;
  head_ = id;
  if (tail_ < 0) tail_ = id;
  p.listed = true;
}

void PictureCache::forget(int id) {
  Pic& p = pics_[id];
  if (p.listed) {
    if (p.prev >= 0) pics_[p.prev].next = p.next;
    if (p.next >= 0) pics_[p.next].prev = p.prev;
    if (head_ == id) head_ = p.next;
    if (tail_ == id) tail_ = p.prev;
    p.prev = p.next = -1;
    p.listed = false;
    cached_ -= p.bytes;
  }
  if (p.texture && p.source != Source::Memory && p.bytes >= kSpareMinBytes) {
    if (spares_.size() >= kSpares) spares_.erase(spares_.begin());
    spares_.push_back({p.trim.w, p.trim.h, std::move(p.texture)});
  }
  p.texture.reset();
  p.bytes = 0;
  p.tex_w = p.tex_h = 0;
}

// Never what this frame has drawn: a screen that needs more than the limit keeps it all for
// as long as it is shown, rather than decoding its pictures again on every frame.
void PictureCache::make_room(size_t incoming) { make_room(incoming, frame_no_); }

void PictureCache::make_room(size_t incoming, long keep_since) {
  // What is kept for reuse goes before any picture.
  if (held_bytes() + incoming > limit_) raster_.drop_spares();
  auto pictures = [&] { return cached_ + ahead_bytes() + incoming; };
  while (tail_ >= 0 && pictures() > limit_ && pics_[tail_].drawn < keep_since) forget(tail_);
  // The spare textures count too, but one the incoming picture can take is as good as made.
  for (auto it = spares_.begin(); it != spares_.end() && held_bytes() + incoming > limit_;) {
    const size_t bytes = static_cast<size_t>(it->w) * it->h * 4;
    if (bytes == incoming && held_bytes() - bytes + incoming <= limit_)
      ++it;
    else
      it = spares_.erase(it);
  }
}

bool PictureCache::adopt(Pic& p, Raster r, int px_w, int px_h) {
  if (r.w <= 0) {
    log_error("cannot decode picture " + p.path);
    p.failed = true;
    return false;
  }
  if (px_w > 0 && px_h > 0 && (r.w != px_w || r.h != px_h)) {
    // Kept to its aspect, a raster covering the drawn size is at most a pixel over on one
    // side: that pixel is left out. Any other size is resampled once, here.
    if (r.w >= px_w && r.h >= px_h && r.w <= px_w + 1 && r.h <= px_h + 1)
      crop(r, px_w, px_h);
    else if (!resample(r, px_w, px_h)) {
      log_error("cannot scale picture " + p.path + ": " + SDL_GetError());
      p.failed = true;
      return false;
    }
  }
  // Keep only the visible box where it saves a quarter or more; a picture with nothing
  // visible keeps one transparent pixel.
  SDL_Rect box{r.box_x, r.box_y, r.box_w, r.box_h};
  const int lw = r.logical_w > 0 ? r.logical_w : r.w, lh = r.logical_h > 0 ? r.logical_h : r.h;
  if (box.w <= 0 || box.h <= 0)
    box = {0, 0, 1, 1};
  else if (static_cast<size_t>(box.w) * box.h * 4 > static_cast<size_t>(lw) * lh * 3)
    box = {0, 0, lw, lh};
  size_t bytes = static_cast<size_t>(box.w) * box.h * 4;
  make_room(bytes);
  auto spare = std::find_if(spares_.begin(), spares_.end(),
                            [&](const Spare& s) { return s.w == box.w && s.h == box.h; });
  if (spare != spares_.end()) {
    p.texture = std::move(spare->texture);
    spares_.erase(spare);
  } else {
    // None of its size: the spares kept past the limit for one go first.
    while (!spares_.empty() && held_bytes() + bytes > limit_) spares_.erase(spares_.begin());
    p.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      box.w, box.h));
  }
  const uint32_t* first = r.argb.data() + static_cast<size_t>(box.y) * r.w + box.x;
  if (!p.texture || SDL_UpdateTexture(p.texture.get(), nullptr, first, r.w * 4) != 0) {
    log_error("cannot make a texture for " + p.path + ": " + SDL_GetError());
    p.texture.reset();
    p.failed = true;
    return false;
  }
  SDL_SetTextureBlendMode(p.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(p.texture.get(), SDL_ScaleModeLinear);
  raster_.recycle(std::move(r.argb));
  // A buffer kept for the next raster is held memory like any texture.
  if (held_bytes() + bytes > limit_) raster_.drop_spares();
  p.opaque = r.opaque;
  p.tex_w = r.logical_w > 0 ? r.logical_w : r.w;
  p.tex_h = r.logical_h > 0 ? r.logical_h : r.h;
  p.trim = box;
  p.bytes = bytes;
  cached_ += bytes;
  return true;
}

bool PictureCache::decode(Pic& p, int px_w, int px_h) {
  if (p.source == Source::Svg && px_w > 0 && p.natural_w > 0 && p.natural_h > 0) {
    // In bands on the workers, this thread taking its share; a raster started ahead at this
    // size is the one to wait for.
    std::shared_ptr<SvgRasterizer::Job> job = std::move(p.ahead);
    // No longer under way beside the texture it becomes, which make_room counts.
    std::erase(ahead_, static_cast<int>(&p - pics_.data()));
    if (!job || p.ahead_w != px_w || p.ahead_h != px_h)
      job = raster_.start(file_bytes(p.path), p.natural_w, p.natural_h, svg_width(p, px_w, px_h));
    return adopt(p, raster_.finish(job), px_w, px_h);
  }
  SurfacePtr s;
  if (p.source == Source::Svg) {
    if (SDL_RWops* rw = SDL_RWFromFile(p.path.c_str(), "rb")) {
      s.reset(IMG_LoadSizedSVG_RW(rw, px_w, 0));
      SDL_RWclose(rw);
    }
  } else if (is_png_file(p.path)) {
    // Through libpng's own file reader, which has said its one error line when it fails:
    // SDL_image's reader loops for ever on some damaged files.
    Image img;
    if (!read_png(p.path, img)) {
      p.failed = true;
      return false;
    }
    SurfacePtr rgba(SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.w, img.h, 32, img.w * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
    if (rgba) s.reset(SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  } else {
    s.reset(IMG_Load(p.path.c_str()));
  }
  if (!s) {
    log_error("cannot decode picture " + p.path + ": " + IMG_GetError());
    p.failed = true;
    return false;
  }
  if (p.natural_w == 0 && p.source != Source::Svg) {
    p.natural_w = s->w;
    p.natural_h = s->h;
  }
  // The renderer draws into ARGB8888; a texture in that format is copied without converting
  // every pixel on every draw.
  Raster r;
  r.w = s->w;
  r.h = s->h;
  r.argb.resize(static_cast<size_t>(r.w) * r.h);
  if (SDL_ConvertPixels(r.w, r.h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                        r.argb.data(), r.w * 4) != 0) {
    log_error("cannot convert picture " + p.path + ": " + SDL_GetError());
    p.failed = true;
    return false;
  }
  measure_raster(r);
  return adopt(p, std::move(r), px_w, px_h);
}

int PictureCache::sized(int id, int px_w, int px_h) {
  if (pics_[id].source != Source::Svg || pics_[id].natural_w <= 0 || pics_[id].natural_h <= 0)
    return id;
  px_w = std::clamp(px_w, 1, kMaxSvgSide);
  px_h = std::clamp(px_h, 1, kMaxSvgSide);
  // An entry serves one size a frame: one this frame drew at another size is taken.
  auto free_for = [&](const Pic& p) {
    return p.drawn < frame_no_ || (p.want_w == px_w && p.want_h == px_h);
  };
  for (int e = id; e >= 0; e = pics_[e].other)
    if (pics_[e].texture && pics_[e].tex_w == px_w && pics_[e].tex_h == px_h && free_for(pics_[e]))
      return e;
  // None has that size yet: the first free one takes it, so a picture that grows from frame to
  // frame stays one entry.
  int last = id, count = 0;
  for (int e = id; e >= 0; last = e, e = pics_[e].other, ++count)
    if (free_for(pics_[e])) return e;
  if (count >= kSizesPerFrame) return id;  // drawn scaled, as any further size is
  Pic more;
  more.path = pics_[id].path;
  more.source = Source::Svg;
  more.natural_w = pics_[id].natural_w;
  more.natural_h = pics_[id].natural_h;
  pics_.push_back(std::move(more));
  const int added = static_cast<int>(pics_.size()) - 1;
  pics_[last].other = added;
  return added;
}

SDL_Texture* PictureCache::texture_for(int id, int px_w, int px_h) {
  Pic& p = pics_[id];
  if (p.source == Source::Memory) return p.texture.get();
  if (p.failed) return nullptr;
  px_w = std::clamp(px_w, 1, kMaxSvgSide);
  px_h = std::clamp(px_h, 1, kMaxSvgSide);
  if (p.source == Source::File) {
    // Decoded at its own size and scaled when drawn otherwise: the game draws no picture
    // file but SVGs, and a small PNG blown up would take far more memory as a raster.
    if (!p.texture) {
      if (p.natural_w > 0) make_room(static_cast<size_t>(p.natural_w) * p.natural_h * 4);
      if (!decode(p, 0, 0)) return nullptr;
    }
  } else if (p.source == Source::Svg && (p.natural_w <= 0 || p.natural_h <= 0)) {
    // Without a size of its own the rasterizer divides by zero when asked for one; its own
    // choice of size is the only safe one.
    if (!p.texture && !decode(p, 0, 0)) return nullptr;
  } else if (!p.texture || p.tex_w != px_w || p.tex_h != px_h) {
    // A raster of exactly the drawn size is copied pixel for pixel, the renderer's fast path.
    // A size that changes from frame to frame (a picture growing), or a second size in one
    // frame, is drawn scaled from the raster there is until it settles.
    const bool settled = p.want_w == px_w && p.want_h == px_h;
    if (!p.texture || (settled && p.drawn < frame_no_)) {
      forget(id);
      if (p.natural_w > 0) make_room(static_cast<size_t>(px_w) * px_h * 4);
      if (!decode(p, px_w, px_h)) return nullptr;
    }
  }
  p.want_w = px_w;
  p.want_h = px_h;
  touch(id);
  p.drawn = frame_no_;
  return p.texture.get();
}

// The width at which the picture, kept to its own aspect, covers px_w x px_h.
int PictureCache::svg_width(const Pic& p, int px_w, int px_h) const {
  int nw = std::max(p.natural_w, 1), nh = std::max(p.natural_h, 1);
  float s = std::max(static_cast<float>(px_w) / static_cast<float>(nw),
                     static_cast<float>(px_h) / static_cast<float>(nh));
  return std::clamp(static_cast<int>(std::ceil(static_cast<float>(nw) * s)), 1, kMaxSvgSide);
}

// `now`: the picture is drawn in this very frame, so neither the number under way nor the
// room the screen leaves holds it back.
void PictureCache::decode_ahead(int id, int px_w, int px_h, bool now) {
  Pic& p = pics_[id];
  if (p.source != Source::Svg || p.failed || p.ahead || p.natural_w <= 0 || p.natural_h <= 0 ||
      (!now && ahead_.size() >= kMaxAhead))
    return;
  px_w = std::clamp(px_w, 1, kMaxSvgSide);
  px_h = std::clamp(px_h, 1, kMaxSvgSide);
  if (p.texture && p.tex_w == px_w && p.tex_h == px_h) return;
  // Only into room the screen on show leaves: never at the cost of what it draws.
  size_t guess = static_cast<size_t>(px_w) * px_h * 4;
  if (!now && (recent_bytes_ + planned_bytes_ + guess > limit_ ||
               (!ahead_.empty() && ahead_bytes() + guess > limit_)))
    return;
  // Drawn this frame, it comes whatever the limit says; what the limit does not hold beside it
  // goes now rather than once it is in.
  if (now) make_room(guess);
  p.ahead = raster_.start(file_bytes(p.path), p.natural_w, p.natural_h, svg_width(p, px_w, px_h));
  p.ahead_w = px_w;
  p.ahead_h = px_h;
  ahead_.push_back(id);
}

bool PictureCache::plan_ahead(std::span<const Want> wants) {
  adopt_finished();
  // Room beside what the screen on show draws, which stays.
  size_t shown = 0;
  for (int id = head_; id >= 0; id = pics_[id].next)
    if (pics_[id].drawn >= frame_no_) shown += pics_[id].bytes;
  // The spares kept for reuse give way to what is planned (make_room lets them go first).
  const size_t room = limit_ > shown ? limit_ - shown : 0;
  size_t used = 0;
  bool more = false;
  planned_.clear();
  for (const Want& w : wants) {
    if (!valid(w.id)) continue;
    Pic& p = pics_[w.id];
    if (p.source != Source::Svg || p.failed || p.natural_w <= 0 || p.natural_h <= 0 ||
        p.drawn >= frame_no_ || std::find(planned_.begin(), planned_.end(), w.id) != planned_.end())
      continue;
    const int pw = std::clamp(w.px_w, 1, kMaxSvgSide), ph = std::clamp(w.px_h, 1, kMaxSvgSide);
    const bool have = p.texture && p.tex_w == pw && p.tex_h == ph;
    const size_t bytes = have ? p.bytes : static_cast<size_t>(pw) * ph * 4;
    if (used + bytes > room) break;
    used += bytes;
    planned_.push_back(w.id);
    if (have) continue;
    more = true;
    if (p.ahead && p.ahead_w == pw && p.ahead_h == ph) continue;
    if (ahead_.size() >= kMaxAhead) continue;
    if (!ahead_.empty() && ahead_bytes() + static_cast<size_t>(pw) * ph * 4 > limit_) continue;
    if (!p.ahead) ahead_.push_back(w.id);
    p.ahead = raster_.start(file_bytes(p.path), p.natural_w, p.natural_h, svg_width(p, pw, ph));
    p.ahead_w = pw;
    p.ahead_h = ph;
  }
  // The likeliest last, so it ends up first: what makes room for one goes before any of them.
  for (auto it = planned_.rbegin(); it != planned_.rend(); ++it)
    if (pics_[*it].texture) touch(*it);
  planned_bytes_ = used;
  return !more;
}

// Rasters finished ahead become textures at the start of a frame, so the frame that first
// draws them only copies them; a few megabytes a frame, since making a texture copies it (a
// view's eight overlays at once would cost a frame 15 ms).
void PictureCache::adopt_finished() {
  // Rasters started ahead and then replaced by one of another size are let go here too.
  raster_.drop_unheld();
  size_t adopted = 0;
  for (size_t i = 0; i < ahead_.size() && adopted < kAdoptPerFrame;) {
    Pic& p = pics_[ahead_[i]];
    if (p.ahead && !SvgRasterizer::done(*p.ahead)) {
      ++i;
      continue;
    }
    const int id = ahead_[i];
    ahead_.erase(ahead_.begin() + static_cast<std::ptrdiff_t>(i));
    if (std::shared_ptr<SvgRasterizer::Job> job = std::move(p.ahead)) {
      Raster r = raster_.finish(job);
      size_t bytes = static_cast<size_t>(r.box_w) * r.box_h * 4;
      make_room(bytes, frame_no_ - 1);
      // The spares give way to it in adopt().
      if (cached_ + ahead_bytes() + bytes <= limit_) {
        forget(id);
        if (adopt(p, std::move(r), p.ahead_w, p.ahead_h)) touch(id);
        adopted += bytes;
      }
    }
  }
}

}  // namespace vesk
