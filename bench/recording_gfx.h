// A renderer in front of the real one (pictures, text and geometry pass through the null
// renderer's forwarding) that can write down one frame's drawing, and the same
// drawing done with SDL alone: the floor of a game frame is SDL putting the same pictures,
// rectangles and glyph quads on the same 1080x2340 software surface.
#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/gfx.h"
#include "engine/services/null_gfx.h"

namespace vesk::figures {

// Wraps a real renderer so that one frame can be captured as a list of calls, then gives that list
// two uses: a text file for another program, and a replay through plain SDL that can be timed.
// Recording and forwarding are separate switches, so the same scene can be drawn, captured, both
// or neither. Picture origins are noted at load time whatever the switches say, because a recorded
// call carries just the picture's id. The replay does its decoding, culling and layout in its
// constructor, so that drawing is left with SDL calls alone.
class RecordingGfx final : public NullGfx {
 public:
  enum class Kind { Picture, Rect, Text, Overlay };
  // One recorded call with its arguments. Fields that a kind does not use keep neutral values:
  // text leaves dst and color empty because its vertices carry both position and colour, and other
  // kinds have atlas -1.
  struct Call {
    Kind kind;
    Picture picture;
    Rect dst;  // canvas units; screen pixels for an overlay
    float rotation = 0;
    Color color;
    float fill = 1;
    int atlas = -1;
    std::vector<TextVertex> verts;
    Vec2 origin;
  };
  struct Source {
    std::string path;  // empty for a picture made in memory
    int w = 0, h = 0;
  };

  // The base is initialised before inner_, so *inner is read before the pointer is moved from. The
  // renderer must not be null.
  explicit RecordingGfx(std::unique_ptr<Gfx> inner) : NullGfx(*inner), inner_(std::move(inner)) {}

  // Draw through to the real renderer (a game frame) or not at all (everything but drawing).
  void set_forward(bool on) { forward_ = on; }
  // Write down the calls of the frames that follow.
  void set_recording(bool on) {
    // Switching on starts an empty list, even if recording was on already. Switching off keeps the
    // list for reading. Frames are not marked off in it, so to hold one frame, switch off after
    // that frame.
    recording_ = on;
    if (on) calls_.clear();
  }
  const std::vector<Call>& calls() const { return calls_; }
  // Null for a picture that was not loaded, made or filled through this object. The pointer stays
  // good as more pictures are added, since a map does not move its entries.
  const Source* source(Picture p) const {
    auto it = sources_.find(p.id);
    return it == sources_.end() ? nullptr : &it->second;
  }
  Gfx& inner() { return *inner_; }

  Picture load_picture(std::string_view path) override {
    Picture p = inner_->load_picture(path);
    // A failed load leaves no entry. The size stays unset here, because a picture with a path is
    // decoded again from its file by the replay.
    if (p) sources_[p.id].path = std::string(path);
    return p;
  }
  Picture make_picture(int w, int h) override {
    Picture p = inner_->make_picture(w, h);
    if (p) sources_[p.id] = {"", w, h};
    return p;
  }
  void set_pixels(Picture p, const Image& pixels) override {
    inner_->set_pixels(p, pixels);
    // New pixels make any earlier path untrue, so the entry becomes that of a picture made in
    // memory, with the size of the new image.
    if (p) sources_[p.id] = {"", pixels.w, pixels.h};
  }
  void begin_frame() override {
    // This and end_frame() obey the same switch. Change forwarding between frames, or the real
    // renderer gets one of the pair without the other.
    if (forward_) inner_->begin_frame();
  }
  void draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) override {
    if (recording_) calls_.push_back({Kind::Picture, p, dst, rotation, tint, fill, -1, {}, {}});
    if (forward_) inner_->draw_picture(p, dst, rotation, tint, fill);
  }
  void draw_rect(Rect dst, Color color, float rotation) override {
    if (recording_) calls_.push_back({Kind::Rect, {}, dst, rotation, color, 1, -1, {}, {}});
    if (forward_) inner_->draw_rect(dst, color, rotation);
  }
  void draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin,
                 float rotation) override {
    // The span does not own its vertices, so they are copied; the recorded call can then outlive
    // the caller's buffer.
    if (recording_)
      calls_.push_back(
          {Kind::Text, {}, {}, rotation, {}, 1, atlas, {verts.begin(), verts.end()}, origin});
    if (forward_) inner_->draw_text(atlas, verts, origin, rotation);
  }
  void draw_overlay(Picture p, Rect screen_px, Color tint) override {
    if (recording_) calls_.push_back({Kind::Overlay, p, screen_px, 0, tint, 1, -1, {}, {}});
    if (forward_) inner_->draw_overlay(p, screen_px, tint);
  }
  void prepare_picture(Picture p, Rect dst) override {
    // Passed on but not recorded, so neither the draw list nor the replay shows it.
    if (forward_) inner_->prepare_picture(p, dst);
  }
  void end_frame() override {
    if (forward_) inner_->end_frame();
  }

 private:
  std::unique_ptr<Gfx> inner_;
  // With these two defaults the object starts as a plain pass-through.
  bool forward_ = true;
  bool recording_ = false;
  std::vector<Call> calls_;
  std::map<int, Source> sources_;
};

