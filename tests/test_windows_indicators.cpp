// The loading notice, the spinning icon, the filling image and the two blinkers, frame by
// frame at 60 fps; and what they do when the object they look for is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "game/core/flags.h"
#include "windows_world.h"

namespace vesk {
namespace {

using test::LogRecorder;
using test::WindowsWorld;

TEST(LoadingNotice, GoesOnceMoreThanItsTimeHasPassed) {
  struct Case {
    float del_time;
    int last_active_frame;  // 1-based; 0: gone in the first frame
  };
  for (const Case& c : {Case{0, 0}, Case{0.5f, 29}}) {
    SCOPED_TRACE(c.del_time);
    WindowsWorld w;
    ASSERT_TRUE(w.start("s",
                        "object Loader\n"
                        "  component nowload\n"
                        "    Del_time = " +
                            std::to_string(c.del_time) + "\nobject NowLoading\n"));
    for (int f = 1; f <= 40; ++f) {
      w.frame();
      ASSERT_EQ(w.active("NowLoading"), f <= c.last_active_frame) << "frame " << f;
    }
  }
}

TEST(Indicators, MissingObjectsLogOneLineAndDoNothing) {
  struct Case {
    const char* scene;
    const char* line;
  };
  for (const Case& c : {
           Case{"object A\n  component nowload\n", "NowLoading"},
           Case{"object A\n  component Tenmetsu\n", "BATT"},
           Case{"object A\n  component Tenmetsu\nobject BATT\n", "BATT"},  // no image
           Case{"object A\n  component NowNetwork\n", "on1"},
           Case{"object A\n  component FillImageScript\n", "no image"},
       }) {
    SCOPED_TRACE(c.scene);
    LogRecorder log;
    WindowsWorld w;
    ASSERT_TRUE(w.start("s", test::windows_managers() + c.scene));
    w.flags()[kFlagNoNetwork] = true;
    w.frames(200);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];
  }
}

TEST(Indicators, TheIconTurns80DegreesASecondWhateverItsParent) {
  WindowsWorld w;
  ASSERT_TRUE(w.start("s", "object Tilted\n  rot 30\n  object Icon\n    component load_icon\n"));
  w.frames(60);
  Object& icon = w.object("Icon");
  EXPECT_NEAR(icon.canvas_rotation(), 80, 1e-3);
  w.frames(240);
  EXPECT_NEAR(icon.canvas_rotation(), 400, 1e-2) << "not wrapped";
}

TEST(Indicators, TheImageFillsToOneInFrame317) {
  WindowsWorld w;
  ASSERT_TRUE(w.start("s",
                      "object Bar\n"
                      "  component UiImage\n"
                      "    fillAmount = 0\n"
                      "  component FillImageScript\n"
                      "    image = @Bar\n"));
  UiImage& img = *w.object("Bar").get<UiImage>();
  w.frames(316);
  EXPECT_LT(img.fillAmount, 0.95f);
  EXPECT_GT(img.fillAmount, 0.94f);
  w.frame();
  EXPECT_EQ(img.fillAmount, 1.0f);
  w.frames(20);
  EXPECT_EQ(img.fillAmount, 1.0f);
}

// The frames (0-based: frame k runs at game time k/60) in which the image's state changed.
std::vector<int> toggles(WindowsWorld& w, UiImage& img, int frames,
                         std::vector<FrameInput> in = {}) {
  std::vector<int> out;
  bool last = img.enabled();
  for (int f = 0; f < frames; ++f) {
    w.frame(f < static_cast<int>(in.size()) ? in[static_cast<size_t>(f)] : FrameInput{});
    if (img.enabled() != last) out.push_back(f);
    last = img.enabled();
  }
  return out;
}

TEST(Blinker, FirstToggleInTheSecondFrameThenEverySecond) {
  WindowsWorld w;
  ASSERT_TRUE(
      w.start("s", "object Blink\n  component Tenmetsu\nobject BATT\n  component UiImage\n"));
  UiImage& img = *w.object("BATT").get<UiImage>();
  EXPECT_EQ(toggles(w, img, 200), (std::vector<int>{1, 61, 121, 181}));
}

TEST(Blinker, CatchesUpOneToggleAFrameAfterALongFrame) {
  WindowsWorld w;
  ASSERT_TRUE(
      w.start("s", "object Blink\n  component Tenmetsu\nobject BATT\n  component UiImage\n"));
  UiImage& img = *w.object("BATT").get<UiImage>();
  // Frame 2 lasts 3.5 s: frame 3 runs at 3.533 s with the next toggle due at 1 s.
  std::vector<FrameInput> in(3);
  in[2].dt = 3.5;
  // Toggles at 1, then due 1, 2, 3 caught up in frames 3, 4, 5; then due 4 s: frame 31 runs at
  // exactly 4 s, so frame 32 is the first after it.
  EXPECT_EQ(toggles(w, img, 40, in), (std::vector<int>{1, 3, 4, 5, 32}));
}

TEST(NoNetworkMarker, BlinksOnlyWhileOfflineAndCatchesUpFirst) {
  WindowsWorld w;
  ASSERT_TRUE(w.start("s", test::windows_managers() + "object Marker\n  component NowNetwork\n"
                                                      "object on1\n  component UiImage\n"));
  UiImage& img = *w.object("on1").get<UiImage>();
  EXPECT_EQ(toggles(w, img, 180), std::vector<int>{}) << "online for 3 s";
  w.flags()[kFlagNoNetwork] = true;
  // Frames 180..183 (3.0 s to 3.05 s) catch up on the toggles due at 0, 1, 2 and 3 s; then
  // the next one is due at 4 s, passed in frame 241.
  std::vector<int> seen = toggles(w, img, 70);
  for (int& f : seen) f += 180;
  EXPECT_EQ(seen, (std::vector<int>{180, 181, 182, 183, 241}));
  const bool state = img.enabled();
  w.flags()[kFlagNoNetwork] = false;
  EXPECT_EQ(toggles(w, img, 200), std::vector<int>{});
  EXPECT_EQ(img.enabled(), state) << "keeps the state it had";
}

}  // namespace
}  // namespace vesk
