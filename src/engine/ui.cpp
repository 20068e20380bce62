#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/utf8.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(UiImage, VESK_FIELD(picture), VESK_FIELD(color), VESK_FIELD(fillAmount),
          VESK_FIELD(raycastTarget))
VESK_TYPE(UiLabel, VESK_FIELD(text), VESK_FIELD(fontSize), VESK_FIELD(minFontSize),
          VESK_FIELD(color), VESK_FIELD(align), VESK_FIELD(cjk), VESK_FIELD(valign))
VESK_TYPE(UiButton, VESK_FIELD(onClick), VESK_FIELD(interactable))
VESK_TYPE(UiSlider, VESK_FIELD(value), VESK_FIELD(trackColor), VESK_FIELD(fillColor),
          VESK_FIELD(inset), VESK_FIELD(railHeight), VESK_FIELD(knob), VESK_FIELD(knobSize),
          VESK_FIELD(onValueChanged))
VESK_TYPE(UiDropdown, VESK_FIELD(captionText), VESK_FIELD(captionImage), VESK_FIELD(options),
          VESK_FIELD(value), VESK_FIELD(onValueChanged), VESK_FIELD(listColor),
          VESK_FIELD(textColor), VESK_FIELD(rowHeight))

namespace {
Rect rect_at(Vec2 center, Vec2 size) {
  return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}
}  // namespace

// ---- image ----

void UiImage::set_fill(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

void UiImage::on_draw(Gfx& gfx, Vec2 center, float rotation) {
  Rect r = rect_at(center, object().size());
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (picture)
    gfx.draw_picture(picture, r, rotation, color, fill);
  else if (color.a > 0) {
    Vec2 c = filled_centre(r, fill, rotation);
    gfx.draw_rect({c.x - r.w * fill / 2, c.y - r.h / 2, r.w * fill, r.h}, color, rotation);
  }
}

// ---- label ----

namespace {

// Characters as the renderer counts them: every byte that is not a continuation byte starts
// one.
bool starts_char(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t char_count(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), starts_char));
}

// The code point starting at s[i] (enough of UTF-8 to sort characters into kinds).
char32_t code_point_at(std::string_view s, size_t i) {
  size_t len = 0;
  return utf8_at(s, i, len);
}

bool is_blank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == '\n' || cp == 0x3000; }

// Ideographs, kana, CJK marks and full-width forms, dashes and the ellipsis: text that may
// break between any two characters. Words of other scripts (Hangul included) break at blanks.
bool breaks_anywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x2010 && cp <= 0x2026);
}

struct Ink {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
};

// Whether a laid-out text lies in its box (centred on 0, 0): every drawn glyph inside, with a
// little slack for the glyphs' anti-aliased edges, and no word broken over two lines (the
// layout breaks a word only where it is wider than the box). `ink` gets the drawn extent.
bool fits(std::string_view text, std::span<const TextVertex> quads, Vec2 box, float size,
          Ink& ink) {
  ink = {};
  bool split = false;
  bool prev_word = false;
  float prev_bottom = 0;
  size_t q = 0;
  for (size_t i = 0; i < text.size() && q + 4 <= quads.size(); ++i) {
    if (!starts_char(text[i])) continue;
    const TextVertex* v = &quads[q];
    q += 4;
    const bool drawn = v[0].pos.x != v[2].pos.x || v[0].pos.y != v[2].pos.y;
    if (drawn) {
      if (!ink.any) ink = {v[0].pos.x, v[0].pos.y, v[2].pos.x, v[2].pos.y, true};
      ink.x0 = std::min(ink.x0, v[0].pos.x);
      ink.y0 = std::min(ink.y0, v[0].pos.y);
      ink.x1 = std::max(ink.x1, v[2].pos.x);
      ink.y1 = std::max(ink.y1, v[2].pos.y);
    }
    // A line further down than the last character of the same word: the word was split.
    const char32_t cp = code_point_at(text, i);
    const bool word = !is_blank(cp) && !breaks_anywhere(cp);
    const float bottom = v[2].pos.y;
    if (word && prev_word && bottom > prev_bottom + size * 0.6f) split = true;
    prev_word = word;
    prev_bottom = bottom;
  }
  if (split) return false;
  if (!ink.any) return true;
  // Sideways a glyph may also reach past its pen by its bearing (a "J" starting a left-aligned
  // line); a word too wide is caught by its split.
  const float slack = 1.5f + 0.03f * size, side = 1.5f + 0.12f * size;
  return ink.x0 >= -box.x / 2 - side && ink.x1 <= box.x / 2 + side &&
         ink.y0 >= -box.y / 2 - slack && ink.y1 <= box.y / 2 + slack;
}

