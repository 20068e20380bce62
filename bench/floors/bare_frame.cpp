// The floor for a room frame: the smallest SDL program that puts the same pictures on a
// 1080x2340 software surface, written as a developer would who knew the frame in advance. It
// shares no code with the game: it reads a list of what the frame draws, in screen pixels
// (written by bench_room_frame from one recorded frame), and the pictures themselves from the
// content folder. Every picture is rasterized once at the size it is drawn and cut to its
// visible part, so a frame is one unscaled copy a layer (blended only where it must be), a
// rectangle of a solid colour is a fill, and a label is one copy of its glyphs' pixels.
//
//   bare_frame LIST CONTENT FRAMES
//
// prints "ms=M bytes=B memcpy_mb_s=S": the median thread CPU time of a frame, the bytes a
// frame reads and writes (each layer's destination pixels read and written where blended,
// written where copied, and its source pixels read), and this machine's memcpy speed, so
// that B / S is the time the frame's memory traffic alone would take.
//
// List lines (screen pixels, colours 0-255):
//   picture PATH|- X Y W H ROTATION R G B A FILL   (- : a picture the game made in memory)
//   rect X Y W H R G B A
//   text COUNT  then COUNT lines: X Y W H A  (one glyph's box and its opacity)
//   overlay X Y W H R G B A
#include <SDL.h>
#include <SDL_image.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 1080, kH = 2340;

double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Layer {
  SDL_Texture* texture = nullptr;  // null: a solid fill of `color`
  SDL_Rect dst{};
  double rotation = 0;
  SDL_Color color{255, 255, 255, 255};
  bool blend = true;
  bool solid = false;  // a fill drawn as a copy of a picture of its colour
  double bytes = 0;
};

SDL_Surface* argb(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return out;
}

// The picture at exactly w x h pixels.
SDL_Surface* load_at(const std::string& path, int w, int h) {
  SDL_Surface* img = nullptr;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0) {
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
      img = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
  } else {
    img = IMG_Load(path.c_str());
  }
  img = argb(img);
  if (!img || (img->w == w && img->h == h)) return img;
  SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect all{0, 0, w, h};
  SDL_SoftStretchLinear(img, nullptr, sized, &all);
  SDL_FreeSurface(img);
  return sized;
}

// The visible part of `s` (its box within it), and whether every pixel of it is opaque.
SDL_Rect visible(const SDL_Surface* s, bool& opaque) {
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  opaque = true;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      opaque = opaque && row[x] >> 24 == 0xFF;
      if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
    }
  }
  return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

double clipped_pixels(SDL_Rect r) {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, kW), y1 = std::min(r.y + r.h, kH);
  return x1 > x0 && y1 > y0 ? static_cast<double>(x1 - x0) * (y1 - y0) : 0;
}

SDL_Rect rounded(float x, float y, float w, float h) {
  int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
  return {x0, y0, static_cast<int>(std::lround(x + w)) - x0,
          static_cast<int>(std::lround(y + h)) - y0};
}

