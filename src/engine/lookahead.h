// What the controls on screen lead to, decoded before they are tapped. After a drawn frame
// whose picture changed, every control a tap can reach is asked, topmost first (the reverse
// of drawing order), where its operations would move things (Component::leads_to); the
// pictures that would then be on the canvas go to the renderer's decode_ahead in that order,
// the likeliest first: the controls drawn over a view (turning, going back) before the places
// in the picture under them.
#pragma once
#include <vector>

#include "engine/object.h"
#include "engine/services/gfx.h"

namespace vesk {

class World;

// The pictures the world's UiImage elements would draw on the canvas now, at the rectangles
// they would draw them, in drawing order (each picture and size once).
std::vector<AheadPicture> pictures_on_screen(const World& world);

class Lookahead {
 public:
  // Once a frame, after drawing. `changed`: this frame put a new picture on screen.
  void after_frame(const World& world, Gfx& gfx, bool changed);
  // The scene goes: what it led to is no guide to the next one.
  void forget() {
    asked_.clear();
    retries_left_ = 0;
  }
  // The pictures the last look ahead named, in order (for tests).
  const std::vector<AheadPicture>& named() const { return wanted_; }

 private:
  void find_places(const World& world);
  void collect();
  std::vector<Placement> places_, asked_;  // asked_: where the last complete look led
  std::vector<AheadPicture> wanted_;
  int retry_in_ = 0;      // frames until the renderer is asked again, while it was busy
  int retries_left_ = 0;  // a renderer that stays busy is let be after these
};

}  // namespace vesk
