// The opening interstitial: requested on creation, shown half a second after LoadTo puts its
// cover up.
#pragma once
#include "engine/reflect.h"
#include "game/ads/interstitial_placement.h"

namespace vesk {

class AdmobOP : public InterstitialPlacement {
 public:
  VESK_COMPONENT(AdmobOP)
  AdmobOP();
  Ref<Object> KURO;  // the cover shown just before the interstitial

  // If the interstitial has loaded: activates KURO and shows it 0.5 s later; else nothing.
  void LoadTo();
  // Shows the interstitial (delayed call).
  void AdEND() { show(); }
};

}  // namespace vesk
