#include "backends/sdl/text_sdl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "engine/log.h"

namespace vesk {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMaxPixelSize = 512;
constexpr int kLatin = 0, kCjk = 1;
// One screen size needs a few tens of MB of pages at most; a resize lets the old size's go.
constexpr size_t kPageBudget = size_t{64} << 20;
constexpr int kOpenSizes = 16;
// Pages whose pixels went keep their glyph places for a label that may draw with them again,
// this many at most; a label still holding an older one is laid out again when it is next drawn
// at another size.
constexpr size_t kPageRecords = 512;

size_t bytes_of(int side) { return static_cast<size_t>(side) * static_cast<size_t>(side) * 4; }

bool readable(const std::string& path) {
  if (path.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  int c = std::fgetc(f);
  std::fclose(f);
  return c != EOF;
}

// A font the game can write its labels with: it opens, and it has the Latin letters.
bool usable_font(const std::string& path) {
  if (!readable(path)) return false;
  if (!TTF_WasInit()) return true;  // nothing to try it with; the first open will tell
  FontPtr font(TTF_OpenFont(path.c_str(), 16));
  return font && TTF_GlyphIsProvided32(font.get(), U'A');
}

// The first usable font file under the folders of `folders` (separated by ':'), folder by
// folder and in name order within one, so every run picks the same. A folder that cannot be
// read, or a file that is not a font, is passed over.
std::string find_any_font(const std::string& folders) {
  size_t from = 0;
  while (from <= folders.size()) {
    size_t colon = std::min(folders.find(':', from), folders.size());
    const std::string folder = folders.substr(from, colon - from);
    from = colon + 1;
    if (folder.empty()) continue;
    std::vector<std::string> found;
    std::error_code ec;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::string ext = it->path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    for (const std::string& f : found)
      if (usable_font(f)) return f;
  }
  return {};
}

// Where fontconfig keeps the system's and the user's fonts.
std::string system_font_folders() {
  std::string folders = "/usr/share/fonts:/usr/local/share/fonts";
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (data && *data == '/')
    folders += std::string(":") + data + "/fonts";
  else if (home && *home == '/')
    folders += std::string(":") + home + "/.local/share/fonts";
  if (home && *home == '/') folders += std::string(":") + home + "/.fonts";
  return folders;
}

struct Resolved {
  std::string face[2];
};

Resolved resolve(const FontFiles& files) {
  Resolved r{{files.latin, files.cjk}};
  bool ok[2] = {readable(files.latin), readable(files.cjk)};
  for (int f = 0; f < 2; ++f) {
    if (ok[f]) continue;
    int other = 1 - f;
    log_warning("font file missing: " + r.face[f] +
                (ok[other] ? "; using " + r.face[other] + " instead" : std::string()));
    if (ok[other]) r.face[f] = r.face[other];
  }
  if (!ok[0] && !ok[1]) {
    std::string any = find_any_font(files.fallback_folder);
    if (any.empty()) {
      log_error("no font found (looked under '" + files.fallback_folder +
                "'); text will not be drawn");
    } else {
      log_warning("using font " + any);
    }
    r.face[0] = r.face[1] = any;
  }
  return r;
}

bool same(const FontFiles& a, const FontFiles& b) {
  return a.latin == b.latin && a.cjk == b.cjk && a.fallback_folder == b.fallback_folder;
}

bool is_space(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// Decodes UTF-8 so that every byte that is not a continuation byte is one character, which is
// how callers count characters; malformed sequences read as U+FFFD.
template <typename F>
void for_each_code_point(std::string_view s, F&& emit) {
  size_t i = 0, n = s.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) == 0x80) {
      ++i;
      continue;
    }
    int len = 1;
    char32_t cp = b;
    if (b >= 0x80) {
      if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F;
      } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F;
      } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07;
      } else {
        len = 1, cp = kReplacement;
      }
    }
    size_t j = i + 1;
    int got = 1;
    while (got < len && j < n && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
      ++j, ++got;
    }
    if (got < len || cp > 0x10FFFF) cp = kReplacement;
    emit(cp);
    i = j;
  }
}

// A size's first page has room for about 3 x 3 cells of the size, the pages after it for 8 x 8.
// Most sizes only ever draw a few labels (a title's name, a button's word) and never fill the
// small one, while a texture's cost to make grows with its area: the title's six sizes made
// 20 MB of pages, 10 ms of the window's start. A size that fills its first page is one that
// draws much text, and its later pages are the larger kind, so few of them are needed.
int page_side(int px, bool first) {
  int side = 256;
  while (side < px * (first ? 3 : 8) && side < 2048) side *= 2;
  return side;
}

}  // namespace

