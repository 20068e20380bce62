// The shipped room as it is drawn: step by step through the walkthrough, every view of a thing
// the player changed shows it in the state the flags give, after moving there by the room's
// own controls, and after a save and continue as well.
//
// The room is loaded from content/ with a renderer that records which pictures fill the play
// panel each frame; the overlays that follow the flags, and the flag each follows, are read
// from docs/overlays.tsv.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/services/null_gfx.h"
#include "engine/services/services.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/room/moves_vesk.h"

namespace vesk {
namespace {

constexpr const char* kContent = VESK_SOURCE_DIR "/content";

// The play panel on the canvas (origin top-left): every view and overlay fills it exactly.
constexpr Rect kPanel{0, 140, 1080, 1120};

// Files every picture under its path and keeps the ones that filled the play panel in the
// last drawn frame.
class PanelGfx final : public NullGfx {
 public:
  Picture load_picture(std::string_view path) override {
    auto [it, added] = ids_.try_emplace(std::string(path), static_cast<int32_t>(paths_.size()));
    if (added) paths_.emplace_back(path);
    return Picture{it->second};
  }
  void begin_frame() override { panel.clear(); }
  void draw_picture(Picture p, Rect dst, float, Color, float) override {
    auto near = [](float a, float b) { return a > b - 0.5f && a < b + 0.5f; };
    if (p.id >= 0 && p.id < static_cast<int32_t>(paths_.size()) && near(dst.x, kPanel.x) &&
        near(dst.y, kPanel.y) && near(dst.w, kPanel.w) && near(dst.h, kPanel.h))
      panel.insert(paths_[p.id]);
  }
  std::set<std::string> panel;

 private:
  std::map<std::string, int32_t, std::less<>> ids_;
  std::vector<std::string> paths_;
};

// A store in memory that keeps pending writes apart until they are committed.
class MemoryStore final : public Store {
 public:
  int64_t get(std::string_view key) override {
    auto it = committed_.find(std::string(key));
    return it == committed_.end() ? 0 : it->second;
  }
  void set(std::string_view key, int64_t value) override { pending_[std::string(key)] = value; }
  bool commit() override {
    for (auto& [k, v] : pending_) committed_[k] = v;
    pending_.clear();
    return true;
  }
  bool has_pending() const override { return !pending_.empty(); }

 private:
  std::map<std::string, int64_t> committed_, pending_;
};

// The room, woken and drawn every frame, its opening windows already closed once.
class DrawnRoom {
 public:
  explicit DrawnRoom(Store& store)
      : world_(Services{.gfx = &gfx_, .store = &store, .scenes = &library_}) {
    world_.set_draw_all(true);
    loaded_ = world_.load_scene_now("veskroom1");
    if (!loaded_) return;
    flag(kFlagStoryClosed) = true;
    flag(kFlagHowtoplayClosed) = true;
    frame();
  }
  bool loaded() const { return loaded_; }
  World& world() { return world_; }
  bool& flag(int index) { return veskFlagManager::Instance(world_)->flags[index]; }
  void frame() { world_.frame(input_); }

  void call(std::string_view op) {
    MovesVesk* room = world_.find<MovesVesk>();
    ASSERT_NE(room, nullptr);
    const OpInfo* info = room->type().find_op(op);
    ASSERT_NE(info, nullptr) << op;
    Binding{Ref<Component>(room), info}.call();
    frame();
  }
  void show(int view) {
    char op[16];
    std::snprintf(op, sizeof op, "STAGE%03d", view);
    call(op);
  }
  // A player's tap on the centre of a control, then a frame.
  void tap(std::string_view path) {
    std::vector<Object*> found = world_.find_all(path);
    ASSERT_EQ(found.size(), 1u) << path;
    world_.tap(found[0]->canvas_center());
    frame();
  }

  // The pictures that filled the play panel in the last frame.
  const std::set<std::string>& panel() const { return gfx_.panel; }
  // The view the panel showed: its base picture's number, or 0.
  int view_shown() const {
    int shown = 0;
    for (const std::string& p : gfx_.panel) {
      int n = 0;
      if (std::sscanf(p.c_str(), "art/room/view_%d.svg", &n) == 1) shown = shown ? -1 : n;
    }
    return shown;
  }

