// The shipped room as it is drawn: step by step through the walkthrough, every view of a thing
// the player changed shows it in the state the flags give, after moving there by the room's
// own controls, and after a save and continue as well. Only flags the rules themselves write
// may draw anything: the rules are run here to find out which those are.
//
// The room is loaded from content/ with a renderer that records which pictures fill the play
// panel each frame; the overlays that follow the flags, and the flag each follows, are read
// from tools/data/overlays.tsv.
#include <gtest/gtest.h>

#include <array>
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
#include "game/inventory/flag_show_vesk.h"
#include "game/inventory/item_waku_vesk.h"
#include "game/puzzles/dial_lock.h"
#include "game/puzzles/vesk_amime1.h"
#include "game/puzzles/vesk_amime2.h"
#include "game/puzzles/vesk_amime3.h"
#include "game/puzzles/veskbox1_answer.h"
#include "game/puzzles/veskbox2_answer.h"
#include "game/puzzles/veskbox3_answer.h"
#include "game/puzzles/veskbox4_answer.h"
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
  void run_for(double seconds) {
    for (double t = 0; t < seconds; t += input_.dt) frame();
  }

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
    {"the wall locker opened, the lantern taken from its crate", {4, 82}},
    {"the low hatch lit with the lantern (which nothing records)", {}},
    {"the wax seal melted, the key blade taken", {105, 5, 83}},
    {"the burner relit", {109}},
    {"the switch cabinet opened, its lever pulled", {106}},
    {"the magnifier taken", {2, 80}},
    {"the weather box opened, the brass key taken", {1, 78}},
    {"the desk unlocked with it, the journal taken", {112, 21, 10, 88}},
    {"the crank taken from the seed box", {7, 85}},
    {"the crank fitted, the roof vent wound open", {107, 27, 108}},
    {"the star box opened, the key bow taken", {6, 84}},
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
  std::ifstream in(VESK_SOURCE_DIR "/tools/data/overlays.tsv");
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
// A thing drawn open goes straight inside; drawn shut, to its dials (the tap lands on the
// spot of the shut thing's hotspot, which the open thing's covers).
const std::vector<Walk> kWalks = {
    {1, 2, {"View002/Zoom019"}, 22, 19},                        // the locker open, or its dials
    {1, 22, {"View022/Idou05vesk"}, 23},                        // the crate, empty
    {2, 8, {"View008/Item4use1vesk"}, 4, 4},                    // dark without the lantern
    {3, 3, {"View003/Idou03vesk", "View012/Idou02vesk"}, 7},    // the drawer out, empty
    {5, 41, {"View041/Idou15vesk", "View073/Idou08vesk"}, 36},  // the lever down, meters lit
    {5, 41, {"View041/Idou15vesk", "View073/Idou08vesk", "View036/Back"}, 73},  // it stays down
    {7, 3, {"View003/Zoom021"}, 17, 21},                       // the weather box open, or its dials
    {7, 17, {"View017/Idou04vesk"}, 18},                       // an empty hook
    {8, 3, {"View003/Idou16vesk", "View078/Idou17vesk"}, 81},  // the desk open, drawer empty
    {9, 2, {"View002/Idou22vesk", "View111/Idou23vesk"}, 119},  // the seed box open, empty
    {10, 44, {"View044/Idou06quil"}, 34},                       // the crank on, wound
    {11, 44, {"View044/Zoom105"}, 107, 105},                    // the star box open, or its dials
    {11, 107, {"View107/Idou21vesk"}, 108},                     // nothing under the velvet
    {13, 8, {"View008/Idou19vesk"}, 89},                        // the trapdoor open
    {14, 90, {"View090/Idou14vesk"}, 67},                       // coal, and no sack on it
    {15, 1, {"View001/Idou12vesk"}, 55},                        // the front door thawed
    {15, 40, {"View040/Idou10quil"}, 38},                       // the pond warm
};

