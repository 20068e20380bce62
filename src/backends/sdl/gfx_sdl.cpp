#include "backends/sdl/gfx_sdl.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "backends/sdl/picture_cache.h"
#include "backends/sdl/png.h"
#include "backends/sdl/raster_store.h"
#include "backends/sdl/sdl_own.h"
#include "backends/sdl/text_sdl.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/services/null_gfx.h"

namespace vesk {
namespace {

// Pictures this close to the canvas (the next view along a strip 2500 units apart, a window
// just off one side) are rasterized ahead on the workers, a few at a time.
constexpr float kAheadMarginX = kCanvasWidth * 1.5f, kAheadMarginY = kCanvasHeight * 0.25f;
static_assert(kAheadMarginX <= kDrawMarginX && kAheadMarginY <= kDrawMarginY,
              "the draw pass reaches every picture rasterized ahead");
// Translucent fills in software go through strips of a solid texture this many rows high.
constexpr int kSolidRows = 64;
constexpr size_t kSolidColors = 4;
// Glyph quads a frame's labels need without growing the vertex buffers.
constexpr size_t kReservedQuads = 2048;
constexpr float kPi = 3.14159265358979f;

// SDL_ttf counts its users, so every backend holds one.
struct TtfSession {
  TtfSession() {
    if (TTF_Init() != 0) log_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  }
  ~TtfSession() { TTF_Quit(); }
  TtfSession(const TtfSession&) = delete;
  TtfSession& operator=(const TtfSession&) = delete;
};

// The canvas scaled uniformly to fit the screen and centred in it.
struct Letterbox {
  float scale = 1, ox = 0, oy = 0;
  Vec2 to_screen(Vec2 c) const { return {ox + c.x * scale, oy + c.y * scale}; }
  Vec2 to_canvas(Vec2 p) const { return {(p.x - ox) / scale, (p.y - oy) / scale}; }
};

Letterbox fit(float w, float h) {
  float s = std::max(std::min(w / kCanvasWidth, h / kCanvasHeight), 1e-6f);
  return {s, (w - kCanvasWidth * s) / 2, (h - kCanvasHeight * s) / 2};
}

// A drawn length in whole pixels, never none.
int pixels(float v) { return std::max(1, static_cast<int>(std::lround(std::abs(v)))); }

Uint8 to_byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

class SdlGfx final : public Gfx {
 public:
  SdlGfx(RendererPtr renderer, SDL_Window* window, SurfacePtr host, int w, int h,
         std::string content, std::unique_ptr<PictureCache> cache = nullptr)
      : host_(std::move(host)),
        renderer_(std::move(renderer)),
        window_(window),
        screen_w_(w),
        screen_h_(h),
        cache_owner_(cache ? std::move(cache) : std::make_unique<PictureCache>(nullptr, content)),
        cache_(*cache_owner_),
        phrases_(
            std::make_shared<const PhraseTable>(PhraseTable::load(content + "/text/phrases.tsv"))),
        text_(std::make_unique<TextAtlases>(renderer_.get(), default_font_files(), phrases_)) {
    cache_.set_renderer(renderer_.get());
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    if (!SDL_RenderTargetSupported(renderer_.get()))
      log_error("the renderer cannot draw into textures; screenshots will fail");
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (info.name && std::string_view(info.name) == "opengl")
      detach_ = reinterpret_cast<DetachTexture>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    verts_.reserve(kReservedQuads * 4);
    grow_indices(kReservedQuads);
  }

  Picture load_picture(std::string_view path) override;
  std::string picture_problem(std::string_view path) override { return cache_.problem(path); }
  Picture make_picture(int w, int h) override;
  void set_pixels(Picture p, const Image& pixels) override;
  Vec2 picture_size(Picture p) override;
  int layout_text(std::string_view text, const TextStyle& style, float box_w, float box_h,
                  std::vector<TextVertex>& out) override {
    return text_->layout(text, style, box_w, box_h, fit(screen_size().x, screen_size().y).scale,
                         out);
  }
  void begin_frame() override;
  void draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) override;
  void draw_rect(Rect dst, Color color, float rotation) override;
  void fill_turned(Rect dst, Color color, float rotation);
  void draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin,
                 float rotation) override;
  void draw_overlay(Picture p, Rect screen_px, Color tint) override;
  void prepare_picture(Picture p, Rect dst) override;
  bool decode_ahead(std::span<const AheadPicture> pictures) override;
  bool keep_scene() override;
  bool reuse_scene() override;
  bool reuse_scene_for_overlays() override;
  bool redraw_only(Rect screen_px) override;
  bool redrew_exactly() override;
  void end_frame() override;
  Vec2 screen_size() const override;
  Vec2 screen_to_canvas(Vec2 px) const override { return live_box().to_canvas(px); }
  Vec2 canvas_to_screen(Vec2 c) const override { return live_box().to_screen(c); }
  bool read_screen(Image& out) override;
  // libpng, deflated in bands on several threads.
  bool encode_png(const Image& img, const PngOptions& options, std::vector<uint8_t>& out) override {
    return vesk::encode_png(img, options, out);
  }

  void set_screen_size(int w, int h) {
    if (!window_) screen_w_ = w, screen_h_ = h;
  }
  size_t cached_bytes() const { return cache_.cached_bytes(); }
  int frame_textures_made() const { return frame_textures_made_; }
  long full_passes() const { return full_passes_; }
  // What the window shows now (the software renderer keeps it after a present).
  bool read_window(Image& out);
  void set_cache_limit(size_t bytes) { cache_.set_limit(bytes); }
  void set_fonts(FontFiles files) {
    text_ = std::make_unique<TextAtlases>(renderer_.get(), files, phrases_);
  }
  PictureCache& pictures() { return cache_; }

 private:
  using Pic = PictureCache::Pic;