 private:
  PanelGfx gfx_;
  SceneLibrary library_{kContent, &gfx_, nullptr};
  World world_;
  FrameInput input_;
  bool loaded_ = false;
};

// The walkthrough of docs/design.md as the progress flags each stretch of it sets.
struct Step {
  const char* what;
  std::vector<int> flags;
};
const std::vector<Step> kSteps = {
    {"the winding key taken from the seed box's groove", {3, 81}},
    {"the wall locker opened, the lantern taken from its crate", {116, 4, 82}},
    {"the low hatch lit with the lantern", {118}},
    {"the wax seal melted, the key blade taken", {105, 5, 83}},
    {"the burner relit", {109}},
    {"the switch cabinet opened, its lever pulled", {106}},
    {"the magnifier taken", {2, 80}},
    {"the weather box opened, the brass key taken", {115, 1, 78}},
    {"the desk unlocked with it, the journal taken", {112, 21, 10, 88}},
    {"the crank taken from the seed box", {7, 85}},
    {"the crank fitted, the roof vent wound open", {107, 27, 108}},
    {"the star box opened, the key bow taken", {117, 6, 84}},
    {"the journal key made, the journal opened, the blue key taken", {87, 9, 25, 26, 104, 79}},
    {"the trapdoor unlocked", {114}},
    {"the chute freed, the coal sack taken", {111, 8, 86}},
    {"the coal in the stove, the stove lit", {113, 28, 110}},
};
constexpr int kVentOpen = 10;  // the step after which the roof vent is open

// What ImageDelVesk's objects follow, which its scene fixes: the overlays list must agree.
const std::map<std::string, int> kImageDelFlags = {
    {"Kesi1", 110}, {"Kesi2", 108}, {"Kesi3", 110}, {"Kesi4", 110},
    {"Kesi5", 111}, {"Kesi6", 113}, {"Kesi7", 114}, {"Kesi8", 114},
};

struct OverlayRow {
  std::string object;
  int view = 0;
  std::string picture;
  int flag = -1;
  bool after = false;  // drawn from the flag on (else until it)
};

// The overlays that lie on views for an object that follows a flag.
std::vector<OverlayRow> strip_overlays() {
  std::ifstream in(VESK_SOURCE_DIR "/docs/overlays.tsv");
  std::vector<OverlayRow> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream cols(line);
    OverlayRow r;
    std::string view, layer, role, flag, drawn;
    std::getline(cols, r.object, '\t');
    std::getline(cols, view, '\t');
    std::getline(cols, r.picture, '\t');
    std::getline(cols, layer, '\t');
    std::getline(cols, role, '\t');
    std::getline(cols, flag, '\t');
    std::getline(cols, drawn, '\t');
    if (layer != "strip") continue;
    r.view = std::stoi(view);
    r.flag = flag.empty() ? -1 : std::stoi(flag);
    r.after = drawn == "after";
    EXPECT_TRUE(drawn == "after" || drawn == "before") << line;
    rows.push_back(r);
  }
  return rows;
}

// Taps through the room's own controls to a view that a flag-dependent move picks, and the
// view the panel must then show. `after` is the step from which it holds; before it the taps
// show `before`, where that is given.
struct Walk {
  int after;
  int from;
  std::vector<const char*> taps;
  int shows;
  int before = 0;
};
const std::vector<Walk> kWalks = {
    {1, 2, {"View002/Idou25vesk"}, 22, 19},                     // the locker open, or its dials
    {1, 22, {"View022/Idou05vesk"}, 23},                        // the crate, empty
    {2, 8, {"View008/Idou28vesk"}, 6, 4},                       // lit without the lantern
    {3, 3, {"View003/Idou03vesk", "View012/Idou02vesk"}, 7},    // the drawer out, empty
    {5, 41, {"View041/Idou15vesk", "View073/Idou08vesk"}, 36},  // the lever down, meters lit
    {5, 41, {"View041/Idou15vesk", "View073/Idou08vesk", "View036/Back"}, 73},  // it stays down
    {7, 3, {"View003/Idou26vesk"}, 17, 21},                    // the weather box open, or its dials
    {7, 17, {"View017/Idou04vesk"}, 18},                       // an empty hook
    {8, 3, {"View003/Idou16vesk", "View078/Idou17vesk"}, 81},  // the desk open, drawer empty
    {9, 2, {"View002/Idou22vesk", "View111/Idou23vesk"}, 119},  // the seed box open, empty
    {10, 44, {"View044/Idou06quil"}, 34},                       // the crank on, wound
    {11, 44, {"View044/Idou27vesk"}, 107, 105},                 // the star box open, or its dials
    {11, 107, {"View107/Idou21vesk"}, 108},                     // nothing under the velvet
    {13, 8, {"View008/Idou19vesk"}, 89},                        // the trapdoor open
    {14, 90, {"View090/Idou14vesk"}, 67},                       // coal, and no sack on it
    {15, 1, {"View001/Idou12vesk"}, 55},                        // the front door thawed
    {15, 40, {"View040/Idou10quil"}, 38},                       // the pond warm
};

void apply(DrawnRoom& room, int step) {
  for (int f : kSteps[step].flags) room.flag(f) = true;
}

// Every view of a changing thing, and every walk to a flag-picked view, as `done` steps left
// them.
void check_drawn(DrawnRoom& room, int done, const std::string& when) {
  const std::vector<OverlayRow> rows = strip_overlays();
  ASSERT_GT(rows.size(), 8u) << "docs/overlays.tsv lists no overlays that follow a flag";
  for (const OverlayRow& r : rows) {
    ASSERT_TRUE(r.flag >= 0 && r.flag < kProgressFlagCount) << r.object << " follows no flag";
    if (auto fixed = kImageDelFlags.find(r.object); fixed != kImageDelFlags.end()) {
      EXPECT_EQ(r.flag, fixed->second) << r.object;
    }
    const bool set = room.flag(r.flag);
    const bool drawn_expected = r.after ? set : !set;
    room.show(r.view);
    EXPECT_EQ(room.view_shown(), r.view) << when;
    EXPECT_EQ(room.panel().count(r.picture) == 1, drawn_expected)
        << when << ": view " << r.view << " " << (drawn_expected ? "lacks " : "still shows ")
        << r.picture << " (" << r.object << ")";
  }
  for (const Walk& w : kWalks) {
    const int expected = w.after <= done ? w.shows : w.before;
    if (!expected) continue;
    room.show(w.from);
    for (const char* t : w.taps) room.tap(t);
    EXPECT_EQ(room.view_shown(), expected)
        << when << ": from view " << w.from << " through " << w.taps.back();
  }
}

TEST(DrawnState, EveryViewOfAChangedThingShowsItAsTheStepsLeftIt) {
  MemoryStore store;
  DrawnRoom room(store);
  ASSERT_TRUE(room.loaded());
  check_drawn(room, -1, "at the start");
  for (int k = 0; k < static_cast<int>(kSteps.size()); ++k) {
    apply(room, k);
    room.frame();
    check_drawn(room, k, std::string("after ") + kSteps[k].what);
  }
}

TEST(DrawnState, ASavedGameContinuesDrawnAsItWasLeft) {
  // After the locker and the hatch, after the cabinet, after the vent, and at the end.
  for (int done : {2, 5, kVentOpen, static_cast<int>(kSteps.size()) - 1}) {
    MemoryStore store;
    {
      DrawnRoom room(store);
      ASSERT_TRUE(room.loaded());
      for (int k = 0; k <= done; ++k) apply(room, k);
      room.call("Save");  // commits with the frame's store transaction
    }
    DrawnRoom continued(store);
    ASSERT_TRUE(continued.loaded());
    load_progress(continued.world());
    continued.frame();
    check_drawn(continued, done, std::string("continued after ") + kSteps[done].what);
  }
}

// A save from before the room remembered its opened locks and the lit hatch holds every other
// flag of the game: it continues with them shut and dark, and they open and light again.
TEST(DrawnState, AnOldSaveWithoutTheOpenedLocksStillPlays) {
  MemoryStore store;
  {
    DrawnRoom room(store);
    ASSERT_TRUE(room.loaded());
    for (int k = 0; k < static_cast<int>(kSteps.size()); ++k) apply(room, k);
    for (int f : {kFlagLock1Open, kFlagLock2Open, kFlagLock4Open, kFlagHatchLit})
      room.flag(f) = false;
    room.call("Save");
  }
  DrawnRoom room(store);
  ASSERT_TRUE(room.loaded());
  load_progress(room.world());
  room.frame();
  room.show(2);
  EXPECT_EQ(room.panel().count("art/room/open_locker_v002.svg"), 0u);
  room.tap("View002/Idou25vesk");
  ASSERT_EQ(room.view_shown(), 19) << "the locker's dials again";
  const int combination[] = {3, 9, 7, 1};
  for (int dial = 0; dial < 4; ++dial)
    for (int t = 0; t < combination[dial]; ++t)
      room.tap("Veskbox2/Dial" + std::to_string(dial + 1));
  room.tap("Veskbox2/Answer");
  EXPECT_EQ(room.view_shown(), 22);
  EXPECT_TRUE(room.flag(kFlagLock2Open));
  room.show(2);
  EXPECT_EQ(room.panel().count("art/room/open_locker_v002.svg"), 1u);

  room.show(8);
  room.tap("View008/Idou28vesk");
  EXPECT_EQ(room.view_shown(), 4) << "dark without the lantern";
  room.show(8);
  room.flag(kFlagSelected4) = true;
  room.tap("View008/Idou28vesk");
  EXPECT_EQ(room.view_shown(), 6);
  EXPECT_TRUE(room.flag(kFlagHatchLit));
  room.flag(kFlagSelected4) = false;
  room.show(8);
  room.tap("View008/Idou28vesk");
  EXPECT_EQ(room.view_shown(), 6) << "lit from now on without the lantern";
}

}  // namespace
}  // namespace vesk