FontFiles default_font_files() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", system_font_folders()};
}

namespace {
// The stock fonts are looked for once per run, so a missing one warns once.
const Resolved& stock_fonts() {
  static const Resolved stock = resolve(default_font_files());
  return stock;
}
}  // namespace

bool stock_fonts_found() { return !stock_fonts().face[0].empty(); }

TextAtlases::TextAtlases(SDL_Renderer* renderer, const FontFiles& files,
                         std::shared_ptr<const PhraseTable> phrases)
    : renderer_(renderer),
      phrases_(phrases ? std::move(phrases) : std::make_shared<const PhraseTable>()),
      budget_bytes_(kPageBudget),
      budget_sizes_(kOpenSizes) {
  Resolved r;
  if (same(files, default_font_files())) {
    r = stock_fonts();
  } else {
    r = resolve(files);
  }
  files_[0] = r.face[0];
  files_[1] = r.face[1];
}

void TextAtlases::set_budget(size_t page_bytes, int open_sizes) {
  budget_bytes_ = page_bytes;
  budget_sizes_ = std::max(1, open_sizes);
}

int TextAtlases::open_sizes() const {
  int n = 0;
  for (const auto& [px, f] : faces_) n += (f.font[0] || f.font[1]) ? 1 : 0;
  return n;
}

SDL_Texture* TextAtlases::texture(int atlas) {
  auto it = pages_.find(atlas);
  if (it == pages_.end()) return nullptr;
  Page& page = it->second;
  page.used = ++clock_;
  if (!page.texture && !restore(page)) return nullptr;
  return page.texture.get();
}

TextAtlases::Faces* TextAtlases::faces_for(int px) {
  auto it = faces_.find(px);
  if (it == faces_.end()) {
    close_faces(px);
    it = faces_.emplace(px, Faces{}).first;
    it->second.px = px;
  }
  it->second.used = ++clock_;
  return &it->second;
}

