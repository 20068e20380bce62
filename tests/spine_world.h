// A world for the spine's tests: scenes written into a private folder, a store that shows
// what is pending and what is committed, the offscreen device, and a graphics and an audio
// service that record what the game asked of them.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/offscreen/device_offscreen.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/services/gfx.h"
#include "engine/services/null_gfx.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "trace_recorder.h"

namespace vesk::test {

// Records every overlay draw, frame by frame (a frame is begin_frame .. end_frame).
class RecordingGfx final : public NullGfx {
 public:
  struct Overlay {
    Picture picture;
    Rect rect;
    Color tint;
  };
  std::vector<std::vector<Overlay>> frames;  // the overlays of each drawn frame
  std::vector<Picture> made;

  RecordingGfx() { screen = {1080, 2340}; }
  Picture load_picture(std::string_view) override { return Picture{next_++}; }
  Picture make_picture(int, int) override {
    made.push_back(Picture{next_++});
    return made.back();
  }
  void set_pixels(Picture, const Image& pixels) override { last_pixels = pixels; }
  Vec2 picture_size(Picture) override { return {32, 32}; }
  int layout_text(std::string_view, const TextStyle&, float, float,
                  std::vector<TextVertex>& out) override {
    out.clear();
    return 0;
  }
  void begin_frame() override { frames.emplace_back(); }
  void draw_overlay(Picture p, Rect screen_px, Color tint) override {
    if (frames.empty()) frames.emplace_back();
    frames.back().push_back({p, screen_px, tint});
  }

  Image last_pixels;

 private:
  int32_t next_ = 0;
};

// Every effect played, as (clip, number); any path loads as a new clip.
class RecordingAudio final : public Audio {
 public:
  struct Played {
    Clip clip;
    int number;
  };
  std::vector<Played> played;
  std::map<std::string, Clip, std::less<>> clips;

  Clip load_clip(std::string_view path) override {
    auto it = clips.find(path);
    if (it != clips.end()) return it->second;
    Clip c{static_cast<int32_t>(clips.size())};
    clips.emplace(std::string(path), c);
    return c;
  }
  void play_effect(Clip clip, int number) override { played.push_back({clip, number}); }
  int make_music_player(std::string_view) override { return 0; }
  void music_set_clip(int, Clip) override {}
  void music_play(int) override {}
  void music_stop(int) override {}
  bool music_playing(int) const override { return false; }
  void music_set_volume(int, float) override {}
  float music_volume(int) const override { return 1; }
  void music_set_loop(int, bool) override {}
  void release_music_player(int) override {}
};

// Committed values and this frame's pending ones, apart, so a test sees the transaction.
class MapStore final : public Store {
 public:
  std::map<std::string, int64_t, std::less<>> committed, pending;
  int commits = 0;

  int64_t get(std::string_view key) override {
    if (auto it = pending.find(key); it != pending.end()) return it->second;
    auto it = committed.find(key);
    return it == committed.end() ? 0 : it->second;
  }
  void set(std::string_view key, int64_t value) override {
    pending.insert_or_assign(std::string(key), value);
  }
  bool commit() override {
    for (auto& [k, v] : pending) committed.insert_or_assign(k, v);
    pending.clear();
    ++commits;
    return true;
  }
  bool has_pending() const override { return !pending.empty(); }
};

// The four persistent managers as the game's scenes hold them.
inline constexpr std::string_view kManagers =
    "object FlagStore\n"
    "  component veskFlagManager\n"
    "object ConsentStore\n"
    "  component GdManager\n"
    "object Fader\n"
    "  component FadeManager\n"
    "object SoundPlayer\n"
    "  component veskAudioManager\n"
    "    clip = [\"s/0\", \"s/1\", \"s/2\", \"s/3\", \"s/4\", \"s/5\", \"s/6\", \"s/7\", \"s/8\",\n"
    "            \"s/9\", \"s/10\", \"s/11\", \"s/12\", \"s/13\", \"s/14\", \"s/15\", \"s/16\",\n"
    "            \"s/17\", \"s/18\", \"s/19\", \"s/20\", \"s/21\", \"s/22\", \"s/23\", \"s/24\",\n"
    "            \"s/25\", \"s/26\", \"s/27\", \"s/28\", \"s/29\"]\n";

// The world, over graphics of type G (RecordingGfx for the spine's tests).
template <class G>
class BasicSpineWorld {
 public:
  explicit BasicSpineWorld(std::optional<std::string> lang = {}) {
    DeviceOptions d;
    d.lang = std::move(lang);
    d.cache_folder = folder_.file("cache");
    device = make_offscreen_device(d);
    std::filesystem::create_directories(folder_.file("scenes"));
    scenes = std::make_unique<SceneLibrary>(folder_.path(), &gfx, &audio);
    world = std::make_unique<World>(Services{.gfx = &gfx,
                                             .audio = &audio,
                                             .store = &store,
                                             .device = device.get(),
                                             .scenes = scenes.get()});
  }
  void write_scene(std::string_view name, std::string_view text) {
    std::ofstream(folder_.file("scenes/" + std::string(name) + ".scene")) << text;
  }
  // Loads the first scene as the engine does at start-up; no frame has run yet.
  bool start(std::string_view scene) { return world->load_scene_now(scene); }
  void frame() { world->frame(input); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Game time of the next frame to run (between frames the world's clock already reads it).
  double next_time() const { return world->time(); }
  // Runs every frame whose game time is below `seconds`.
  void run_before(double seconds) {
    while (next_time() < seconds - 1e-9) frame();
  }
  template <class T>
  T* find() const {
    return world->find<T>();
  }
  Object* object(std::string_view name) const { return world->find_active(name); }
  std::vector<Object*> all(std::string_view name) const { return world->find_all(name); }

  TempFolder folder_;
  G gfx;
  RecordingAudio audio;
  MapStore store;
  std::unique_ptr<OffscreenDevice> device;
  std::unique_ptr<SceneLibrary> scenes;
  std::unique_ptr<World> world;  // last, so it goes first
  FrameInput input;
};

using SpineWorld = BasicSpineWorld<RecordingGfx>;

}  // namespace vesk::test