  Letterbox live_box() const { return fit(screen_size().x, screen_size().y); }
  bool frame_ready() const {
    return in_frame_ && (frame_ || straight_) && frame_w_ > 0 && frame_h_ > 0;
  }
  bool visible_part(const Pic& p, const SDL_FRect& whole, float src_w, int flip, SDL_Rect& src,
                    SDL_FRect& dst) const;
  void set_clip(bool canvas);
  void blit(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle,
            const SDL_FPoint* centre, SDL_RendererFlip flip);
  void fill(const SDL_FRect& d, SDL_Color c);
  SDL_Texture* solid(SDL_Color c, int w);
  void grow_indices(size_t quads);
  void frame_size_for_resizes(int& w, int& h) const;
  void note_scale(float scale);
  void copy_whole(SDL_Texture* from, SDL_Texture* to);
  void drop_target(TexturePtr& t);
  void clear_frame();
  void start_drawing() {
    if (clear_pending_) clear_frame();
  }
  bool recompose();
  // Counts a draw that covers (nearly) the whole frame: a pass over every pixel. Within a part
  // drawn again only that part's pixels are touched.
  void count_pass(float w, float h) {
    if (partial_) return;
    if (w * h >= 0.9f * static_cast<float>(frame_w_) * static_cast<float>(frame_h_)) ++full_passes_;
  }

  TtfSession ttf_;
  SurfacePtr host_;
  RendererPtr renderer_;
  SDL_Window* window_;
  int screen_w_, screen_h_;
  std::unique_ptr<PictureCache> cache_owner_;
  PictureCache& cache_;
  TexturePtr frame_;
  int frame_w_ = 0, frame_h_ = 0;          // the screen's part of it
  int frame_tex_w_ = 0, frame_tex_h_ = 0;  // the whole texture
  // The scene kept under an overlay, as large as the frame's texture (so the OpenGL renderer
  // makes no framebuffer of another size), and the frame size it was kept at.
  TexturePtr scene_;
  int scene_w_ = 0, scene_h_ = 0;
  int whole_w_ = 0, whole_h_ = 0;  // the frame size of the last frame begun
  // Frames since the kept scene was last kept or put back: one kept for a fade long over is a
  // whole frame's memory (18 MB at 1440x3120) for nothing.
  int scene_idle_ = 0;
  bool in_frame_ = false;
  // The frame goes straight to the window, not through the frame texture (the window's first).
  bool straight_ = false;
  bool first_frame_ = true;
  bool clip_canvas_ = false;
  bool clip_set_ = false;  // clip_canvas_ is what the renderer has
  // The frame texture is cleared by the first draw, not by begin_frame: a frame drawn only in
  // part (redraw_only) or put back whole (reuse_scene) needs no clear.
  bool clear_pending_ = false;
  // The frame texture holds the whole frame on screen, at frame_w_ x frame_h_.
  bool frame_whole_ = false;
  // This frame draws only inside `part_` (redraw_only); `spoiled_`: a draw was left out there.
  bool partial_ = false, spoiled_ = false;
  SDL_Rect part_{0, 0, 0, 0};
  // This frame goes straight to the window: the kept scene and overlays over it
  // (reuse_scene_for_overlays). The overlays are noted, so that the frame can be put together
  // in the frame texture if it is read back.
  bool scene_on_window_ = false;
  bool window_frame_ = false;  // the window shows such a frame; the frame texture does not
  struct Overlay {
    Picture picture;
    Rect screen_px;
    Color tint;
  };
  static constexpr size_t kNotedOverlays = 8;
  std::vector<Overlay> overlays_;
  bool overlays_noted_ = true;  // every overlay of the window's frame is in overlays_
  long full_passes_ = 0;
  Letterbox box_;
  SDL_Rect canvas_px_{0, 0, 0, 0};

  std::shared_ptr<const PhraseTable> phrases_;
  std::unique_ptr<TextAtlases> text_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;

  bool software_ = false;
  // glFramebufferTexture2D, under SDL's OpenGL renderer only (see drop_target).
  using DetachTexture = void (*)(unsigned target, unsigned attachment, unsigned textarget,
                                 unsigned texture, int level);
  DetachTexture detach_ = nullptr;
  struct Solid {
    uint32_t rgb = 0;
    int w = 0;
    TexturePtr texture;
  };
  std::vector<Solid> solids_;  // most recently made last
  std::vector<PictureCache::Want> wants_;
  float scale_ = 0;  // the letterbox's, when pictures were last asked for
  int frame_textures_made_ = 0;
  // VESK_DECODE_AHEAD=0 leaves out decoding where the controls lead, to compare.
  bool ahead_on_ = [] {
    const char* e = std::getenv("VESK_DECODE_AHEAD");
    return !e || std::string_view(e) != "0";
  }();
};

// ---- pictures ----

Picture SdlGfx::load_picture(std::string_view path) {
  int id = cache_.load(path);
  return id >= 0 ? Picture{id} : Picture{};
}

Picture SdlGfx::make_picture(int w, int h) {
  int id = cache_.make(w, h);
  return id >= 0 ? Picture{id} : Picture{};
}

void SdlGfx::set_pixels(Picture p, const Image& img) {
  if (p) cache_.set_pixels(p.id, img);
}

