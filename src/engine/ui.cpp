#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(UiImage, VESK_FIELD(picture), VESK_FIELD(color), VESK_FIELD(fillAmount),
          VESK_FIELD(raycastTarget))
VESK_TYPE(UiLabel, VESK_FIELD(text), VESK_FIELD(fontSize), VESK_FIELD(color), VESK_FIELD(align),
          VESK_FIELD(cjk))
VESK_TYPE(UiButton, VESK_FIELD(onClick), VESK_FIELD(interactable))
VESK_TYPE(UiSlider, VESK_FIELD(value), VESK_FIELD(trackColor), VESK_FIELD(fillColor),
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

void UiLabel::rebuild(Gfx* gfx) {
  // Fields may have been written directly (scene load, scripts); compare with what was built.
  Vec2 box = object().size();
  Vec2 screen = gfx ? gfx->screen_size() : built_screen_;
  bool relayout = relayout_ || built_text_ != text || built_size_ != fontSize ||
                  built_color_ != color || built_align_ != align || built_cjk_ != cjk ||
                  built_box_.x != box.x || built_box_.y != box.y || screen.x != built_screen_.x ||
                  screen.y != built_screen_.y || built_drawn_ != (gfx != nullptr);
  if (!relayout && (!dirty_ || mods_.empty())) return;
  dirty_ = false;
  // A fade changes the modifiers' output every frame, the layout only when the text does: the
  // modifiers then start again from the layout kept aside.
  std::vector<TextVertex>& base = mods_.empty() ? mesh_ : laid_;
  if (relayout) {
    relayout_ = false;
    built_text_ = text;
    built_size_ = fontSize;
    built_color_ = color;
    built_align_ = align;
    built_cjk_ = cjk;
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
      atlas_ = gfx->layout_text(std::string_view(text).substr(lead), style, box.x, box.y, base);
      if (lead > 0) base.insert(base.begin(), lead * 4, TextVertex{{0, 0}, {0, 0}, color});
    } else {
      // No renderer (unit tests): still one empty quad per code point, in string order.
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

void UiSlider::on_draw(Gfx& gfx, Vec2 center, float) {
  Rect r = rect_at(center, object().size());
  Rect track{r.x, r.y + r.h * 0.4f, r.w, r.h * 0.2f};
  gfx.draw_rect(track, trackColor, 0);
  gfx.draw_rect({track.x, track.y, track.w * value, track.h}, fillColor, 0);
  float hx = r.x + r.w * value;
  gfx.draw_rect({hx - r.h * 0.3f, r.y + r.h * 0.2f, r.h * 0.6f, r.h * 0.6f}, fillColor, 0);
}

bool UiSlider::on_tap() {
  // The tap position is not passed down; the world remembers the last tap point.
  Rect r = object().canvas_rect();
  Vec2 p = world().last_tap();
  if (r.w > 0) set_value((p.x - r.x) / r.w);
  return true;
}

bool UiSlider::on_drag(Vec2 p, Vec2) {
  // The knob follows the pointer, even beyond the track's ends (the value clamps).
  Rect r = object().canvas_rect();
  if (r.w > 0) set_value((p.x - r.x) / r.w);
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
