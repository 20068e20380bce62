// The null port: the whole game on no platform at all, on one page. Every service the engine
// asks for is here, each in its smallest correct form: a renderer that draws nothing, silent
// audio, a store in memory, a device with a fixed screen, an ad network that never fills and a
// share sheet that shares nothing. main() fills an Engine with them, starts the first scene and
// runs frames of a fixed time. It links the engine and the game and nothing else (no SDL, no
// SQLite, no libpng), so it is the skeleton to copy for a new platform: replace one service at
// a time with the platform's own (docs/porting.md).
//
//   vesk_null [--content DIR] [--frames N] [--set KEY=VALUE]... [--expect-scene NAME]
//
// Runs N frames (default 600, ten seconds of game time) and prints the scene it ended on;
// with --expect-scene, exits 1 unless that is the scene. --set writes a store key first
// (--set gd000=1: the consent was answered, so the splash goes on to the title).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/services/ads.h"
#include "engine/services/audio.h"
#include "engine/services/device.h"
#include "engine/services/null_gfx.h"
#include "engine/services/services.h"
#include "engine/services/share.h"
#include "engine/services/store.h"
#include "engine/world.h"

namespace vesk {
namespace {

// Gfx: the engine's own null renderer (engine/services/null_gfx.h) draws nothing, lays text out
// as one quad a byte and encodes PNG uncompressed. A real port draws with its graphics API.

// Audio: clips are handles, effects are dropped, music players remember their state.
class NullAudio final : public Audio {
 public:
  Clip load_clip(std::string_view path) override {
    return path.empty() ? Clip{} : Clip{next_clip_++};
  }
  void play_effect(Clip, int) override {}
  int make_music_player(std::string_view) override {
    players_.push_back({});
    return static_cast<int>(players_.size()) - 1;
  }
  void music_set_clip(int p, Clip c) override {
    if (Player* m = at(p)) m->clip = c;
  }
  void music_play(int p) override {
    if (Player* m = at(p)) m->playing = static_cast<bool>(m->clip);
  }
  void music_stop(int p) override {
    if (Player* m = at(p)) m->playing = false;
  }
  bool music_playing(int p) const override { return at(p) && at(p)->playing; }
  void music_set_volume(int p, float v) override {
    if (Player* m = at(p)) m->volume = v < 0 ? 0 : v > 1 ? 1 : v;
  }
  float music_volume(int p) const override { return at(p) ? at(p)->volume : 0; }
  void music_set_loop(int, bool) override {}
  void release_music_player(int p) override {
    if (Player* m = at(p)) *m = {};
  }

 private:
  struct Player {
    Clip clip;
    bool playing = false;
    float volume = 1;
  };
  Player* at(int p) {
    return p >= 0 && static_cast<size_t>(p) < players_.size() ? &players_[p] : nullptr;
  }
  const Player* at(int p) const {
    return p >= 0 && static_cast<size_t>(p) < players_.size() ? &players_[p] : nullptr;
  }
  std::vector<Player> players_;
  int32_t next_clip_ = 0;
};

// Store: a map; a commit moves the frame's writes into it at once, so it never fails.
class MemoryStore final : public Store {
 public:
  int64_t get(std::string_view key) override {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    auto it = saved_.find(key);
    return it == saved_.end() ? 0 : it->second;
  }
  void set(std::string_view key, int64_t value) override { pending_[std::string(key)] = value; }
  bool commit() override {
    for (auto& [key, value] : pending_) saved_[key] = value;
    pending_.clear();
    return true;
  }
  bool has_pending() const override { return !pending_.empty(); }

 private:
  std::map<std::string, int64_t, std::less<>> saved_, pending_;
};

// Device: a 1080x2340 phone in English, offline, with no cache folder (sharing says so).
class NullDevice final : public Device {
 public:
  bool open_url(std::string_view url) override { return is_web_link(url); }
  Language language() const override { return Language::English; }
  bool network_reachable() const override { return false; }
  RuntimePlatform platform() const override { return RuntimePlatform::Android; }
  void quit() override { quit_ = true; }
  bool quit_requested() const override { return quit_; }
  std::string cache_folder() const override { return {}; }
  bool write_file(std::string_view, std::span<const uint8_t>) override { return false; }
  Vec2 screen_size() const override { return {1080, 2340}; }
  Rect safe_area() const override { return {0, 0, 1080, 2340}; }
  float dpi_scale() const override { return 2.625f; }

