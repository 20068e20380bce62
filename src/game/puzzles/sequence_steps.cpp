/*
 * Pairs each delay with a step name by position and hands both to the component as a delayed call.
 */
#include "game/puzzles/sequence_steps.h"

#include <array>
#include <string_view>

#include "engine/log.h"

namespace vesk {

namespace {
constexpr std::array<std::string_view, 10> kStepNames{"mo1", "mo2", "mo3", "mo4", "mo5",
                                                      "mo6", "mo7", "mo8", "mo9", "mo10"};
}

void schedule_steps(Component& sequence, std::span<const float> seconds) {
  // Logged but not refused: the loop's second bound drops the surplus, so twelve delays still
  // schedule ten steps.
  if (seconds.size() > kStepNames.size()) log_error("a sequence has more steps than mo1..mo10");
  for (size_t i = 0; i < seconds.size() && i < kStepNames.size(); ++i)
    sequence.invoke(kStepNames[i], seconds[i]);
}

}  // namespace vesk
