// The back-to-title dialog: opened and put away by its controls, yes fades to the title.
// Silent, like every dialog.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class TitleDaiarogu : public Component {
 public:
  VESK_COMPONENT(TitleDaiarogu)
  Ref<Object> Title1;  // the dialog

  void TitleBotton();
  void PushYesBot();
  void PushNoBot();
};

}  // namespace vesk