Vec2 SdlGfx::picture_size(Picture p) {
  int w = 0, h = 0;
  if (p) cache_.natural_size(p.id, w, h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// ---- frames ----

Vec2 SdlGfx::screen_size() const {
  if (window_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  return {static_cast<float>(screen_w_), static_cast<float>(screen_h_)};
}

void SdlGfx::set_clip(bool canvas) {
  if (clip_set_ && clip_canvas_ == canvas) return;
  clip_canvas_ = canvas;
  clip_set_ = true;
  if (!partial_) {
    SDL_RenderSetClipRect(renderer_.get(), canvas ? &canvas_px_ : nullptr);
    return;
  }
  SDL_Rect r = part_;
  if (canvas && !SDL_IntersectRect(&part_, &canvas_px_, &r)) r = {0, 0, 0, 0};
  // An empty clip rectangle is none at all to SDL: a pixel off the frame stands in.
  if (r.w <= 0 || r.h <= 0) r = {-1, -1, 1, 1};
  SDL_RenderSetClipRect(renderer_.get(), &r);
}

// Pictures are rasterized at their drawn size, so those of another scale are of no further use.
void SdlGfx::note_scale(float scale) {
  if (scale_ != 0 && scale != scale_) cache_.release_other_sizes();
  if (scale != scale_)
    cache_.set_canvas_bytes(static_cast<size_t>(kCanvasWidth * scale) *
                            static_cast<size_t>(kCanvasHeight * scale) * 4);
  scale_ = scale;
}

void SdlGfx::begin_frame() {
  // The window's first frame is drawn straight into the window: making the frame texture and
  // copying it over would hold the first sight of the game back by some 12 ms on a software GL
  // driver. That frame is kept nowhere, so it cannot be read back or kept under a window; the
  // window loop draws the next step again, into the texture. It takes in only the rasters it
  // draws (under the title's cover, few); the rest wait for the frames after it.
  straight_ = window_ && first_frame_;
  first_frame_ = false;
  cache_.begin_frame(!straight_);
  Vec2 s = screen_size();
  int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
  if (w > 0 && h > 0) note_scale(fit(s.x, s.y).scale);
  const bool outgrown = !frame_ || w > frame_tex_w_ || h > frame_tex_h_;
  if (!straight_ && w > 0 && h > 0 &&
      (outgrown || (!window_ && (w != frame_tex_w_ || h != frame_tex_h_)))) {
    int tw = w, th = h;
    if (frame_ && window_) frame_size_for_resizes(tw, th);
    drop_target(frame_);
    drop_target(scene_);
    // Every frame is drawn into a texture, so the last one can be read back after present.
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_TARGET, tw, th));
    // Copied to the window without blending: every frame pixel is opaque, and a plain copy is
    // the software GL driver's cheaper path.
    if (frame_) SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    frame_tex_w_ = frame_ ? tw : 0;
    frame_tex_h_ = frame_ ? th : 0;
    scene_.reset();
    scene_w_ = scene_h_ = 0;
    frame_whole_ = window_frame_ = false;
    ++frame_textures_made_;
  }
  constexpr int kSceneIdleFrames = 180;
  if (scene_ && ++scene_idle_ > kSceneIdleFrames) {
    scene_.reset();
    scene_w_ = scene_h_ = 0;
  }
  frame_w_ = w;
  frame_h_ = h;
  in_frame_ = true;
  if (!frame_ready()) return;
  SDL_SetRenderTarget(renderer_.get(), straight_ ? nullptr : frame_.get());
  box_ = fit(s.x, s.y);
  int x0 = static_cast<int>(std::floor(box_.ox)), y0 = static_cast<int>(std::floor(box_.oy));
  int x1 = static_cast<int>(std::ceil(box_.ox + kCanvasWidth * box_.scale));
  int y1 = static_cast<int>(std::ceil(box_.oy + kCanvasHeight * box_.scale));
  canvas_px_ = {x0, y0, x1 - x0, y1 - y0};
  partial_ = spoiled_ = scene_on_window_ = false;
  if (w != whole_w_ || h != whole_h_) frame_whole_ = false;
  whole_w_ = w;
  whole_h_ = h;
  clear_pending_ = true;
  if (straight_) clear_frame();
}

// The black every frame starts from.
void SdlGfx::clear_frame() {
  clear_pending_ = false;
  clip_canvas_ = false;
  clip_set_ = true;
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  if (straight_ || (frame_w_ == frame_tex_w_ && frame_h_ == frame_tex_h_)) {
    SDL_RenderClear(renderer_.get());
  } else {
    // Only the part the window shows of a texture made for a larger size.
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
    const SDL_Rect shown{0, 0, frame_w_, frame_h_};
    SDL_RenderFillRect(renderer_.get(), &shown);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  }
  ++full_passes_;
  set_clip(true);
}

// SDL's OpenGL renderer keeps a framebuffer object for every size of target texture ever made,
// and each holds on to the last texture drawn into at its size, deleted or not: a frame texture
// made afresh for every window size would keep every one of them (100 resizes, 400 MB). So the
// texture only grows, and once the window has outgrown its first one, to the whole display,
// which any later size of the window on it fits. A window larger than its display is rounded
// up, so dragging its edge makes few sizes.
void SdlGfx::frame_size_for_resizes(int& w, int& h) const {
  constexpr int kStep = 256;
  int dw = 0, dh = 0;
  SDL_Rect display{};
  const int index = SDL_GetWindowDisplayIndex(window_);
  int points_w = 0, points_h = 0;
  SDL_GetWindowSize(window_, &points_w, &points_h);
  if (index >= 0 && SDL_GetDisplayBounds(index, &display) == 0 && points_w > 0 && points_h > 0) {
    // The display's bounds are in points; the renderer draws in pixels.
    dw = static_cast<int>(std::ceil(static_cast<float>(display.w) * w / points_w));
    dh = static_cast<int>(std::ceil(static_cast<float>(display.h) * h / points_h));
  }
  auto side = [](int need, int display_side, int most) {
    int out = need > display_side ? (need + kStep - 1) / kStep * kStep : display_side;
    return most > 0 ? std::max(need, std::min(out, most)) : out;
  };
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  w = side(w, dw, info.max_texture_width);
  h = side(h, dh, info.max_texture_height);
}

// SDL's OpenGL renderer keeps a framebuffer object for every size of target texture, and the last
// texture drawn into at that size stays attached to it: its memory outlives SDL_DestroyTexture.
// A window taken larger than its display makes a few sizes of frame and scene texture (shapes
// of 120-1900 x 120-2300 on a 1080x2340 display ended at 1.18-1.32 times the memory before 300
// resizes). The texture is detached from its framebuffer before it goes; SDL attaches the one
// it draws into every time it sets a target, so nothing relies on what was left attached.
void SdlGfx::drop_target(TexturePtr& t) {
  if (t && detach_) {
    SDL_Texture* was = SDL_GetRenderTarget(renderer_.get());
    if (SDL_SetRenderTarget(renderer_.get(), t.get()) == 0) {
      SDL_RenderFlush(renderer_.get());
      constexpr unsigned kFramebuffer = 0x8D40, kColour0 = 0x8CE0, kTexture2d = 0x0DE1;
      detach_(kFramebuffer, kColour0, kTexture2d, 0, 0);
    }
    SDL_SetRenderTarget(renderer_.get(), was == t.get() ? nullptr : was);
  }
  t.reset();
}

// The frame's pixels so far, one to one and unblended, from one texture the frame's size into
// another; the renderer's target is the frame again afterwards.
void SdlGfx::copy_whole(SDL_Texture* from, SDL_Texture* to) {
  SDL_SetRenderTarget(renderer_.get(), to);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  clip_canvas_ = false;
  SDL_BlendMode was = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(from, &was);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  const SDL_Rect whole{0, 0, frame_w_, frame_h_};
  SDL_RenderCopy(renderer_.get(), from, &whole, &whole);
  ++full_passes_;
  SDL_SetTextureBlendMode(from, was);
  SDL_SetRenderTarget(renderer_.get(), frame_.get());
  clip_set_ = false;
}

bool SdlGfx::keep_scene() {
  if (!frame_ready() || straight_ || partial_) return false;
  start_drawing();
  if (!scene_) {
    scene_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_TARGET, frame_tex_w_, frame_tex_h_));
    if (!scene_) return false;
    SDL_SetTextureScaleMode(scene_.get(), SDL_ScaleModeNearest);
  }
  copy_whole(frame_.get(), scene_.get());
  scene_idle_ = 0;
  scene_w_ = frame_w_;
  scene_h_ = frame_h_;
  return true;
}

