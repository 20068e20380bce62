/*
 * Keeps one linearly searched list of trace names by ad unit id, and picks a banner height from
 * the width alone.
 */
#include "engine/services/ads.h"

#include <string>
#include <utility>
#include <vector>

namespace vesk {
namespace {

std::vector<std::pair<std::string, std::string>>& unit_names() {
  static std::vector<std::pair<std::string, std::string>> names;  // filled at start-up
  return names;
}

}  // namespace

void name_ad_unit(std::string_view unit_id, std::string_view placement) {
  for (auto& [unit, name] : unit_names())
    if (unit == unit_id) {
      name = placement;
      return;
    }
  unit_names().emplace_back(std::string(unit_id), std::string(placement));
}

std::string_view ad_unit_name(std::string_view unit_id) {
  for (const auto& [unit, name] : unit_names())
    if (unit == unit_id) return name;
  // This is the caller's own view, so it lasts only as long as the argument's characters.
  return unit_id;
}

AdSize anchored_adaptive_size(int width) {
  if (width <= 0) return {};
  // 727 gives 727 x 50, 728 gives 728 x 90.
  return {width, width >= 728 ? 90 : 50};
}

}  // namespace vesk
