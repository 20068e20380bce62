// What the player is told about the store: the splash and title notice shows the one message
// that fits the store's status (none when it is fine), and the menu's save shows the
// could-not-save notice, never "Saved.", when the save cannot reach the disk at all.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

using test::LogRecorder;

class StatusStore final : public Store {
 public:
  explicit StatusStore(StoreStatus s) : status_(s) {}
  int64_t get(std::string_view) override { return 0; }
  void set(std::string_view, int64_t) override { pending_ = true; }
  bool commit() override {
    pending_ = false;
    return saves_reach_disk(status_);
  }
  bool has_pending() const override { return pending_; }
  StoreStatus status() const override { return status_; }

 private:
  StoreStatus status_;
  bool pending_ = false;
};

const char* kNoticeScene =
    "object StoreNotice\n"
    "  component StoreNoticeVesk\n"
    "    Panel = @Panel\n"
    "    StartedAfresh = @StartedAfresh\n"
    "    ReadOnly = @ReadOnly\n"
    "    InUse = @InUse\n"
    "    NotAFile = @NotAFile\n"
    "    NoAccess = @NoAccess\n"
    "    DiskFull = @DiskFull\n"
    "    Damaged = @Damaged\n"
    "    CannotOpen = @CannotOpen\n"
    "  object Panel inactive\n"
    "    object StartedAfresh inactive\n"
    "    object ReadOnly inactive\n"
    "    object InUse inactive\n"
    "    object NotAFile inactive\n"
    "    object NoAccess inactive\n"
    "    object DiskFull inactive\n"
    "    object Damaged inactive\n"
    "    object CannotOpen inactive\n";

const std::pair<StoreStatus, const char*> kMessages[] = {
    {StoreStatus::kReady, nullptr},           {StoreStatus::kStartedAfresh, "StartedAfresh"},
    {StoreStatus::kReadOnly, "ReadOnly"},     {StoreStatus::kInUse, "InUse"},
    {StoreStatus::kNotAFile, "NotAFile"},     {StoreStatus::kNoAccess, "NoAccess"},
    {StoreStatus::kDiskFull, "DiskFull"},     {StoreStatus::kDamaged, "Damaged"},
    {StoreStatus::kCannotOpen, "CannotOpen"},
};

TEST(StoreNotice, ShowsTheOneMessageThatFitsTheStatus) {
  for (const auto& [status, shown] : kMessages) {
    SCOPED_TRACE(shown ? shown : "ready");
    StatusStore store(status);
    SceneLibrary lib(VESK_SOURCE_DIR "/content", nullptr, nullptr);
    World w{Services{.store = &store, .scenes = &lib}};
    ASSERT_TRUE(lib.load_text(kNoticeScene, "store_notice.scene", w));
    w.frame(FrameInput{});
    EXPECT_EQ(w.find_active("Panel") != nullptr, shown != nullptr);
    for (const auto& [other, name] : kMessages)
      if (name) {
        EXPECT_EQ(w.find_active(name) != nullptr, name == shown) << name;
      }
  }
}

const char* kWindowsScene =
    "object Windows\n"
    "  component MovesWindowVesk\n"
    "    seikou = @seikou\n"
    "    SaveFailed = @SaveFailed\n"
    "object seikou inactive\n"
    "object SaveFailed inactive\n";

// Which save shows which message, from the frame of the tap on: a save that wrote nothing (no
// progress store in the scene) or went to a store that saves nothing this run never says
// "Saved.", not even for one frame.
TEST(StoreNotice, ASaveThatCannotReachTheDiskNeverSaysSaved) {
  struct Case {
    const char* name;
    bool manager;
    StoreStatus status;
    bool saved_shown;
  };
  const Case cases[] = {
      {"saved", true, StoreStatus::kReady, true},
      {"started afresh", true, StoreStatus::kStartedAfresh, true},
      {"no progress store", false, StoreStatus::kReady, false},
      {"read-only store", true, StoreStatus::kReadOnly, false},
      {"store in use", true, StoreStatus::kInUse, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusStore store(c.status);
    SceneLibrary lib(VESK_SOURCE_DIR "/content", nullptr, nullptr);
    World w{Services{.store = &store, .scenes = &lib}};
    const std::string scene =
        std::string(c.manager ? "object FlagStore\n  component veskFlagManager\n" : "") +
        kWindowsScene;
    ASSERT_TRUE(lib.load_text(scene, "save.scene", w));
    const TypeInfo* type = find_type("MovesWindowVesk");
    ASSERT_NE(type, nullptr);
    Component* windows = w.find_component(*type);
    ASSERT_NE(windows, nullptr);
    LogRecorder errors;
    w.frame(FrameInput{});
    type->find_op("Save")->fn(*windows, 0, 0);
    EXPECT_EQ(w.find_active("seikou") != nullptr, c.saved_shown);
    EXPECT_EQ(w.find_active("SaveFailed") != nullptr, !c.saved_shown);
    for (int i = 0; i < 3; ++i) w.frame(FrameInput{});
    EXPECT_EQ(w.find_active("seikou") != nullptr, c.saved_shown);
    EXPECT_EQ(w.find_active("SaveFailed") != nullptr, !c.saved_shown);
    if (!c.manager) {
      bool said = false;
      for (const std::string& line : errors.lines)
        said = said || line.find("veskFlagManageris nothing") != std::string::npos;
      EXPECT_TRUE(said);
    }
  }
}

}  // namespace
}  // namespace vesk