bool SdlGfx::reuse_scene() {
  if (!frame_ready() || straight_ || !scene_ || scene_w_ != frame_w_ || scene_h_ != frame_h_)
    return false;
  // The copy covers the whole frame: no clear under it.
  clear_pending_ = false;
  copy_whole(scene_.get(), frame_.get());
  scene_idle_ = 0;
  return true;
}

// A fade or a dimmed screen over a still scene, as a bare program would draw it: the kept
// scene copied onto the window and the overlays over it, two passes where the frame texture
// would take five (its clear, the scene's copy, the fill, the window's clear, the frame's
// copy). The frame texture no longer holds the frame on screen; a read puts it together there.
bool SdlGfx::reuse_scene_for_overlays() {
  if (!window_ || !frame_ready() || straight_ || !scene_ || scene_w_ != frame_w_ ||
      scene_h_ != frame_h_)
    return reuse_scene();
  clear_pending_ = false;
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderSetViewport(renderer_.get(), nullptr);
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  clip_canvas_ = false;
  clip_set_ = true;
  SDL_SetTextureBlendMode(scene_.get(), SDL_BLENDMODE_NONE);
  const SDL_Rect whole{0, 0, frame_w_, frame_h_};
  SDL_RenderCopy(renderer_.get(), scene_.get(), &whole, &whole);
  ++full_passes_;
  scene_on_window_ = true;
  window_frame_ = true;
  frame_whole_ = false;
  overlays_.clear();
  overlays_noted_ = true;
  return true;
}

// Puts the frame the window shows together in the frame texture again.
bool SdlGfx::recompose() {
  if (!window_frame_) return true;
  if (!overlays_noted_ || !scene_ || !frame_ || scene_w_ != frame_w_ || scene_h_ != frame_h_)
    return false;
  copy_whole(scene_.get(), frame_.get());
  const bool was_in_frame = in_frame_;
  in_frame_ = true;
  for (const Overlay& o : overlays_) draw_overlay(o.picture, o.screen_px, o.tint);
  in_frame_ = was_in_frame;
  window_frame_ = false;
  frame_whole_ = true;
  return true;
}

bool SdlGfx::redraw_only(Rect screen_px) {
  if (!frame_ready() || straight_ || !frame_whole_ || !clear_pending_ || scene_on_window_)
    return false;
  const int x0 = std::max(0, static_cast<int>(std::floor(screen_px.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(screen_px.y)));
  const int x1 = std::min(frame_w_, static_cast<int>(std::ceil(screen_px.x + screen_px.w)));
  const int y1 = std::min(frame_h_, static_cast<int>(std::ceil(screen_px.y + screen_px.h)));
  if (x1 <= x0 || y1 <= y0) return false;
  clear_pending_ = false;
  partial_ = true;
  spoiled_ = false;
  part_ = {x0, y0, x1 - x0, y1 - y0};
  // The black the whole frame would start from, there alone.
  SDL_RenderSetClipRect(renderer_.get(), &part_);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_.get(), &part_);
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  clip_set_ = false;
  set_clip(true);
  return true;
}

bool SdlGfx::redrew_exactly() {
  if (!partial_) return true;
  partial_ = false;
  clip_set_ = false;
  if (!spoiled_) return true;
  spoiled_ = false;
  clear_frame();
  return false;
}

void SdlGfx::end_frame() {
  const bool drawn = frame_ready();
  if (drawn && !scene_on_window_) start_drawing();
  in_frame_ = false;
  partial_ = false;
  clip_set_ = false;
  if (!drawn) return;
  if (scene_on_window_) {
    scene_on_window_ = false;
    SDL_RenderPresent(renderer_.get());
    return;
  }
  if (!straight_) {
    frame_whole_ = true;
    window_frame_ = false;
  }
  if (straight_) {
    straight_ = false;
    SDL_RenderPresent(renderer_.get());
  } else if (window_) {
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    SDL_RenderSetViewport(renderer_.get(), nullptr);
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    clip_canvas_ = false;
    // The whole window, pixel for pixel: when its size changed behind the renderer's back (full
    // screen without a window manager), what the frame does not cover would keep old pixels.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    const SDL_Rect whole{0, 0, frame_w_, frame_h_};
    SDL_RenderCopy(renderer_.get(), frame_.get(), &whole, &whole);
    full_passes_ += 2;
    SDL_RenderPresent(renderer_.get());
  } else {
    SDL_RenderFlush(renderer_.get());
  }
}

