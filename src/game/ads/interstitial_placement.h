// What the opening and ending interstitials share: one interstitial of one ad unit, requested
// on creation in the form consent flag 1 chooses, and shown when its component says so.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/services/ads.h"

namespace vesk {

class InterstitialPlacement : public Component {
 public:
  Interstitial interstitial;  // the interstitial made last; kept when the scene ends

  // The interstitial request, non-personalised ("npa" = "1") and ordinary.
  void GdRequestInterstitial() { request(true); }
  void RequestInterstitial() { request(false); }
  // Requests in the form consent flag 1 chooses now.
  void on_create() override;

 protected:
  explicit InterstitialPlacement(std::string_view unit) : unit_(unit) {}
  bool loaded() const;
  // Shows the interstitial, if one was made.
  void show();

 private:
  void request(bool non_personalised);
  std::string_view unit_;
};

}  // namespace vesk
