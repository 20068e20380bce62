// What the top and bottom banners share: one adaptive banner of one ad unit at one edge,
// requested on start in the form consent flag 1 chooses, shown once loaded, destroyed on hide.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/services/ads.h"

namespace vesk {

class BannerPlacement : public Component {
 public:
  Banner bannerView;  // the banner made last; kept when the scene ends
  void on_start() override;

 protected:
  BannerPlacement(std::string_view unit, BannerPosition where) : unit_(unit), where_(where) {}
  void request(bool non_personalised);
  void show();
  void hide_and_destroy();

 private:
  std::string_view unit_;
  BannerPosition where_;
};

}  // namespace vesk
