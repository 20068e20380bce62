// A world for the windows, music, text and indicator tests: scenes written into a private
// folder, real music clips from content/sound, an in-memory store that outlives the world
// (a restart is a new world over the same store), the offscreen device, and the trace as text.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/offscreen/audio_null.h"
#include "backends/offscreen/device_offscreen.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/reflect.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "game/core/vesk_flag_manager.h"
#include "trace_recorder.h"

namespace vesk::test {

// The managers as the game's scenes hold them; the effects have no clips, but every PlaySE
// still shows in the trace with its number.
inline std::string windows_managers() {
  std::string clips;
  for (int i = 0; i < 30; ++i) clips += "\"\", ";
  return "object FlagStore\n"
         "  component veskFlagManager\n"
         "object ConsentStore\n"
         "  component GdManager\n"
         "object Fader\n"
         "  component FadeManager\n"
         "object SoundPlayer\n"
         "  component veskAudioManager\n"
         "    clip = [" +
         clips + "]\n";
}

// The trace as lines, with a hook that runs when a sound starts (to see what was already
// done at that moment).
class HookedTrace final : public Trace {
 public:
  HookedTrace() { set_trace(this); }
  ~HookedTrace() override { set_trace(nullptr); }
  HookedTrace(const HookedTrace&) = delete;
  HookedTrace& operator=(const HookedTrace&) = delete;
  void emit(std::string_view ev, std::initializer_list<TraceField> fields) override {
    std::string line(ev);
    for (const TraceField& f : fields) {
      line += ' ';
      line += f.key;
      line += '=';
      if (auto* i = std::get_if<int64_t>(&f.value)) line += std::to_string(*i);
      if (auto* d = std::get_if<double>(&f.value)) line += std::to_string(*d);
      if (auto* s = std::get_if<std::string_view>(&f.value)) line += *s;
      if (auto* b = std::get_if<bool>(&f.value)) line += *b ? "true" : "false";
    }
    lines.push_back(line);
    if (ev == "sound" && on_sound) on_sound();
  }
  std::vector<std::string> lines;
  std::function<void()> on_sound;
};

class WindowsWorld {
 public:
  explicit WindowsWorld(DeviceOptions d = {}) : device_options_(std::move(d)) {
    std::filesystem::create_directories(folder_.file("scenes"));
    store = open_memory_store();
    restart();
  }
  // A new run over the same store: fresh managers, device and audio.
  void restart() {
    world.reset();
    scenes.reset();
    device_options_.cache_folder = folder_.file("cache");
    device = make_offscreen_device(device_options_);
    audio = make_silent_audio(VESK_SOURCE_DIR "/content");
    scenes = std::make_unique<SceneLibrary>(folder_.path(), nullptr, audio.get());
    world = std::make_unique<World>(Services{.audio = audio.get(),
                                             .store = store.get(),
                                             .device = device.get(),
                                             .scenes = scenes.get()});
  }
  void write_scene(std::string_view name, std::string_view text) {
    std::ofstream(folder_.file("scenes/" + std::string(name) + ".scene")) << text;
  }
  // Writes the scene and makes it the current one at once, as the engine's first scene.
  bool start(std::string_view name, std::string_view text) {
    write_scene(name, text);
    return world->load_scene_now(name);
  }
  void frame(FrameInput in = {}) { world->frame(in); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs frames until the current scene is `name`, at most `limit` of them.
  bool run_until_scene(std::string_view name, int limit = 600) {
    for (int i = 0; i < limit && world->scene_name() != name; ++i) frame();
    return world->scene_name() == name;
  }

  // Runs an operation by name on the single live component of that type, as a control would.
  void call(std::string_view type, std::string_view op, float arg = 0) {
    const TypeInfo* t = find_type(type);
    ASSERT_NE(t, nullptr) << type;
    Component* c = world->find_component(*t);
    ASSERT_NE(c, nullptr) << type;
    const OpInfo* info = t->find_op(op);
    ASSERT_NE(info, nullptr) << type << "." << op;
    info->fn(*c, arg, info->extra);
  }
  template <class T>
  T* find() const {
    return world->find<T>();
  }
  std::array<bool, 256>& flags() { return veskFlagManager::Instance(*world)->flags; }
  // The one object of that name, active or not.
  Object& object(std::string_view name) {
    std::vector<Object*> all = world->find_all(name);
    EXPECT_EQ(all.size(), 1u) << name;
    return *all.front();
  }
  Vec3 pos(std::string_view name) { return object(name).position(); }
  bool active(std::string_view name) { return object(name).active_self(); }

  // The sound numbers played since the last call.
  std::vector<int> sounds() {
    std::vector<int> out;
    for (const std::string& line : take_lines())
      if (line.rfind("sound n=", 0) == 0) out.push_back(std::stoi(line.substr(8)));
    return out;
  }
  // Trace lines since the last sounds() or lines() call.
  std::vector<std::string> take_lines() {
    std::vector<std::string> out(trace.lines.begin() + static_cast<long>(seen_), trace.lines.end());
    seen_ = trace.lines.size();
    return out;
  }
  int count_lines(std::string_view prefix) {
    int n = 0;
    for (const std::string& line : take_lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  HookedTrace trace;
  TempFolder folder_;
  DeviceOptions device_options_;
  std::unique_ptr<Store> store;
  std::unique_ptr<OffscreenDevice> device;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<SceneLibrary> scenes;
  std::unique_ptr<World> world;  // last, so it goes first

 private:
  size_t seen_ = 0;
};

inline bool near(Vec3 a, Vec3 b) {
  return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}

}  // namespace vesk::test
