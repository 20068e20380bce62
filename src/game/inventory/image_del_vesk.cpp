/*
 * Applies lasting room changes from progress flags, polled every frame. Each Del method ties one
 * flag to a fixed group of objects and passes both to follow, which acts in one direction only:
 * nothing here undoes a change if the flag is cleared later.
 */
#include "game/inventory/image_del_vesk.h"

#include <initializer_list>

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(ImageDelVesk, VESK_FIELD(Kesi1), VESK_FIELD(Kesi2), VESK_FIELD(Kesi3), VESK_FIELD(Kesi4),
          VESK_FIELD(Kesi5), VESK_FIELD(Kesi6), VESK_FIELD(Kesi7), VESK_FIELD(Kesi8),
          VESK_OP(Del1vesk), VESK_OP(Del2vesk), VESK_OP(Del3vesk), VESK_OP(Del4vesk),
          VESK_OP(Del5vesk))

namespace {
// Once `flag` is set, the objects take `active`, in the order given; before, they are left
// as they are.
void follow(World& world, int flag, bool active,
            std::initializer_list<const Ref<Object>*> objects) {
  veskFlagManager* progress = veskFlagManager::Instance(world);
  if (!progress || !progress->flags[flag]) return;
  // The list holds pointers to the members, so no Ref is copied, and an empty Ref is passed over
  // without stopping the rest.
  for (const Ref<Object>* r : objects)
    if (Object* o = r->get()) o->set_active(active);
}
}  // namespace

void ImageDelVesk::Del1vesk() {
  follow(world(), kFlagSequence2Started, false, {&Kesi1, &Kesi3, &Kesi4});
}

void ImageDelVesk::Del2vesk() { follow(world(), kFlagIdou07Visited, false, {&Kesi2}); }

void ImageDelVesk::Del3vesk() { follow(world(), kFlagSequence3Started, false, {&Kesi5}); }

void ImageDelVesk::Del4vesk() { follow(world(), kFlagItem8Used, false, {&Kesi6}); }

// The one group that appears rather than goes, hence true.
void ImageDelVesk::Del5vesk() { follow(world(), kFlagItem1SecondFormUsed, true, {&Kesi7, &Kesi8}); }

void ImageDelVesk::on_update() {
  Del1vesk();
  Del2vesk();
  Del3vesk();
  Del4vesk();
  Del5vesk();
}

}  // namespace vesk
