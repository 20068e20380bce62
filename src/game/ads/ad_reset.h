// Starts the ad network's SDK and prints the state of each of its adapters.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class AdReset : public Component {
 public:
  VESK_COMPONENT(AdReset)
  // Initialises the SDK; its answer prints "Adapter: " NAME " not ready." (state 0) or
  // " is initialized." (state 1) per adapter, in the SDK's order, and does nothing else.
  void on_start() override;
};

}  // namespace vesk
