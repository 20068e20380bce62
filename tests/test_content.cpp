// The shipped content: every scene loads, and the room has a pictured panel for each view and
// close-up, every control does something, and no view leaves the player stuck.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene_file.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/room/view_positions.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

constexpr const char* kContent = VESK_SOURCE_DIR "/content";

// Looks only at the folder itself, not at subfolders, and returns the names without extension in
// no fixed order. A missing folder throws, which fails the test.
std::vector<std::string> scene_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(kContent) + "/scenes"))
    if (entry.is_regular_file() && entry.path().extension() == ".scene")
      names.push_back(entry.path().stem().string());
  return names;
}

// Visits the object first and then its children, depth first. The callback must not add or remove
// children, since the loop is walking that same list.
void for_each_object(Object& o, const std::function<void(Object&)>& fn) {
  fn(o);
  for (const auto& child : o.children()) for_each_object(*child, fn);
}

// A control that takes the player to another view or close-up.
bool changes_view(const Binding& b) {
  // A binding may have no operation, so this test must come before its name is read.
  if (!b.op) return false;
  const std::string& op = b.op->name;
  return op.starts_with("STAGE") || op.starts_with("Idou") || op.starts_with("LRbox") ||
         op.starts_with("ITEM");
}

TEST(Content, EveryTopLevelSceneChecksWithoutAnErrorLine) {
  std::vector<std::string> names = scene_names();
  // Without a minimum, an empty folder would pass, as the loop below would have nothing to check.
  ASSERT_GE(names.size(), 6u);
  for (const std::string& name : names) {
    // Recorder and library are new for each scene, so neither a message nor loaded data carries
    // over to the next. Warnings count as errors here.
    test::LogRecorder errors(LogLevel::Warning);
    SceneLibrary library(kContent, nullptr, nullptr);
    EXPECT_TRUE(library.check(name)) << name;
    // The message is built only when the check fails, and then there is a first line to read.
    EXPECT_TRUE(errors.lines.empty()) << name << ": " << errors.lines.front();
  }
}

// The room as a player gets it, woken, without screen or sound.
class RoomContent : public ::testing::Test {
 protected:
  // A constructor can't stop a test with an ASSERT, so the result is kept in loaded_ and each test
  // checks it first.
  RoomContent() {
    Services s;
    s.scenes = &library_;
    world_ = std::make_unique<World>(s);
    loaded_ = world_->load_scene_now("veskroom1");
  }
  // Null means no match or more than one, so a duplicated panel fails just like a missing one.
  Object* only(const std::string& path) {
    std::vector<Object*> found = world_->find_all(path);
    return found.size() == 1 ? found[0] : nullptr;
  }

  // The order matters: the recorder is there before anything loads, and the library is declared
  // before the world that points to it, so it is destroyed after it.
  test::LogRecorder errors_;
  SceneLibrary library_{kContent, nullptr, nullptr};
  std::unique_ptr<World> world_;
  bool loaded_ = false;
};

TEST_F(RoomContent, EveryViewAndCloseUpHasItsPictureAtItsPlace) {
  ASSERT_TRUE(loaded_) << (errors_.lines.empty() ? "" : errors_.lines.front());
  for (int n = 1; n <= kViewCount; ++n) {
    char name[32];
    // Views count from 1 and are padded to three digits: 7 gives PanelRooms/View007.
    std::snprintf(name, sizeof name, "PanelRooms/View%03d", n);
    Object* panel = only(name);
    ASSERT_NE(panel, nullptr) << name;
    // Standing the strip at STAGEnnn's position brings the panel to the strip's origin.
    EXPECT_EQ(panel->position().x + view_position(n).x, 0) << name;
    UiImage* image = panel->get<UiImage>();
    ASSERT_NE(image, nullptr) << name;
    EXPECT_TRUE(image->picture) << name;
  }
  // Close-up positions are numbered from 0 straight through all items, so k is not reset. If item
  // 1 had three close-ups, Closeup2_1 would be k = 3.
  int k = 0;
  for (int a = 1; a <= kItemCount; ++a)
    for (int b = 1; b <= closeups_of(a); ++b, ++k) {
      std::string name = "PanelItems/Closeup" + std::to_string(a) + "_" + std::to_string(b);
      Object* panel = only(name);
      ASSERT_NE(panel, nullptr) << name;
      EXPECT_EQ(panel->position().x + closeup_position(k).x, 0) << name;
      UiImage* image = panel->get<UiImage>();
      ASSERT_NE(image, nullptr) << name;
      EXPECT_TRUE(image->picture) << name;
    }
  // The close-ups per item must add up to the total, or some position would have no panel checked
  // against it.
  EXPECT_EQ(k, kCloseupCount);
}

