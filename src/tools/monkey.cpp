#include "tools/monkey.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

// Resident memory in kB, from /proc (0 where there is none).
long resident_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

}  // namespace

Monkey::Monkey(uint64_t seed, MonkeyGame game) : game_(std::move(game)), rng_(seed) {
  input_.taps.reserve(1);
  buttons_.reserve(256);
  button_weights_.reserve(256);
  sliders_.reserve(16);
  dropdowns_.reserve(16);
  frames_.resize(static_cast<size_t>(std::max(0, game_.slots)));
  covers_.reserve(game_.covers.size() * 2);
  // Types register before main(), so they can be looked up once here.
  if (!game_.flag_owner.empty()) owner_type_ = find_type(game_.flag_owner);
  if (!game_.selector.empty()) selector_type_ = find_type(game_.selector);
}

Vec2 Monkey::centre_of(const Object& o) const {
  Rect r = o.canvas_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Live controls on the screen in the loaded scenes (hidden windows wait off to the side); whether
// something covers a button is asked only of the one drawn.
void Monkey::collect_controls(World& world) {
  if (&world != taps_world_ || world.scene_name() != taps_scene_) {
    taps_.clear();
    taps_world_ = &world;
    taps_scene_ = world.scene_name();
  }
  buttons_.clear();
  button_weights_.clear();
  sliders_.clear();
  dropdowns_.clear();
  auto visit = [&](Object& o) {
    const Vec2 c = centre_of(o);
    if (c.x < 0 || c.y < 0 || c.x >= kCanvasWidth || c.y >= kCanvasHeight) return;
    if (UiButton* b = live<UiButton>(o); b && b->interactable) buttons_.push_back(&o);
    if (live<UiSlider>(o)) sliders_.push_back(&o);
    if (live<UiDropdown>(o)) dropdowns_.push_back(&o);
  };
  for (const auto& root : world.roots()) each_active(*root, visit);

  button_weights_.assign(buttons_.size(), 1);
  if (game_.weigh) game_.weigh(buttons_, button_weights_);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // A control tapped often in this scene pulls less, so the player moves on to the ones it
    // has not tried: random play then sweeps the whole scene instead of wandering.
    const long pull = std::max(0L, button_weights_[i]);
    const auto tapped = taps_.find(buttons_[i]);
    const long times = tapped == taps_.end() ? 0 : tapped->second;
    button_weights_[i] = std::max<long>(pull > 0, pull * kNovelty / (kNovelty + times));
  }
}

// A tap at its centre reaches it, as a player's would: nothing lies over it.
bool Monkey::reachable(const World& world, const Object& button) const {
  const Object* up = world.hit(centre_of(button));
  while (up && up != &button) up = up->parent();
  return up != nullptr;
}

bool Monkey::on_button(const World& world, Vec2 p) const {
  const Object* hit = world.hit(p);
  const UiButton* b = hit ? live<UiButton>(*hit) : nullptr;
  return b && b->interactable;
}

