// Decoding ahead where the controls lead: the world names to the renderer the pictures the
// controls a tap can reach would bring on screen, topmost control first, and the room's
// controller says where each of its moves goes without making it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/lookahead.h"
#include "engine/reflect.h"
#include "engine/services/null_gfx.h"
#include "engine/ui.h"
#include "game/core/flags.h"
#include "game/room/moves_vesk.h"
#include "game/room/view_positions.h"
#include "room_fixture.h"

namespace vesk {
namespace {

// Pictures get an id by path; every decode_ahead call is taken down by path.
class AheadGfx final : public NullGfx {
 public:
  Picture load_picture(std::string_view path) override {
    for (size_t i = 0; i < paths.size(); ++i)
      if (paths[i] == path) return Picture{static_cast<int32_t>(i)};
    paths.emplace_back(path);
    return Picture{static_cast<int32_t>(paths.size() - 1)};
  }
  bool decode_ahead(std::span<const AheadPicture> pictures) override {
    std::vector<std::string> named;
    for (const AheadPicture& a : pictures) {
      named.push_back(paths[a.picture.id]);
      rects.push_back(a.dst);
    }
    calls.push_back(named);
    return !busy;
  }
  std::vector<std::string> paths;
  std::vector<std::vector<std::string>> calls;
  std::vector<Rect> rects;
  bool busy = false;
};

// View 1 on screen: a control to view 2, one to view 5 or 7 by flag 83, one to view 3 under a
// picture that takes its taps, and on view 4, off screen, one to view 6.
constexpr std::string_view kStrip = R"(object FlagStore
  component veskFlagManager
object PanelRooms
  size 1080 1120
  object View001
    size 1080 1120
    component UiImage
      picture = "v1.svg"
    object ToTwo
      pos -300 0
      component UiButton
        onClick = @Room:MovesVesk.STAGE002
    object ToFiveOrSeven
      pos 0 300
      component UiButton
        onClick = @Room:MovesVesk.Idou02vesk
    object ToThree
      pos 300 0
      component UiButton
        onClick = @Room:MovesVesk.STAGE003
    object Cover
      pos 300 0
      size 200 200
      component UiImage
        picture = "cover.svg"
  object View002
    pos 2500 0
    size 1080 1120
    component UiImage
      picture = "v2.svg"
  object View003
    pos 5000 0
    size 1080 1120
    component UiImage
      picture = "v3.svg"
  object View004
    pos 7500 0
    size 1080 1120
    component UiImage
      picture = "v4.svg"
    object ToSix
      component UiButton
        onClick = @Room:MovesVesk.STAGE006
  object View005
    pos 10000 0
    size 1080 1120
    component UiImage
      picture = "v5.svg"
  object View006
    pos 12500 0
    size 1080 1120
    component UiImage
      picture = "v6.svg"
  object View007
    pos 15000 0
    size 1080 1120
    component UiImage
      picture = "v7.svg"
    object Shade
      size 500 500
      component UiImage
        picture = "v7_shade.svg"
object Room
  component MovesVesk
    PanelRooms = @PanelRooms
)";

struct StripWorld {
  StripWorld() { loaded = library.load_text(kStrip, "strip.scene", world); }
  AheadGfx gfx;
  SceneLibrary library{VESK_SOURCE_DIR "/content", &gfx, nullptr};
  World world{Services{.gfx = &gfx, .scenes = &library}};
  bool loaded = false;
};

TEST(Lookahead, NamesWhatTheReachableControlsLeadToTopmostFirst) {
  for (bool picked : {false, true}) {
    SCOPED_TRACE(picked ? "flag 83 set" : "flag 83 clear");
    StripWorld s;
    ASSERT_TRUE(s.loaded);
    veskFlagManager::Instance(s.world)->flags[kFlagPicked5] = picked;
    s.world.frame({});
    ASSERT_EQ(s.gfx.calls.size(), 1u);
    // Not view 3 (its control is covered) nor 6 (its control is off screen); the view a move
    // brings in with what lies on it; the control drawn last (on top) first.
    std::vector<std::string> want;
    if (picked)
      want = {"v7.svg", "v7_shade.svg"};
    else
      want = {"v5.svg"};
    want.push_back("v2.svg");
    EXPECT_EQ(s.gfx.calls[0], want);
    // At the rectangle it will be drawn at: the strip's view where view 1 is now.
    EXPECT_EQ(s.gfx.rects[0].x, 0);
    EXPECT_EQ(s.gfx.rects[0].w, 1080);
    EXPECT_EQ(s.gfx.rects[0].h, 1120);
  }
}

// One control whose moves bring in view 3 and then view 2: the tap shows view 2 only.
TEST(Lookahead, ATapThatPlacesAStripTwiceLeadsWhereTheLastMovePutsIt) {
  constexpr std::string_view kTwice = R"(object FlagStore
  component veskFlagManager
object PanelRooms
  size 1080 1120
  object View001
    size 1080 1120
    component UiImage
      picture = "v1.svg"
    object ThereThenBack
      component UiButton
        onClick = [@Room:MovesVesk.STAGE003, @Room:MovesVesk.STAGE002]
  object View002
    pos 2500 0
    size 1080 1120
    component UiImage
      picture = "v2.svg"
  object View003
    pos 5000 0
    size 1080 1120
    component UiImage
      picture = "v3.svg"
object Room
  component MovesVesk
    PanelRooms = @PanelRooms
)";
  AheadGfx gfx;
  SceneLibrary library(VESK_SOURCE_DIR "/content", &gfx, nullptr);
  World world(Services{.gfx = &gfx, .scenes = &library});
  ASSERT_TRUE(library.load_text(kTwice, "twice.scene", world));
  world.frame({});
  ASSERT_EQ(gfx.calls.size(), 1u);
  EXPECT_EQ(gfx.calls[0], std::vector<std::string>{"v2.svg"});
}

