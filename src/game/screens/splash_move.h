// The first scene's controller: loads the consent flags, and 4 seconds later fades to the
// consent screen or, once consent has been given, straight to the title.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class splashMove : public Component {
 public:
  VESK_COMPONENT(splashMove)
  // Fades with interval 0 to "vesktitle" if consent flag 0 is set, else to "gdpr".
  void Go1();
  void on_start() override;
};

}  // namespace vesk
