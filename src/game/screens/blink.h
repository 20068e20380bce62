// The rule the game's blinkers share: once per interval of game time, the image of the active
// object of a given name is shown or hidden in turn. After a long frame it toggles once a frame
// until it has caught up with the game time. Without such an object it logs a line once and
// waits for one.
#pragma once
#include <string_view>

namespace vesk {

class World;

class Blink {
 public:
  void start(const World& w);
  // Whether the next toggle is due.
  bool due(const World& w) const;
  // The first game time at which it is.
  double next_due() const;
  // Shows or hides the target's image and schedules the next toggle; `who` names the blinker
  // in the log line.
  void toggle(World& w, std::string_view target, float interval, std::string_view who);

 private:
  float next_ = 0;  // game time of the next toggle
  bool reported_ = false;
};

}  // namespace vesk