// The recorded frame as the list of what it draws, in screen pixels, that the independent
// floor program (floors/bare_frame.cpp) reads. Pictures are named by their content path.
inline bool write_draw_list(const RecordingGfx& rec, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  // The canvas's place on the screen is taken from two mapped corners. The one scale k, from the
  // width, serves both axes: with o.x = 40 and k = 2, canvas x 10 lands on screen x 60.
  const Vec2 o = rec.canvas_to_screen({0, 0});
  const Vec2 e = rec.canvas_to_screen({kCanvasWidth, kCanvasHeight});
  const float k = (e.x - o.x) / kCanvasWidth;
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  for (const RecordingGfx::Call& c : rec.calls()) {
    const int r = byte(c.color.r), g = byte(c.color.g), b = byte(c.color.b), a = byte(c.color.a);
    switch (c.kind) {
      case RecordingGfx::Kind::Picture: {
        const RecordingGfx::Source* s = rec.source(c.picture);
        // A picture of unknown origin cannot be named, so its line is left out. One made in memory
        // is still written, with "-" for its path.
        if (!s) break;
        std::fprintf(f, "picture %s %.2f %.2f %.2f %.2f %.3f %d %d %d %d %.4f\n",
                     s->path.empty() ? "-" : s->path.c_str(), o.x + c.dst.x * k, o.y + c.dst.y * k,
                     c.dst.w * k, c.dst.h * k, c.rotation, r, g, b, a, c.fill);
        break;
      }
      case RecordingGfx::Kind::Rect:
        std::fprintf(f, "rect %.2f %.2f %.2f %.2f %d %d %d %d\n", o.x + c.dst.x * k,
                     o.y + c.dst.y * k, c.dst.w * k, c.dst.h * k, r, g, b, a);
        break;
      case RecordingGfx::Kind::Overlay:
        std::fprintf(f, "overlay %.2f %.2f %.2f %.2f %d %d %d %d\n", c.dst.x, c.dst.y, c.dst.w,
                     c.dst.h, r, g, b, a);
        break;
      case RecordingGfx::Kind::Text: {
        // The count matches the loop below, which ignores an incomplete last quad: 10 vertices
        // give 2 quads, starting at 0 and 4.
        std::fprintf(f, "text %zu\n", c.verts.size() / 4);
        // Vertices are relative to the text's origin and turn about it, before scaling. At 90
        // degrees a vertex at (10, 0) goes to (0, 10) from the origin.
        float t = c.rotation * 3.14159265f / 180, cs = std::cos(t), sn = std::sin(t);
        for (size_t q = 0; q + 3 < c.verts.size(); q += 4) {
          // Each glyph becomes the upright box around its four turned corners. The limits start
          // inside out so that the first corner replaces all four.
          float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
          for (int i = 0; i < 4; ++i) {
            const TextVertex& v = c.verts[q + static_cast<size_t>(i)];
            float x = o.x + (c.origin.x + v.pos.x * cs - v.pos.y * sn) * k;
            float y = o.y + (c.origin.y + v.pos.x * sn + v.pos.y * cs) * k;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
          }
          // Just the opacity is written, not the colour: the larger of two opposite corners, so a
          // glyph that fades across its quad counts at its stronger end.
          std::fprintf(f, "%.2f %.2f %.2f %.2f %d\n", x0, y0, x1 - x0, y1 - y0,
                       byte(std::max(c.verts[q].color.a, c.verts[q + 2].color.a)));
        }
        break;
      }
    }
  }
  // Closing flushes the buffered text, so a failure at that last write is reported too.
  return std::fclose(f) == 0;
}