bool SdlGfx::read_screen(Image& out) {
  if (!frame_ || frame_w_ <= 0 || frame_h_ <= 0) return false;
  SDL_Texture* was = SDL_GetRenderTarget(renderer_.get());
  if (!recompose()) {
    log_error("cannot read the screen: the frame on it was not kept");
    return false;
  }
  if (SDL_GetRenderTarget(renderer_.get()) != frame_.get())
    SDL_SetRenderTarget(renderer_.get(), frame_.get());
  out.w = frame_w_;
  out.h = frame_h_;
  out.rgba.resize(static_cast<size_t>(frame_w_) * frame_h_ * 4);
  const SDL_Rect shown{0, 0, frame_w_, frame_h_};
  bool ok = SDL_RenderReadPixels(renderer_.get(), &shown, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                                 frame_w_ * 4) == 0;
  if (!ok) log_error(std::string("cannot read the screen: ") + SDL_GetError());
  if (was != frame_.get()) SDL_SetRenderTarget(renderer_.get(), was);
  return ok;
}

bool SdlGfx::read_window(Image& out) {
  if (!window_ || frame_w_ <= 0 || frame_h_ <= 0) return false;
  SDL_Texture* was = SDL_GetRenderTarget(renderer_.get());
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  out.w = frame_w_;
  out.h = frame_h_;
  out.rgba.resize(static_cast<size_t>(frame_w_) * frame_h_ * 4);
  const SDL_Rect shown{0, 0, frame_w_, frame_h_};
  const bool ok = SDL_RenderReadPixels(renderer_.get(), &shown, SDL_PIXELFORMAT_RGBA32,
                                       out.rgba.data(), frame_w_ * 4) == 0;
  SDL_SetRenderTarget(renderer_.get(), was);
  return ok;
}

// ---- drawing ----

void SdlGfx::blit(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                  const SDL_FPoint* centre, SDL_RendererFlip flip) {
  if (angle == 0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_.get(), t, src, &dst);
  else
    SDL_RenderCopyExF(renderer_.get(), t, src, &dst, angle, centre, flip);
}

void SdlGfx::draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) {
  if (!frame_ready() || !p || !cache_.valid(p.id)) return;
  start_drawing();
  if (scene_on_window_) overlays_noted_ = false;
  fill = std::min(fill, 1.0f);
  if (fill <= 0 || tint.a <= 0 || dst.w == 0 || dst.h == 0) return;
  // A negative size mirrors the picture.
  int flip = SDL_FLIP_NONE;
  if (dst.w < 0) dst.x += dst.w, dst.w = -dst.w, flip |= SDL_FLIP_HORIZONTAL;
  if (dst.h < 0) dst.y += dst.h, dst.h = -dst.h, flip |= SDL_FLIP_VERTICAL;
  Rect bounds = dst;
  if (rotation != 0) {
    float a = rotation * kPi / 180, c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    float ew = (dst.w * c + dst.h * s) / 2, eh = (dst.w * s + dst.h * c) / 2;
    bounds = {dst.x + dst.w / 2 - ew, dst.y + dst.h / 2 - eh, ew * 2, eh * 2};
  }
  // Whole pixels: the size from the drawn size alone (a picture sliding across the screen
  // keeps its raster), the corner rounded. A raster of that size is copied without scaling.
  const int pw = pixels(dst.w * box_.scale), ph = pixels(dst.h * box_.scale);
  if (!bounds.intersects({0, 0, kCanvasWidth, kCanvasHeight})) {
    if (bounds.intersects({-kAheadMarginX, -kAheadMarginY, kCanvasWidth + 2 * kAheadMarginX,
                           kCanvasHeight + 2 * kAheadMarginY}))
      cache_.decode_ahead(p.id, pw, ph);
    return;
  }
  const int entry = cache_.sized(p.id, pw, ph);
  SDL_Texture* t = cache_.texture_for(entry, pw, ph);
  if (!t) {
    // A file that would not decode (said once, when it failed) shows as its tinted rectangle,
    // as an element without a picture does, rather than as nothing at all.
    Vec2 c = filled_centre(dst, fill, rotation);
    draw_rect({c.x - dst.w * fill / 2, c.y - dst.h / 2, dst.w * fill, dst.h}, tint, rotation);
    return;
  }
  const Pic& pic = cache_.pic(entry);
  set_clip(true);
  SDL_SetTextureColorMod(t, to_byte(tint.r), to_byte(tint.g), to_byte(tint.b));
  SDL_SetTextureAlphaMod(t, to_byte(tint.a));
  int src_w = pic.tex_w;
  if (fill < 1)
    src_w = std::max(1, static_cast<int>(std::lround(static_cast<float>(pic.tex_w) * fill)));
  const bool exact = pic.tex_w == pw && pic.tex_h == ph;
  SDL_FRect whole{
      std::round(box_.ox + dst.x * box_.scale), std::round(box_.oy + dst.y * box_.scale),
      exact ? static_cast<float>(src_w) : static_cast<float>(pw) * fill, static_cast<float>(ph)};
  SDL_Rect src;
  SDL_FRect d;
  if (!visible_part(pic, whole, static_cast<float>(src_w), flip, src, d)) return;
  // The turn is about the whole rectangle's centre even when only part of it is filled.
  SDL_FPoint centre{static_cast<float>(pw) / 2 - (d.x - whole.x),
                    static_cast<float>(ph) / 2 - (d.y - whole.y)};
  // Clipped to a part of the frame, the software renderer's scaled copy samples the picture
  // from where the clip starts, not as the whole copy does: such a draw is left out, and the
  // whole frame drawn instead (redrew_exactly).
  if (partial_ && software_ && rotation == 0 &&
      (d.w != static_cast<float>(src.w) || d.h != static_cast<float>(src.h))) {
    spoiled_ = true;
    return;
  }
  count_pass(d.w, d.h);
  // An opaque picture drawn upright at full alpha covers what is under it: copying it without
  // blending is several times faster in the software renderer (a room's view is one).
  const bool cover = pic.opaque && tint.a >= 1 && rotation == 0;
  if (cover) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  blit(t, &src, d, rotation, &centre, static_cast<SDL_RendererFlip>(flip));
  if (cover) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

void SdlGfx::draw_rect(Rect dst, Color color, float rotation) {
  if (!frame_ready() || color.a <= 0) return;
  start_drawing();
  if (scene_on_window_) overlays_noted_ = false;
  if (dst.w < 0) dst.x += dst.w, dst.w = -dst.w;
  if (dst.h < 0) dst.y += dst.h, dst.h = -dst.h;
  if (std::fmod(rotation, 360.0f) != 0) {
    fill_turned(dst, color, rotation);
    return;
  }
  if (!dst.intersects({0, 0, kCanvasWidth, kCanvasHeight})) return;
  set_clip(true);
  SDL_SetRenderDrawColor(renderer_.get(), to_byte(color.r), to_byte(color.g), to_byte(color.b),
                         to_byte(color.a));
  SDL_FRect d{box_.ox + dst.x * box_.scale, box_.oy + dst.y * box_.scale, dst.w * box_.scale,
              dst.h * box_.scale};
  // An opaque fill needs no blending, and the software renderer's blended fill is several
  // times slower than a plain one: a full-screen backdrop is the commonest rectangle.
  const bool opaque = color.a >= 1;
  if (opaque) count_pass(d.w, d.h);
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  if (opaque)
    SDL_RenderFillRectF(renderer_.get(), &d);
  else
    fill(d, {to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)});
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

// Two triangles of one colour, turned about the rectangle's centre as a picture would be.
void SdlGfx::fill_turned(Rect dst, Color color, float rotation) {
  set_clip(true);
  const SDL_Color c{to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)};
  const Vec2 centre{dst.x + dst.w / 2, dst.y + dst.h / 2};
  const Vec2 corners[4] = {{-dst.w / 2, -dst.h / 2},
                           {dst.w / 2, -dst.h / 2},
                           {dst.w / 2, dst.h / 2},
                           {-dst.w / 2, dst.h / 2}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = rotated(corners[i], rotation);
    v[i].position = {box_.ox + (centre.x + p.x) * box_.scale,
                     box_.oy + (centre.y + p.y) * box_.scale};
    v[i].color = c;
    v[i].tex_coord = {0, 0};
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_.get(), nullptr, v, 4, kQuad, 6);
}

