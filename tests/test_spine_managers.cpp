// The persistent managers: the lazy single-instance lookup, its error line, and which copy
// survives a scene load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/gd_manager.h"
#include "game/core/vesk_flag_manager.h"
#include "game/screens/fade_manager.h"
#include "game/sound/vesk_audio_manager.h"
#include "spine_world.h"

namespace vesk {
namespace {

using test::LogRecorder;
using test::SpineWorld;

// Finds the four persistent managers through their Instance(world) lookup and checks which copy is
// left once a second scene brings its own. The SpineInstance tests ask for a manager that is
// absent, one destroyed and replaced, and the same type in two worlds at once. The SpineDuplicates
// fixture starts one scene, then loads another holding the same managers, and compares what is
// found afterwards with pointers taken before the load.
TEST(SpineInstance, AMissingManagerLogsItsNameAndIsNothing) {
  SpineWorld s;
  s.write_scene("empty", "object Nothing\n");
  ASSERT_TRUE(s.start("empty"));
  LogRecorder log;
  EXPECT_EQ(veskFlagManager::Instance(*s.world), nullptr);
  EXPECT_EQ(GdManager::Instance(*s.world), nullptr);
  EXPECT_EQ(FadeManager::Instance(*s.world), nullptr);
  EXPECT_EQ(veskAudioManager::Instance(*s.world), nullptr);
  // The comparison is exact: one line per failed lookup, in call order, with the class name
  // running straight into "is nothing" without a space.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"veskFlagManageris nothing", "GdManageris nothing",
                                      "FadeManageris nothing", "veskAudioManageris nothing"}));
}

TEST(SpineInstance, ADestroyedInstanceIsLookedUpAgain) {
  SpineWorld s;
  s.write_scene("one", "object A\n  component veskFlagManager\n");
  ASSERT_TRUE(s.start("one"));
  veskFlagManager* first = veskFlagManager::Instance(*s.world);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(veskFlagManager::Instance(*s.world), first);

  // No frame runs between destroy() and the next lookup, so a destroyed manager must stop being
  // found at once. `first` must not be used after this.
  first->object().destroy();
  LogRecorder log;
  EXPECT_EQ(veskFlagManager::Instance(*s.world), nullptr);
  EXPECT_EQ(log.lines, std::vector<std::string>{"veskFlagManageris nothing"});

  // The failed lookup just before must not be remembered: a manager added later is found by the
  // next call.
  auto& second = s.world->create_object("B").add<veskFlagManager>();
  EXPECT_EQ(veskFlagManager::Instance(*s.world), &second);
}

TEST(SpineInstance, EachWorldFindsItsOwnManager) {
  SpineWorld a, b;
  a.write_scene("one", "object A\n  component GdManager\n");
  b.write_scene("one", "object A\n  component GdManager\n");
  ASSERT_TRUE(a.start("one"));
  ASSERT_TRUE(b.start("one"));
  GdManager* in_a = GdManager::Instance(*a.world);
  GdManager* in_b = GdManager::Instance(*b.world);
  ASSERT_NE(in_a, nullptr);
  ASSERT_NE(in_b, nullptr);
  EXPECT_NE(in_a, in_b);
  // Two different pointers could still be swapped between the worlds, so the owner is checked as
  // well.
  EXPECT_EQ(&in_a->world(), a.world.get());
  // Asked again after b's lookup: an instance remembered for all worlds together would return in_b
  // here.
  EXPECT_EQ(GdManager::Instance(*a.world), in_a);
}

// Both scenes hold all four managers, as the game's scenes do.
struct SpineDuplicates : ::testing::Test {
  SpineWorld s;
  void SetUp() override {
    s.write_scene("one", std::string(test::kManagers));
    s.write_scene("two", std::string(test::kManagers) + "object Other\n");
    ASSERT_TRUE(s.start("one"));
    s.frame();
  }
  void load_two() {
    // The frame after load_scene is needed before the new scene's name and objects are looked at.
    // A failed ASSERT below leaves only this helper, not the test that called it.
    s.world->load_scene("two");
    s.frame();
    ASSERT_EQ(s.world->scene_name(), "two");
  }
};

