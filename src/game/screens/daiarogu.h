// The quit dialog: the back key of an Android device opens it; yes quits the app, no puts it
// away. Silent, like every dialog.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class Daiarogu : public Component {
 public:
  VESK_COMPONENT(Daiarogu)
  Ref<Object> End1;  // the dialog

  void PushYes();
  void PushNo();

  // Android only: the back key puts the dialog in place (again, if it is up already).
  void on_update() override;
  double next_update_due() const override { return World::kNever; }  // the back key alone
};

}  // namespace vesk
