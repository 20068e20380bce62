// The per-character fade-in, read off the label's built mesh quad by quad: the opacity of the
// current character frame by frame at 60 fps, what is hidden after it, and the edge cases of
// spaces, empty text, re-enabling and text changed mid-way.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/text/char_fader.h"
#include "game/text/char_limiter.h"
#include "game/text/text_fader.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

constexpr int kHidden = -1;
// The label's own colour; its alpha 0.8 (204) tells "own colour" from "set by the fader".
constexpr Color kInk{0.2f, 0.4f, 0.6f, 0.8f};
constexpr int kOwn = 204;

// A world with no renderer: a label still lays out one (empty) quad per code point.
struct Fading : ::testing::Test {
  World world{Services{}};
  UiLabel* label = nullptr;
  TextFader* fader = nullptr;

  void make(std::string_view text, bool ignore_spaces = true, bool start_when_enabled = true) {
    Object& o = world.create_object("Label");
    label = &o.add<UiLabel>();
    label->color = kInk;
    label->set_text(text);
    // Fields first, as a scene sets them, then the enable.
    auto& f = o.add<TextFader>();
    f.set_enabled(false);
    f.IgnoreWhiteSpaces = ignore_spaces;
    f.StartWhenEnabled = start_when_enabled;
    f.set_enabled(true);
    fader = &f;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(FrameInput{});
  }
  // Per quad: its alpha in 0..255 if it has the label's colour, kHidden if it draws nothing.
  std::vector<int> quads() {
    std::span<const TextVertex> mesh = label->mesh();
    EXPECT_EQ(mesh.size() % 4, 0u);
    std::vector<int> out;
    for (size_t q = 0; q + 3 < mesh.size(); q += 4) {
      const Color c = mesh[q].color;
      for (size_t i = q + 1; i < q + 4; ++i) EXPECT_EQ(mesh[i].color, c) << "quad " << q / 4;
      if (c.r == 0 && c.g == 0 && c.b == 0)  // emptied by the limiter
        out.push_back(kHidden);
      else {
        EXPECT_TRUE(c.r == kInk.r && c.g == kInk.g && c.b == kInk.b) << "quad " << q / 4;
        out.push_back(static_cast<int>(std::lround(c.a * 255)));
      }
    }
    return out;
  }
  std::vector<int> all(int n, int v) { return std::vector<int>(static_cast<size_t>(n), v); }
};

TEST_F(Fading, EachCharacterRisesFrameByFrameAndTheNextStartsAfterIt) {
  make("ab");
  const std::vector<std::vector<int>> expected = {
      {42, kHidden},  {85, kHidden},  {127, kHidden}, {170, kHidden},
      {212, kHidden}, {255, kHidden},  // 0.1 s reached in the sixth frame: fully opaque
      {kOwn, 42},     {kOwn, 85},     {kOwn, 127},    {kOwn, 170},
      {kOwn, 212},    {kOwn, kOwn},  // the last one done: the fader is off, the label plain
  };
  for (size_t f = 0; f < expected.size(); ++f) {
    frames(1);
    EXPECT_EQ(quads(), expected[f]) << "frame " << f + 1;
  }
  EXPECT_FALSE(fader->enabled());
  frames(3);
  EXPECT_EQ(quads(), all(2, kOwn));
}

TEST_F(Fading, TheLimiterComesFirstAndBothAreAddedOnce) {
  make("abc");
  frames(2);
  fader->set_enabled(false);
  EXPECT_EQ(quads(), all(3, kOwn)) << "switched off mid-way: the whole text at once";
  fader->set_enabled(true);
  frames(1);
  EXPECT_EQ(quads(), (std::vector<int>{42, kHidden, kHidden})) << "starts again";
  auto comps = label->object().components();
  ASSERT_EQ(comps.size(), 4u);
  EXPECT_EQ(&comps[2]->type(), &CharLimiter::static_type());
  EXPECT_EQ(&comps[3]->type(), &CharFader::static_type());
}

TEST_F(Fading, SpacesTakeNoTimeUnlessTheyAreFadedLikeLetters) {
  struct Case {
    bool ignore_spaces;
    int frames_to_finish;
  };
  for (const Case& c : {Case{true, 12}, Case{false, 18}}) {
    SCOPED_TRACE(c.ignore_spaces ? "spaces skipped" : "spaces faded");
    make("a b", c.ignore_spaces);
    frames(7);
    // Skipped, the space is passed over and "b" fades; faded, the space itself is quad 1.
    EXPECT_EQ(quads(), c.ignore_spaces ? (std::vector<int>{kOwn, kOwn, 42})
                                       : (std::vector<int>{kOwn, 42, kHidden}));
    frames(c.frames_to_finish - 7 - 1);
    EXPECT_TRUE(fader->enabled());
    frames(1);
    EXPECT_FALSE(fader->enabled());
    EXPECT_EQ(quads(), all(3, kOwn));
    label->object().destroy();
  }
}

TEST_F(Fading, OnlyCode32IsSkippedAndCharacterKIsQuadK) {
  make("\t\n\xE3\x81\x82");  // a tab, a line break and one Japanese character: three quads
  frames(6);
  EXPECT_EQ(quads(), (std::vector<int>{255, kHidden, kHidden}));
  frames(6);
  EXPECT_EQ(quads(), (std::vector<int>{kOwn, 255, kHidden}));
  frames(1);
  EXPECT_EQ(quads(), (std::vector<int>{kOwn, kOwn, 42}));
}

