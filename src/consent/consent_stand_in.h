// TEMPORARY: stands in for the consent screen until it is built. One button gives consent,
// saves it and fades to the title, so the first start can be walked end to end.
#pragma once
#include "platform/object.h"
#include "platform/reflect.h"

namespace vesk {

class ConsentStandInTemporary : public Component {
 public:
  VESK_COMPONENT(ConsentStandInTemporary)
  // Sets consent flag 0, saves both consent flags and fades to "vesktitle".
  void Agree();
};

}  // namespace vesk