class Frame {
 public:
  explicit Frame(SDL_Renderer* r) : r_(r) {}
  ~Frame() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
  }

  bool read(const std::string& list, const std::string& content) {
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string kind;
      s >> kind;
      if (kind == "picture") {
        std::string path;
        int r = 0, g = 0, b = 0, a = 0;
        float x = 0, y = 0, w = 0, h = 0, rot = 0, fill = 1;
        s >> path >> x >> y >> w >> h >> rot >> r >> g >> b >> a >> fill;
        if (!s) return false;
        add_picture(path == "-" ? "" : content + "/" + path, rounded(x, y, w, h), rot,
                    {Uint8(r), Uint8(g), Uint8(b), Uint8(a)}, fill);
      } else if (kind == "rect" || kind == "overlay") {
        int r = 0, g = 0, b = 0, a = 0;
        float x = 0, y = 0, w = 0, h = 0;
        s >> x >> y >> w >> h >> r >> g >> b >> a;
        if (!s) return false;
        Layer l;
        l.dst = rounded(x, y, w, h);
        l.color = {Uint8(r), Uint8(g), Uint8(b), Uint8(a)};
        l.blend = a < 255;
        l.bytes = clipped_pixels(l.dst) * (l.blend ? 12 : 4);
        if (a == 0 || l.bytes == 0) continue;
        // SDL blends a filled rectangle with a division a pixel; an opaque picture of the
        // colour copied at constant opacity takes its fast path.
        if (l.blend) {
          l.texture = solid(l.dst.w, l.dst.h, l.color);
          l.solid = true;
        }
        layers_.push_back(l);
      } else if (kind == "text") {
        int count = 0;
        s >> count;
        if (!s || !add_text(in, count)) return false;
      }
    }
    return true;
  }

  void draw() {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    draw_layers();
  }

  void draw_layers() {
    for (const Layer& l : layers_) {
      if (!l.texture) {
        SDL_SetRenderDrawBlendMode(r_, l.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, l.color.r, l.color.g, l.color.b, l.color.a);
        SDL_RenderFillRect(r_, &l.dst);
        continue;
      }
      if (l.solid)
        SDL_SetTextureColorMod(l.texture, 255, 255, 255);
      else
        SDL_SetTextureColorMod(l.texture, l.color.r, l.color.g, l.color.b);
      SDL_SetTextureAlphaMod(l.texture, l.color.a);
      SDL_SetTextureBlendMode(l.texture, l.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      if (l.rotation == 0) {
        SDL_RenderCopy(r_, l.texture, nullptr, &l.dst);
      } else {
        SDL_RenderCopyEx(r_, l.texture, nullptr, &l.dst, l.rotation, nullptr, SDL_FLIP_NONE);
      }
    }
    SDL_RenderFlush(r_);
  }

  // BARE_FRAME_BREAKDOWN=1: what each layer costs alone, costliest first.
  void breakdown() {
    std::vector<std::pair<double, std::string>> cost;
    for (const Layer& l : layers_) {
      std::vector<Layer> saved;
      saved.swap(layers_);
      layers_.push_back(l);
      double t0 = cpu_ms();
      for (int i = 0; i < 20; ++i) draw_layers();
      double ms = (cpu_ms() - t0) / 20;
      layers_.swap(saved);
      char what[160];
      std::snprintf(what, sizeof what, "%s %dx%d at %d,%d%s", l.texture ? "copy" : "fill", l.dst.w,
                    l.dst.h, l.dst.x, l.dst.y, l.blend ? " blended" : "");
      cost.push_back({ms, what});
    }
    std::sort(cost.rbegin(), cost.rend());
    for (size_t i = 0; i < cost.size() && i < 15; ++i)
      std::fprintf(stderr, "%7.3f ms  %s\n", cost[i].first, cost[i].second.c_str());
  }

  double bytes() const {
    double b = static_cast<double>(kW) * kH * 4;  // the clear
    for (const Layer& l : layers_) b += l.bytes;
    return b;
  }

 private:
  SDL_Texture* texture_of(SDL_Surface* s, bool blend) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
    if (!t) return nullptr;
    textures_.push_back(t);
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return t;
  }

  void add_picture(const std::string& path, SDL_Rect dst, float rotation, SDL_Color tint,
                   float fill) {
    if (tint.a == 0 || fill <= 0 || dst.w == 0 || dst.h == 0) return;
    const bool flip_x = dst.w < 0, flip_y = dst.h < 0;
    if (flip_x) dst.x += dst.w, dst.w = -dst.w;
    if (flip_y) dst.y += dst.h, dst.h = -dst.h;
    if (clipped_pixels(dst) == 0 && rotation == 0) return;
    const int full_w = dst.w;
    dst.w = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(dst.w) * std::min(fill, 1.0f))));
    std::string key = path + "@" + std::to_string(full_w) + "x" + std::to_string(dst.h) + "/" +
                      std::to_string(dst.w) + (flip_x ? "h" : "") + (flip_y ? "v" : "");
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
      Prepared p;
      SDL_Surface* img = nullptr;
      if (path.empty()) {  // made in memory by the game: a half-covering stand-in of its size
        img = SDL_CreateRGBSurfaceWithFormat(0, full_w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(img, nullptr, 0x80FFFFFF);
      } else {
        img = load_at(path, full_w, dst.h);
      }
      if (img && (flip_x || flip_y)) img = flipped(img, flip_x, flip_y);
      if (img) {
        bool opaque = false;
        SDL_Rect part{0, 0, dst.w, dst.h};
        SDL_Rect box = visible(img, opaque);
        SDL_IntersectRect(&part, &box, &box);
        if (box.w > 0 && box.h > 0) {
          SDL_Surface* cut =
              SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
          SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_NONE);
          SDL_BlitSurface(img, &box, cut, nullptr);
          p.box = box;
          p.opaque = opaque;
          p.texture = texture_of(cut, !opaque);
          SDL_FreeSurface(cut);
        }
        SDL_FreeSurface(img);
      }
      it = pictures_.emplace(key, p).first;
    }
    const Prepared& p = it->second;
    if (!p.texture) return;
    Layer l;
    l.dst = {dst.x + p.box.x, dst.y + p.box.y, p.box.w, p.box.h};
    l.rotation = rotation;
    l.color = tint;
    l.blend = !p.opaque || tint.a < 255 || rotation != 0;
    l.texture = p.texture;
    double px = clipped_pixels(l.dst);
    l.bytes = px * (l.blend ? 12 : 8);
    layers_.push_back(l);
  }

  SDL_Texture* solid(int w, int h, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
    SDL_Texture* t = texture_of(s, true);
    SDL_FreeSurface(s);
    return t;
  }

  static SDL_Surface* flipped(SDL_Surface* s, bool fx, bool fy) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        int sx = fx ? s->w - 1 - x : x, sy = fy ? s->h - 1 - y : y;
        auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      static_cast<size_t>(sy) * s->pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                static_cast<size_t>(y) * out->pitch);
        dst[x] = src[sx];
      }
    SDL_FreeSurface(s);
    return out;
  }

  // A label: its glyph boxes painted once into one picture the size of the label.
  bool add_text(std::istream& in, int count) {
    struct Glyph {
      SDL_Rect box;
      int a;
    };
    std::vector<Glyph> glyphs;
    SDL_Rect all{0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
      std::string line;
      if (!std::getline(in, line)) return false;
      std::istringstream s(line);
      float x = 0, y = 0, w = 0, h = 0;
      int a = 0;
      s >> x >> y >> w >> h >> a;
      if (!s) return false;
      Glyph g{rounded(x, y, w, h), a};
      if (g.box.w <= 0 || g.box.h <= 0 || a == 0) continue;
      if (all.w == 0)
        all = g.box;
      else
        SDL_UnionRect(&all, &g.box, &all);
      glyphs.push_back(g);
    }
    if (glyphs.empty() || clipped_pixels(all) == 0) return true;
    SDL_Surface* img =
        SDL_CreateRGBSurfaceWithFormat(0, all.w, all.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(img, nullptr, 0);
    for (const Glyph& g : glyphs) {
      // About half of a glyph's box is ink: every other row of it, at the glyph's opacity.
      for (int y = g.box.y; y < g.box.y + g.box.h; y += 2) {
        SDL_Rect row{g.box.x - all.x, y - all.y, g.box.w, 1};
        SDL_FillRect(img, &row, static_cast<Uint32>(g.a) << 24 | 0xFFFFFF);
      }
    }
    Layer l;
    l.texture = texture_of(img, true);
    SDL_FreeSurface(img);
    l.dst = all;
    l.bytes = clipped_pixels(all) * 12;
    if (l.texture) layers_.push_back(l);
    return true;
  }

  struct Prepared {
    SDL_Texture* texture = nullptr;
    SDL_Rect box{};
    bool opaque = false;
  };
  SDL_Renderer* r_;
  std::vector<SDL_Texture*> textures_;
  std::map<std::string, Prepared> pictures_;
  std::vector<Layer> layers_;
};