// The software renderer blends a filled rectangle pixel by pixel with a division per channel,
// about 10 ms for a dimmed screen; a copy of an opaque texture at constant alpha takes its
// fast path, four times faster. So a translucent fill there is strips of a texture of its
// colour, each copied one to one onto the same pixels the fill would cover.
void SdlGfx::fill(const SDL_FRect& d, SDL_Color c) {
  count_pass(d.w, d.h);
  SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
  int x0 = static_cast<int>(d.x), y0 = static_cast<int>(d.y);
  int w = std::max(static_cast<int>(d.w), 1), h = std::max(static_cast<int>(d.h), 1);
  int x1 = std::min(x0 + w, frame_w_), y1 = std::min(y0 + h, frame_h_);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  SDL_Texture* t = software_ && x1 > x0 ? solid(c, x1 - x0) : nullptr;
  if (!t) {
    SDL_RenderFillRectF(renderer_.get(), &d);
    return;
  }
  SDL_SetTextureAlphaMod(t, c.a);
  for (int y = y0; y < y1; y += kSolidRows) {
    int rows = std::min(kSolidRows, y1 - y);
    SDL_Rect src{0, 0, x1 - x0, rows};
    SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y), static_cast<float>(x1 - x0),
                  static_cast<float>(rows)};
    SDL_RenderCopyF(renderer_.get(), t, &src, &dst);
  }
}

SDL_Texture* SdlGfx::solid(SDL_Color c, int w) {
  uint32_t rgb = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
  for (Solid& s : solids_)
    if (s.rgb == rgb && s.w >= w) return s.texture.get();
  if (solids_.size() >= kSolidColors) solids_.erase(solids_.begin());
  Solid s{rgb, std::max(w, frame_w_), nullptr};
  // No alpha channel: the copy blends by the texture's alpha alone.
  s.texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STATIC, s.w, kSolidRows));
  if (!s.texture) return nullptr;
  std::vector<uint32_t> px(static_cast<size_t>(s.w) * kSolidRows, rgb);
  SDL_UpdateTexture(s.texture.get(), nullptr, px.data(), s.w * 4);
  SDL_SetTextureBlendMode(s.texture.get(), SDL_BLENDMODE_BLEND);
  solids_.push_back(std::move(s));
  return solids_.back().texture.get();
}

void SdlGfx::grow_indices(size_t quads) {
  size_t had = indices_.size() / 6;
  if (had >= quads) return;
  indices_.resize(quads * 6);
  for (size_t q = had; q < quads; ++q) {
    int b = static_cast<int>(q * 4);
    int* ix = &indices_[q * 6];
    ix[0] = b, ix[1] = b + 1, ix[2] = b + 2, ix[3] = b, ix[4] = b + 2, ix[5] = b + 3;
  }
}

// A glyph is rasterized at the font size rounded to whole pixels, so at most screen scales its
// quad is a fraction of a pixel off the raster's size, and SDL then draws it scaled through a
// temporary surface of its own, allocated and freed per glyph. An upright rectangle that close
// to its raster's size is made exactly that size, and is copied pixel for pixel.
void snap_to_raster(SDL_Vertex* q, int atlas_w, int atlas_h) {
  const bool rectangle = q[0].position.y == q[1].position.y && q[1].position.x == q[2].position.x &&
                         q[2].position.y == q[3].position.y && q[3].position.x == q[0].position.x;
  if (!rectangle || atlas_w <= 0 || atlas_h <= 0) return;
  const float raster_w = std::round((q[2].tex_coord.x - q[0].tex_coord.x) * atlas_w);
  const float raster_h = std::round((q[2].tex_coord.y - q[0].tex_coord.y) * atlas_h);
  const float w = q[2].position.x - q[0].position.x, h = q[2].position.y - q[0].position.y;
  if (raster_w <= 0 || raster_h <= 0 || std::abs(w - raster_w) > 1 || std::abs(h - raster_h) > 1)
    return;
  q[1].position.x = q[2].position.x = q[0].position.x + raster_w;
  q[2].position.y = q[3].position.y = q[0].position.y + raster_h;
}

