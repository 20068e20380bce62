#include "tools/monkey.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "backends/offscreen/ads_offscreen.h"
#include "backends/offscreen/device_offscreen.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/services/store.h"
#include "engine/trace.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tools/runner.h"

namespace vesk {
namespace {

// The game's names the checks rely on: its progress flags as the runner knows them, the type
// that owns them, and the slot selector with its ten frames.
constexpr const char* kFlags = "flag";
constexpr const char* kFlagStore = "veskFlagManager";
constexpr const char* kSlotSelector = "ItemWakuVesk";
constexpr const char* kFrameName = "Waku";
constexpr int kSlots = 10;
constexpr int kFirstSelectionFlag = 11;

template <class T>
T* live(const Object& o) {
  for (const auto& c : o.components())
    if (c->alive() && c->live())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class F>
void each_active(Object& o, F& f) {
  if (!o.alive() || !o.active_self()) return;
  f(o);
  for (size_t i = 0; i < o.children().size(); ++i) each_active(*o.children()[i], f);
}

// Resident memory in kB, from /proc.
long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

Monkey::Monkey(uint64_t seed) : rng_(seed) {
  input_.taps.reserve(1);
  buttons_.reserve(256);
  sliders_.reserve(16);
  dropdowns_.reserve(16);
}

Vec2 Monkey::centre_of(const Object& o) const {
  Rect r = o.canvas_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Live controls in the loaded scenes. A button counts only where a tap at its centre reaches
// it, as a player's would: on the screen (hidden windows wait off to the side) and not under
// something else.
void Monkey::collect_controls(World& world) {
  buttons_.clear();
  sliders_.clear();
  dropdowns_.clear();
  auto visit = [&](Object& o) {
    const Vec2 c = centre_of(o);
    if (c.x < 0 || c.y < 0 || c.x >= kCanvasWidth || c.y >= kCanvasHeight) return;
    if (UiButton* b = live<UiButton>(o); b && b->interactable) {
      const Object* up = world.hit(c);
      while (up && up != &o) up = up->parent();
      if (up) buttons_.push_back(&o);
    }
    if (live<UiSlider>(o)) sliders_.push_back(&o);
    if (live<UiDropdown>(o)) dropdowns_.push_back(&o);
  };
  for (const auto& root : world.roots()) each_active(*root, visit);
}

const FrameInput& Monkey::next_input(Engine& engine, double dt) {
  World& world = *engine.world;
  input_.dt = dt;
  input_.taps.clear();
  input_.back = false;
  input_.pause = 0;
  if (resume_in_ > 0 && --resume_in_ == 0) {
    input_.pause = -1;
    return input_;
  }
  const Vec2 anywhere{static_cast<float>(roll(static_cast<uint64_t>(kCanvasWidth))),
                      static_cast<float>(roll(static_cast<uint64_t>(kCanvasHeight)))};
  // Chances in 1/10000 of a frame. The back key is rare: in most scenes it opens the quit
  // dialog, and a quit starts the game over at the splash, which would keep the monkey out of
  // the rooms.
  const uint64_t r = roll(10000);
  if (Component* m = world.modal(); m && m->live()) {
    // An open list takes every tap: choose a row, page, or close it.
    if (r < 4000) input_.taps.push_back(anywhere), ++counts_.point_taps;
    return input_;
  }
  if (r < 5000) return input_;  // time passes: fades, delayed calls, sequences
  if (r < 7500) {
    collect_controls(world);
    if (!buttons_.empty()) {
      input_.taps.push_back(centre_of(*buttons_[roll(buttons_.size())]));
      ++counts_.button_taps;
    } else {
      input_.taps.push_back(anywhere);
      ++counts_.point_taps;
    }
  } else if (r < 8500) {
    input_.taps.push_back(anywhere);
    ++counts_.point_taps;
  } else if (r < 8503) {
    input_.back = true;
    ++counts_.backs;
  } else if (r < 8700) {
    if (resume_in_ == 0) {
      input_.pause = 1;
      resume_in_ = 1 + static_cast<int>(roll(30));
      ++counts_.pauses;
    }
  } else if (r < 8900) {
    if (auto* device = dynamic_cast<OffscreenDevice*>(engine.device.get())) {
      device->set_network(!device->network_reachable());
      ++counts_.network_toggles;
    }
  } else if (r < 9200) {
    // An advertisement on screen waits for the player to close it.
    auto* ads = dynamic_cast<OffscreenAdNetwork*>(engine.ads.get());
    auto* video = dynamic_cast<OffscreenVideoAds*>(engine.video_ads.get());
    if (ads && ads->close_interstitial()) ++counts_.ads_closed;
    if (video && video->close()) ++counts_.ads_closed;
  } else if (r < 9600) {
    collect_controls(world);
    if (!sliders_.empty()) {
      live<UiSlider>(*sliders_[roll(sliders_.size())])
          ->set_value(static_cast<float>(roll(1001)) / 1000);
      ++counts_.slides;
    }
  } else {
    collect_controls(world);
    if (!dropdowns_.empty()) {
      UiDropdown* d = live<UiDropdown>(*dropdowns_[roll(dropdowns_.size())]);
      if (!d->option_list().empty()) {
        d->set_value(static_cast<int>(roll(d->option_list().size())));
        ++counts_.picks;
      }
    }
  }
  return input_;
}

std::string Monkey::check(World& world) {
  static const TypeInfo* store_type = find_type(kFlagStore);
  static const TypeInfo* selector_type = find_type(kSlotSelector);
  const ScriptFlags* flags = find_script_flags(kFlags);
  if (!flags || !store_type || !world.find_component(*store_type) ||
      flags->size(world) < kFirstSelectionFlag + kSlots)
    return {};
  int first = -1;
  for (int i = kFirstSelectionFlag; i < kFirstSelectionFlag + kSlots; ++i) {
    if (!flags->get(world, i)) continue;
    if (first >= 0)
      return "flags " + std::to_string(first) + " and " + std::to_string(i) + " are both set";
    first = i;
  }

  if (!selector_type || !world.find_component(*selector_type)) {
    have_frames_ = false;
    return {};
  }
  bool gone = !have_frames_;
  for (int n = 0; n < kSlots && !gone; ++n) gone = !frames_[n];
  if (gone) {
    // A scene that has just loaded: its selector starts in the next frame.
    have_frames_ = true;
    for (int n = 0; n < kSlots; ++n) {
      std::vector<Object*> found = world.find_all(kFrameName + std::to_string(n + 1));
      frames_[n] = found.size() == 1 ? Ref<Object>(found[0]) : Ref<Object>();
      have_frames_ = have_frames_ && found.size() == 1;
    }
    return {};
  }
  ++counts_.frame_checks;
  for (int n = 0; n < kSlots; ++n) {
    const bool shown = frames_[n]->active_self();
    const int flag = kFirstSelectionFlag + n;
    if (shown != flags->get(world, flag))
      return std::string(kFrameName) + std::to_string(n + 1) + " is " +
             (shown ? "active while flag " : "inactive while flag ") + std::to_string(flag) +
             (shown ? " is clear" : " is set");
  }
  return {};
}

namespace {

struct SceneFrames {
  std::string name;
  long frames = 0;
};

// A folder for the store and cache of a run given none: random play must never touch the
// player's own save.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-monkey-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int run_monkey(const Options& o, const std::string& content) {
  const uint64_t seed = o.monkey.value_or(0);
  Scratch scratch;
  Options run = o;
  if (run.store.empty() || run.cache.empty()) {
    if (scratch.path().empty()) {
      std::fprintf(stderr, "vesk: cannot make a folder for the monkey's store\n");
      return 2;
    }
    if (run.store.empty()) run.store = scratch.path() + "/store.sqlite";
    if (run.cache.empty()) run.cache = scratch.path() + "/cache";
  }

  Monkey monkey(seed);
  long done = 0, restarts = 0, errors = 0, warnings = 0;
  std::vector<std::string> first_errors;
  std::vector<SceneFrames> scenes;
  const long warm_at = o.frames / 10;
  long warm_kb = 0, peak_kb = 0;
  set_log_quiet(true);
  while (done < o.frames) {
    ScriptRunner runner(run, content);
    // The monkey listens instead of the runner, which keeps every line for `expect log`.
    set_log_listener([&](LogLevel level, std::string_view text) {
      if (level == LogLevel::Warning) ++warnings;
      if (level != LogLevel::Error) return;
      if (++errors, first_errors.size() < 5) first_errors.emplace_back(text);
    });
    if (o.trace.empty()) set_trace(nullptr);
    if (!runner.start()) {
      std::fprintf(stderr, "vesk: the game did not start: %s\n",
                   first_errors.empty() ? "" : first_errors.back().c_str());
      return 2;
    }
    Engine& e = runner.engine();
    auto* device = dynamic_cast<OffscreenDevice*>(e.device.get());
    if (!device) return 2;
    SceneFrames* scene = nullptr;
    while (done < o.frames && !device->quit_requested()) {
      e.world->frame(monkey.next_input(e, 1.0 / o.fps));
      ++done;
      if (std::string broken = monkey.check(*e.world); !broken.empty()) {
        set_log_quiet(false);
        std::fprintf(stderr, "monkey: seed %llu, frame %ld, scene %s: %s\n",
                     static_cast<unsigned long long>(seed), done, e.world->scene_name().c_str(),
                     broken.c_str());
        return 1;
      }
      if (!scene || scene->name != e.world->scene_name()) {
        scene = nullptr;
        for (SceneFrames& s : scenes)
          if (s.name == e.world->scene_name()) scene = &s;
        if (!scene) scene = &scenes.emplace_back(SceneFrames{e.world->scene_name(), 0});
      }
      ++scene->frames;
      if (done == warm_at) warm_kb = resident_kb();
      if (done >= warm_at && done % 1000 == 0) peak_kb = std::max(peak_kb, resident_kb());
    }
    if (device->quit_requested()) ++restarts;
  }
  set_log_quiet(false);
  set_log_listener({});
  const long end_kb = resident_kb();
  peak_kb = std::max(peak_kb, end_kb);

  const Monkey::Counts& c = monkey.counts();
  std::printf("monkey: seed %llu, %ld frames, no violation (%ld selection checks)\n",
              static_cast<unsigned long long>(seed), done, c.frame_checks);
  std::printf(
      "  actions: %ld button taps, %ld random taps, %ld backs, %ld pauses, %ld network "
      "toggles, %ld ads closed, %ld slides, %ld picks; %ld restarts after a quit\n",
      c.button_taps, c.point_taps, c.backs, c.pauses, c.network_toggles, c.ads_closed, c.slides,
      c.picks, restarts);
  std::printf("  frames by scene:");
  for (const SceneFrames& s : scenes) std::printf(" %s %ld", s.name.c_str(), s.frames);
  std::printf("\n  log: %ld errors, %ld warnings\n", errors, warnings);
  for (const std::string& line : first_errors) std::printf("    %s\n", line.c_str());
  if (warm_kb > 0)
    std::printf(
        "  resident memory: %ld kB after warm-up (frame %ld), %ld kB at the end, peak "
        "%ld kB, growth %+.1f%%\n",
        warm_kb, warm_at, end_kb, peak_kb, 100.0 * (end_kb - warm_kb) / warm_kb);
  return 0;
}

}  // namespace vesk