double memcpy_mb_s() {
  constexpr size_t kBytes = size_t{64} << 20;
  std::vector<uint8_t> a(kBytes, 1), b(kBytes, 2);
  double best = 1e18;
  for (int i = 0; i < 5; ++i) {
    double t0 = cpu_ms();
    std::memcpy(b.data(), a.data(), kBytes);
    best = std::min(best, cpu_ms() - t0);
    std::swap(a, b);
  }
  return 2.0 * kBytes / (1 << 20) / (best / 1e3);  // read and write
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bare_frame LIST CONTENT FRAMES\n");
    return 2;
  }
  const int frames = std::max(1, std::atoi(argv[3]));
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  if (!r) return 1;
  double ms = 0, bytes = 0;
  {
    Frame frame(r);
    if (!frame.read(argv[1], argv[2])) {
      std::fprintf(stderr, "bare_frame: cannot read %s\n", argv[1]);
      return 1;
    }
    for (int i = 0; i < 10; ++i) frame.draw();
    if (std::getenv("BARE_FRAME_BREAKDOWN")) frame.breakdown();
    std::vector<double> t;
    for (int i = 0; i < frames; ++i) {
      double t0 = cpu_ms();
      frame.draw();
      t.push_back(cpu_ms() - t0);
    }
    std::sort(t.begin(), t.end());
    ms = t[t.size() / 2];
    bytes = frame.bytes();
  }
  std::printf("ms=%.4f bytes=%.0f memcpy_mb_s=%.1f\n", ms, bytes, memcpy_mb_s());
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
  return 0;
}
