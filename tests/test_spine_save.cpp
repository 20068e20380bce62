// The stored form of the progress and consent flags: keys, values, and the frame's transaction.
#include <gtest/gtest.h>

#include <string>

#include "game/core/flags.h"
#include "game/core/gd_manager.h"
#include "game/core/vesk_flag_manager.h"
#include "spine_world.h"

namespace vesk {
namespace {

using test::LogRecorder;
using test::SpineWorld;

// Pins how flags travel between the managers and the store. Saving turns each flag into a 0 or 1
// under a key built from its index and leaves it pending until the frame ends, when everything is
// committed together; loading reads the values back into the manager's flags. The save and load
// functions find the manager through the world, so the tests also run them with the manager gone
// and with no store at all.
TEST(SpineKeys, IndicesAreZeroPaddedToThreeDigits) {
  struct Case {
    int index;
    const char* progress;
    const char* consent;
  };
  // One, two and three digits take two, one and no padding zeros: 5 gives 005, 12 gives 012, 255
  // stays as it is.
  for (const Case& c : {Case{0, "veskflag000", "gd000"}, Case{1, "veskflag001", "gd001"},
                        Case{5, "veskflag005", "gd005"}, Case{12, "veskflag012", "gd012"},
                        Case{255, "veskflag255", "gd255"}}) {
    EXPECT_EQ(progress_key(c.index), c.progress);
    EXPECT_EQ(consent_key(c.index), c.consent);
  }
}

struct SpineSave : ::testing::Test {
  SpineWorld s;
  veskFlagManager* progress = nullptr;
  GdManager* consent = nullptr;
  void SetUp() override {
    s.write_scene("one", std::string(test::kManagers));
    ASSERT_TRUE(s.start("one"));
    progress = s.find<veskFlagManager>();
    consent = s.find<GdManager>();
  }
};

TEST_F(SpineSave, SaveWritesEveryIndexAsOneOrZeroUnderItsKey) {
  progress->flags[0] = true;
  progress->flags[5] = true;
  progress->flags[255] = true;
  consent->flags[1] = true;
  save_progress(*s.world);
  save_consent(*s.world);
  // Only four flags are true, yet 258 entries wait: false flags are written too, as 0.
  EXPECT_EQ(s.store.pending.size(), 256u + 2u);
  EXPECT_EQ(s.store.get("veskflag000"), 1);
  EXPECT_EQ(s.store.get("veskflag005"), 1);
  EXPECT_EQ(s.store.get("veskflag012"), 0);
  EXPECT_EQ(s.store.get("veskflag255"), 1);
  EXPECT_EQ(s.store.get("gd000"), 0);
  EXPECT_EQ(s.store.get("gd001"), 1);
  // One past the last index of each set: neither loop may run over its end.
  EXPECT_EQ(s.store.pending.count("veskflag256"), 0u);
  EXPECT_EQ(s.store.pending.count("gd002"), 0u);
}

TEST_F(SpineSave, AnyNonZeroValueReadsTrueAndSavesBackAsOne) {
  // None of these is 1 and one is negative, so a test for == 1 or > 0 would fail. They go straight
  // into the committed values, as if saved earlier.
  s.store.committed = {{"veskflag012", 7}, {"veskflag200", -3}, {"gd001", 2}};
  load_progress(*s.world);
  load_consent(*s.world);
  EXPECT_TRUE(progress->flags[12]);
  EXPECT_TRUE(progress->flags[200]);
  EXPECT_FALSE(progress->flags[11]);
  EXPECT_TRUE(consent->flags[1]);
  save_progress(*s.world);
  save_consent(*s.world);
  // No frame has run since the save, so the committed value is still 7; get() must prefer the
  // pending 1.
  EXPECT_EQ(s.store.get("veskflag012"), 1);
  EXPECT_EQ(s.store.get("veskflag200"), 1);
  EXPECT_EQ(s.store.get("gd001"), 1);
}

TEST_F(SpineSave, AnEmptyStoreLoadsAllFalseOverWhateverWasSet) {
  // Starting from true shows that a missing key overwrites the flag with false and does not just
  // leave it alone.
  progress->flags.fill(true);
  consent->flags.fill(true);
  load_progress(*s.world);
  load_consent(*s.world);
  for (int i = 0; i < kProgressFlagCount; ++i) EXPECT_FALSE(progress->flags[i]) << i;
  EXPECT_FALSE(consent->flags[0]);
  EXPECT_FALSE(consent->flags[1]);
  EXPECT_TRUE(s.store.pending.empty()) << "loading writes nothing";
}

TEST_F(SpineSave, ASaveIsCommittedWholeAtTheEndOfItsFrame) {
  progress->flags[kFlagLock3Open] = true;
  save_progress(*s.world);
  EXPECT_TRUE(s.store.committed.empty()) << "nothing reaches the store before the frame ends";
  s.frame();
  // One commit carries all 256 keys, not one commit per key.
  EXPECT_EQ(s.store.commits, 1);
  EXPECT_EQ(s.store.committed.size(), 256u);
  // The literal key ties kFlagLock3Open to index 106; renumbering the constant would make existing
  // saves mean something else.
  EXPECT_EQ(s.store.committed.at("veskflag106"), 1);
}

TEST_F(SpineSave, WithoutAManagerNothingIsWrittenOrRead) {
  progress->object().destroy();
  consent->object().destroy();
  // A stored value is there to be read, so it is the missing manager that stops the load.
  s.store.committed = {{"veskflag012", 1}};
  LogRecorder log;
  save_progress(*s.world);
  load_progress(*s.world);
  save_consent(*s.world);
  load_consent(*s.world);
  EXPECT_TRUE(s.store.pending.empty());
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"veskFlagManageris nothing", "veskFlagManageris nothing",
                                      "GdManageris nothing", "GdManageris nothing"}));
  s.frame();  // and the frame loop goes on
}

TEST(SpineSaveNoStore, SavingAndLoadingWithoutAStoreLogAndLeaveTheFlags) {
  World world{Services{}};
  auto& progress = world.create_object("FlagStore").add<veskFlagManager>();
  // An empty store would clear this flag on load; a missing store must leave it true.
  progress.flags[3] = true;
  LogRecorder log;
  save_progress(world);
  load_progress(world);
  EXPECT_TRUE(progress.flags[3]);
  // One line from the save and one from the load; their wording is not pinned.
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace vesk