TEST(Lookahead, AsksAgainAfterAChangeOrWhileBusyOnly) {
  StripWorld s;
  ASSERT_TRUE(s.loaded);
  s.gfx.busy = true;
  s.world.frame({});
  for (int i = 0; i < 10; ++i) s.world.frame({});
  const size_t busy_calls = s.gfx.calls.size();
  EXPECT_GT(busy_calls, 1u) << "a busy renderer is asked again";
  EXPECT_LT(busy_calls, 11u) << "but not every frame";
  s.gfx.busy = false;
  for (int i = 0; i < 10; ++i) s.world.frame({});
  const size_t settled = s.gfx.calls.size();
  for (int i = 0; i < 100; ++i) s.world.frame({});
  EXPECT_EQ(s.gfx.calls.size(), settled) << "nothing changed: nothing asked";

  // A move: the new view's controls lead elsewhere.
  s.world.find_all("PanelRooms")[0]->set_position(view_position(4));
  s.world.frame({});
  ASSERT_EQ(s.gfx.calls.size(), settled + 1);
  EXPECT_EQ(s.gfx.calls.back(), std::vector<std::string>{"v6.svg"});
}

// In every view of the shipped room, the views its turns, its way back and up lead to (the
// controls over the picture, the moves a player makes most) are named before any of the
// places in the picture, which may not all fit in the room the cache leaves.
TEST(Lookahead, InEveryRoomViewTheTurnsAndTheWayBackAreNamedFirst) {
  AheadGfx gfx;
  SceneLibrary library(VESK_SOURCE_DIR "/content", &gfx, nullptr);
  World world(Services{.gfx = &gfx, .scenes = &library});
  ASSERT_TRUE(world.load_scene_now("veskroom1"));
  veskFlagManager* flags = veskFlagManager::Instance(world);
  ASSERT_NE(flags, nullptr);
  flags->flags[kFlagStoryClosed] = true;  // no opening window over the controls
  flags->flags[kFlagHowtoplayClosed] = true;
  world.frame({});
  Object& rooms = *world.find_all("PanelRooms").at(0);
  auto picture_of = [](int view) {
    char path[32];
    std::snprintf(path, sizeof path, "art/room/view_%03d.svg", view);
    return std::string(path);
  };
  int checked = 0;
  for (int n = 1; n <= kViewCount; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "PanelRooms/View%03d", n);
    const std::vector<Object*> found = world.find_all(name);
    ASSERT_EQ(found.size(), 1u) << name;
    const Object* view = found[0];
    std::vector<std::string> turns;  // where Left, Right and Back lead
    for (const auto& ch : view->children())
      if (const auto* b = ch->get<UiButton>();
          b && (ch->name() == "Left" || ch->name() == "Right" || ch->name() == "Back" ||
                ch->name() == "Up"))
        for (const Binding& bind : b->onClick)
          if (bind.op && bind.op->name.starts_with("STAGE") && valid_view(bind.op->extra))
            turns.push_back(picture_of(bind.op->extra));
    if (turns.empty()) continue;
    rooms.set_position(view_position(n));
    world.frame({});
    Lookahead ahead;
    ahead.after_frame(world, gfx, true);
    // The named views in order, each once, leaving out the one on screen.
    std::vector<std::string> views;
    for (const AheadPicture& a : ahead.named()) {
      std::string path = gfx.paths[a.picture.id];
      const size_t at = path.find("art/room/view_");
      if (at == std::string::npos) continue;
      path = path.substr(at);
      if (path != picture_of(n) && std::find(views.begin(), views.end(), path) == views.end())
        views.push_back(path);
    }
    std::sort(turns.begin(), turns.end());
    turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
    turns.erase(std::remove(turns.begin(), turns.end(), picture_of(n)), turns.end());
    ASSERT_GE(views.size(), turns.size()) << name;
    std::vector<std::string> first(views.begin(), views.begin() + static_cast<long>(turns.size()));
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, turns) << name;
    ++checked;
  }
  EXPECT_GT(checked, 100) << "views with turns or a way back";
}

// For every operation of the room's controller and a spread of flag states, where leads_to
// says the strips go is where running the operation puts them.
TEST(Lookahead, TheRoomsMovesGoWhereTheySayTheyLead) {
  const TypeInfo& type = MovesVesk::static_type();
  std::mt19937 rng(7);
  for (int state = 0; state < 12; ++state) {
    std::vector<bool> flags(256, state == 1);
    if (state >= 2)
      for (size_t i = 0; i < flags.size(); ++i) flags[i] = rng() % 2 == 0;
    for (const OpInfo& op : type.ops) {
      if (op.name.starts_with("GameEnding") || op.name == "Save") continue;
      test::RoomWorld room(test::kMovesRoom);
      ASSERT_TRUE(room.loaded);
      for (size_t i = 0; i < flags.size(); ++i) room.flag(static_cast<int>(i)) = flags[i];
      auto& moves = room.get<MovesVesk>();
      std::vector<Placement> said;
      moves.leads_to(op, said);
      std::map<Object*, Vec3> want;
      for (const Placement& p : said) want[p.object] = p.position;
      room.call(moves, op.name);
      for (const char* strip : {"PanelRooms", "PanelItems"}) {
        Object& o = room.object(strip);
        const Vec3 expected = want.count(&o) ? want[&o] : test::kUntouched;
        EXPECT_EQ(o.position(), expected) << op.name << " " << strip << " flags state " << state;
      }
    }
  }
}

}  // namespace
}  // namespace vesk
