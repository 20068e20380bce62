// Lines of Japanese and Chinese text break only between phrases: never inside a word the
// phrase table keeps whole, never before a closing mark or after an opening one, and never
// leaving one character alone on the last line. A tiny phrase table and the real fonts show each
// rule; test_text_fit.cpp holds every shipped label to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/phrase_breaks.h"
#include "gfx_fixture.h"
#include "line_breaks.h"

namespace vesk {
namespace {

class LineBreaks : public test::GfxFixture {
 protected:
  // A renderer whose content folder holds `phrases` as its phrase table.
  std::unique_ptr<Gfx> with_phrases(const std::string& phrases) {
    std::filesystem::create_directories(path("text"));
    write_text("text/phrases.tsv", phrases);
    return make_surface_gfx(1080, 1920, path(""));
  }
  // The lines `text` comes out in, in a box `chars` full-width characters wide.
  static std::vector<std::string> lines(Gfx& gfx, const std::string& text, float chars) {
    TextStyle style;
    style.size = 40;
    style.cjk = true;
    std::vector<TextVertex> out;
    gfx.layout_text(text, style, chars * 40 + 4, 400, out);
    return test::laid_out_lines(text, out);
  }
};

TEST_F(LineBreaks, UnspacedTextBreaksBetweenPhrasesOnly) {
  auto gfx = with_phrases(
      "# a tiny table\n"
      "ja\tつづきから|はじめる\n"
      "ja\tあいう|えお|か。\n"
      "ja\tセーブしてから|タイトルに|戻りますか？\n"
      "zh-TW\t點擊|工作|台上|的|種子|盒\n");
  struct Case {
    const char* text;
    float chars;  // the box, in full-width characters
    std::vector<std::string> want;
  } cases[] = {
      // つづきからは / じめる without phrases
      {"つづきからはじめる", 7, {"つづきから", "はじめる"}},
      {"セーブしてからタイトルに戻りますか？", 9, {"セーブしてから", "タイトルに", "戻りますか？"}},
      // The last line would be か。 alone: the phrase before it comes along.
      {"あいうえおか。", 5.5f, {"あいう", "えおか。"}},
      {"點擊工作台上的種子盒", 5, {"點擊工作", "台上的", "種子盒"}},
      // A phrase wider than the box still breaks, where it overflows.
      {"つづきから", 3, {"つづき", "から"}},
      // A text the table does not know breaks anywhere, but never before 。 or after 「.
      {"かきくけこ。さ", 5, {"かきくけ", "こ。さ"}},
      {"かきくけ「さしす」", 5, {"かきくけ", "「さしす」"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lines(*gfx, c.text, c.chars), c.want);
  }
}

TEST_F(LineBreaks, WithoutATableUnspacedTextBreaksAnywhereAndWordsAtBlanks) {
  auto gfx = with_phrases("");
  EXPECT_EQ(lines(*gfx, "つづきからはじめる", 7),
            (std::vector<std::string>{"つづきからはじ", "める"}));
  EXPECT_EQ(lines(*gfx, "놋쇠 열쇠를 줍자", 4),
            (std::vector<std::string>{"놋쇠", "열쇠를", "줍자"}));
}

TEST(PhraseTable, KnownTextsBreakAsSplitAndOthersByTheLongestKnownPhrase) {
  const PhraseTable t = PhraseTable::parse("ja\tねじ|巻き鍵を|溝から\nja\t虫めがね\n");
  auto marks = [&](std::u32string_view s) {
    std::vector<uint8_t> out;
    t.breaks(std::span<const char32_t>(s.data(), s.size()), out);
    std::string m;
    for (uint8_t b : out) m += b ? '|' : '.';
    return m;
  };
  EXPECT_EQ(marks(U"ねじ巻き鍵を溝から"), "..|...|..");
  // A page of a paged text: the phrases it holds, whole; a character alone where none is known.
  EXPECT_EQ(marks(U"巻き鍵を虫めがね"), "....|...");
  EXPECT_EQ(marks(U"あ虫めがね"), ".|...");
  // Kinsoku holds whatever the table says, and Latin words never break.
  EXPECT_EQ(marks(U"「あ」。ok"), "....|.");
}

}  // namespace
}  // namespace vesk