// The room under a paged text for its page marker.
float marker_size(float text_size) { return text_size * 0.8f; }
float marker_band(float text_size) { return marker_size(text_size) * 1.4f; }

}  // namespace

// Moves a laid-out text up so that its first line's ink starts a little under the box's top.
void UiLabel::to_top(std::vector<TextVertex>& quads, Vec2 box) const {
  float top = 1e9f;
  for (size_t q = 0; q + 4 <= quads.size(); q += 4)
    if (quads[q].pos.x != quads[q + 2].pos.x || quads[q].pos.y != quads[q + 2].pos.y)
      top = std::min(top, quads[q].pos.y);
  if (top > 1e8f) return;
  const float dy = -box.y / 2 + shown_size_ * 0.2f - top;
  if (dy >= 0) return;  // already as high as it may go
  for (TextVertex& v : quads) v.pos.y += dy;
}

void UiLabel::set_text(std::string_view t) {
  if (text == t) return;
  text = std::string(t);
  dirty_ = true;
}

void UiLabel::set_font_size(float s) {
  if (fontSize == s) return;
  fontSize = s;
  dirty_ = true;
}

void UiLabel::set_color(Color c) {
  if (color == c) return;
  color = c;
  dirty_ = true;
}

void UiLabel::add_modifier(Component& owner, MeshModifier& m) {
  mods_.push_back({Ref<Component>(&owner), &m});
  relayout_ = true;
}

void UiLabel::remove_modifier(MeshModifier& m) {
  std::erase_if(mods_, [&](const Mod& x) { return x.m == &m; });
  relayout_ = true;
}

void UiLabel::next_page() {
  if (pages_.size() > 1) page_ = (page_ + 1) % static_cast<int>(pages_.size());
}

bool UiLabel::on_tap() {
  if (pages_.size() <= 1) return false;
  next_page();
  return true;
}

// Lays `text` (without its leading blanks) out at the largest size from fontSize down to
// minFontSize at which it fits, and splits it into pages at the smallest when none does.
int UiLabel::lay_out(Gfx& gfx, const TextStyle& authored, Vec2 box, std::vector<TextVertex>& out) {
  const std::string_view body =
      std::string_view(text).substr(std::min(text.find_first_not_of(' '), text.size()));
  TextStyle style = authored;
  const float floor = std::min(style.size, minFontSize);
  pages_.assign(1, 0);
  page_ = 0;
  int atlas = gfx.layout_text(body, style, box.x, box.y, out);
  shown_size_ = style.size;
  if (box.x <= 0 || box.y <= 0 || style.size <= 0) return atlas;
  Ink ink;
  float failed = style.size;  // the smallest size tried that does not fit
  for (int tries = 0; !fits(body, out, box, style.size, ink); ++tries) {
    failed = style.size;
    if (style.size <= floor) {
      // Pages at the smallest size, each ending at a line break or a blank where one lies in
      // its back half; a page of one character when not even that fits.
      const Vec2 page_box{box.x, box.y - marker_band(style.size)};
      pages_.clear();
      std::vector<TextVertex> trial;
      size_t begin = 0;
      while (begin < body.size()) {
        pages_.push_back(begin);
        auto fits_to = [&](size_t end) {
          gfx.layout_text(body.substr(begin, end - begin), style, page_box.x, page_box.y, trial);
          return fits(body.substr(begin, end - begin), trial, page_box, style.size, ink);
        };
        if (fits_to(body.size())) break;
        size_t good = begin + 1, bad = body.size();  // byte offsets, kept at character starts
        while (good < body.size() && !starts_char(body[good])) ++good;
        while (true) {
          size_t mid = good + (bad - good) / 2;
          while (mid > good && !starts_char(body[mid])) --mid;
          if (mid <= good) break;
          (fits_to(mid) ? good : bad) = mid;
        }
        size_t end = good;
        const size_t half = begin + (good - begin) / 2;
        for (char c : {'\n', ' '}) {
          size_t at = body.rfind(c, good - 1);
          if (at != std::string_view::npos && at >= half && at > begin) {
            end = at + 1;
            break;
          }
        }
        begin = end;
        while (begin < body.size() && (body[begin] == ' ' || body[begin] == '\n')) ++begin;
      }
      return lay_out_page(gfx, style, box, out);
    }
    // Wrapped text needs room as the square of its size, a single line as its size.
    const float need = ink.any ? std::min(box.y / (ink.y1 - ink.y0), box.x / (ink.x1 - ink.x0)) : 1;
    const bool one_line = ink.any && ink.y1 - ink.y0 < style.size * 1.6f;
    float next = need < 1 ? style.size * (one_line ? need : std::sqrt(need)) : style.size;
    next = std::min(next, style.size * 0.95f);
    style.size = tries >= 12 ? floor : std::max(floor, std::floor(next * 2) / 2);
    atlas = gfx.layout_text(body, style, box.x, box.y, out);
    shown_size_ = style.size;
  }
  // The estimates may step past the largest size that fits: close in on it, so a text comes
  // out at about the same size on every screen.
  std::vector<TextVertex> trial;
  for (int step = 0; step < 4 && failed - style.size > 1; ++step) {
    TextStyle mid = style;
    mid.size = std::floor(style.size + failed) / 2;
    const int a = gfx.layout_text(body, mid, box.x, box.y, trial);
    if (fits(body, trial, box, mid.size, ink)) {
      style = mid;
      atlas = a;
      out.swap(trial);
      shown_size_ = style.size;
    } else {
      failed = mid.size;
    }
  }
  return atlas;
}

