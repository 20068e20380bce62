// The return interstitial: shown whenever the app comes back from the background, unless a
// video ad has just played (flag 150); requested again after every close.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/services/ads.h"

namespace vesk {

class AdmobBG : public Component {
 public:
  VESK_COMPONENT(AdmobBG)
  Ref<Object> Load1;          // the cover up while the interstitial is
  Interstitial interstitial;  // the interstitial made last; kept when the scene ends

  // The interstitial request, non-personalised ("npa" = "1") and ordinary; both subscribe
  // HandleOnAdClosed to the new interstitial's closed event.
  void GdRequestInterstitial2();
  void RequestInterstitial2();
  // Shows the interstitial (delayed call).
  void insute();
  // The interstitial was closed: Load1 goes, flag 150 clears, and a new one is requested.
  // Every show ends in a closed event, also one that never reached the screen or was destroyed
  // on it, so Load1 never outlasts the ad it was put up for.
  void HandleOnAdClosed();
  // Load1 goes: the show it was put up for has ended.
  void take_cover_down();
  // Clears flag 150, then requests in the form consent flag 1 chooses now.
  void on_create() override;
  // On resume: a loaded interstitial with flag 150 clear shows (Load1 at once, the ad 0.1 s
  // later); otherwise flag 150 clears and the interstitial is requested anew.
  void on_pause(bool paused) override;

 private:
  void request_by_consent();
};

}  // namespace vesk
