#include "game/screens/blink.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace vesk {

void Blink::start(const World& w) { next_ = static_cast<float>(w.time()); }

bool Blink::due(const World& w) const { return static_cast<float>(w.time()) > next_; }

// The game time is compared as a float: the toggle comes once it reads past next_.
double Blink::next_due() const {
  return static_cast<double>(std::nextafter(next_, std::numeric_limits<float>::infinity()));
}

void Blink::toggle(World& w, std::string_view target, float interval, std::string_view who) {
  Object* o = w.find_active(target);
  UiImage* img = o ? o->get<UiImage>() : nullptr;
  if (!img) {
    if (!reported_)
      log_error(std::string(who) + ": no active object named " + std::string(target) +
                " with an image");
    reported_ = true;
    // next_ is unchanged, so the toggle stays due.
    return;
  }
  img->set_enabled(!img->enabled());
  // Counted from the due time: due at 1.0, interval 0.5, run at 1.7, the next is 1.5.
  next_ += interval;
}

}  // namespace vesk