 private:
  bool quit_ = false;
};

// AdNetwork: nothing ever loads. A show still ends in its closed event at the next pump, as
// every network's must, so whoever covered the screen for it can uncover it.
class NoAdNetwork final : public AdNetwork {
 public:
  void initialize(std::function<void(std::span<const AdapterStatus>)> done) override {
    queued_.push_back([done] { done({}); });
  }
  float device_scale() const override { return 2.625f; }
  AdSize adaptive_banner_size(int width) const override { return anchored_adaptive_size(width); }
  Banner create_banner(std::string_view, AdSize, BannerPosition) override { return {next_++}; }
  void load_banner(Banner, const AdRequest&) override {}
  void show_banner(Banner) override {}
  void hide_banner(Banner) override {}
  void destroy_banner(Banner) override {}
  Interstitial create_interstitial(std::string_view) override {
    Interstitial i{next_++};
    closed_[i.id] = {};
    return i;
  }
  void on_interstitial_closed(Interstitial i, std::function<void()> handler) override {
    if (auto it = closed_.find(i.id); it != closed_.end()) it->second = std::move(handler);
  }
  void load_interstitial(Interstitial, const AdRequest&) override {}
  bool interstitial_loaded(Interstitial) const override { return false; }
  void show_interstitial(Interstitial i) override {
    auto it = closed_.find(i.id);
    if (it == closed_.end()) return;
    queued_.push_back([this, id = i.id] {
      if (auto h = closed_.find(id); h != closed_.end() && h->second) h->second();
    });
  }
  void destroy_interstitial(Interstitial) override {}
  void pump() override {
    std::vector<std::function<void()>> now;
    now.swap(queued_);
    for (auto& f : now) f();
  }

 private:
  int32_t next_ = 0;
  std::map<int32_t, std::function<void()>> closed_;
  std::vector<std::function<void()>> queued_;
};

class NoVideoAds final : public VideoAds {
 public:
  void initialize(std::string_view, bool) override {}
  bool ready() const override { return false; }
  void show() override {}
  void pump() override {}
};

class NoShareSheet final : public ShareSheet {
 public:
  void share_file(std::string_view, std::string_view, std::string_view) override {}
};

struct Args {
  std::string content = VESK_CONTENT_DIR;
  long frames = 600;
  std::vector<std::pair<std::string, int64_t>> keys;
  std::string expect_scene;
};

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) return false;
    ++i;
    if (arg == "--content") {
      a.content = value;
    } else if (arg == "--frames") {
      a.frames = std::strtol(value, nullptr, 10);
      if (a.frames <= 0 || a.frames > 10'000'000) return false;
    } else if (arg == "--set") {
      std::string_view kv = value;
      size_t eq = kv.find('=');
      if (eq == std::string_view::npos || eq == 0) return false;
      a.keys.emplace_back(std::string(kv.substr(0, eq)),
                          std::strtoll(std::string(kv.substr(eq + 1)).c_str(), nullptr, 10));
    } else if (arg == "--expect-scene") {
      a.expect_scene = value;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace vesk

int main(int argc, char** argv) {
  using namespace vesk;
  Args args;
  if (!parse(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: vesk_null [--content DIR] [--frames N] [--set KEY=VALUE]... "
                 "[--expect-scene NAME]\n");
    return 2;
  }
  Engine engine;
  engine.gfx = std::make_unique<NullGfx>();
  engine.audio = std::make_unique<NullAudio>();
  engine.store = std::make_unique<MemoryStore>();
  engine.device = std::make_unique<NullDevice>();
  engine.ads = std::make_unique<NoAdNetwork>();
  engine.video_ads = std::make_unique<NoVideoAds>();
  engine.share = std::make_unique<NoShareSheet>();
  engine.scenes =
      std::make_unique<SceneLibrary>(args.content, engine.gfx.get(), engine.audio.get());
  for (const auto& [key, value] : args.keys) engine.store->set(key, value);
  engine.store->commit();
  if (!engine.start("splash")) return 1;
  // Input and time arrive as plain data: a real port fills this from the platform's events.
  FrameInput input;
  input.dt = 1.0 / 60;
  for (long i = 0; i < args.frames && !engine.device->quit_requested(); ++i)
    engine.world->frame(input);
  const std::string& scene = engine.world->scene_name();
  std::printf("%s after %ld frames\n", scene.c_str(), engine.world->frame_count());
  return args.expect_scene.empty() || scene == args.expect_scene ? 0 : 1;
}