void SdlGfx::draw_text(int atlas, std::span<const TextVertex> verts, Vec2 origin, float rotation) {
  SDL_Texture* t = text_->texture(atlas);
  if (!frame_ready() || !t) return;
  start_drawing();
  if (scene_on_window_) overlays_noted_ = false;
  float a = rotation * kPi / 180, c = std::cos(a), s = std::sin(a);
  float k = box_.scale;
  int atlas_w = 0, atlas_h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &atlas_w, &atlas_h);
  verts_.clear();
  size_t quads = verts.size() / 4;
  for (size_t q = 0; q < quads; ++q) {
    const TextVertex* v = &verts[q * 4];
    // Twice the area, from the diagonals: empty quads (spaces, line breaks) draw nothing.
    float area = (v[2].pos.x - v[0].pos.x) * (v[3].pos.y - v[1].pos.y) -
                 (v[2].pos.y - v[0].pos.y) * (v[3].pos.x - v[1].pos.x);
    if (std::abs(area) < 1e-6f) continue;
    if (v[0].color.a <= 0 && v[1].color.a <= 0 && v[2].color.a <= 0 && v[3].color.a <= 0) continue;
    size_t first = verts_.size();
    for (int i = 0; i < 4; ++i) {
      Vec2 p{origin.x + v[i].pos.x * c - v[i].pos.y * s,
             origin.y + v[i].pos.x * s + v[i].pos.y * c};
      verts_.push_back({{box_.ox + p.x * k, box_.oy + p.y * k},
                        {to_byte(v[i].color.r), to_byte(v[i].color.g), to_byte(v[i].color.b),
                         to_byte(v[i].color.a)},
                        {v[i].uv.x, v[i].uv.y}});
    }
    if (rotation == 0) {
      // Upright glyphs land on whole pixels, which keeps them as sharp as rasterized.
      float dx = std::round(verts_[first].position.x) - verts_[first].position.x;
      float dy = std::round(verts_[first].position.y) - verts_[first].position.y;
      for (size_t i = first; i < first + 4; ++i)
        verts_[i].position.x += dx, verts_[i].position.y += dy;
      snap_to_raster(&verts_[first], atlas_w, atlas_h);
    }
  }
  if (verts_.empty()) return;
  size_t n = verts_.size() / 4;
  grow_indices(n);
  set_clip(true);
  SDL_RenderGeometry(renderer_.get(), t, verts_.data(), static_cast<int>(verts_.size()),
                     indices_.data(), static_cast<int>(n * 6));
}

void SdlGfx::prepare_picture(Picture p, Rect dst) {
  if (!p || !cache_.valid(p.id) || dst.w == 0 || dst.h == 0) return;
  dst.w = std::abs(dst.w);
  dst.h = std::abs(dst.h);
  if (!dst.intersects({0, 0, kCanvasWidth, kCanvasHeight})) return;
  Letterbox box = live_box();
  note_scale(box.scale);
  cache_.decode_ahead(p.id, pixels(dst.w * box.scale), pixels(dst.h * box.scale), true);
}

bool SdlGfx::decode_ahead(std::span<const AheadPicture> pictures) {
  if (!ahead_on_) return true;
  const float scale = live_box().scale;
  note_scale(scale);
  wants_.clear();
  for (const AheadPicture& a : pictures)
    if (a.picture && cache_.valid(a.picture.id) && a.dst.w != 0 && a.dst.h != 0)
      wants_.push_back({a.picture.id, pixels(a.dst.w * scale), pixels(a.dst.h * scale)});
  return cache_.plan_ahead(wants_);
}

void SdlGfx::draw_overlay(Picture p, Rect screen_px, Color tint) {
  if (!frame_ready() || tint.a <= 0) return;
  start_drawing();
  if (scene_on_window_) {
    if (overlays_.size() < kNotedOverlays)
      overlays_.push_back({p, screen_px, tint});
    else
      overlays_noted_ = false;
  }
  set_clip(false);
  SDL_FRect d{screen_px.x, screen_px.y, screen_px.w, screen_px.h};
  if (!p || !cache_.valid(p.id)) {
    // No picture: the tint alone covers the rectangle (fades, dimming).
    fill(d, {to_byte(tint.r), to_byte(tint.g), to_byte(tint.b), to_byte(tint.a)});
    return;
  }
  d = {std::round(d.x), std::round(d.y), static_cast<float>(pixels(d.w)),
       static_cast<float>(pixels(d.h))};
  const int entry = cache_.sized(p.id, pixels(d.w), pixels(d.h));
  SDL_Texture* t = cache_.texture_for(entry, pixels(d.w), pixels(d.h));
  if (!t) return;
  const Pic& pic = cache_.pic(entry);
  SDL_Rect src;
  SDL_FRect part;
  if (!visible_part(pic, d, static_cast<float>(pic.tex_w), SDL_FLIP_NONE, src, part)) return;
  if (partial_ && software_ &&
      (part.w != static_cast<float>(src.w) || part.h != static_cast<float>(src.h))) {
    spoiled_ = true;  // as in draw_picture
    return;
  }
  count_pass(part.w, part.h);
  SDL_SetTextureColorMod(t, to_byte(tint.r), to_byte(tint.g), to_byte(tint.b));
  SDL_SetTextureAlphaMod(t, to_byte(tint.a));
  SDL_RenderCopyF(renderer_.get(), t, &src, &part);
}

// Where the texture's part of the source columns [0, src_w) lands in `whole`, the rectangle
// those columns of the full raster cover (mirrored by `flip`); false if nothing visible does.
bool SdlGfx::visible_part(const Pic& p, const SDL_FRect& whole, float src_w, int flip,
                          SDL_Rect& src, SDL_FRect& dst) const {
  int full_w = static_cast<int>(src_w), full_h = p.tex_h;
  // A picture made in memory, or not trimmed, is its whole raster.
  const SDL_Rect t = p.trim.w > 0 ? p.trim : SDL_Rect{0, 0, p.tex_w, p.tex_h};
  int x0 = std::max(t.x, 0), x1 = std::min(t.x + t.w, full_w);
  int y0 = std::max(t.y, 0), y1 = std::min(t.y + t.h, full_h);
  if (x1 <= x0 || y1 <= y0) return false;
  src = {x0 - t.x, y0 - t.y, x1 - x0, y1 - y0};
  dst = whole;
  // Spans that reach both ends keep the rectangle as it is, to the last bit.
  if (x0 > 0 || x1 < full_w) {
    float k = whole.w / src_w;
    int from = flip & SDL_FLIP_HORIZONTAL ? full_w - x1 : x0;
    dst.x = whole.x + static_cast<float>(from) * k;
    dst.w = static_cast<float>(x1 - x0) * k;
  }
  if (y0 > 0 || y1 < full_h) {
    float k = whole.h / static_cast<float>(full_h);
    int from = flip & SDL_FLIP_VERTICAL ? full_h - y1 : y0;
    dst.y = whole.y + static_cast<float>(from) * k;
    dst.h = static_cast<float>(y1 - y0) * k;
  }
  return true;
}