Object* Monkey::choose_button(const World& world) {
  long total = 0;
  for (long w : button_weights_) total += w;
  // Drawn by weight, and only then hit-tested: one test a tap instead of one a control. A
  // control something covers drops out of the draw.
  Object* chosen = nullptr;
  while (!chosen && total > 0) {
    long r = static_cast<long>(roll(static_cast<uint64_t>(total)));
    size_t i = 0;
    while (r >= button_weights_[i]) r -= button_weights_[i++];
    if (reachable(world, *buttons_[i]))
      chosen = buttons_[i];
    else
      total -= std::exchange(button_weights_[i], 0);
  }
  if (!chosen) return nullptr;
  ++taps_[chosen];
  // The counts fade, so what was tried long ago pulls again: the scene may have changed since.
  if (++taps_since_fade_ >= kFadeEvery) {
    taps_since_fade_ = 0;
    for (auto& [control, times] : taps_) times /= 2;
  }
  return chosen;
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
  if (r < 2500) return input_;  // time passes: fades, delayed calls, sequences
  // Under a fade to black taps reach nothing; a player waits for the screen.
  if (r < 8500 && world.taps_covered()) return input_;
  if (r < 8000) {
    collect_controls(world);
    if (Object* button = choose_button(world)) {
      input_.taps.push_back(centre_of(*button));
      ++counts_.button_taps;
    } else {
      input_.taps.push_back(anywhere);
      ++counts_.point_taps;
    }
  } else if (r < 8500) {
    // Taps beside the controls: what a control does is left to the weighted choice above, so a
    // stray tap never starts a new game over the progress random play has made.
    Vec2 p = anywhere;
    for (int tries = 0; tries < 4 && on_button(world, p); ++tries)
      p = {static_cast<float>(roll(static_cast<uint64_t>(kCanvasWidth))),
           static_cast<float>(roll(static_cast<uint64_t>(kCanvasHeight)))};
    if (!on_button(world, p)) {
      input_.taps.push_back(p);
      ++counts_.point_taps;
    }
  } else if (r < 8503) {
    input_.back = true;
    ++counts_.backs;
  } else if (r < 8700) {
    if (resume_in_ == 0) {
      input_.pause = 1;
      // Short: in the background frames run nothing, so a long pause only spends the budget.
      resume_in_ = 1 + static_cast<int>(roll(3));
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
  // In the background frames run nothing, not even the clock: there is nothing new to check,
  // and a scene loaded just before has not started yet.
  if (world.paused()) return {};
  if (std::string broken = check_selection(world); !broken.empty()) return broken;
  return check_covers(world);
}

std::string Monkey::check_selection(World& world) {
  const MonkeyGame& g = game_;
  if (g.flags.empty() || g.slots <= 0) return {};
  const TypeInfo* owner_type = owner_type_;
  const TypeInfo* selector_type = selector_type_;
  const ScriptFlags* flags = find_script_flags(g.flags);
  if (!flags || !owner_type || !world.find_component(*owner_type) ||
      flags->size(world) < g.first_selection_flag + g.slots)
    return {};
  int first = -1;
  for (int i = g.first_selection_flag; i < g.first_selection_flag + g.slots; ++i) {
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
  for (size_t n = 0; n < frames_.size() && !gone; ++n) gone = !frames_[n];
  if (gone) {
    // A scene that has just loaded: its selector starts in the next frame.
    have_frames_ = true;
    for (size_t n = 0; n < frames_.size(); ++n) {
      std::vector<Object*> found = world.find_all(g.frame + std::to_string(n + 1));
      frames_[n] = found.size() == 1 ? Ref<Object>(found[0]) : Ref<Object>();
      have_frames_ = have_frames_ && found.size() == 1;
    }
    return {};
  }
  ++counts_.frame_checks;
  for (size_t n = 0; n < frames_.size(); ++n) {
    const bool shown = frames_[n]->active_self();
    const int flag = g.first_selection_flag + static_cast<int>(n);
    if (shown != flags->get(world, flag))
      return g.frame + std::to_string(n + 1) + " is " +
             (shown ? "active while flag " : "inactive while flag ") + std::to_string(flag) +
             (shown ? " is clear" : " is set");
  }
  return {};
}

// A cover is there for an advertisement; the ad services say whether one is on screen.
std::string Monkey::check_covers(World& world) {
  if (game_.covers.empty()) return {};
  bool stale = covers_world_ != &world || covers_scene_ != world.scene_name();
  for (const Ref<Object>& c : covers_) stale = stale || !c;
  if (stale) {
    covers_world_ = &world;
    covers_scene_ = world.scene_name();
    covers_.clear();
    for (const std::string& name : game_.covers)
      for (Object* o : world.find_all(name)) covers_.emplace_back(o);
  }
  const Object* up = nullptr;
  for (const Ref<Object>& c : covers_)
    if (const Object* o = c.get(); o && o->active()) up = o;
  const Services& s = world.services();
  const auto* ads = dynamic_cast<const OffscreenAdNetwork*>(s.ads);
  const auto* video = dynamic_cast<const OffscreenVideoAds*>(s.video_ads);
  const bool ad_on_screen = (ads && ads->shown_interstitial()) || (video && video->playing());
  if (!up || ad_on_screen) {
    covered_for_ = 0;
    return {};
  }
  ++counts_.cover_frames;
  covered_for_ += world.frame_time();
  if (covered_for_ <= game_.cover_seconds) return {};
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", covered_for_);
  return up->name() + " has covered the screen for " + seconds + " s with no advertisement on it";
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

int run_monkey(const Options& o, const std::string& content, const MonkeyGame& game) {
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

  Monkey monkey(seed, game);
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
  std::printf("\n");
  std::string missed;
  for (const std::string& name : game.scenes) {
    bool reached = false;
    for (const SceneFrames& s : scenes) reached = reached || s.name == name;
    if (!reached) missed += " " + name;
  }
  if (missed.empty())
    std::printf("  every scene reached\n");
  else
    std::printf("  scenes never reached:%s\n", missed.c_str());
  std::printf("  log: %ld errors, %ld warnings\n", errors, warnings);
  for (const std::string& line : first_errors) std::printf("    %s\n", line.c_str());
  if (warm_kb > 0)
    std::printf(
        "  resident memory: %ld kB after warm-up (frame %ld), %ld kB at the end, peak "
        "%ld kB, growth %+.1f%%\n",
        warm_kb, warm_at, end_kb, peak_kb, 100.0 * (end_kb - warm_kb) / warm_kb);
  return 0;
}

}  // namespace vesk
