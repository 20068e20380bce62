// A room with only the inventory in it: the progress store and the sound player, the ten slots
// with icons and frames, the close-up strip, the form pictures and the Kesi objects, wired to
// the five inventory components by their field names, as the room scene wires them.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "backends/offscreen/audio_null.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "game/core/vesk_flag_manager.h"
#include "trace_recorder.h"

namespace vesk::test {

// The kept managers, as the first scene of a run holds them.
inline std::string inventory_managers_scene() {
  std::string clips;
  for (int i = 0; i < 30; ++i) clips += "\"\", ";
  return "object FlagStore\n"
         "  component veskFlagManager\n"
         "object SoundPlayer\n"
         "  component veskAudioManager\n"
         "    clip = [" +
         clips + "]\n";
}

// The room's inventory objects. Frames, icons and Kesi1..Kesi6 are authored visible, Kesi7
// and Kesi8 hidden, so that every object the code must change starts the other way.
inline std::string inventory_room_scene() {
  std::string s = "object Bar\n";
  for (int n = 1; n <= 10; ++n) {
    s += "  object Item" + std::to_string(n) + "\n";
    s += "  object Waku" + std::to_string(n) + "\n";
  }
  s += "  object Icon1_1\n  object Icon10_1\n";
  s += "object PanelItems\n  pos 12345 0 0\n";
  for (int n = 1; n <= 8; ++n)
    s += "object Kesi" + std::to_string(n) + (n >= 7 ? " inactive\n" : "\n");
  s += "object Inventory\n  component ItemWakuVesk\n";
  for (int n = 1; n <= 10; ++n)
    s += "    Waku" + std::to_string(n) + " = @Waku" + std::to_string(n) + "\n";
  s += "    PanelItems = @PanelItems\n";
  s += "  component MoveAboutItemsVesk\n    PanelItems = @PanelItems\n";
  s += "  component IconShowDelVesk\n";
  for (int n = 1; n <= 10; ++n)
    s += "    Item" + std::to_string(n) + " = @Item" + std::to_string(n) + "\n";
  s += "  component ItemIconVesk\n    Icon1_1 = @Icon1_1\n    Icon10_1 = @Icon10_1\n";
  s += "  component ImageDelVesk\n";
  for (int n = 1; n <= 8; ++n)
    s += "    Kesi" + std::to_string(n) + " = @Kesi" + std::to_string(n) + "\n";
  return s;
}

class InventoryRoom : public ::testing::Test {
 protected:
  InventoryRoom()
      : audio_(make_silent_audio("")),
        store_(open_memory_store()),
        world_(Services{.audio = audio_.get(), .store = store_.get()}),
        scenes_("", nullptr, audio_.get()) {}

  // Loads the managers, then the room. `before_room` runs in between: the title's continue.
  template <class F>
  void open_room(F before_room) {
    ASSERT_TRUE(scenes_.load_text(inventory_managers_scene(), "managers.scene", world_));
    before_room();
    ASSERT_TRUE(scenes_.load_text(inventory_room_scene(), "inventory.scene", world_));
  }
  void open_room() {
    open_room([] {});
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world_.frame(FrameInput{});
  }
  // Runs an operation by name on the single live component of type T.
  template <class T>
  void call(const std::string& op) {
    T* c = world_.find<T>();
    ASSERT_NE(c, nullptr) << T::static_type().name;
    const OpInfo* info = T::static_type().find_op(op);
    ASSERT_NE(info, nullptr) << T::static_type().name << "." << op;
    info->fn(*c, 0, info->extra);
  }

  std::array<bool, 256>& flags() { return veskFlagManager::Instance(world_)->flags; }
  void set(std::span<const int> on) {
    for (int i : on) flags()[i] = true;
  }
  void set(std::initializer_list<int> on) { set(std::span<const int>(on.begin(), on.size())); }
  // Whether the one object of that name is active itself.
  bool active(const std::string& name) {
    std::vector<Object*> all = world_.find_all(name);
    EXPECT_EQ(all.size(), 1u) << name;
    return !all.empty() && all.front()->active_self();
  }
  Object& object(const std::string& name) { return *world_.find_all(name).front(); }
  // The sound numbers played since the last call.
  std::vector<int> sounds() {
    std::vector<int> out;
    for (const std::string& line : trace_.lines)
      if (line.rfind("sound n=", 0) == 0) out.push_back(std::stoi(line.substr(8)));
    trace_.lines.clear();
    return out;
  }

  TraceRecorder trace_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Store> store_;
  World world_;
  SceneLibrary scenes_;
};

}  // namespace vesk::test
