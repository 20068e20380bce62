/*
 * Slides the dialog between the origin and x = 4500, keeping no open flag, so yes and no act alike
 * in either state.
 */
#include "game/screens/daiarogu.h"

#include "engine/services/device.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(Daiarogu, VESK_FIELD(End1), VESK_OP(PushYes), VESK_OP(PushNo))

void Daiarogu::on_update() {
  if (!world().back_pressed()) return;
  Device* device = services().device;
  if (!device || device->platform() != RuntimePlatform::Android) return;
  if (Object* d = End1.get()) world().slide(*d, {0, 0, 0}, 0);
}

void Daiarogu::PushYes() {
  // Without a device nothing happens and the dialog stays where it is.
  if (Device* device = services().device) device->quit();
}

void Daiarogu::PushNo() {
  if (Object* d = End1.get()) world().slide(*d, {4500, 0, 0}, 0);
}

}  // namespace vesk
