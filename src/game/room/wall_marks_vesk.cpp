#include "game/room/wall_marks_vesk.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/object.h"

namespace vesk {

VESK_TYPE(WallMarksVesk, VESK_FIELD(PanelRooms), VESK_FIELD(Marks))

namespace {

constexpr float kStripStep = 2500;
constexpr int kMarks = 4;

// The walls of each place in the order its right arrows go round; 0 ends a place of fewer.
constexpr std::array<std::array<int, kMarks>, 3> kPlaces = {{
    {1, 2, 3, 8},      // the potting room
    {40, 41, 42, 44},  // the glass hall
    {90, 92, 93, 0},   // the cellar
}};

}  // namespace

void WallMarksVesk::on_update() {
  const Object* rooms = PanelRooms.get();
  Object* marks = Marks.get();
  if (!rooms || !marks) return;
  const int view = static_cast<int>(std::lround(-rooms->position().x / kStripStep)) + 1;
  if (view == shown_view_) return;
  shown_view_ = view;
  const std::array<int, kMarks>* place = nullptr;
  int faced = -1;
  for (const auto& p : kPlaces)
    for (int i = 0; i < kMarks; ++i)
      if (p[i] == view) place = &p, faced = i;
  marks->set_active(place != nullptr);
  if (!place) return;
  int count = 0;
  for (int w : *place) count += w != 0;
  for (int i = 0; i < kMarks; ++i) {
    Object* mark = marks->child("Mark" + std::to_string(i + 1));
    if (!mark) continue;
    mark->set_active(i < count);
    // The row stays centred whatever the number of walls.
    mark->set_position({(static_cast<float>(i) - (count - 1) / 2.0f) * 48, 0, 0});
    if (Object* on = mark->child("On")) on->set_active(i == faced);
  }
}

}  // namespace vesk