// The page shown of a paged text, every other page's characters as empty quads, its marker
// in the band under it.
int UiLabel::lay_out_page(Gfx& gfx, const TextStyle& fitted, Vec2 box,
                          std::vector<TextVertex>& out) {
  const std::string_view body =
      std::string_view(text).substr(std::min(text.find_first_not_of(' '), text.size()));
  TextStyle style = fitted;
  style.size = shown_size_;
  page_ = std::clamp(page_, 0, static_cast<int>(pages_.size()) - 1);
  const size_t begin = pages_[static_cast<size_t>(page_)];
  const size_t next = static_cast<size_t>(page_) + 1 < pages_.size()
                          ? pages_[static_cast<size_t>(page_) + 1]
                          : body.size();
  size_t end = next;
  while (end > begin && (body[end - 1] == ' ' || body[end - 1] == '\n')) --end;
  const float band = marker_band(style.size);
  std::vector<TextVertex> page;
  int atlas = gfx.layout_text(body.substr(begin, end - begin), style, box.x, box.y - band, page);
  for (TextVertex& v : page) v.pos.y -= band / 2;
  out.clear();
  out.resize(char_count(body.substr(0, begin)) * 4, TextVertex{{0, 0}, {0, 0}, style.color});
  out.insert(out.end(), page.begin(), page.end());
  out.resize(out.size() + char_count(body.substr(end)) * 4,
             TextVertex{{0, 0}, {0, 0}, style.color});

  TextStyle mark = style;
  mark.size = marker_size(style.size);
  mark.align = TextAlign::Right;
  const std::string label =
      std::to_string(page_ + 1) + " / " + std::to_string(pages_.size()) + " \u25BC";
  marker_atlas_ = gfx.layout_text(label, mark, box.x, band, marker_);
  for (TextVertex& v : marker_) v.pos.y += box.y / 2 - band / 2;
  return atlas;
}

void UiLabel::rebuild(Gfx* gfx) {
  // Fields may have been written directly (scene load, scripts); compare with what was built.
  Vec2 box = object().size();
  Vec2 screen = gfx ? gfx->screen_size() : built_screen_;
  bool restyle = relayout_ || built_text_ != text || built_size_ != fontSize ||
                 built_min_ != minFontSize || built_color_ != color || built_align_ != align ||
                 built_cjk_ != cjk || built_valign_ != valign || built_box_.x != box.x ||
                 built_box_.y != box.y || screen.x != built_screen_.x ||
                 screen.y != built_screen_.y || built_drawn_ != (gfx != nullptr);
  bool relayout = restyle || built_page_ != page_;
  if (!relayout && (!dirty_ || mods_.empty())) return;
  dirty_ = false;
  // A fade changes the modifiers' output every frame, the layout only when the text does: the
  // modifiers then start again from the layout kept aside.
  std::vector<TextVertex>& base = mods_.empty() ? mesh_ : laid_;
  if (relayout) {
    relayout_ = false;
    built_text_ = text;
    built_size_ = fontSize;
    built_min_ = minFontSize;
    built_color_ = color;
    built_align_ = align;
    built_cjk_ = cjk;
    built_valign_ = valign;
    built_box_ = box;
    built_screen_ = screen;
    built_drawn_ = gfx != nullptr;
    TextStyle style;
    style.size = fontSize;
    style.color = color;
    style.align = align == "left"    ? TextAlign::Left
                  : align == "right" ? TextAlign::Right
                                     : TextAlign::Center;
    style.cjk = cjk;
    if (gfx) {
      // Leading blanks are laid out as nothing: drawn, they would push a wrapped text's first
      // line out of line with the next (the country names begin with one). Each keeps an empty
      // quad, so the mesh still holds one quad per character in string order.
      size_t lead = std::min(text.find_first_not_of(' '), text.size());
      atlas_ = restyle || pages_.size() <= 1 ? lay_out(*gfx, style, box, base)
                                             : lay_out_page(*gfx, style, box, base);
      if (pages_.size() <= 1) marker_.clear();
      if (valign == "top" && pages_.size() <= 1) to_top(base, box);
      built_page_ = page_;
      if (lead > 0) base.insert(base.begin(), lead * 4, TextVertex{{0, 0}, {0, 0}, color});
    } else {
      // No renderer (unit tests): still one empty quad per code point, in string order.
      shown_size_ = fontSize;
      pages_.assign(1, 0);
      page_ = built_page_ = 0;
      marker_.clear();
      base.clear();
      for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
          for (int k = 0; k < 4; ++k) base.push_back({{0, 0}, {0, 0}, color});
    }
    if (mods_.empty()) laid_.clear();
  }
  if (mods_.empty()) return;
  mesh_.assign(laid_.begin(), laid_.end());
  for (size_t i = 0; i < mods_.size(); ++i) {
    Component* owner = mods_[i].owner.get();
    if (owner && owner->live()) mods_[i].m->modify_mesh(mesh_);
  }
}

