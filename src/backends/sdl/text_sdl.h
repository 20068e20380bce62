// Text layout over SDL_ttf: glyphs are rasterized on demand into atlas pages, one series of
// pages per pixel size, so text drawn at its screen size stays crisp.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/sdl_own.h"
#include "engine/services/gfx.h"

namespace vesk {

struct FontFiles {
  std::string latin, cjk;
  std::string fallback_folder;  // searched for any font when both files are missing
};
FontFiles default_font_files();

class TextAtlases {
 public:
  TextAtlases(SDL_Renderer* renderer, const FontFiles& files);

  // `scale` is screen pixels per canvas unit. Returns the atlas page, or -1 when nothing can
  // be drawn (empty text, no font).
  int layout(std::string_view text, const TextStyle& style, float box_w, float box_h, float scale,
             std::vector<TextVertex>& out);
  SDL_Texture* texture(int atlas) const;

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
    bool tried[2] = {false, false};
    FontPtr font[2];
    int ascent[2] = {0, 0};
    int height[2] = {0, 0};
    int skip[2] = {0, 0};
  };
  struct Page {
    int px = 0, side = 0;
    TexturePtr texture;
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

  Faces* faces_for(int px);
  TTF_Font* open_face(Faces& faces, int face);
  int new_page(int px);
  bool fill_glyphs(Page& page, Faces& faces, int first_face);
  bool rasterize(Page& page, Faces& faces, char32_t cp, int face, Glyph& g);
  void break_lines(float box_w_px);

  SDL_Renderer* renderer_;
  std::string files_[2];  // latin, cjk; empty when none was found
  std::unordered_map<int, Faces> faces_;
  std::unordered_map<int, int> current_page_;  // pixel size -> page
  std::vector<Page> pages_;
  std::vector<Char> chars_;
  std::vector<Line> lines_;
  bool warned_full_ = false;
};

}  // namespace vesk
