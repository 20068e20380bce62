// The ending interstitial: requested on creation, shown on the way back to the title while
// the fade runs.
#pragma once
#include "engine/reflect.h"
#include "game/ads/interstitial_placement.h"

namespace vesk {

class AdmobEND : public InterstitialPlacement {
 public:
  VESK_COMPONENT(AdmobEND)
  AdmobEND();

  // Back to the title: with a loaded interstitial a 0.3 s fade and the ad 0.3 s later, as the
  // screen is black; without one a 2 s fade and no ad.
  void AdTitle();
  // Shows the interstitial (delayed call).
  void AdEND();
  // The fade reaches black and loads the title a frame before AdEND falls due: a show still
  // pending when this scene ends happens then, instead of being dropped with the scene.
  void on_disable() override;

 private:
  bool show_pending_ = false;
};

}  // namespace vesk
