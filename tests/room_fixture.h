// A room-scene world for the room and puzzle tests: the managers, a silent audio service whose
// sounds, music and scene requests are recorded with the game time they happened at, and
// helpers to reach objects, flags and components by name.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/offscreen/audio_null.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/trace.h"
#include "engine/world.h"
#include "game/core/vesk_flag_manager.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk::test {

// The persistent managers every room scene holds (the sound player gets its 30 clips below).
inline constexpr std::string_view kRoomManagers = R"(object FlagStore
  component veskFlagManager
object Fader
  component FadeManager
object SoundPlayer
  component veskAudioManager
)";

// The room controller with both strips at a position no view or close-up has, the ten frames,
// the key and the room sound.
inline constexpr std::string_view kMovesRoom = R"(object PanelRooms
  pos 777 0
object PanelItems
  pos 777 0
object Waku1
object Waku2
object Waku3
object Waku4
object Waku5
object Waku6
object Waku7
object Waku8
object Waku9
object Waku10
object AOKAGI
object KANKISEN
  component MusicPlayerVesk
    player = "sound/se07.wav"
object Room
  component MovesVesk
    PanelRooms = @PanelRooms
    PanelItems = @PanelItems
    Waku1 = @Waku1
    Waku2 = @Waku2
    Waku3 = @Waku3
    Waku4 = @Waku4
    Waku5 = @Waku5
    Waku6 = @Waku6
    Waku7 = @Waku7
    Waku8 = @Waku8
    Waku9 = @Waku9
    Waku10 = @Waku10
    KANKISEN = @KANKISEN
    AOKAGI = @AOKAGI
)";
inline constexpr Vec3 kUntouched{777, 0, 0};

struct Heard {
  double time;
  int sound;
  friend bool operator==(const Heard&, const Heard&) = default;
};

class RoomWorld final : public Trace {
 public:
  // Loads the managers and `scene` (scene-file text) and runs no frame yet.
  explicit RoomWorld(std::string_view scene) {
    set_trace(this);
    const std::string text = std::string(kRoomManagers) + std::string(scene);
    loaded = library.load_text(text, "room_test.scene", world);
    if (veskAudioManager* player = veskAudioManager::Instance(world)) player->clip.resize(30);
  }
  ~RoomWorld() override { set_trace(nullptr); }
  RoomWorld(const RoomWorld&) = delete;
  RoomWorld& operator=(const RoomWorld&) = delete;

  void emit(std::string_view ev, std::initializer_list<TraceField> fields) override {
    auto text = [&](std::string_view key) {
      for (const TraceField& f : fields)
        if (f.key == key)
          if (auto* s = std::get_if<std::string_view>(&f.value)) return std::string(*s);
      return std::string();
    };
    if (ev == "sound") {
      for (const TraceField& f : fields)
        if (f.key == "n")
          heard.push_back({world.time(), static_cast<int>(std::get<int64_t>(f.value))});
    } else if (ev == "music") {
      music.push_back(text("player") + " " + text("action"));
    } else if (ev == "scene_request") {
      scene_requests.push_back(text("name"));
    }
  }

  // Sound numbers heard since the last call, in order.
  std::vector<int> take_sounds() {
    std::vector<int> out;
    for (const Heard& h : heard) out.push_back(h.sound);
    heard.clear();
    return out;
  }
  std::vector<std::string> take_music() { return std::exchange(music, {}); }

  bool& flag(int index) { return veskFlagManager::Instance(world)->flags[index]; }
  Object& object(std::string_view path) {
    std::vector<Object*> all = world.find_all(path);
    EXPECT_EQ(all.size(), 1u) << path;
    return *all.at(0);
  }
  Vec3 pos(std::string_view path) { return object(path).position(); }
  bool active(std::string_view path) { return object(path).active_self(); }
  template <class T>
  T& get() {
    T* t = world.find<T>();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  // Runs an operation by name, as a control or the runner's `call` does.
  void call(Component& c, std::string_view op) {
    const OpInfo* info = c.type().find_op(op);
    ASSERT_NE(info, nullptr) << op;
    Binding{Ref<Component>(&c), info}.call();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(input);
  }
  // Frames until `seconds` of game time have passed since the last frame ran.
  void run_for(double seconds) {
    const double until = world.time() + seconds - 1e-9;
    while (world.time() < until) world.frame(input);
  }

  std::unique_ptr<Audio> audio = make_silent_audio(VESK_SOURCE_DIR "/content");
  SceneLibrary library{VESK_SOURCE_DIR "/content", nullptr, audio.get()};
  World world{Services{.audio = audio.get(), .scenes = &library}};
  FrameInput input;
  bool loaded = false;
  std::vector<Heard> heard;
  std::vector<std::string> music;
  std::vector<std::string> scene_requests;
};

}  // namespace vesk::test