// A thing drawn on a view and the close-up its tap leads to agree, both ways: drawn as
// `picture` shows it, the tap shows `drawn`; drawn without it, `not_drawn`.
struct Agrees {
  int view;
  const char* picture;
  const char* tap;
  int drawn;
  int not_drawn;
};
const std::vector<Agrees> kAgrees = {
    {2, "art/room/open_locker_v002.svg", "View002/Zoom019", 22, 19},
    {3, "art/room/open_weatherbox_v003.svg", "View003/Zoom021", 17, 21},
    {17, "art/room/open_weatherbox_v017.svg", "View017/Idou04vesk", 18, 15},
    {3, "art/room/open_desk_v003.svg", "View003/Idou16vesk", 78, 77},
    {3, "art/room/wax_seal_v003.svg", "View003/Idou03vesk", 11, 12},
    {57, "art/room/open_shelfdrawer_v057.svg", "View057/Idou13vesk", 63, 56},
    {41, "art/room/frozen_cabinet_v041.svg", "View041/Idou15vesk", 71, 73},
    {73, "art/room/open_cabinet_v073.svg", "View073/Idou08vesk", 36, 35},
    {41, "art/room/kesi6_hopper_empty_v041.svg", "View041/Idou18vesk", 82, 83},
    {44, "art/room/open_starbox_v044.svg", "View044/Zoom105", 107, 105},
    {8, "art/room/lit_hatch_v008.svg", "View008/Item4use1vesk", 6, 4},
    {8, "art/room/kesi7_trapdoor_open_v008.svg", "View008/Idou19vesk", 89, 87},
    {1, "art/room/kesi4_door_ice_v001.svg", "View001/Idou12vesk", 54, 55},
    {40, "art/room/kesi3_hall_ice_v040.svg", "View040/Idou10quil", 37, 38},
};

void check_agrees(DrawnRoom& room, const std::string& when) {
  for (const Agrees& a : kAgrees) {
    room.show(a.view);
    const bool drawn = room.panel().count(a.picture) == 1;
    room.tap(a.tap);
    EXPECT_EQ(room.view_shown(), drawn ? a.drawn : a.not_drawn)
        << when << ": view " << a.view << (drawn ? " draws " : " does not draw ") << a.picture
        << ", but " << a.tap << " leads elsewhere";
  }
}

void apply(DrawnRoom& room, int step) {
  for (int f : kSteps[step].flags) room.flag(f) = true;
}

// Every view of a changing thing, and every walk to a flag-picked view, as `done` steps left
// them.
void check_drawn(DrawnRoom& room, int done, const std::string& when) {
  const std::vector<OverlayRow> rows = strip_overlays();
  ASSERT_GT(rows.size(), 8u) << "tools/data/overlays.tsv lists no overlays that follow a flag";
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
  check_agrees(room, when);
}