TEST_F(SpineDuplicates, TheFirstCopyOfEveryManagerLivesOnAndKeepsItsFlags) {
  Ref<veskFlagManager> progress(s.find<veskFlagManager>());
  Ref<GdManager> consent(s.find<GdManager>());
  Ref<FadeManager> fader(s.find<FadeManager>());
  Ref<veskAudioManager> sound(s.find<veskAudioManager>());
  // Set on the first copies with no save call, so a flag still true after a load shows that the
  // same object lived on.
  progress->flags[kFlagPicked3] = true;
  consent->flags[kConsentDone] = true;

  // The second round loads "two" from within "two", so the survivors must win against a fresh set
  // of copies again.
  for (int load = 0; load < 2; ++load) {
    load_two();
    EXPECT_TRUE(progress && consent && fader && sound) << "after load " << load;
    EXPECT_EQ(veskFlagManager::Instance(*s.world), progress.get());
    EXPECT_EQ(GdManager::Instance(*s.world), consent.get());
    EXPECT_EQ(FadeManager::Instance(*s.world), fader.get());
    EXPECT_EQ(veskAudioManager::Instance(*s.world), sound.get());
    EXPECT_TRUE(veskFlagManager::Instance(*s.world)->flags[kFlagPicked3]);
    EXPECT_TRUE(GdManager::Instance(*s.world)->flags[kConsentDone]);
  }
}

TEST_F(SpineDuplicates, StoresLoseTheirObjectFaderAndPlayerOnlyTheirComponent) {
  // Taken before the load, while each name still has one object; afterwards two objects share it
  // and only the address tells them apart.
  Object* first_fader = s.object("Fader");
  Object* first_player = s.object("SoundPlayer");
  load_two();
  // The stores' copies took their whole objects with them.
  EXPECT_EQ(s.all("FlagStore").size(), 1u);
  EXPECT_EQ(s.all("ConsentStore").size(), 1u);
  // The fader's and the player's copies left their objects behind, empty.
  for (auto [name, first] : {std::pair{"Fader", first_fader}, {"SoundPlayer", first_player}}) {
    std::vector<Object*> objects = s.all(name);
    ASSERT_EQ(objects.size(), 2u) << name;
    // The order of the two objects is not relied on: the copy is whichever is not the first.
    Object* copy = objects[0] == first ? objects[1] : objects[0];
    EXPECT_TRUE(copy->alive()) << name;
    EXPECT_EQ(copy->get<FadeManager>(), nullptr) << name;
    EXPECT_EQ(copy->get<veskAudioManager>(), nullptr) << name;
  }
  EXPECT_NE(s.object("Other"), nullptr);
}

TEST(SpineReset, ResetFlagsClearsEveryIndex) {
  SpineWorld s;
  s.write_scene("one", std::string(test::kManagers));
  ASSERT_TRUE(s.start("one"));
  auto& progress = *s.find<veskFlagManager>();
  auto& consent = *s.find<GdManager>();
  // Every flag starts true, so an index that the reset skipped would show.
  progress.flags.fill(true);
  consent.flags.fill(true);
  progress.ResetFlags();
  consent.ResetFlags();
  // none_of also holds for an empty range, so the sizes are pinned before it is used.
  EXPECT_EQ(progress.flags.size(), 256u);
  EXPECT_EQ(consent.flags.size(), 2u);
  EXPECT_TRUE(std::none_of(progress.flags.begin(), progress.flags.end(), [](bool b) { return b; }));
  EXPECT_TRUE(std::none_of(consent.flags.begin(), consent.flags.end(), [](bool b) { return b; }));
}

}  // namespace
}  // namespace vesk