TEST_F(Fading, TrailingSpacesLeaveItIdleWithTheLettersShown) {
  make("ab  ");
  frames(12);
  EXPECT_EQ(quads(), (std::vector<int>{kOwn, 255, kHidden, kHidden}));
  frames(30);
  EXPECT_TRUE(fader->enabled());
  EXPECT_EQ(quads(), (std::vector<int>{kOwn, 255, kHidden, kHidden}));
}

TEST_F(Fading, SpacesOnlyOrEmptyTextIdleWhenSpacesAreSkipped) {
  for (const char* text : {"   ", ""}) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    make(text);
    frames(30);
    EXPECT_TRUE(fader->enabled());
    EXPECT_EQ(label->object().get<CharLimiter>()->NumberOfLetters(), -1);
    EXPECT_EQ(quads(), all(static_cast<int>(std::string_view(text).size()), kOwn));
    label->object().destroy();
  }
}

TEST_F(Fading, EmptyTextWithSpacesFadedSpendsOneDurationThenStops) {
  make("", false);
  frames(1);
  EXPECT_EQ(label->object().get<CharLimiter>()->NumberOfLetters(), 1);
  frames(4);
  EXPECT_TRUE(fader->enabled());
  frames(1);
  EXPECT_FALSE(fader->enabled());
  EXPECT_TRUE(quads().empty());
}

TEST_F(Fading, EnabledAgainWithoutRestartGoesOnFromWhereItWas) {
  struct Case {
    bool ignore_spaces;
    bool stops_again;
    std::vector<int> shown;  // the limit and opacity of the last step are back in force
  };
  for (const Case& c : {Case{true, false, {kOwn, 255}}, Case{false, true, {kOwn, kOwn}}}) {
    SCOPED_TRACE(c.ignore_spaces ? "spaces skipped" : "spaces faded");
    make("ab", c.ignore_spaces, false);
    frames(12);
    ASSERT_FALSE(fader->enabled());
    fader->set_enabled(true);
    frames(5);
    EXPECT_TRUE(fader->enabled());
    EXPECT_EQ(quads(), c.shown);
    frames(1);
    EXPECT_EQ(fader->enabled(), !c.stops_again);
    label->object().destroy();
  }
}

TEST_F(Fading, PerformAnimationShowsOnlyOnceEnabled) {
  make("ab", true, false);
  frames(12);
  fader->PerformAnimation();
  frames(3);
  EXPECT_EQ(quads(), all(2, kOwn));
  fader->set_enabled(true);
  frames(1);
  EXPECT_EQ(quads(), (std::vector<int>{42, kHidden}));
}

TEST_F(Fading, NewTextMidWayKeepsTheIndex) {
  make("abcd");
  frames(7);  // "b" at 42
  label->set_text("xy");
  frames(1);
  EXPECT_EQ(quads(), (std::vector<int>{kOwn, 85}));
  frames(3);
  EXPECT_TRUE(fader->enabled());
  frames(1);
  EXPECT_FALSE(fader->enabled()) << "the new text's length ends it";
}

TEST_F(Fading, TwoLabelsShareTheScratchButNotTheirResults) {
  const std::string long_text(50, 'm');
  make(long_text);
  UiLabel* first = label;
  TextFader* first_fader = fader;
  make("xy");
  frames(7);
  EXPECT_EQ(quads(), (std::vector<int>{kOwn, 42}));
  label = first;
  std::vector<int> expected = all(50, kHidden);
  expected[0] = kOwn;
  expected[1] = 42;
  EXPECT_EQ(quads(), expected);
  EXPECT_TRUE(first_fader->enabled());
}

TEST_F(Fading, TheFaderReplacesTheAlphaOfItsCharacterAndLeavesTheRest) {
  Object& o = world.create_object("Plain");
  label = &o.add<UiLabel>();
  label->color = kInk;
  label->set_text("abc");
  auto& limiter = o.add<CharLimiter>();
  auto& charfader = o.add<CharFader>();
  EXPECT_EQ(quads(), all(3, kOwn)) << "no limit and no character: untouched";
  charfader.SetCharAlpha(1, 17);
  EXPECT_EQ(quads(), (std::vector<int>{kOwn, 17, kOwn}));
  limiter.NumberOfLetters(9);
  EXPECT_EQ(quads(), (std::vector<int>{kOwn, 17, kOwn})) << "a limit past the end keeps all";
  limiter.NumberOfLetters(0);
  EXPECT_EQ(quads(), all(3, kHidden));
  limiter.set_enabled(false);
  charfader.set_enabled(false);
  EXPECT_EQ(quads(), all(3, kOwn));
}

TEST(FadingWithoutALabel, LogsOneLineAndDoesNothing) {
  test::LogRecorder log;
  World world{Services{}};
  Object& o = world.create_object("NoLabel");
  TextFader& f = o.add<TextFader>();
  for (int i = 0; i < 30; ++i) world.frame(FrameInput{});
  EXPECT_TRUE(f.enabled());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("NoLabel"), std::string::npos);
}

}  // namespace
}  // namespace vesk