// The one thing drawn from an item in hand: the lantern lights the low hatch, and its tap shows
// the beam; put away, the hatch is dark again and so is the tap's view.
TEST(DrawnState, TheLanternInHandLightsTheHatch) {
  MemoryStore store;
  DrawnRoom room(store);
  ASSERT_TRUE(room.loaded());
  for (int k = 0; k <= 1; ++k) apply(room, k);  // the lantern taken
  for (bool in_hand : {true, false, true}) {
    room.flag(kFlagSelected4) = in_hand;
    room.show(8);
    EXPECT_EQ(room.panel().count("art/room/lit_hatch_v008.svg"), in_hand ? 1u : 0u) << in_hand;
    check_agrees(room, in_hand ? "the lantern in hand" : "the lantern put away");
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

// A store written while the locks 1, 2 and 4 and the lit hatch set flags 115 .. 118 of their
// own: those keys load with the rest, nothing reads them, the room is drawn from the rules'
// flags alone (a lock opened but not emptied is shut again), and a save keeps them as stored.
TEST(DrawnState, AStoreWithTheOldLockKeysPlaysAsTheRulesDrawIt) {
  for (int done : {0, static_cast<int>(kSteps.size()) - 1}) {
    MemoryStore store;
    {
      DrawnRoom room(store);
      ASSERT_TRUE(room.loaded());
      for (int k = 0; k <= done; ++k) apply(room, k);
      for (int f = 115; f <= 118; ++f) room.flag(f) = true;
      room.call("Save");
    }
    DrawnRoom continued(store);
    ASSERT_TRUE(continued.loaded());
    load_progress(continued.world());
    continued.frame();
    check_drawn(continued, done,
                "continued from an old store after " + std::string(kSteps[done].what));
    continued.call("Save");
    for (int f = 115; f <= 118; ++f) EXPECT_EQ(store.get(progress_key(f)), 1) << f;
  }
}

// Every flag some rule of the room changes: each operation of the room controller, from all
// flags clear and from every item picked up and in hand; each slot tapped with every item
// obtained; every lock opened with its guard set; every sequence started; and whatever their
// delayed steps do after them.
std::set<int> flags_the_rules_write() {
  MemoryStore store;
  DrawnRoom room(store);
  std::set<int> written;
  if (!room.loaded()) return written;
  using Flags = std::array<bool, kProgressFlagCount>;
  auto snapshot = [&] {
    Flags f{};
    for (int i = 0; i < kProgressFlagCount; ++i) f[i] = room.flag(i);
    return f;
  };
  auto note = [&](const Flags& before) {
    for (int i = 0; i < kProgressFlagCount; ++i)
      if (room.flag(i) != before[i]) written.insert(i);
  };
  // kInHand: every item in hand and picked up; kMade: item 9 made as well (which its making
  // would otherwise not be seen to write).
  enum Ready { kNothing, kInHand, kMade };
  auto reset = [&](Ready ready) {
    for (int i = 0; i < kProgressFlagCount; ++i) room.flag(i) = false;
    room.flag(kFlagStoryClosed) = room.flag(kFlagHowtoplayClosed) = true;
    if (ready == kNothing) return;
    for (int i = 11; i <= 20; ++i) room.flag(i) = true;  // in hand
    for (int i = 78; i <= 88; ++i) room.flag(i) = true;  // picked up
    room.flag(kFlagItem9Made) = ready == kMade;
    room.flag(kFlagItem10use1quilGuard) = true;
  };
  MovesVesk* moves = room.world().find<MovesVesk>();
  if (!moves) return written;
  std::vector<std::string> ops;
  for (const OpInfo& op : moves->type().ops) {
    std::string_view name = op.name;
    if (!name.starts_with("STAGE") && !name.starts_with("ITEM") && !name.starts_with("GameEnding"))
      ops.emplace_back(name);
  }
  for (Ready ready : {kNothing, kInHand, kMade})
    for (const std::string& op : ops) {
      reset(ready);
      const Flags before = snapshot();
      room.call(op);
      note(before);
    }
  if (ItemWakuVesk* slots = room.world().find<ItemWakuVesk>())
    for (const OpInfo& op : slots->type().ops) {
      reset(kNothing);
      for (int item = 1; item <= 10; ++item) room.flag(flag_obtained(item)) = true;
      const Flags before = snapshot();
      Binding{Ref<Component>(slots), &op}.call();
      room.frame();
      note(before);
    }
  for (DialLock* lock : std::initializer_list<DialLock*>{
           room.world().find<Veskbox1Answer>(), room.world().find<Veskbox2Answer>(),
           room.world().find<Veskbox3Answer>(), room.world().find<Veskbox4Answer>()}) {
    if (!lock) continue;
    reset(kNothing);
    if (lock->design().guard != kNoLockFlag) room.flag(lock->design().guard) = true;
    for (size_t dial = 0; dial < lock->digits().size(); ++dial)
      while (lock->digits()[dial] != lock->combination.at(dial))
        lock->ChangeButtonNumberL(static_cast<int>(dial));
    const Flags before = snapshot();
    lock->AnswerButton();
    room.frame();
    note(before);
  }
  reset(kNothing);
  const Flags before = snapshot();
  if (auto* one = room.world().find<VeskAmime1>()) one->Anime1();
  if (auto* two = room.world().find<VeskAmime2>()) two->Anime1();
  if (auto* three = room.world().find<VeskAmime3>()) three->Anime3();
  room.run_for(16);  // the longest timetable and the key's delayed steps
  note(before);
  return written;
}

TEST(DrawnState, OnlyFlagsTheRulesWriteDrawAnything) {
  const std::set<int> written = flags_the_rules_write();
  ASSERT_TRUE(written.count(kFlagLock3Open)) << "the rules were not run";
  for (int f = 115; f <= 146; ++f) EXPECT_EQ(written.count(f), 0u) << "a rule writes flag " << f;
  for (const OverlayRow& r : strip_overlays())
    EXPECT_EQ(written.count(r.flag), 1u)
        << r.object << " (" << r.picture << ") follows flag " << r.flag
        << ", which no rule writes: it could only ever be drawn one way";
  for (const Step& step : kSteps)
    for (int f : step.flags) EXPECT_EQ(written.count(f), 1u) << step.what << ": flag " << f;

  // The scene itself: every FlagShowVesk follows one of them, whatever the list says.
  MemoryStore store;
  DrawnRoom room(store);
  ASSERT_TRUE(room.loaded());
  int followers = 0;
  for (const OverlayRow& r : strip_overlays()) {
    if (kImageDelFlags.count(r.object)) continue;
    std::vector<Object*> found = room.world().find_all("Follow" + r.object);
    ASSERT_EQ(found.size(), 1u) << r.object;
    const FlagShowVesk* follow = found[0]->get<FlagShowVesk>();
    ASSERT_NE(follow, nullptr) << r.object;
    EXPECT_EQ(follow->flag, r.flag) << r.object;
    EXPECT_EQ(written.count(follow->flag), 1u) << r.object;
    ++followers;
  }
  EXPECT_GT(followers, 0);
}

}  // namespace
}  // namespace vesk
