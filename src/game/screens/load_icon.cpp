#include "game/screens/load_icon.h"

#include "engine/world.h"

namespace vesk {

VESK_TYPE(load_icon)

namespace {
constexpr int kDegreesPerSecond = 80;
}  // namespace

void load_icon::on_start() {
  rotateAngle = 0;
  rotateSpeed = kDegreesPerSecond;
}

void load_icon::on_update() {
  rotateAngle += static_cast<float>(world().frame_time()) * static_cast<float>(rotateSpeed);
  // The angle is absolute: take the parents' turn back out of the local rotation.
  Object* parent = object().parent();
  object().set_rotation(parent ? rotateAngle - parent->canvas_rotation() : rotateAngle);
}

}  // namespace vesk