std::span<const TextVertex> UiLabel::mesh() {
  rebuild(services().gfx);
  return mesh_;
}

void UiLabel::on_draw(Gfx& gfx, Vec2 center, float rotation) {
  rebuild(&gfx);
  if (!mesh_.empty()) gfx.draw_text(atlas_, mesh_, center, rotation);
  if (!marker_.empty()) gfx.draw_text(marker_atlas_, marker_, center, rotation);
}

// ---- button ----

void UiButton::click() {
  for (const Binding& b : onClick) b.call();
}

bool UiButton::on_tap() {
  if (!interactable) return true;  // a disabled button still swallows the tap
  click();
  return true;
}

// ---- slider ----

void UiSlider::set_value_without_notify(float v) { value = std::clamp(v, 0.0f, 1.0f); }

void UiSlider::set_value(float v) {
  float old = value;
  set_value_without_notify(v);
  if (value != old && onValueChanged) onValueChanged.call(value);
}

namespace {

// The rail of a slider in the rectangle `r`: its ends `inset` of the width in from the sides.
Rect rail_of(const Rect& r, float inset, float height) {
  const float in = std::clamp(inset, 0.0f, 0.45f) * r.w;
  const float h = std::clamp(height, 0.0f, 1.0f) * r.h;
  return {r.x + in, r.y + (r.h - h) / 2, r.w - 2 * in, h};
}

}  // namespace

void UiSlider::on_draw(Gfx& gfx, Vec2 center, float) {
  Rect r = rect_at(center, object().size());
  const Rect track = rail_of(r, inset, railHeight);
  if (trackColor.a > 0) gfx.draw_rect(track, trackColor, 0);
  gfx.draw_rect({track.x, track.y, track.w * value, track.h}, fillColor, 0);
  const float hx = track.x + track.w * value, k = r.h * knobSize;
  if (knob)
    gfx.draw_picture(knob, {hx - k / 2, r.y + (r.h - k) / 2, k, k}, 0, {1, 1, 1, 1}, 1);
  else
    gfx.draw_rect({hx - k / 2, r.y + (r.h - k) / 2, k, k}, fillColor, 0);
}

// Where along the rail a pointer at canvas x lies, 0..1 before clamping.
static float along_rail(const Rect& r, float inset, float x) {
  const Rect rail = rail_of(r, inset, 1);
  return rail.w > 0 ? (x - rail.x) / rail.w : 0;
}

bool UiSlider::on_tap() {
  // The tap position is not passed down; the world remembers the last tap point.
  Rect r = object().canvas_rect();
  Vec2 p = world().last_tap();
  if (r.w > 0) set_value(along_rail(r, inset, p.x));
  return true;
}

bool UiSlider::on_drag(Vec2 p, Vec2) {
  // The knob follows the pointer, even beyond the track's ends (the value clamps).
  Rect r = object().canvas_rect();
  if (r.w > 0) set_value(along_rail(r, inset, p.x));
  return true;
}

// ---- drop-down ----

