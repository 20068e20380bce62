// Texts fit their boxes: a label too small for its text draws it smaller, down to its floor,
// and splits it into pages below that; and every label of every shipped scene, in each of the
// four languages and at three phone screens, lies inside its box at one page, laid out with the
// real fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/offscreen/device_offscreen.h"
#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/phrase_breaks.h"
#include "engine/object.h"
#include "engine/scene_file.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/consent/countries_flags.h"
#include "game/text/text_localizer.h"
#include "gfx_fixture.h"
#include "line_breaks.h"

namespace vesk {
namespace {

constexpr const char* kContent = VESK_SOURCE_DIR "/content";

struct Extent {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  int drawn = 0;
};

// The drawn glyphs' extent, relative to the label's centre.
Extent ink_of(std::span<const TextVertex> mesh) {
  Extent e;
  for (size_t q = 0; q + 4 <= mesh.size(); q += 4) {
    if (mesh[q].pos.x == mesh[q + 2].pos.x && mesh[q].pos.y == mesh[q + 2].pos.y) continue;
    ++e.drawn;
    e.x0 = std::min(e.x0, mesh[q].pos.x);
    e.y0 = std::min(e.y0, mesh[q].pos.y);
    e.x1 = std::max(e.x1, mesh[q + 2].pos.x);
    e.y1 = std::max(e.y1, mesh[q + 2].pos.y);
  }
  return e;
}

// Inside the box, with the anti-aliased edge of a glyph to spare (and sideways its bearing).
bool inside(const Extent& e, Vec2 box, float size) {
  const float slack = 1.5f + 0.03f * size, side = 1.5f + 0.12f * size;
  return e.drawn == 0 || (e.x0 >= -box.x / 2 - side && e.x1 <= box.x / 2 + side &&
                          e.y0 >= -box.y / 2 - slack && e.y1 <= box.y / 2 + slack);
}

size_t chars_in(std::string_view s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// ---- the label's own behaviour, on a small fixture ----

class LabelFit : public test::GfxFixture {
 protected:
  void SetUp() override {
    GfxFixture::SetUp();
    world_ = std::make_unique<World>(Services{.gfx = gfx_.get()});
    Object& o = world_->create_object("Label");
    label_ = &o.add<UiLabel>();
  }
  UiLabel& label(std::string_view text, Vec2 box, float size, float floor = 26) {
    label_->object().set_size(box);
    label_->fontSize = size;
    label_->minFontSize = floor;
    label_->set_text(text);
    return *label_;
  }

  std::unique_ptr<World> world_;
  UiLabel* label_ = nullptr;
};

TEST_F(LabelFit, ATextThatFitsKeepsItsSizeAndOneThatDoesNotShrinksUntilItFits) {
  struct Case {
    const char* what;
    std::string text;
    Vec2 box;
    float size;
    bool shrinks;
  };
  const std::string story =
      "Snow has buried the moor. You came to the winter glasshouse tonight as the new night "
      "gardener, and the stove has died.";
  const std::string ja =
      "荒れ野は雪に埋もれた。今夜きみは、新しい夜番の庭師としてこの冬の温室に来た。";
  for (const Case& c : {
           Case{"fits", "Close", {400, 100}, 48, false},
           Case{"too many lines", story, {600, 200}, 48, true},
           Case{"a line too tall", "Menu", {300, 40}, 64, true},
           Case{"a word wider than the box", "Magnifying", {200, 200}, 48, true},
           Case{"CJK text breaks anywhere", ja, {500, 300}, 40, false},
           Case{"CJK text too long", ja, {400, 120}, 40, true},
       }) {
    SCOPED_TRACE(c.what);
    UiLabel& l = label(c.text, c.box, c.size);
    l.cjk = c.text != story && c.text[0] & 0x80;
    const Extent e = ink_of(l.mesh());
    EXPECT_EQ(l.mesh().size(), chars_in(c.text) * 4);
    EXPECT_EQ(l.page_count(), 1);
    EXPECT_TRUE(inside(e, c.box, l.shown_font_size()))
        << e.x0 << " " << e.y0 << " " << e.x1 << " " << e.y1;
    if (c.shrinks) {
      EXPECT_LT(l.shown_font_size(), c.size);
      EXPECT_GE(l.shown_font_size(), 26);
    } else {
      EXPECT_EQ(l.shown_font_size(), c.size);
    }
  }
}

TEST_F(LabelFit, AWordSplitOverTwoLinesDoesNotCountAsFitting) {
  // At 48 "Magnifying" is wider than 200 and would break inside the word; its two halves fit
  // the box's height, so only the split tells it does not fit.
  UiLabel& l = label("Magnifying glass", {200, 400}, 48);
  l.mesh();
  EXPECT_LT(l.shown_font_size(), 48);
  // Each word on a line of its own: the first letter of "glass" below the whole of the first.
  std::span<const TextVertex> m = l.mesh();
  EXPECT_GT(m[11 * 4].pos.y, m[9 * 4 + 2].pos.y);
  EXPECT_LE(m[9 * 4].pos.y, m[0 * 4 + 2].pos.y);
}

TEST_F(LabelFit, BelowTheFloorTheTextGoesOnPagesThatATapTurns) {
  std::string text;
  for (int i = 1; i <= 12; ++i)
    text += "Line " + std::to_string(i) + " of a text far too long for its box.\n";
  text.pop_back();
  UiLabel& l = label(text, {700, 300}, 40, 30);
  const size_t quads = chars_in(text) * 4;
  ASSERT_EQ(l.mesh().size(), quads);
  EXPECT_EQ(l.shown_font_size(), 30);
  ASSERT_GT(l.page_count(), 1);
  EXPECT_TRUE(l.catches_taps());

  // Every character is on exactly one page, the pages in order, each inside the box.
  std::vector<int> shown(quads / 4, 0);
  for (int p = 0; p < l.page_count(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(l.page(), p);
    std::span<const TextVertex> m = l.mesh();
    ASSERT_EQ(m.size(), quads);
    EXPECT_TRUE(inside(ink_of(m), {700, 300}, 30));
    for (size_t q = 0; q < quads; q += 4)
      if (m[q].pos.x != m[q + 2].pos.x) ++shown[q / 4];
    EXPECT_TRUE(l.on_tap());
  }
  EXPECT_EQ(l.page(), 0) << "after the last page, the first again";
  for (size_t i = 0; i < shown.size(); ++i) {
    const char c = text[i];  // the text is ASCII
    EXPECT_EQ(shown[i], c == ' ' || c == '\n' ? 0 : 1) << "character " << i << " '" << c << "'";
  }
  // Pages end at line breaks when there are some.
  l.mesh();
  std::span<const TextVertex> first = l.mesh();
  const size_t last_on_first = [&] {
    size_t last = 0;
    for (size_t q = 0; q < quads; q += 4)
      if (first[q].pos.x != first[q + 2].pos.x) last = q / 4;
    return last;
  }();
  EXPECT_EQ(text[last_on_first + 1], '\n');

  // A text that fits again is one page that takes no taps.
  l.set_text("Short.");
  l.mesh();
  EXPECT_EQ(l.page_count(), 1);
  EXPECT_FALSE(l.catches_taps());
  EXPECT_FALSE(l.on_tap());
}

TEST_F(LabelFit, ATextSetSmallerThanTheFloorAndABoxOfNoSizeAreLeftAsTheyAre) {
  UiLabel& small = label("A long text in a small box that never fits at all", {100, 20}, 20, 26);
  small.mesh();
  EXPECT_EQ(small.shown_font_size(), 20);
  UiLabel& none = label("Anything", {0, 0}, 40);
  none.mesh();
  EXPECT_EQ(none.shown_font_size(), 40);
  EXPECT_EQ(none.page_count(), 1);
}

// ---- every label of the game ----

struct Screen {
  int w, h;
};
constexpr Screen kScreens[] = {{720, 1280}, {1080, 2340}, {1440, 3120}};
constexpr const char* kLanguages[] = {"en_US", "ja_JP", "ko_KR", "zh_TW"};
constexpr const char* kScenes[] = {"splash",    "gdpr",        "vesktitle",
                                   "veskroom1", "veskending1", "veskending2"};

void for_each_object(Object& o, const std::function<void(Object&)>& fn) {
  fn(o);
  for (const auto& child : o.children()) for_each_object(*child, fn);
}

std::string path_of(const Object& o) {
  std::string path = o.name();
  for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

class GameTexts : public ::testing::Test {
 protected:
  // Every label of `scene` in `lang` on `screen`, its text as the localizer leaves it, inactive
  // windows and notices included; `check` sees each after its layout.
  void each_label(const char* scene, const char* lang, Screen screen,
                  const std::function<void(UiLabel&)>& check) {
    std::unique_ptr<Gfx> gfx = make_surface_gfx(screen.w, screen.h, kContent);
    ASSERT_TRUE(gfx);
    DeviceOptions d;
    d.lang = lang;
    d.screen = {static_cast<float>(screen.w), static_cast<float>(screen.h)};
    OffscreenDevice device(d);
    SceneLibrary library(kContent, gfx.get(), nullptr);
    World world(Services{.gfx = gfx.get(), .device = &device, .scenes = &library});
    ASSERT_TRUE(world.load_scene_now(scene)) << scene;
    for (const auto& root : world.roots())
      for_each_object(*root, [&](Object& o) {
        UiLabel* label = o.get<UiLabel>();
        if (!label) return;
        if (TextLocalizer* loc = o.get<TextLocalizer>()) loc->on_start();
        check(*label);
      });
  }

  // The label's text inside its box at one page; a line for the report when it had to shrink.
  void expect_fits(UiLabel& label, const std::string& where) {
    std::span<const TextVertex> mesh = label.mesh();
    const Vec2 box = label.object().size();
    const Extent e = ink_of(mesh);
    EXPECT_EQ(label.page_count(), 1) << where << " \"" << label.text << "\"";
    EXPECT_TRUE(inside(e, box, label.shown_font_size()))
        << where << " \"" << label.text << "\" ink " << e.x0 << ".." << e.x1 << " x " << e.y0
        << ".." << e.y1 << " in a box " << box.x << " x " << box.y;
    if (label.shown_font_size() < label.fontSize)
      shrunk_.push_back(where + " " + label.text + " " + std::to_string(label.fontSize) + " -> " +
                        std::to_string(label.shown_font_size()));
  }

  void TearDown() override {
    for (const std::string& s : shrunk_) std::printf("  shrunk: %s\n", s.c_str());
  }

  std::vector<std::string> shrunk_;
};

TEST_F(GameTexts, EveryLabelOfEveryScreenFitsInEveryLanguage) {
  int labels = 0;
  for (const Screen& screen : kScreens)
    for (const char* lang : kLanguages)
      for (const char* scene : kScenes) {
        const std::string where = std::string(lang) + " " + std::to_string(screen.w) + "x" +
                                  std::to_string(screen.h) + " " + scene + ":";
        each_label(scene, lang, screen, [&](UiLabel& label) {
          ++labels;
          expect_fits(label, where + path_of(label.object()));
        });
      }
  EXPECT_GT(labels, 3 * 4 * 100);
}

// Every Japanese, Korean and Chinese label, at the three screens: each line breaks at a blank, a
// line break or between two phrases of the phrase table (which knows every such text), never
// before a closing mark or after an opening one, and no last line holds one character alone.
TEST_F(GameTexts, EveryCjkLabelBreaksBetweenPhrasesOnly) {
  const PhraseTable table = PhraseTable::load(std::string(kContent) + "/text/phrases.tsv");
  ASSERT_FALSE(table.empty());
  int checked = 0;
  for (const Screen& screen : kScreens)
    for (const char* lang : {"ja_JP", "ko_KR", "zh_TW"})
      for (const char* scene : kScenes)
        each_label(scene, lang, screen, [&](UiLabel& label) {
          const std::string_view text =
              std::string_view(label.text)
                  .substr(std::min(label.text.find_first_not_of(' '), label.text.size()));
          const std::u32string cps = test::code_points(text);
          const std::span<const TextVertex> mesh = label.mesh();  // lays the label out
          if (label.page_count() != 1 || std::none_of(cps.begin(), cps.end(), [](char32_t c) {
                return is_unspaced_script(c) || (c >= 0xAC00 && c <= 0xD7A3);
              }))
            return;
          ++checked;
          const std::string where = std::string(lang) + " " + std::to_string(screen.w) + " " +
                                    scene + ":" + path_of(label.object()) + " \"" +
                                    std::string(text) + "\"";
          if (lang != std::string_view("ko_KR")) {
            size_t begin = 0;
            for (size_t i = 0; i <= cps.size(); ++i) {
              if (i < cps.size() && cps[i] != '\n') continue;
              std::u32string_view line = std::u32string_view(cps).substr(begin, i - begin);
              while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
              while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
              EXPECT_TRUE(line.empty() || table.knows(line))
                  << where << ": not in phrases.tsv (run tools/make_texts.py)";
              begin = i + 1;
            }
          }
          std::vector<uint8_t> phrase_break;
          table.breaks(cps, phrase_break);
          const std::vector<size_t> starts = test::line_starts(mesh);
          for (size_t at : starts) {
            if (at == 0 || at >= cps.size()) continue;
            const char32_t before = cps[at - 1], first = cps[at];
            if (before == '\n') continue;
            EXPECT_TRUE(before == ' ' || phrase_break[at])
                << where << ": breaks inside a phrase before character " << at;
            EXPECT_FALSE(no_line_start(first)) << where << ": a line starts with a closing mark";
            EXPECT_FALSE(no_line_end(before)) << where << ": a line ends with an opening mark";
          }
          if (!starts.empty() && starts.back() < cps.size() && cps[starts.back() - 1] != '\n') {
            int letters = 0;
            for (size_t i = starts.back(); i < cps.size(); ++i)
              if (cps[i] != ' ' && cps[i] != '\n' && !no_line_start(cps[i])) ++letters;
            EXPECT_GT(letters, 1) << where << ": one character alone on the last line";
          }
        });
  EXPECT_GT(checked, 3 * 3 * 100);
}

// The consent screen's country line and the list's caption show every country's name.
TEST_F(GameTexts, EveryCountryNameFitsTheConsentScreen) {
  for (const Screen& screen : kScreens)
    each_label("gdpr", "en_US", screen, [&](UiLabel& label) {
      const std::string name = label.object().name();
      if (name != "CountryName" && name != "KUNI") return;
      for (const auto& [code, country] : CountriesFlags::countryCodes_NamesMapping()) {
        label.set_text(name == "KUNI" ? country : country + ", " + code);
        expect_fits(label, std::to_string(screen.w) + " gdpr:" + name);
      }
    });
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// A top-aligned label starts its text just under the top of its box, however short the text;
// a middle-aligned one keeps it in the middle.
TEST_F(LabelFit, ATopAlignedTextStartsAtTheTopOfItsBox) {
  for (const char* valign : {"top", "middle"}) {
    SCOPED_TRACE(valign);
    label_->valign = valign;
    UiLabel& l = label("Two lines\nof text", {800, 600}, 40);
    const Extent e = ink_of(l.mesh());
    if (std::string_view(valign) == "top") {
      EXPECT_GE(e.y0, -300.0f);
      EXPECT_LT(e.y0, -300.0f + 40);
    } else {
      EXPECT_NEAR((e.y0 + e.y1) / 2, 0, 12);
    }
    EXPECT_TRUE(inside(e, {800, 600}, 40));
  }
}

}  // namespace
}  // namespace vesk