// Each open size holds the font files open (a descriptor each) and FreeType's caches.
void TextAtlases::close_faces(int keep_px) {
  while (faces_.size() >= static_cast<size_t>(budget_sizes_)) {
    auto oldest = faces_.end();
    for (auto it = faces_.begin(); it != faces_.end(); ++it)
      if (it->first != keep_px && (oldest == faces_.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == faces_.end()) return;
    faces_.erase(oldest);
  }
}

// Lets the least recently used pages' pixels go until `bytes` more fit the budget; their
// glyph places stay, and the oldest records beyond kPageRecords go entirely.
void TextAtlases::make_room(size_t bytes, int keep_px) {
  (void)keep_px;
  while (resident_bytes_ + bytes > budget_bytes_) {
    Page* oldest = nullptr;
    int oldest_id = -1;
    for (auto& [id, p] : pages_)
      if (p.texture && (!oldest || p.used < oldest->used)) oldest = &p, oldest_id = id;
    if (!oldest) break;
    oldest->texture.reset();
    resident_bytes_ -= bytes_of(oldest->side);
    // New glyphs of that size go to a new page rather than bring this one back.
    if (auto c = current_page_.find(oldest->px); c != current_page_.end() && c->second == oldest_id)
      current_page_.erase(c);
  }
  while (pages_.size() >= kPageRecords) {
    auto oldest = pages_.end();
    for (auto it = pages_.begin(); it != pages_.end(); ++it)
      if (!it->second.texture && (oldest == pages_.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == pages_.end()) break;
    pages_.erase(oldest);
  }
}

TTF_Font* TextAtlases::open_face(Faces& f, int i) {
  if (!f.tried[i]) {
    f.tried[i] = true;
    if (!files_[i].empty()) {
      f.font[i].reset(TTF_OpenFont(files_[i].c_str(), f.px));
      if (f.font[i]) {
        f.ascent[i] = TTF_FontAscent(f.font[i].get());
        f.height[i] = TTF_FontHeight(f.font[i].get());
        f.skip[i] = TTF_FontLineSkip(f.font[i].get());
      } else {
        log_error("cannot open font " + files_[i] + ": " + TTF_GetError());
      }
    }
  }
  return f.font[i].get();
}

TexturePtr TextAtlases::make_texture(int side) {
  TexturePtr t(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side));
  if (!t) {
    log_error(std::string("cannot make a glyph atlas: ") + SDL_GetError());
    return t;
  }
  // A GPU texture's contents are undefined, yet it is not cleared: clearing and uploading a
  // page took 4 ms, six of them a quarter of the window's start. Each glyph goes in with a
  // clear pixel all round instead (put_glyph), all that filtering reads beside it.
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  return t;
}

// After a resize, the first page the new size needs lets go of every page and font size that
// nothing has used since: those of the old size. A label not drawn since still finds its page.
void TextAtlases::release_old_sizes() {
  if (!release_old_) return;
  release_old_ = false;
  for (auto& [id, p] : pages_) {
    if (!p.texture || p.used > resized_at_) continue;
    p.texture.reset();
    resident_bytes_ -= bytes_of(p.side);
    if (auto c = current_page_.find(p.px); c != current_page_.end() && c->second == id)
      current_page_.erase(c);
  }
  std::erase_if(faces_, [&](const auto& f) { return f.second.used <= resized_at_; });
}

int TextAtlases::new_page(int px) {
  release_old_sizes();
  Page p;
  p.px = px;
  const bool first = std::none_of(pages_.begin(), pages_.end(),
                                  [px](const auto& page) { return page.second.px == px; });
  p.side = page_side(px, first);
  p.used = ++clock_;
  make_room(bytes_of(p.side), px);
  p.texture = make_texture(p.side);
  if (!p.texture) return -1;
  resident_bytes_ += bytes_of(p.side);
  int id = next_page_++;
  pages_.emplace(id, std::move(p));
  current_page_[px] = id;
  return id;
}

// A label still draws with a page whose pixels went: its glyphs go back where they were.
bool TextAtlases::restore(Page& page) {
  make_room(bytes_of(page.side), page.px);
  TexturePtr t = make_texture(page.side);
  if (!t) return false;
  Faces* faces = faces_for(page.px);
  const float side = static_cast<float>(page.side);
  for (const auto& [key, g] : page.glyphs) {
    if (!g.ink) continue;
    TTF_Font* font = open_face(*faces, static_cast<int>(key % 2));
    Ink ink;
    if (!font || !render_ink(font, static_cast<char32_t>(key / 2), ink)) continue;
    put_glyph(t.get(), static_cast<int>(std::lround(g.u0 * side)),
              static_cast<int>(std::lround(g.v0 * side)), ink);
  }
  page.texture = std::move(t);
  resident_bytes_ += bytes_of(page.side);
  return true;
}

// The glyph's ink at x, y with the clear pixel round it that the packing leaves between glyphs
// (x and y are at least 1, and a pixel stays free past the right and bottom edges).
void TextAtlases::put_glyph(SDL_Texture* t, int x, int y, const Ink& ink) {
  const int w = ink.w + 2, h = ink.h + 2;
  cell_.assign(static_cast<size_t>(w) * h, 0);
  for (int row = 0; row < ink.h; ++row)
    std::memcpy(&cell_[static_cast<size_t>(row + 1) * w + 1],
                ink.pixels() + static_cast<ptrdiff_t>(row) * ink.surface->pitch,
                static_cast<size_t>(ink.w) * 4);
  const SDL_Rect dst{x - 1, y - 1, w, h};
  SDL_UpdateTexture(t, &dst, cell_.data(), w * 4);
}

// Renders one glyph and finds its inked pixels: the rendered cell is a whole line high.
bool TextAtlases::render_ink(TTF_Font* font, char32_t cp, Ink& ink) {
  SurfacePtr s(TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255}));
  if (!s) return false;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
    s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) return false;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                  static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if (row[x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return false;
  ink.x0 = x0;
  ink.y0 = y0;
  ink.w = x1 - x0 + 1;
  ink.h = y1 - y0 + 1;
  ink.surface = std::move(s);
  return true;
}

bool TextAtlases::rasterize(Page& page, Faces& faces, char32_t cp, int face, Glyph& g) {
  TTF_Font* font = faces.font[face].get();
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return true;
  g.advance = static_cast<float>(advance);
  if (is_space(cp) || maxx <= minx || maxy <= miny) return true;
  Ink ink;
  if (!render_ink(font, cp, ink)) return true;
  const SDL_Surface* s = ink.surface.get();
  const int x0 = ink.x0, y0 = ink.y0, w = ink.w, h = ink.h;
  // Shelf packing with a clear pixel between glyphs, so filtering never bleeds a neighbour in.
  if (page.shelf_x + w + 1 > page.side) {
    page.shelf_y += page.shelf_h + 1;
    page.shelf_x = 1;
    page.shelf_h = 0;
  }
  if (w + 2 > page.side || page.shelf_y + h + 1 > page.side) return false;
  SDL_Rect dst{page.shelf_x, page.shelf_y, w, h};
  page.shelf_x += w + 1;
  page.shelf_h = std::max(page.shelf_h, h);
  put_glyph(page.texture.get(), dst.x, dst.y, ink);
  g.ink = true;
  // The cell's left edge sits at the pen unless the glyph reaches left of it; its top is the
  // face's ascent above the baseline unless SDL_ttf grew the cell for a tall glyph.
  g.ox = std::min(0, minx) + x0;
  g.oy = s->h == faces.height[face] ? y0 - faces.ascent[face] : -maxy;
  g.w = w;
  g.h = h;
  float side = static_cast<float>(page.side);
  g.u0 = static_cast<float>(dst.x) / side;
  g.v0 = static_cast<float>(dst.y) / side;
  g.u1 = static_cast<float>(dst.x + w) / side;
  g.v1 = static_cast<float>(dst.y + h) / side;
  return true;
}

bool TextAtlases::fill_glyphs(Page& page, Faces& faces, int first_face) {
  bool all = true;
  int prev_face = -1;
  char32_t prev = 0;
  for (Char& c : chars_) {
    c.glyph = Glyph{};
    c.kern = 0;
    c.face = -1;
    if (c.cp == '\n' || c.cp == '\r') {
      prev_face = -1;
      continue;
    }
    char32_t cp = c.cp == '\t' ? U' ' : c.cp;
    for (int f : {first_face, 1 - first_face}) {
      TTF_Font* font = open_face(faces, f);
      if (font && TTF_GlyphIsProvided32(font, cp)) {
        c.face = f;
        break;
      }
    }
    if (c.face < 0) {
      prev_face = -1;
      continue;
    }
    uint32_t key = static_cast<uint32_t>(cp) * 2 + static_cast<uint32_t>(c.face);
    auto it = page.glyphs.find(key);
    if (it != page.glyphs.end()) {
      c.glyph = it->second;
    } else if (rasterize(page, faces, cp, c.face, c.glyph)) {
      page.glyphs.emplace(key, c.glyph);
    } else {
      all = false;
      c.glyph.ink = false;
    }
    if (prev_face == c.face)
      c.kern =
          static_cast<float>(TTF_GetFontKerningSizeGlyphs32(faces.font[c.face].get(), prev, cp));
    prev_face = c.face;
    prev = cp;
  }
  return all;
}

float TextAtlases::width_of(size_t begin, size_t end) const {
  float x = 0;
  for (size_t k = begin; k < end; ++k)
    x += chars_[k].glyph.advance + (k > begin ? chars_[k].kern : 0);
  return x;
}

// Greedy: each line takes what fits and breaks at the last place it may, after a blank or
// between two phrases of unspaced text; only a word or phrase wider than the box breaks inside,
// where it overflows, a character or two earlier where that would break the kinsoku rules.
void TextAtlases::break_lines(float box_w) {
  lines_.clear();
  const size_t n = chars_.size();
  cps_.resize(n);
  for (size_t i = 0; i < n; ++i) cps_[i] = chars_[i].cp;
  phrases_->breaks(cps_, before_);
  auto may_break_before = [&](size_t i) {
    return i > 0 && i < n && (is_space(chars_[i - 1].cp) || before_[i]) && !is_space(chars_[i].cp);
  };
  size_t begin = 0;
  size_t last = SIZE_MAX;  // the last place after `begin` the line may break before
  float x = 0;
  for (size_t i = 0; i < n; ++i) {
    const Char& c = chars_[i];
    if (c.cp == '\n') {
      lines_.push_back({begin, i + 1});
      begin = i + 1;
      last = SIZE_MAX;
      x = 0;
      continue;
    }
    float w = c.glyph.advance + (i > begin ? c.kern : 0);
    if (is_space(c.cp)) {
      x += w;
      continue;
    }
    if (i > begin && may_break_before(i)) last = i;
    if (box_w > 0 && x + w > box_w && i > begin) {
      if (last != SIZE_MAX && last > begin) {
        lines_.push_back({begin, last});
        begin = last;
        last = SIZE_MAX;
        x = width_of(begin, i);
      }
      if (x + w > box_w && i > begin) {
        size_t at = i;
        for (int k = 0; k < 3 && at > begin + 1 &&
                        (no_line_start(chars_[at].cp) || no_line_end(chars_[at - 1].cp));
             ++k)
          --at;
        lines_.push_back({begin, at});
        begin = at;
        last = SIZE_MAX;
        x = width_of(begin, i);
      }
      w = c.glyph.advance + (i > begin ? c.kern : 0);
    }
    x += w;
  }
  lines_.push_back({begin, n});
  keep_last_line_company(box_w);
}

// A last line of one character (with at most its closing marks) takes the previous line's last
// phrase or word with it, where the two still fit the box.
void TextAtlases::keep_last_line_company(float box_w) {
  if (lines_.size() < 2 || box_w <= 0) return;
  Line& prev = lines_[lines_.size() - 2];
  Line& tail = lines_.back();
  if (prev.end != tail.begin || prev.end == 0 || chars_[prev.end - 1].cp == '\n') return;
  int letters = 0;
  for (size_t i = tail.begin; i < tail.end; ++i)
    if (!is_space(chars_[i].cp) && chars_[i].cp != '\n' && !no_line_start(chars_[i].cp)) ++letters;
  if (letters != 1) return;
  for (size_t at = prev.end - 1; at > prev.begin; --at) {
    const bool may = (is_space(chars_[at - 1].cp) || before_[at]) && !is_space(chars_[at].cp);
    if (!may) continue;
    if (width_of(at, tail.end) > box_w) return;
    prev.end = at;
    tail.begin = at;
    return;
  }
}

int TextAtlases::layout(std::string_view text, const TextStyle& style, float box_w, float box_h,
                        float scale, std::vector<TextVertex>& out) {
  (void)box_h;  // the block is centred on the box centre whatever its height
  out.clear();
  chars_.clear();
  for_each_code_point(text, [&](char32_t cp) { chars_.push_back({cp, {}, 0, -1}); });
  if (chars_.empty()) return -1;

  if (scale != scale_) {
    // A new screen size: from now on the labels drawn lay out at new sizes.
    scale_ = scale;
    resized_at_ = clock_;
    release_old_ = true;
  }
  int px = std::clamp(static_cast<int>(std::lround(style.size * scale)), 1, kMaxPixelSize);
  Faces* faces = style.size > 0 ? faces_for(px) : nullptr;
  int first = style.cjk ? kCjk : kLatin;
  if (faces && !open_face(*faces, first)) first = 1 - first;
  if (faces && !open_face(*faces, first)) faces = nullptr;
  int page = -1;
  if (faces) {
    auto it = current_page_.find(px);
    page = it != current_page_.end() ? it->second : new_page(px);
  }
  if (page < 0) {
    out.resize(chars_.size() * 4, TextVertex{{0, 0}, {0, 0}, style.color});
    return -1;
  }
  pages_.at(page).used = ++clock_;
  if (!fill_glyphs(pages_.at(page), *faces, first)) {
    // This page is full: start the next one and put the whole text there.
    int next = new_page(px);
    if (next >= 0) {
      page = next;
      if (!fill_glyphs(pages_.at(page), *faces, first) && !warned_full_) {
        warned_full_ = true;
        log_warning(
            "text has more distinct characters than one glyph atlas holds; some are not drawn");
      }
    }
  }

  // Layout runs in the font's pixels; k turns them into canvas units.
  float k = style.size / static_cast<float>(px);
  break_lines(box_w > 0 ? box_w / k : 0);
  float line_h = static_cast<float>(faces->skip[first]) * k;
  float ascent = static_cast<float>(faces->ascent[first]) * k;
  float top = -line_h * static_cast<float>(lines_.size()) / 2;
  out.reserve(chars_.size() * 4);
  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    // Trailing spaces and the line break take no room when aligning.
    float pen = 0, width = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Char& c = chars_[i];
      pen += c.glyph.advance + (i > line.begin ? c.kern : 0);
      if (!is_space(c.cp) && c.cp != '\n') width = pen;
    }
    width *= k;
    float x = style.align == TextAlign::Left    ? -box_w / 2
              : style.align == TextAlign::Right ? box_w / 2 - width
                                                : -width / 2;
    float base = top + line_h * static_cast<float>(li) + ascent;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Char& c = chars_[i];
      if (i > line.begin) x += c.kern * k;
      const Glyph& g = c.glyph;
      if (g.ink) {
        float l = x + static_cast<float>(g.ox) * k, t = base + static_cast<float>(g.oy) * k;
        float r = l + static_cast<float>(g.w) * k, b = t + static_cast<float>(g.h) * k;
        out.push_back({{l, t}, {g.u0, g.v0}, style.color});
        out.push_back({{r, t}, {g.u1, g.v0}, style.color});
        out.push_back({{r, b}, {g.u1, g.v1}, style.color});
        out.push_back({{l, b}, {g.u0, g.v1}, style.color});
      } else {
        for (int v = 0; v < 4; ++v) out.push_back({{x, base}, {0, 0}, style.color});
      }
      x += g.advance * k;
    }
  }
  return page;
}

}  // namespace vesk