void UiDropdown::on_create() {
  if (opts_.empty() && !options.empty()) {
    for (auto& t : options) opts_.push_back({t, Picture{}});
  }
  value = opts_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(opts_.size()) - 1);
  refresh_caption();
}

void UiDropdown::set_options(std::vector<Option> opts) {
  opts_ = std::move(opts);
  value = opts_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(opts_.size()) - 1);
  first_ = 0;
  refresh_caption();
}

void UiDropdown::refresh_caption() {
  if (opts_.empty()) return;
  const Option& o = opts_[static_cast<size_t>(value)];
  if (UiLabel* l = captionText.get()) l->set_text(o.text);
  if (UiImage* i = captionImage.get()) i->picture = o.picture;
}

void UiDropdown::set_value(int v) {
  if (opts_.empty()) return;
  v = std::clamp(v, 0, static_cast<int>(opts_.size()) - 1);
  if (v == value) return;
  value = v;
  refresh_caption();
  if (onValueChanged) onValueChanged.call(static_cast<float>(value));
}

int UiDropdown::rows_per_page() const {
  // One row each for the page arrows at top and bottom.
  return std::max(1, static_cast<int>(kCanvasHeight / rowHeight) - 2);
}

void UiDropdown::scroll_to(float row) {
  const int n = static_cast<int>(opts_.size());
  const float last = static_cast<float>(std::max(0, n - rows_per_page()));
  scroll_ = std::clamp(row, 0.0f, last);
  first_ = static_cast<int>(std::lround(scroll_));
}

void UiDropdown::open() {
  if (opts_.empty()) return;
  open_ = true;
  int per = rows_per_page();
  scroll_to(static_cast<float>((value / per) * per));
  world().set_modal(this);
}

void UiDropdown::close() {
  open_ = false;
  if (world().modal() == this) world().set_modal(nullptr);
}

bool UiDropdown::on_tap() {
  open();
  return true;
}

void UiDropdown::on_modal_tap(Vec2 p) {
  int row = static_cast<int>(std::floor(p.y / rowHeight));
  int per = rows_per_page();
  int n = static_cast<int>(opts_.size());
  if (row <= 0) {
    scroll_to(static_cast<float>(first_ - per));
    return;
  }
  if (row >= per + 1) {
    scroll_to(static_cast<float>(first_ + per));
    return;
  }
  int index = first_ + row - 1;
  if (index >= n) return;
  close();
  set_value(index);
}

// Dragging up moves the list up with the finger, towards later options.
void UiDropdown::on_modal_drag(Vec2, Vec2 delta) {
  if (rowHeight > 0) scroll_to(scroll_ - delta.y / rowHeight);
}

void UiDropdown::on_modal_scroll(float rows) { scroll_to(scroll_ + rows); }

void UiDropdown::on_modal_draw(Gfx& gfx) {
  gfx.draw_rect({0, 0, kCanvasWidth, kCanvasHeight}, listColor, 0);
  int per = rows_per_page();
  int n = static_cast<int>(opts_.size());
  TextStyle style;
  style.size = rowHeight * 0.45f;
  style.color = textColor;
  style.align = TextAlign::Left;
  auto text_row = [&](float y, std::string_view s, float indent, TextAlign a) {
    style.align = a;
    int atlas = gfx.layout_text(s, style, kCanvasWidth - indent - 40, rowHeight, scratch_);
    gfx.draw_text(atlas, scratch_, {indent + (kCanvasWidth - indent - 40) / 2, y + rowHeight / 2},
                  0);
  };
  text_row(0, first_ > 0 ? "\u25B2" : "", 0, TextAlign::Center);
  for (int r = 0; r < per && first_ + r < n; ++r) {
    const Option& o = opts_[static_cast<size_t>(first_ + r)];
    float y = (r + 1) * rowHeight;
    if (first_ + r == value) gfx.draw_rect({0, y, kCanvasWidth, rowHeight}, {1, 1, 1, 0.15f}, 0);
    float indent = 30;
    if (o.picture) {
      float h = rowHeight * 0.7f;
      gfx.draw_picture(o.picture, {indent, y + rowHeight * 0.15f, h * 4 / 3, h}, 0, {1, 1, 1, 1},
                       1);
      indent += h * 4 / 3 + 24;
    }
    // The names begin with a blank; drawn, it would push a wrapped name's first line out of
    // line with the next.
    std::string_view shown = o.text;
    while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
    text_row(y, shown, indent, TextAlign::Left);
  }
  text_row((per + 1) * rowHeight, first_ + per < n ? "\u25BC" : "", 0, TextAlign::Center);
}

}  // namespace vesk
