// The scene fader frame for frame: when the overlay shows, how dark it is, and in which frame
// the next scene is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/screens/fade_manager.h"
#include "spine_world.h"

namespace vesk {
namespace {

using test::SpineWorld;
using test::TraceRecorder;

// Calls LoadLevel from its every-frame work in one chosen frame, as a game component would.
class SpineFadeTrigger : public Component {
 public:
  VESK_COMPONENT(SpineFadeTrigger)
  long at = -1;
  std::string scene;
  float interval = 0;
  void on_update() override {
    if (world().frame_count() == at) FadeManager::Instance(world())->LoadLevel(scene, interval);
  }
};
VESK_TYPE(SpineFadeTrigger)

struct SpineFader : ::testing::Test {
  SpineWorld s;
  void SetUp() override {
    s.write_scene("start", std::string(test::kManagers));
    s.write_scene("a", "object A\n");
    s.write_scene("b", "object B\n");
    ASSERT_TRUE(s.start("start"));
    s.frame();
  }
  FadeManager& fader() { return *s.find<FadeManager>(); }
  // Fades to `scene` from the next frame on; returns that frame's number.
  long fade_next_frame(const std::string& scene, float interval, long later = 0) {
    auto& t = s.world->create_object("Trigger").add<SpineFadeTrigger>();
    t.at = s.world->frame_count() + later;  // between frames: the next one's
    t.scene = scene;
    t.interval = interval;
    return t.at;
  }
  // Runs frames and notes, per frame, the overlay's opacity (empty if none) and the scene.
  struct Seen {
    std::vector<std::vector<float>> alphas;
    std::vector<std::string> scenes;
  };
  Seen run(int frames) {
    Seen seen;
    for (int i = 0; i < frames; ++i) {
      s.frame();
      std::vector<float> a;
      for (auto& o : s.gfx.frames.back()) a.push_back(o.tint.a);
      seen.alphas.push_back(a);
      seen.scenes.push_back(s.world->scene_name());
    }
    return seen;
  }
};

TEST_F(SpineFader, TheTextureIsMadeOnceAndTheOverlayIsBlackOverTheWholeScreen) {
  ASSERT_EQ(s.gfx.made.size(), 1u);
  EXPECT_EQ(s.gfx.last_pixels.w, 32);
  EXPECT_EQ(s.gfx.last_pixels.h, 32);
  EXPECT_TRUE(std::all_of(s.gfx.last_pixels.rgba.begin(), s.gfx.last_pixels.rgba.end(),
                          [](uint8_t b) { return b == 255; }))
      << "opaque white, so the tint alone decides what shows";
  fade_next_frame("a", 2);
  run(3);
  ASSERT_EQ(s.gfx.frames.back().size(), 1u);
  const auto& o = s.gfx.frames.back()[0];
  EXPECT_FALSE(o.picture) << "a plain fill, not the picture stretched over the screen";
  EXPECT_EQ(o.rect.x, 0);
  EXPECT_EQ(o.rect.y, 0);
  EXPECT_EQ(o.rect.w, 1080);
  EXPECT_EQ(o.rect.h, 2340);
  EXPECT_EQ(o.tint.r, 0);
  EXPECT_EQ(o.tint.g, 0);
  EXPECT_EQ(o.tint.b, 0);
  EXPECT_EQ(s.gfx.made.size(), 1u);
}

TEST(SpineFaderRamps, RampsRunFrameForFrame) {
  struct Case {
    float interval;
    double dt;
    int overlay_frames;  // frames with the overlay, from the frame of the call on
    int load_frame;      // the frame, counted from the call, that asks for the scene
    float first_alpha;   // the opacity of the call's own frame
    float last_out;      // the last fade-out step, shown the frame before the load
    float final_alpha;   // what fadeAlpha holds once the overlay is gone
  };
  for (const Case& c : {
           // Interval 0: one black step each way, the overlay in exactly two frames.
           Case{0, 1.0 / 60, 2, 1, 1, 1, 1},
           // Steps land on the interval exactly: 9 steps each way, the last out is black.
           Case{2, 0.25, 18, 9, 0, 1, 0},
           // Steps pass the interval: the load comes before full black.
           Case{2, 0.3, 14, 7, 0, 0.9f, 0.1f},
       }) {
    SCOPED_TRACE("interval " + std::to_string(c.interval) + ", dt " + std::to_string(c.dt));
    SpineWorld s;
    s.write_scene("start", std::string(test::kManagers));
    s.write_scene("a", "object A\n");
    ASSERT_TRUE(s.start("start"));
    s.input.dt = c.dt;
    s.frame();
    auto& t = s.world->create_object("Trigger").add<SpineFadeTrigger>();
    t.at = s.world->frame_count();
    t.scene = "a";
    t.interval = c.interval;
    TraceRecorder trace;

    std::vector<int> drawn;
    int load_frame = -1;
    for (int i = 0; i < c.overlay_frames + 5; ++i) {
      s.frame();
      if (!s.gfx.frames.back().empty()) drawn.push_back(i);
      if (load_frame < 0 && s.world->scene_name() == "a") load_frame = i;
      const auto& f = s.gfx.frames.back();
      if (i == 0) {
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].tint.a, c.first_alpha);
      }
      if (i == c.load_frame - 1) {
        EXPECT_NEAR(f.at(0).tint.a, c.last_out, 1e-5);
      }
      if (i == c.load_frame) {
        EXPECT_EQ(f.at(0).tint.a, 1.0f) << "the new scene comes from black";
      }
    }
    std::vector<int> expected(c.overlay_frames);
    for (int i = 0; i < c.overlay_frames; ++i) expected[i] = i;
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(load_frame, c.load_frame);
    FadeManager& f = *s.find<FadeManager>();
    EXPECT_FALSE(f.isFading);
    EXPECT_NEAR(f.fadeAlpha, c.final_alpha, 1e-5);
    EXPECT_EQ(std::count_if(trace.lines.begin(), trace.lines.end(),
                            [](const std::string& l) { return l.rfind("overlay ", 0) == 0; }),
              c.overlay_frames);
  }
}

