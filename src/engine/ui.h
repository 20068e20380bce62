// User-interface elements: components that draw on the canvas and take taps. Each covers its
// object's rectangle (Object::size, centred on the object's position).
#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/resource.h"
#include "engine/services/gfx.h"

namespace vesk {

// A picture, or a plain colour when it has none.
class UiImage : public Component {
 public:
  VESK_COMPONENT(UiImage)
  Picture picture;
  Color color;
  float fillAmount = 1;       // 0..1, keeps the left part
  bool raycastTarget = true;  // stops taps from reaching what lies under it
  void set_fill(float f);
  void on_draw(Gfx& gfx, Vec2 center, float rotation) override;
  bool catches_taps() const override { return raycastTarget; }
};

// Rewrites a label's mesh after every rebuild (per-character effects).
class MeshModifier {
 public:
  virtual ~MeshModifier() = default;
  virtual void modify_mesh(std::span<TextVertex> verts) = 0;
};

// Text whose mesh holds four vertices per character, in string order.
//
// A text that does not fit its box (ink outside it, or a word split over two lines) is drawn
// smaller, down to minFontSize. One that does not fit even then is split into pages at that
// size: the label then takes taps, each showing the next page, and marks the page under its
// box's right corner. The mesh keeps a quad for every character; those of other pages are
// empty.
class UiLabel : public Component {
 public:
  VESK_COMPONENT(UiLabel)
  std::string text;
  float fontSize = 40;
  float minFontSize = 26;  // the smallest a text shrinks to (a smaller fontSize stays as it is)
  Color color;
  std::string align = "center";  // left, center or right
  bool cjk = false;              // draw with the CJK face first
  // middle, or top: a text that fits on one page starts at the top of its box instead of
  // sitting in its middle (a card's body right under its title, however short the text).
  std::string valign = "middle";

  void set_text(std::string_view t);
  void set_font_size(float s);
  void set_color(Color c);
  // Modifiers run in the order they were added, while their component is live.
  void add_modifier(Component& owner, MeshModifier& m);
  void remove_modifier(MeshModifier& m);
  // The modifiers run again before the mesh is next drawn or read; the text is laid out again
  // only when it, its style or its box changed.
  void set_vertices_dirty() { dirty_ = true; }
  std::span<const TextVertex> mesh();
  void on_draw(Gfx& gfx, Vec2 center, float rotation) override;

  // What the last layout by a renderer came to: the size the text is drawn at, how many pages
  // it needed (1 when it fits) and the one shown.
  float shown_font_size() const { return shown_size_; }
  int page_count() const { return static_cast<int>(pages_.size()); }
  int page() const { return page_; }
  void next_page();  // the first again after the last
  bool catches_taps() const override { return pages_.size() > 1; }
  bool on_tap() override;

 private:
  void rebuild(Gfx* gfx);
  void to_top(std::vector<TextVertex>& quads, Vec2 box) const;
  int lay_out(Gfx& gfx, const TextStyle& style, Vec2 box, std::vector<TextVertex>& out);
  int lay_out_page(Gfx& gfx, const TextStyle& style, Vec2 box, std::vector<TextVertex>& out);
  struct Mod {
    Ref<Component> owner;
    MeshModifier* m;
  };
  std::vector<Mod> mods_;
  std::vector<TextVertex> mesh_;
  std::vector<TextVertex> laid_;  // the layout the modifiers start from, when there are any
  int atlas_ = -1;
  bool dirty_ = true;
  bool relayout_ = true;
  // What the last layout was made from.
  std::string built_text_, built_valign_;
  float built_size_ = 0;
  Color built_color_;
  std::string built_align_;
  bool built_cjk_ = false;
  Vec2 built_box_;
  Vec2 built_screen_;         // glyphs are rasterised for the screen size of the last layout
  bool built_drawn_ = false;  // laid out by a renderer, not as placeholder quads
  float built_min_ = 0;
  // The fitted layout: its size, where each page starts in the text (byte offsets, after any
  // leading blanks), the page shown and its marker.
  float shown_size_ = 0;
  std::vector<size_t> pages_;
  int page_ = 0;
  int built_page_ = 0;
  std::vector<TextVertex> marker_;
  int marker_atlas_ = -1;
};

// A control bound to operations; a tap on its rectangle (or on a child that does not handle
// it) runs them in order.
class UiButton : public Component {
 public:
  VESK_COMPONENT(UiButton)
  std::vector<Binding> onClick;
  bool interactable = true;
  void click();
  bool catches_taps() const override { return true; }
  bool on_tap() override;
};

// A value 0..1 set by tapping or dragging along it; changes run onValueChanged with the new
// value.
class UiSlider : public Component {
 public:
  VESK_COMPONENT(UiSlider)
  float value = 0;
  Color trackColor{0.3f, 0.3f, 0.3f, 1};
  Color fillColor{1, 1, 1, 1};
  // The rail runs from `inset` of the width in from each end, `railHeight` of the height tall,
  // so that it and its fill stay inside a frame drawn under the slider; the knob, when it has
  // a picture, is drawn at the value along the rail, `knobSize` of the height across.
  float inset = 0;
  float railHeight = 0.2f;
  Picture knob;
  float knobSize = 0.6f;
  Binding onValueChanged;
  void set_value(float v);                 // clamps, and fires the event on a change
  void set_value_without_notify(float v);  // clamps only
  void on_draw(Gfx& gfx, Vec2 center, float rotation) override;
  bool catches_taps() const override { return true; }
  bool on_tap() override;
  bool on_drag(Vec2 canvas_point, Vec2 delta) override;
};

// A drop-down list: shows the chosen option in captionText/captionImage; a tap opens a list
// over the screen that a drag or the wheel scrolls and the arrows at its ends page; a tap on
// an option chooses it and runs onValueChanged(index).
class UiDropdown : public Component {
 public:
  VESK_COMPONENT(UiDropdown)
  struct Option {
    std::string text;
    Picture picture;
  };
  Ref<UiLabel> captionText;
  Ref<UiImage> captionImage;
  std::vector<std::string> options;  // authored options (text only)
  int value = 0;
  Binding onValueChanged;
  Color listColor{0.1f, 0.1f, 0.12f, 0.96f};
  Color textColor{1, 1, 1, 1};
  float rowHeight = 110;

  void set_options(std::vector<Option> opts);
  std::span<const Option> option_list() const { return opts_; }
  void set_value(int v);  // clamps, updates the caption, fires the event on a change
  void open();
  void close();
  bool is_open() const { return open_; }

  void on_create() override;
  bool catches_taps() const override { return true; }
  bool on_tap() override;
  void on_modal_tap(Vec2 p) override;
  void on_modal_drag(Vec2 p, Vec2 delta) override;
  void on_modal_scroll(float rows) override;
  void on_modal_draw(Gfx& gfx) override;
  int first_shown() const { return first_; }  // the open list's top option

 private:
  void refresh_caption();
  int rows_per_page() const;
  void scroll_to(float row);
  std::vector<Option> opts_;
  bool open_ = false;
  int first_ = 0;
  float scroll_ = 0;  // rows from the top; the list shows whole rows, from the nearest one
  std::vector<TextVertex> scratch_;
};

}  // namespace vesk
