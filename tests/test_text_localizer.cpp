// The language table of the localized labels: which device languages replace the authored
// text and size, and that those draw with the CJK face.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.h"
#include "windows_world.h"

namespace vesk {
namespace {

using test::WindowsWorld;

// Builds a one-object scene: a label authored as "Hello" at size 40 with the localizer beside it.
// Callers vary the three sizes and the Japanese text, which goes between the quotes as given, so
// an empty string yields an authored empty text.
std::string label_scene(int ja_size, int ko_size, int zh_size, const char* ja_text = "こんにちは") {
  return "object Label\n"
         "  component UiLabel\n"
         "    text = \"Hello\"\n"
         "    fontSize = 40\n"
         "  component TextLocalizer\n"
         "    JapaneseText = \"" +
         std::string(ja_text) +
         "\"\n"
         "    JapaneseFontSize = " +
         std::to_string(ja_size) +
         "\n"
         "    koreanText = \"안녕하세요\"\n"
         "    koreanFontSize = " +
         std::to_string(ko_size) +
         "\n"
         "    ChineseText = \"你好嗎\"\n"
         "    ChineseFontSize = " +
         std::to_string(zh_size) + "\n";
}

TEST(TextLocalizer, TheDeviceLanguagePicksTheTextOnce) {
  struct Case {
    const char* locale;
    const char* text;
    float size;
    bool cjk;
  };
  // The sizes 30, 32 and 34 differ from each other and from the authored 40, so a size taken from
  // the wrong language's field shows up as well as a wrong text.
  for (const Case& c : {
           Case{"en_US", "Hello", 40, false}, Case{"fr_FR", "Hello", 40, false},
           Case{"ja_JP", "こんにちは", 30, true}, Case{"ko_KR", "안녕하세요", 32, true},
           Case{"zh_TW", "你好嗎", 34, true}, Case{"zh-Hant", "你好嗎", 34, true},
           Case{"zh_CN", "Hello", 40, false},  // Simplified keeps the authored text
           Case{"zh", "Hello", 40, false},     // and so does plain Chinese
       }) {
    SCOPED_TRACE(c.locale);
    // The language is part of the options the world is built with, so each case needs a world of
    // its own.
    DeviceOptions d;
    d.lang = c.locale;
    WindowsWorld w(d);
    ASSERT_TRUE(w.start("label", label_scene(30, 32, 34)));
    w.frame();
    UiLabel& label = *w.object("Label").get<UiLabel>();
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.fontSize, c.size);
    EXPECT_EQ(label.cjk, c.cjk);
    // Chosen on start only: a later text stays.
    label.set_text("changed");
    // Two more frames give a localizer that ran every frame the chance to overwrite the new text.
    w.frames(2);
    EXPECT_EQ(label.text, "changed");
  }
}

TEST(TextLocalizer, SizeZeroKeepsTheAuthoredSizeAndAnEmptyTextIsSetToo) {
  struct Case {
    const char* locale;
    const char* ja_text;
    const char* text;
  };
  // All three sizes are 0 here, so 40 must survive each time. For "ja" the empty text replaces
  // "Hello" instead of falling back to it; for "zh_HK" the empty Japanese text has no effect.
  for (const Case& c :
       {Case{"ko", "こんにちは", "안녕하세요"}, Case{"ja", "", ""}, Case{"zh_HK", "", "你好嗎"}}) {
    SCOPED_TRACE(c.locale);
    DeviceOptions d;
    d.lang = c.locale;
    WindowsWorld w(d);
    ASSERT_TRUE(w.start("label", label_scene(0, 0, 0, c.ja_text)));
    w.frame();
    UiLabel& label = *w.object("Label").get<UiLabel>();
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.fontSize, 40);
  }
}

TEST(TextLocalizer, WithoutALabelLogsOneLine) {
  test::LogRecorder log;
  DeviceOptions d;
  d.lang = "ja";
  WindowsWorld w(d);
  ASSERT_TRUE(
      w.start("label", "object Bare\n  component TextLocalizer\n    JapaneseText = \"x\"\n"));
  // Three frames but one line: the missing label is reported once, not on each frame.
  w.frames(3);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Bare"), std::string::npos);
}

}  // namespace
}  // namespace vesk