TEST_F(RoomContent, EveryButtonRunsALiveOperation) {
  ASSERT_TRUE(loaded_);
  int buttons = 0;
  for (const auto& root : world_->roots())
    for_each_object(*root, [&](Object& o) {
      UiButton* button = o.get<UiButton>();
      if (!button) return;
      ++buttons;
      EXPECT_FALSE(button->onClick.empty()) << o.name() << " does nothing";
      for (const Binding& b : button->onClick) {
        EXPECT_TRUE(b.op) << o.name();
        EXPECT_TRUE(b.target.get()) << o.name() << " is bound to a component that is gone";
      }
    });
  // Guards the walk itself: had it found few or no buttons, the checks inside it would have passed
  // unnoticed.
  EXPECT_GT(buttons, kViewCount);
}

TEST_F(RoomContent, NoViewIsADeadEnd) {
  ASSERT_TRUE(loaded_);
  for (int n = 1; n <= kViewCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "PanelRooms/View%03d", n);
    Object* panel = only(name);
    ASSERT_NE(panel, nullptr) << name;
    // One control anywhere under the panel is enough. Buttons outside the panel don't count, and
    // where the control leads is not followed.
    bool way_on = false;
    for_each_object(*panel, [&](Object& o) {
      if (UiButton* button = o.get<UiButton>())
        for (const Binding& b : button->onClick) way_on = way_on || changes_view(b);
    });
    EXPECT_TRUE(way_on) << "view " << n << " has no control that leads on or back";
  }
}

// A view with nothing more to do than look, tapped, says what it shows: every view whose controls
// are only ways on and back (tools/data/views.tsv) has its line, and every such line its view.
TEST_F(RoomContent, EveryViewWithNothingMoreToDoHasALineToSay) {
  ASSERT_TRUE(loaded_);
  std::ifstream in(VESK_SOURCE_DIR "/tools/data/views.tsv");
  ASSERT_TRUE(in);
  std::map<int, bool> plain;  // view -> only ways on and back
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("view\t")) continue;
    std::istringstream row(line);
    int view = 0;
    std::string kind;
    row >> view >> kind;
    const bool way = kind == "back" || kind == "left" || kind == "right" || kind == "up";
    auto [it, added] = plain.try_emplace(view, way);
    if (!added) it->second = it->second && way;
  }
  ASSERT_EQ(static_cast<int>(plain.size()), kViewCount);
  for (const auto& [view, only_ways] : plain) {
    char name[48];
    std::snprintf(name, sizeof name, "MoreCaptions/CaptionLook%03d", view);
    EXPECT_EQ(only(name) != nullptr, only_ways)
        << "view " << view
        << (only_ways ? " has nothing to do and no line to say so"
                      : " has things to do and a look line");
  }
}

// The hints speak of what the screen shows, and the game never says which way is north.
TEST(Content, NoHintNamesACompassDirection) {
  std::ifstream in(VESK_SOURCE_DIR "/content/text/strings.tsv");
  ASSERT_TRUE(in);
  const char* kWords[] = {"west", "east", "south", "north", "西の", "東の", "南の", "北の",
                          "서쪽", "동쪽", "남쪽",  "북쪽",  "西牆", "東牆", "南牆", "北牆"};
  std::string line;
  int hints = 0;
  while (std::getline(in, line)) {
    if (!line.starts_with("hint.") && !line.starts_with("howto.")) continue;
    ++hints;
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* w : kWords) EXPECT_EQ(lower.find(w), std::string::npos) << w << ": " << line;
  }
  EXPECT_GT(hints, 28);
}

}  // namespace
}  // namespace vesk