// The recorded frame, replayed with SDL calls only. Pictures are decoded once, up front, at
// the size they are drawn, in the surface's own format, and copied without blending where
// they are opaque; translucent fills go through SDL's fast constant-alpha copy: the best a
// hand-written SDL program would do.
class DirectSdlFrame {
 public:
  // The renderer must exist before any texture, and the scale and origin before add(), which turns
  // canvas units into pixels. The recording is used here alone and need not outlive the
  // constructor.
  DirectSdlFrame(const RecordingGfx& rec, const std::string& content, int w, int h) {
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    r_ = SDL_CreateSoftwareRenderer(screen_);
    Vec2 o = rec.canvas_to_screen({0, 0});
    Vec2 e = rec.canvas_to_screen({kCanvasWidth, kCanvasHeight});
    scale_ = (e.x - o.x) / kCanvasWidth;
    ox_ = o.x;
    oy_ = o.y;
    canvas_ = {static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y)),
               static_cast<int>(std::ceil(e.x - o.x)), static_cast<int>(std::ceil(e.y - o.y))};
    atlas_ = make_atlas();
    for (const auto& c : rec.calls()) add(rec, c, content);
  }
  // Textures go before their renderer, since destroying an SDL renderer frees its textures as
  // well. The surface goes last because the renderer draws into it. The operations only borrow
  // textures, so there is nothing to free for them.
  ~DirectSdlFrame() {
    for (auto& [key, t] : textures_) SDL_DestroyTexture(t.texture);
    if (atlas_) SDL_DestroyTexture(atlas_);
    SDL_DestroyRenderer(r_);
    SDL_FreeSurface(screen_);
  }
  // A copy would hold the same SDL pointers and destroy them a second time.
  DirectSdlFrame(const DirectSdlFrame&) = delete;
  DirectSdlFrame& operator=(const DirectSdlFrame&) = delete;

  void draw() {
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    // The clear covers the whole surface, bars outside the canvas included; the clip set next then
    // keeps the operations within the canvas.
    SDL_RenderClear(r_);
    SDL_RenderSetClipRect(r_, &canvas_);
    for (const Op& op : ops_) draw(op);
    // Runs whatever SDL still has queued, so that a caller timing draw() measures the drawing
    // itself.
    SDL_RenderFlush(r_);
  }
  // This is not the number of recorded calls: invisible ones are dropped, and a translucent fill
  // 200 pixels high counts as four strips.
  size_t operations() const { return ops_.size(); }
  // What each SDL call of the frame costs alone, costliest first, as "ms  what".
  std::vector<std::pair<double, std::string>> costliest(size_t count);

 private:
  // A plain handle, copied freely; the map textures_ owns the SDL texture. Source rectangles count
  // from the corner of box, while placement on screen counts from the corner of the whole raster.
  struct Texture {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    int w = 0, h = 0;  // the whole raster
    SDL_Rect box{};    // its visible part, which is all the texture holds
  };
  // A call made ready to draw: dst and verts are in screen pixels and src in texture pixels. The
  // texture is borrowed from textures_.
  struct Op {
    RecordingGfx::Kind kind = RecordingGfx::Kind::Rect;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double rotation = 0;
    SDL_Color rgba{};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
  };

  // Out-of-range values are clamped before rounding: 0.5 gives 128, and 1.2 gives 255.
  static Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
  }
  SDL_FRect to_screen(Rect r) const {
    return {ox_ + r.x * scale_, oy_ + r.y * scale_, r.w * scale_, r.h * scale_};
  }
  // Touching an edge is not enough: a rectangle at x = -10 with width 10 ends at 0 and is dropped.
  static bool intersects_canvas(Rect r) {
    return r.x < kCanvasWidth && r.y < kCanvasHeight && r.x + r.w > 0 && r.y + r.h > 0;
  }

  SDL_Texture* make_atlas() {
    const int side = 1024;
    std::vector<uint32_t> px(size_t{side} * side);
    // Every third pixel is faint and the others are solid, so glyph quads meet both kinds of
    // alpha. White leaves the vertex colours as they are.
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 3 ? 0xFFu : 0x40u) << 24 | 0xFFFFFF;
    SDL_Texture* t =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    SDL_UpdateTexture(t, nullptr, px.data(), side * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  // A width of 0 asks for the natural size; a height of 0 keeps the aspect. The loader leaves the
  // stream open, hence the close here. The caller frees the surface, which is null on failure.
  static SDL_Surface* load_svg(const std::string& path, int width) {
    SDL_Surface* img = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
      img = IMG_LoadSizedSVG_RW(rw, width, 0);
      SDL_RWclose(rw);
    }
    return img;
  }

  // An SVG is rasterized wide enough to cover the drawn rectangle on both sides, as the
  // game does (the rasterizer keeps the aspect).
  Texture texture(const RecordingGfx::Source& s, float draw_w, float draw_h,
                  const std::string& content) {
    std::string full = s.path.empty() || s.path[0] == '/' ? s.path : content + "/" + s.path;
    int want_w = 0;
    if (full.ends_with(".svg")) {
      if (SDL_Surface* natural = load_svg(full, 0)) {
        // The larger ratio wins, so that neither side falls short. A 100x50 drawing shown at
        // 300x200 has ratios 3 and 4, so it is rasterized 400 wide and comes out 400x200.
        float k = std::max(draw_w / static_cast<float>(natural->w),
                           draw_h / static_cast<float>(natural->h));
        want_w = static_cast<int>(std::ceil(static_cast<float>(natural->w) * k));
        SDL_FreeSurface(natural);
      }
    }
    // An SVG gets one texture for each width it needs. Other files always have width 0 in their
    // key, so one decoding serves every size they are drawn at.
    std::string key = s.path + "@" + std::to_string(s.path.empty() ? s.w : want_w);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Surface* img = nullptr;
    if (s.path.empty()) {
      // The recorder keeps the size of such a picture but not its pixels, so a half-transparent
      // white one stands in for it and is blended.
      img = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_FillRect(img, nullptr, 0x80FFFFFF);
    } else {
      if (full.ends_with(".svg")) {
        img = load_svg(full, want_w);
      } else {
        img = IMG_Load(full.c_str());
      }
    }
    Texture t;
    if (img) {
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(img);
      // A mostly transparent picture (an overlay the size of a view) is kept as its visible
      // part only: blending transparent pixels costs as much as visible ones.
      t.opaque = true;
      // The bounds start inside out; if no pixel is visible, x1 stays -1.
      int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
      for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface may pad its rows beyond the width.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
          t.opaque = t.opaque && row[x] >> 24 == 0xFF;
          if (row[x] >> 24)
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
        }
      }
      t.w = argb->w;
      t.h = argb->h;
      // The bounds are inclusive, hence the + 1: columns 10 to 19 are 10 wide. A wholly
      // transparent picture still gets one pixel, as a texture cannot be empty.
      t.box = x1 < 0 ? SDL_Rect{0, 0, 1, 1} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
      SDL_Surface* part =
          SDL_CreateRGBSurfaceWithFormat(0, t.box.w, t.box.h, 32, SDL_PIXELFORMAT_ARGB8888);
      // With blending off, the blit copies alpha and colour unchanged. Blended onto the empty
      // surface, translucent pixels would come out darker.
      SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(argb, &t.box, part, nullptr);
      t.texture = SDL_CreateTextureFromSurface(r_, part);
      SDL_FreeSurface(part);
      SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
      SDL_FreeSurface(argb);
    }
    // A failed decoding is stored as well, with a null texture; add() then drops the calls that
    // use it.
    textures_[key] = t;
    return t;
  }

  // Appends the operations for one call, or none if it would show nothing. Calls must come in
  // recorded order, since later operations paint over earlier ones.
  void add(const RecordingGfx& rec, const RecordingGfx::Call& c, const std::string& content) {
    Op op;
    op.kind = c.kind;
    op.rgba = {byte(c.color.r), byte(c.color.g), byte(c.color.b), byte(c.color.a)};
    switch (c.kind) {
      case RecordingGfx::Kind::Picture: {
        const RecordingGfx::Source* s = rec.source(c.picture);
        if (!s || c.fill <= 0 || c.color.a <= 0 || !intersects_canvas(c.dst)) return;
        SDL_FRect d = to_screen(c.dst);
        Texture t = texture(*s, std::fabs(d.w), std::fabs(d.h), content);
        if (!t.texture) return;
        op.texture = t.texture;
        // A partial fill shows the left columns only. With a raster 200 wide, drawn 400 wide at
        // fill 0.25, 50 columns cover 100 pixels, so kx is 2. If the visible box spans columns 10
        // to 70, it is cut at 50: src is 40 wide, and dst starts 20 pixels in and is 80 wide. At
        // least one column is kept so that kx never divides by zero.
        int cols = std::max(1, static_cast<int>(std::lround(t.w * std::fmin(c.fill, 1))));
        d.w *= std::fmin(c.fill, 1);
        int sx1 = std::min(t.box.x + t.box.w, cols);
        // The visible part lies wholly beyond the filled columns.
        if (sx1 <= t.box.x) return;
        op.src = {0, 0, sx1 - t.box.x, t.box.h};
        float kx = d.w / static_cast<float>(cols), ky = d.h / static_cast<float>(t.h);
        op.dst = {d.x + static_cast<float>(t.box.x) * kx, d.y + static_cast<float>(t.box.y) * ky,
                  static_cast<float>(op.src.w) * kx, static_cast<float>(op.src.h) * ky};
        op.rotation = c.rotation;
        // Copying without blending needs a raster with no translucent pixel, full opacity and no
        // rotation; anything else must let the frame beneath show.
        op.blend = t.opaque && c.color.a >= 1 && c.rotation == 0 ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND;
        break;
      }
      case RecordingGfx::Kind::Rect:
        if (c.color.a <= 0 || !intersects_canvas(c.dst)) return;
        op.dst = to_screen(c.dst);
        op.blend = c.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (op.blend == SDL_BLENDMODE_BLEND) return add_translucent(op);
        break;
      case RecordingGfx::Kind::Overlay:
        if (c.color.a <= 0) return;
        // An overlay is already in screen pixels, so it skips the scaling and the canvas test. It
        // is replayed as a fill of its tint.
        op.dst = {c.dst.x, c.dst.y, c.dst.w, c.dst.h};
        return add_translucent(op);
      case RecordingGfx::Kind::Text: {
        float a = c.rotation * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        for (size_t q = 0; q + 3 < c.verts.size(); q += 4) {
          const TextVertex* v = &c.verts[q];
          // Opposite corners sharing an x or a y enclose no area.
          if (v[2].pos.x == v[0].pos.x || v[2].pos.y == v[0].pos.y) continue;
          if (v[0].color.a <= 0 && v[2].color.a <= 0) continue;
          // Skipped quads leave no vertices behind, so indices count from what was kept, not from
          // q. The second kept quad has base 4 and gives 4, 5, 6 and 4, 6, 7.
          int base = static_cast<int>(op.verts.size());
          for (int i = 0; i < 4; ++i) {
            float x = c.origin.x + v[i].pos.x * cs - v[i].pos.y * sn;
            float y = c.origin.y + v[i].pos.x * sn + v[i].pos.y * cs;
            op.verts.push_back(
                {{std::round(ox_ + x * scale_), std::round(oy_ + y * scale_)},
                 {byte(v[i].color.r), byte(v[i].color.g), byte(v[i].color.b), byte(v[i].color.a)},
                 {v[i].uv.x, v[i].uv.y}});
          }
          for (int k : {0, 1, 2, 0, 2, 3}) op.indices.push_back(base + k);
        }
        if (op.verts.empty()) return;
        break;
      }
    }
    ops_.push_back(std::move(op));
  }

  void draw(const Op& op) {
    switch (op.kind) {
      case RecordingGfx::Kind::Picture:
        // Colour, opacity and blending stay set on a texture, and operations share textures, so
        // all three are set for every draw.
        SDL_SetTextureColorMod(op.texture, op.rgba.r, op.rgba.g, op.rgba.b);
        SDL_SetTextureAlphaMod(op.texture, op.rgba.a);
        SDL_SetTextureBlendMode(op.texture, op.blend);
        if (op.rotation == 0)
          SDL_RenderCopyF(r_, op.texture, &op.src, &op.dst);
        else
          SDL_RenderCopyExF(r_, op.texture, &op.src, &op.dst, op.rotation, nullptr, SDL_FLIP_NONE);
        break;
      case RecordingGfx::Kind::Rect:
      case RecordingGfx::Kind::Overlay:
        // Opaque rectangles arrive here; add() has turned translucent ones into picture strips.
        SDL_SetRenderDrawBlendMode(r_, op.blend);
        SDL_SetRenderDrawColor(r_, op.rgba.r, op.rgba.g, op.rgba.b, op.rgba.a);
        SDL_RenderFillRectF(r_, &op.dst);
        break;
      case RecordingGfx::Kind::Text:
        SDL_RenderGeometry(r_, atlas_, op.verts.data(), static_cast<int>(op.verts.size()),
                           op.indices.data(), static_cast<int>(op.indices.size()));
        break;
    }
  }
  static std::string describe(const Op& op) {
    // The names follow the order of Kind and must change with it.
    static const char* kKinds[] = {"picture", "rect", "text", "overlay"};
    std::string s = kKinds[static_cast<int>(op.kind)];
    if (op.kind == RecordingGfx::Kind::Text)
      return s + " " + std::to_string(op.verts.size() / 4) + " glyphs";
    s += " " + std::to_string(std::lround(op.dst.w)) + "x" + std::to_string(std::lround(op.dst.h)) +
         " at " + std::to_string(std::lround(op.dst.x)) + "," +
         std::to_string(std::lround(op.dst.y));
    if (op.kind == RecordingGfx::Kind::Picture)
      s += " from " + std::to_string(op.src.w) + "x" + std::to_string(op.src.h);
    return s + (op.blend == SDL_BLENDMODE_NONE ? ", copied" : ", blended");
  }

  // SDL blends a filled rectangle pixel by pixel with divisions; copying an opaque texture of
  // the colour at constant alpha takes its fast path. So a translucent fill is strips of one.
  void add_translucent(const Op& fill) {
    constexpr int kRows = 64;
    // Position and size are cut to whole pixels, with at least one pixel each way, then clipped to
    // the screen. An x of -10.5 and width 50.9 become columns 0 to 40. The clipping also keeps a
    // strip's source within the texture, which is as wide as the screen.
    int x0 = std::max(static_cast<int>(fill.dst.x), 0);
    int y0 = std::max(static_cast<int>(fill.dst.y), 0);
    int x1 = std::min(static_cast<int>(fill.dst.x) + std::max(static_cast<int>(fill.dst.w), 1),
                      screen_->w);
    int y1 = std::min(static_cast<int>(fill.dst.y) + std::max(static_cast<int>(fill.dst.h), 1),
                      screen_->h);
    if (x1 <= x0 || y1 <= y0) return;
    uint32_t rgb = uint32_t{fill.rgba.r} << 16 | uint32_t{fill.rgba.g} << 8 | fill.rgba.b;
    // Opacity is left out of the key, so fills of one colour share a texture at any strength.
    // Picture keys contain an "@", so the two sorts cannot clash.
    std::string key = "solid " + std::to_string(rgb);
    Texture& t = textures_[key];
    if (!t.texture) {
      t.w = screen_->w;
      t.h = kRows;
      // This format has no alpha, so the strip's own opacity alone decides how much shows through.
      t.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
      std::vector<uint32_t> px(static_cast<size_t>(t.w) * t.h, rgb);
      SDL_UpdateTexture(t.texture, nullptr, px.data(), t.w * 4);
    }
    // The texture is only kRows high, so a taller fill repeats it. Rows 100 to 300 give strips at
    // 100, 164, 228 and 292, the last one 8 high.
    for (int y = y0; y < y1; y += kRows) {
      Op strip;
      strip.kind = RecordingGfx::Kind::Picture;
      strip.texture = t.texture;
      strip.rgba = {255, 255, 255, fill.rgba.a};
      strip.src = {0, 0, x1 - x0, std::min(kRows, y1 - y)};
      strip.dst = {static_cast<float>(x0), static_cast<float>(y), static_cast<float>(strip.src.w),
                   static_cast<float>(strip.src.h)};
      ops_.push_back(std::move(strip));
    }
  }

  SDL_Surface* screen_ = nullptr;
  SDL_Renderer* r_ = nullptr;
  float scale_ = 1, ox_ = 0, oy_ = 0;
  SDL_Rect canvas_{};
  SDL_Texture* atlas_ = nullptr;
  // Owns every texture except the atlas. Entries are not removed before the destructor, which
  // keeps the pointers in ops_ valid.
  std::map<std::string, Texture> textures_;
  std::vector<Op> ops_;
};

inline std::vector<std::pair<double, std::string>> DirectSdlFrame::costliest(size_t count) {
  constexpr int kRepeats = 20;
  std::vector<std::pair<double, std::string>> out;
  for (const Op& op : ops_) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) {
      // Each operation is repeated and flushed by itself, so that its time holds no other
      // operation's work. The repeats paint over one another, so the surface no longer shows the
      // frame afterwards; draw() restores it.
      draw(op);
      SDL_RenderFlush(r_);
    }
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
    out.push_back({took.count() / kRepeats, describe(op)});
  }
  // Sorting through reverse iterators puts the largest time first; equal times are ordered by
  // their text.
  std::sort(out.rbegin(), out.rend());
  // Only ever shortens the list: a count beyond its length returns everything.
  if (out.size() > count) out.resize(count);
  return out;
}

}  // namespace vesk::figures
