// Random play behind `vesk --monkey SEED --frames N`: offscreen, a player that taps live
// controls and random points, presses back, pauses and resumes, toggles the network, moves
// sliders, picks drop-down options and closes advertisements, in every scene the game reaches. The
// same seed and options give the same run. After every frame it checks the selection: at most one
// of the progress flags 11..20 is set, and where the slot selector lives, frame Waku<n> is active
// exactly when flag 10+n is set. A violation prints the seed and frame and ends the run with 1.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/services/services.h"
#include "engine/world.h"

namespace vesk {

class Monkey {
 public:
  explicit Monkey(uint64_t seed);
  // What the player does in the next frame; some actions (sliders, drop-downs, the network)
  // happen at once, between frames, as the runner's commands do.
  const FrameInput& next_input(Engine& engine, double dt);
  // Empty while the selection holds; else what broke. Call after every frame.
  std::string check(World& world);

  struct Counts {
    long button_taps = 0, point_taps = 0, backs = 0, pauses = 0, network_toggles = 0;
    long ads_closed = 0, slides = 0, picks = 0, frame_checks = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  uint64_t roll(uint64_t n) { return rng_() % n; }
  void collect_controls(World& world);
  Vec2 centre_of(const Object& o) const;

  std::mt19937_64 rng_;
  FrameInput input_;
  int resume_in_ = 0;  // frames until a pause ends; 0 when not paused
  std::vector<Object*> buttons_, sliders_, dropdowns_;
  Ref<Object> frames_[10];  // the slot frames of the current room, found once per scene
  bool have_frames_ = false;
  Counts counts_;
};

// `vesk --monkey SEED --frames N`: the process exit code (0 no violation, 1 a violation, 2 the
// game could not start). Restarts the game when it quits, with the same store.
int run_monkey(const Options& o, const std::string& content);

}  // namespace vesk
