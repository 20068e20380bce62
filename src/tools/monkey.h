// Random play behind `vesk --monkey SEED --frames N`: offscreen, a player that taps live
// controls (drawn to the ones the game says lead on) and random points, presses back, pauses and
// resumes, toggles the network, moves sliders, picks drop-down options and closes
// advertisements, in every scene the game reaches. The same seed and options give the same run.
// After every frame it checks what the game hands in: the slot selection (at most one of its
// flags set, and each slot's frame shown exactly when its flag is), and that no full-screen cover
// stands for more than a few seconds of game time with no advertisement on it. A violation prints
// the seed and frame and ends the run with 1.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/services/services.h"
#include "engine/world.h"

namespace vesk {

// What random play knows of the game it plays, handed in by the program: the tools name nothing
// of any one game.
struct MonkeyGame {
  // Every scene a run should reach; the report says which it never did.
  std::vector<std::string> scenes;
  // Objects that cover the whole screen while an advertisement is up. One of them active with
  // no advertisement on screen for longer than cover_seconds of game time is a violation: a
  // cover that nothing will take down swallows every tap for good.
  std::vector<std::string> covers;
  double cover_seconds = 5;
  // The selection: of the flag set named `flags` (as the runner knows it), at most one of the
  // `slots` flags from `first_selection_flag` on is set, and wherever a live component of type
  // `selector` is, object `frame` + n is active exactly when flag first_selection_flag + n - 1
  // is. Checked only where a component of type `flag_owner` lives; no `flags`, no check.
  std::string flags, flag_owner, selector, frame;
  int slots = 0, first_selection_flag = 0;
  // How strongly each visible control draws a tap: `weights` comes in as 1 for every control
  // and goes out as the game's pull, 0 leaving a control alone. Given the whole set at once,
  // so that one control may pull for another (an item's slot, where that item can be used).
  // Unset, every control counts the same.
  std::function<void(std::span<Object* const> controls, std::span<long> weights)> weigh;
};

class Monkey {
 public:
  Monkey(uint64_t seed, MonkeyGame game);
  // What the player does in the next frame; some actions (sliders, drop-downs, the network)
  // happen at once, between frames, as the runner's commands do.
  const FrameInput& next_input(Engine& engine, double dt);
  // Empty while the game's rules hold; else what broke. Call after every frame.
  std::string check(World& world);

  struct Counts {
    long button_taps = 0, point_taps = 0, backs = 0, pauses = 0, network_toggles = 0;
    long ads_closed = 0, slides = 0, picks = 0, frame_checks = 0, cover_frames = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  uint64_t roll(uint64_t n) { return rng_() % n; }
  void collect_controls(World& world);
  // A button a tap reaches, drawn in proportion to the game's weights; nullptr if none.
  Object* choose_button(const World& world);
  bool reachable(const World& world, const Object& button) const;
  bool on_button(const World& world, Vec2 canvas_point) const;
  Vec2 centre_of(const Object& o) const;
  std::string check_selection(World& world);
  std::string check_covers(World& world);

  MonkeyGame game_;
  const TypeInfo* owner_type_ = nullptr;
  const TypeInfo* selector_type_ = nullptr;
  std::mt19937_64 rng_;
  FrameInput input_;
  int resume_in_ = 0;  // frames until a pause ends; 0 when not paused
  std::vector<Object*> buttons_, sliders_, dropdowns_;
  std::vector<long> button_weights_;  // the pull of each button
  // How often each control of the current scene was tapped; bounded by the scene's objects.
  std::unordered_map<const Object*, long> taps_;
  const World* taps_world_ = nullptr;
  std::string taps_scene_;
  long taps_since_fade_ = 0;
  static constexpr long kNovelty = 4, kFadeEvery = 2048;
  std::vector<Ref<Object>> frames_;  // the slot frames of the current room, found once a scene
  bool have_frames_ = false;
  std::vector<Ref<Object>> covers_;  // the covers of the current scene, found once a scene
  const World* covers_world_ = nullptr;
  std::string covers_scene_;
  double covered_for_ = 0;
  long checked_frame_ = -1;  // the world's frame count at the last check  // game seconds a cover
                             // has stood with nothing on it
  Counts counts_;
};

// `vesk --monkey SEED --frames N`: the process exit code (0 no violation, 1 a violation, 2 the
// game could not start). Restarts the game when it quits, with the same store.
int run_monkey(const Options& o, const std::string& content, const MonkeyGame& game);

}  // namespace vesk