void init_image_library() {
  static const bool done = [] {
    int want = IMG_INIT_PNG;
    if ((IMG_Init(want) & want) != want)
      log_warning(std::string("SDL_image has no PNG support: ") + IMG_GetError());
    return true;
  }();
  (void)done;
}

SdlGfx* as_sdl(Gfx& g) { return dynamic_cast<SdlGfx*>(&g); }

// Loads the scratch world's pictures into the cache that is to be the renderer's, quietly: a
// file that cannot be read is said by the real load.
class FirstPictureLoader final : public NullGfx {
 public:
  explicit FirstPictureLoader(PictureCache& cache) : cache_(cache) {}
  Picture load_picture(std::string_view path) override {
    const int id = cache_.load(path, true);
    return id >= 0 ? Picture{id} : Picture{};
  }

 private:
  PictureCache& cache_;
};

}  // namespace

FirstPictures::~FirstPictures() {
  // The worker goes before the cache it fills.
  if (worker.joinable()) worker.join();
}

std::unique_ptr<FirstPictures> start_first_pictures(SDL_Window* window, std::string content_folder,
                                                    std::string_view scene) {
  auto first = std::make_unique<FirstPictures>();
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  if (w <= 0 || h <= 0) return first;
  FirstPictures* out = first.get();
  learn_cpu_features();
  out->worker =
      std::jthread([out, content = std::move(content_folder), name = std::string(scene), w, h] {
        auto cache = std::make_unique<PictureCache>(nullptr, content);
        FirstPictureLoader loader(*cache);
        SceneLibrary scenes(content, &loader, nullptr);
        const float scale = fit(static_cast<float>(w), static_cast<float>(h)).scale;
        for (const AheadPicture& a : scenes.first_pictures(name))
          cache->decode_ahead(a.picture.id, pixels(a.dst.w * scale), pixels(a.dst.h * scale), true);
        out->cache = std::move(cache);
      });
  return first;
}

namespace {
// The cache a window's renderer starts with: the first scene's, once its worker is done.
std::unique_ptr<PictureCache> first_cache(std::unique_ptr<FirstPictures> first) {
  if (!first) return nullptr;
  if (first->worker.joinable()) first->worker.join();
  return std::move(first->cache);
}
}  // namespace

std::unique_ptr<Gfx> make_window_gfx(SDL_Window* window, std::string content_folder,
                                     std::unique_ptr<FirstPictures> first) {
  init_image_library();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
  RendererPtr r(SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED));
  if (!r) {
    log_warning(std::string("no accelerated renderer (") + SDL_GetError() +
                "); drawing in software");
    r.reset(SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_SOFTWARE));
  }
  if (!r) {
    log_error(std::string("cannot make a renderer: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlGfx>(std::move(r), window, SurfacePtr(), 0, 0,
                                  std::move(content_folder), first_cache(std::move(first)));
}

std::unique_ptr<Gfx> make_surface_gfx(int w, int h, std::string content_folder) {
  init_image_library();
  // Frames go to a target texture of the screen size; the renderer's own surface is a stub.
  SurfacePtr host(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr r(host ? SDL_CreateSoftwareRenderer(host.get()) : nullptr);
  if (!r) {
    log_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_unique<SdlGfx>(std::move(r), nullptr, std::move(host), w, h,
                                  std::move(content_folder));
}

void gfx_set_screen_size(Gfx& gfx, int w, int h) {
  if (SdlGfx* g = as_sdl(gfx)) g->set_screen_size(w, h);
}

long gfx_full_passes(const Gfx& gfx) {
  const auto* g = dynamic_cast<const SdlGfx*>(&gfx);
  return g ? g->full_passes() : 0;
}

bool gfx_read_window(Gfx& gfx, Image& out) {
  SdlGfx* g = as_sdl(gfx);
  return g && g->read_window(out);
}

int gfx_frame_textures_made(const Gfx& gfx) {
  const auto* g = dynamic_cast<const SdlGfx*>(&gfx);
  return g ? g->frame_textures_made() : 0;
}

size_t gfx_cached_bytes(const Gfx& gfx) {
  const auto* g = dynamic_cast<const SdlGfx*>(&gfx);
  return g ? g->cached_bytes() : 0;
}

void gfx_set_cache_limit(Gfx& gfx, size_t bytes) {
  if (SdlGfx* g = as_sdl(gfx)) g->set_cache_limit(bytes);
}

void gfx_set_fonts(Gfx& gfx, std::string latin, std::string cjk, std::string fallback_folder) {
  if (SdlGfx* g = as_sdl(gfx))
    g->set_fonts({std::move(latin), std::move(cjk), std::move(fallback_folder)});
}

bool raster_cache_wanted(bool by_default) {
  const char* v = std::getenv("VESK_RASTER_CACHE");
  if (!v || !*v) return by_default;
  return std::string_view(v) != "off" && std::string_view(v) != "0";
}

bool gfx_keep_rasters(Gfx& gfx, const std::string& folder, size_t max_bytes) {
  SdlGfx* g = as_sdl(gfx);
  if (!g || folder.empty()) return false;
  auto store = std::make_shared<RasterStore>(folder, max_bytes);
  if (!store->usable()) return false;
  g->pictures().set_raster_store(std::move(store));
  return true;
}

}  // namespace vesk
