/*
 * Turns the store's status into at most one visible message, once on start; a status that changes
 * later is not picked up by this component.
 */
#include "game/screens/store_notice_vesk.h"

#include "engine/services/store.h"
#include "engine/world.h"

namespace vesk {

VESK_TYPE(StoreNoticeVesk, VESK_FIELD(Panel), VESK_FIELD(StartedAfresh), VESK_FIELD(ReadOnly),
          VESK_FIELD(InUse), VESK_FIELD(NotAFile), VESK_FIELD(NoAccess), VESK_FIELD(DiskFull),
          VESK_FIELD(Damaged), VESK_FIELD(CannotOpen))

void StoreNoticeVesk::on_start() {
  const Ref<Object>* messages[] = {&StartedAfresh, &ReadOnly, &InUse,   &NotAFile,
                                   &NoAccess,      &DiskFull, &Damaged, &CannotOpen};
  // A message may be authored active, so all are hidden before one is chosen.
  for (const Ref<Object>* m : messages)
    if (Object* o = m->get()) o->set_active(false);
  const Store* store = services().store;
  // A scene without a store counts as ready and shows no notice.
  const StoreStatus status = store ? store->status() : StoreStatus::kReady;
  const Ref<Object>* shown = nullptr;
  // There is no default: a status without a case here would leave shown null and display nothing.
  switch (status) {
    case StoreStatus::kReady:
      break;
    case StoreStatus::kStartedAfresh:
      shown = &StartedAfresh;
      break;
    case StoreStatus::kReadOnly:
      shown = &ReadOnly;
      break;
    case StoreStatus::kInUse:
      shown = &InUse;
      break;
    case StoreStatus::kNotAFile:
      shown = &NotAFile;
      break;
    case StoreStatus::kNoAccess:
      shown = &NoAccess;
      break;
    case StoreStatus::kDiskFull:
      shown = &DiskFull;
      break;
    case StoreStatus::kDamaged:
      shown = &Damaged;
      break;
    case StoreStatus::kCannotOpen:
      shown = &CannotOpen;
      break;
  }
  // This tests the choice, not the object behind it, so the panel appears even if the chosen
  // message is unset.
  if (Object* p = Panel.get()) p->set_active(shown != nullptr);
  if (shown)
    if (Object* o = shown->get()) o->set_active(true);
}

}  // namespace vesk
