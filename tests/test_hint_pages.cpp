// The hint window's pages: one page shown at a time, the arrows wrap round, the page number
// follows, and a window without pages does nothing.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene_file.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/screens/hint_pages_vesk.h"

namespace vesk {
namespace {

class HintPagesTest : public ::testing::Test {
 protected:
  bool load(const std::string& text) {
    if (!lib_.load_text(text, "hint_pages.scene", world_)) return false;
    world_.frame(FrameInput{});
    pages_ = world_.find<HintPagesVesk>();
    return pages_ != nullptr;
  }
  // Which of the pages are active, as a string of 0s and 1s.
  std::string shown() const {
    std::string s;
    for (const char* name : {"HintPages/P1", "HintPages/P2", "HintPages/P3"})
      s += world_.find_active(name) ? '1' : '0';
    return s;
  }
  World world_{Services{}};
  SceneLibrary lib_{"", nullptr, nullptr};
  HintPagesVesk* pages_ = nullptr;
};

const char* kScene = R"(object Hints
  component HintPagesVesk
    HintPages = @HintPages
    PageNumber = @PageNumber
object PageNumber
  component UiLabel
object HintPages
  object P1 inactive
  object P2
  object P3
)";

TEST_F(HintPagesTest, ShowsOnePageAndWrapsBothWays) {
  ASSERT_TRUE(load(kScene));
  EXPECT_EQ(shown(), "100");
  UiLabel* number = world_.find_active("PageNumber")->get<UiLabel>();
  EXPECT_EQ(number->text, "1 / 3");
  struct Step {
    bool next;
    const char* shown;
    const char* number;
  };
  const Step steps[] = {{true, "010", "2 / 3"},  {true, "001", "3 / 3"},  {true, "100", "1 / 3"},
                        {false, "001", "3 / 3"}, {false, "010", "2 / 3"}, {false, "100", "1 / 3"}};
  for (const Step& s : steps) {
    if (s.next)
      pages_->NextPage();
    else
      pages_->PrevPage();
    EXPECT_EQ(shown(), s.shown);
    EXPECT_EQ(number->text, s.number);
  }
}

TEST_F(HintPagesTest, WithoutPagesOrNumberNothingHappens) {
  ASSERT_TRUE(
      load("object Hints\n  component HintPagesVesk\n    HintPages = @HintPages\n"
           "object HintPages\n"));
  pages_->NextPage();
  pages_->PrevPage();
  EXPECT_EQ(pages_->page(), 0);
  ASSERT_TRUE(lib_.load_text("object Bare\n  component HintPagesVesk\n", "bare.scene", world_));
  world_.frame(FrameInput{});
}

// The stage is the first walkthrough step not yet done, whatever was done after it.
TEST(HintStage, IsTheFirstStepNotYetDone) {
  struct Case {
    std::vector<int> set;
    int stage;
  };
  const Case cases[] = {
      {{}, 0},
      {{kFlagPicked3}, 1},
      {{kFlagPicked3, kFlagUsedUp3, kFlagPicked4}, 3},
      {{kFlagPicked3, kFlagUsedUp3, kFlagPicked4, kFlagItem4ThirdUse}, 3},  // the seal not yet
      {{kFlagPicked3, kFlagUsedUp3, kFlagPicked4, kFlagItem4SecondUse, kFlagItem4ThirdUse}, 4},
      {{kFlagPicked8, kFlagItem1SecondFormUsed}, 0},  // late flags alone do not skip ahead
      // The lantern out of the locker without winding the music box: its clue is no longer
      // needed, and the winding key still in the bag does not hold the player at stage 2.
      {{kFlagPicked3, kFlagPicked4}, 3},
      {{kFlagPicked3, kFlagPicked4, kFlagItem4SecondUse, kFlagItem4ThirdUse, kFlagLock3Open,
        kFlagPicked2, kFlagItem1FirstForm, kFlagPicked10, kFlagPicked7, kFlagPicked6,
        kFlagItem10SecondForm},
       11},
      // The brass key out of the weather box without the magnifier: stage 6 is behind the
      // player too.
      {{kFlagPicked3, kFlagUsedUp3, kFlagPicked4, kFlagItem4SecondUse, kFlagItem4ThirdUse,
        kFlagLock3Open, kFlagItem1FirstForm},
       7},
      {{kFlagPicked3, kFlagUsedUp3, kFlagPicked4, kFlagItem4SecondUse, kFlagItem4ThirdUse,
        kFlagLock3Open, kFlagItem1FirstForm, kFlagPicked10, kFlagPicked7, kFlagItem9Made},
       10},  // the key bow already joined to the blade
  };
  for (const Case& c : cases) {
    std::array<bool, kProgressFlagCount> flags{};
    for (int f : c.set) flags[static_cast<size_t>(f)] = true;
    EXPECT_EQ(HintPagesVesk::stage_of(flags), c.stage) << c.set.size() << " flags";
  }
  std::array<bool, kProgressFlagCount> all;
  all.fill(true);
  EXPECT_EQ(HintPagesVesk::stage_of(all), 13);  // the last stage never ends
  EXPECT_FALSE(HintPagesVesk::stage_done(all, 13));
  EXPECT_FALSE(HintPagesVesk::stage_done(all, -1));
}

// The pages marked done are exactly the stages done, wherever the page stands in the order.
TEST(HintStage, DoneStagesAreMarkedWhereverTheyFall) {
  std::array<bool, kProgressFlagCount> flags{};
  for (int f : {kFlagPicked3, kFlagPicked10, kFlagPicked7, kFlagPicked2})
    flags[static_cast<size_t>(f)] = true;
  std::string done;
  for (int stage = 0; stage < 14; ++stage)
    done += HintPagesVesk::stage_done(flags, stage) ? '1' : '0';
  EXPECT_EQ(done, "10000101100000");
  EXPECT_EQ(HintPagesVesk::stage_of(flags), 1);
}

}  // namespace
}  // namespace vesk