TEST_F(SpineFader, TheFirstStepRunsInsideTheCall) {
  fader().fadeAlpha = 0.5f;
  fader().LoadLevel("a", 2);
  EXPECT_TRUE(fader().isFading);
  EXPECT_EQ(fader().fadeAlpha, 0) << "the fade-out starts from exactly clear";
  EXPECT_EQ(s.world->pending_scene(), "");
}

// The ending's taps: a tap while the screen is more than half black reaches nothing, the room
// as it fades or the next scene as it appears; every frame drawn clearer than that takes them.
TEST_F(SpineFader, TapsReachNothingWhileTheScreenIsMoreThanHalfBlack) {
  s.input.dt = 0.25;
  fade_next_frame("a", 1);
  for (int i = 0; i < 12; ++i) {
    s.frame();
    float alpha = 0;
    for (auto& o : s.gfx.frames.back()) alpha = o.tint.a;
    SCOPED_TRACE("frame " + std::to_string(i) + ", alpha " + std::to_string(alpha));
    EXPECT_EQ(s.world->taps_covered(), fader().isFading && alpha >= 0.5f);
  }
  EXPECT_FALSE(fader().isFading);
}

TEST_F(SpineFader, ASecondTransitionRunsBesideTheFirstAndTheFirstToFinishHidesTheOverlay) {
  s.input.dt = 0.25;
  s.frame();
  fade_next_frame("a", 2);        // frame F: out F..F+8, loads a in F+9, in until F+17
  fade_next_frame("b", 0.5f, 4);  // frame F+4: out F+4..F+6, loads b in F+7, done in F+10
  Seen seen = run(22);
  for (int i = 0; i < 22; ++i)
    EXPECT_EQ(seen.alphas[i].size(), i <= 9 ? 1u : 0u) << "frame F+" << i;
  // Both routines write every frame; the one stepped later in the frame shows.
  EXPECT_EQ(seen.alphas[5].at(0), 0.5f);
  EXPECT_EQ(seen.alphas[6].at(0), 1.0f);
  EXPECT_EQ(seen.scenes[6], "start");
  EXPECT_EQ(seen.scenes[7], "b");
  EXPECT_EQ(seen.scenes[8], "b");
  EXPECT_EQ(seen.scenes[9], "a");
  EXPECT_EQ(seen.scenes[21], "a");
  EXPECT_FALSE(fader().isFading);
}

TEST_F(SpineFader, ACopyInALaterSceneMakesNoTextureAndDrawsNothing) {
  s.write_scene("again", std::string(test::kManagers));
  s.world->load_scene("again");
  s.frame();
  EXPECT_EQ(s.gfx.made.size(), 1u);
  fader().LoadLevel("a", 0);
  s.frame();
  EXPECT_EQ(s.gfx.frames.back().size(), 1u) << "one fader, one overlay";
}

}  // namespace
}  // namespace vesk
