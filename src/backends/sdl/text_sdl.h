// Text layout over SDL_ttf: glyphs are rasterized on demand into atlas pages, one series of
// pages per pixel size, so text drawn at its screen size stays crisp. A resized window lays
// every label out at new sizes, so both caches are bounded: the pages' pixels by a byte
// budget and the open font handles by a count, the least recently used going first. A page
// whose pixels went keeps where each glyph sits, and draws them again if a label still uses it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/phrase_breaks.h"
#include "backends/sdl/sdl_own.h"
#include "engine/services/gfx.h"

namespace vesk {

struct FontFiles {
  std::string latin, cjk;
  // Folders separated by ':', searched for any usable font when both files are missing.
  std::string fallback_folder;
};
// DejaVu Sans and Noto Sans CJK where Debian puts them, else any font in fontconfig's folders.
FontFiles default_font_files();
// False when not even a fallback font was found: no label can be drawn (the window says so).
bool stock_fonts_found();

class TextAtlases {
 public:
  // `phrases`: where unspaced text may break (an empty table if null).
  TextAtlases(SDL_Renderer* renderer, const FontFiles& files,
              std::shared_ptr<const PhraseTable> phrases = nullptr);

  // `scale` is screen pixels per canvas unit. Returns the atlas page, or -1 when nothing can
  // be drawn (empty text, no font).
  int layout(std::string_view text, const TextStyle& style, float box_w, float box_h, float scale,
             std::vector<TextVertex>& out);
  // The page's texture, drawn again first if its pixels were let go; null for an unknown page.
  SDL_Texture* texture(int atlas);

  // Bounds (tests and benchmarks may lower them).
  void set_budget(size_t page_bytes, int open_sizes);
  size_t page_bytes() const { return resident_bytes_; }  // pixels held by the pages now
  int open_sizes() const;                                // pixel sizes with a font open now
  int pages() const { return static_cast<int>(pages_.size()); }
  bool has_font() const { return !files_[0].empty() || !files_[1].empty(); }

 private:
  struct Glyph {
    float advance = 0;  // pixels
    bool ink = false;
    int ox = 0, oy = 0;  // ink top-left from the pen on the baseline, pixels
    int w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  // The two faces at one pixel size, each opened when first needed: an English screen never
  // opens the CJK face, the heavier of the two.
  struct Faces {
    int px = 0;
    uint64_t used = 0;
    bool tried[2] = {false, false};
    FontPtr font[2];
    int ascent[2] = {0, 0};
    int height[2] = {0, 0};
    int skip[2] = {0, 0};
  };
  struct Page {
    int px = 0, side = 0;
    uint64_t used = 0;
    TexturePtr texture;  // null once its pixels were let go
    int shelf_x = 1, shelf_y = 1, shelf_h = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;  // code point * 2 + face
  };
  struct Char {
    char32_t cp = 0;
    Glyph glyph;
    float kern = 0;  // pixels, against the previous character
    int face = -1;
  };
  struct Line {
    size_t begin = 0, end = 0;
  };
  // A rendered glyph and where its ink lies in it.
  struct Ink {
    SurfacePtr surface;
    int x0 = 0, y0 = 0, w = 0, h = 0;
    const uint8_t* pixels() const {
      return static_cast<const uint8_t*>(surface->pixels) +
             static_cast<ptrdiff_t>(y0) * surface->pitch + static_cast<ptrdiff_t>(x0) * 4;
    }
  };

  Faces* faces_for(int px);
  TTF_Font* open_face(Faces& faces, int face);
  TexturePtr make_texture(int side);
  int new_page(int px);
  bool restore(Page& page);
  void make_room(size_t bytes, int keep_px);
  void close_faces(int keep_px);
  void release_old_sizes();
  bool fill_glyphs(Page& page, Faces& faces, int first_face);
  static bool render_ink(TTF_Font* font, char32_t cp, Ink& ink);
  void put_glyph(SDL_Texture* t, int x, int y, const Ink& ink);
  bool rasterize(Page& page, Faces& faces, char32_t cp, int face, Glyph& g);
  void break_lines(float box_w_px);
  void keep_last_line_company(float box_w_px);
  float width_of(size_t begin, size_t end) const;  // pixels, chars_[begin, end) on one line

  SDL_Renderer* renderer_;
  std::shared_ptr<const PhraseTable> phrases_;
  std::vector<char32_t> cps_;
  std::vector<uint8_t> before_;  // per character: a phrase ends before it
  std::string files_[2];         // latin, cjk; empty when none was found
  std::unordered_map<int, Faces> faces_;
  std::unordered_map<int, int> current_page_;  // pixel size -> page
  std::unordered_map<int, Page> pages_;        // by atlas number, never reused
  int next_page_ = 0;
  uint64_t clock_ = 0;        // counts uses, for least-recently-used order
  float scale_ = 0;           // of the last layout
  uint64_t resized_at_ = 0;   // the clock when the scale last changed
  bool release_old_ = false;  // the pages of the sizes before it have not been let go yet
  size_t resident_bytes_ = 0;
  size_t budget_bytes_;
  int budget_sizes_;
  std::vector<Char> chars_;
  std::vector<Line> lines_;
  std::vector<uint32_t> cell_;  // a glyph on its way into a page
  bool warned_full_ = false;
};

}  // namespace vesk
