/*
 * Each frame hides the first-form picture of an item whose second-form flag is set; the two checks
 * are independent, and neither looks at whether the item is held.
 */
#include "game/inventory/item_icon_vesk.h"

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(ItemIconVesk, VESK_FIELD(Icon1_1), VESK_FIELD(Icon10_1), VESK_OP(ITEM1_1),
          VESK_OP(ITEM10_1))

namespace {
// Hides `picture` once `flag` is set; leaves it alone before.
void hide_once_set(World& world, int flag, const Ref<Object>& picture) {
  veskFlagManager* progress = veskFlagManager::Instance(world);
  // Nothing is done on a clear flag, so resetting the flags does not bring a hidden picture back.
  if (!progress || !progress->flags[flag]) return;
  if (Object* o = picture.get()) o->set_active(false);
}
}  // namespace

void ItemIconVesk::ITEM1_1() { hide_once_set(world(), kFlagItem1SecondForm, Icon1_1); }

void ItemIconVesk::ITEM10_1() { hide_once_set(world(), kFlagItem10SecondForm, Icon10_1); }

void ItemIconVesk::on_update() {
  ITEM1_1();
  ITEM10_1();
}

}  // namespace vesk
