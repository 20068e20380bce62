// A save whose commit fails must not look like a success: the failure notice replaces the
// success message in the next frame.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/services/store.h"
#include "engine/world.h"

using namespace vesk;

namespace {
// A store in memory whose commit can be made to fail. Writes wait in pending and become readable
// through get only after a commit that succeeds.
class SwitchableStore final : public Store {
 public:
  int64_t get(std::string_view k) override {
    auto it = data.find(std::string(k));
    return it == data.end() ? 0 : it->second;
  }
  void set(std::string_view k, int64_t v) override { pending[std::string(k)] = v; }
  bool commit() override {
    if (broken) {
      // The writes are dropped on failure too. Otherwise has_pending would stay true and the
      // failed save would run on into the next case.
      pending.clear();
      return false;
    }
    for (auto& [k, v] : pending) data[k] = v;
    pending.clear();
    return true;
  }
  bool has_pending() const override { return !pending.empty(); }
  bool broken = false;
  std::map<std::string, int64_t> data, pending;
};

// SaveFailed starts inactive, so it can only appear because a commit failed. The component's other
// windows are left unset, as saving does not need them here.
const char* kScene =
    "object FlagStore\n"
    "  component veskFlagManager\n"
    "object Windows\n"
    "  component MovesWindowVesk\n"
    "    seikou = @seikou\n"
    "    SaveFailed = @SaveFailed\n"
    "object seikou\n"
    "object SaveFailed inactive\n";
}  // namespace

TEST(SaveNotice, AFailedCommitReplacesTheSuccessMessage) {
  set_log_quiet(true);
  SwitchableStore store;
  SceneLibrary lib(VESK_SOURCE_DIR "/content", nullptr, nullptr);
  World w{Services{.store = &store, .scenes = &lib}};
  ASSERT_TRUE(lib.load_text(kScene, "save_notice.scene", w));
  const TypeInfo* type = find_type("MovesWindowVesk");
  ASSERT_NE(type, nullptr);
  Component* windows = w.find_component(*type);
  ASSERT_NE(windows, nullptr);
  // The operation is looked up by name through the type information, so the test needs no
  // declaration of the component's class.
  auto save = [&] { type->find_op("Save")->fn(*windows, 0, 0); };
  auto active = [&](const char* name) { return w.find_active(name) != nullptr; };
  FrameInput in;
  w.frame(in);

  struct Case {
    bool broken;
    bool saved_shown, failed_shown;
  };
  // The failure sits between two successes: the last case shows that a good save takes the failure
  // notice away again.
  for (Case c : {Case{false, true, false}, Case{true, false, true}, Case{false, true, false}}) {
    store.broken = c.broken;
    save();
    // The success message appears at once in the failing case as well, since the result is not
    // known until the commit.
    EXPECT_TRUE(active("seikou"));
    w.frame(in);  // the save is committed at the end of this frame
    // The second frame is the one in which the component can react to a commit made at the end of
    // the first.
    w.frame(in);
    EXPECT_EQ(active("seikou"), c.saved_shown) << "broken=" << c.broken;
    EXPECT_EQ(active("SaveFailed"), c.failed_shown) << "broken=" << c.broken;
  }
  set_log_quiet(false);
}

namespace {
// A store whose storage finishes later, as a browser's does: a commit hands the writes over
// and they land (or fail) when the test says.
class LaterStore final : public Store {
 public:
  int64_t get(std::string_view) override { return 0; }
  void set(std::string_view, int64_t) override { pending = true; }
  bool commit() override {
    pending = false;
    if (refused) return false;
    state = Landing::kOnTheWay;
    return true;
  }
  bool has_pending() const override { return pending; }
  bool lands_later() const override { return true; }
  Landing landing() const override { return state; }
  bool pending = false, refused = false;
  Landing state = Landing::kLanded;
};
}  // namespace

// "Saved." only once the writes have landed; "Saving…" until then; a write that fails (or a
// commit the store refuses) gets the failure notice, never the success message.
TEST(SaveNotice, AStorageThatFinishesLaterIsToldOnlyOnceTheWritesLanded) {
  set_log_quiet(true);
  struct Case {
    const char* name;
    bool refused;
    Store::Landing outcome;
    bool saved_shown, failed_shown;
  };
  const Case cases[] = {
      {"landed", false, Store::Landing::kLanded, true, false},
      {"write failed", false, Store::Landing::kFailed, false, true},
      {"commit refused", true, Store::Landing::kLanded, false, true},
  };
  for (const Case& c : cases) {
    LaterStore store;
    SceneLibrary lib(VESK_SOURCE_DIR "/content", nullptr, nullptr);
    World w{Services{.store = &store, .scenes = &lib}};
    std::string scene = std::string(kScene) + "object Saving inactive\n";
    size_t at = scene.find("    SaveFailed = @SaveFailed\n");
    scene.insert(at, "    Saving = @Saving\n");
    ASSERT_TRUE(lib.load_text(scene, "save_later.scene", w));
    const TypeInfo* type = find_type("MovesWindowVesk");
    Component* windows = w.find_component(*type);
    ASSERT_NE(windows, nullptr);
    auto active = [&](const char* name) { return w.find_active(name) != nullptr; };
    FrameInput in;
    w.frame(in);
    store.refused = c.refused;
    type->find_op("Save")->fn(*windows, 0, 0);
    EXPECT_TRUE(active("Saving")) << c.name;
    EXPECT_FALSE(active("seikou")) << c.name;
    w.frame(in);  // committed at the end of this frame
    w.frame(in);
    w.frame(in);
    if (!c.refused) {
      // Still on its way, however many frames pass.
      EXPECT_TRUE(active("Saving")) << c.name;
      EXPECT_FALSE(active("seikou")) << c.name;
      store.state = c.outcome;
      w.frame(in);
    }
    EXPECT_FALSE(active("Saving")) << c.name;
    EXPECT_EQ(active("seikou"), c.saved_shown) << c.name;
    EXPECT_EQ(active("SaveFailed"), c.failed_shown) << c.name;
  }
  set_log_quiet(false);
}
