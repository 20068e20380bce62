// Shares a picture of the screen with the store page's link: the menu slides away, and a
// second later the frame's picture goes to the cache folder and on to the share sheet.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/routine.h"

namespace vesk {

class Share : public Component {
 public:
  VESK_COMPONENT(Share)
  Ref<Object> Menuwindow;  // the in-room menu; closed at (3000, 0, 0)

  // Slides the menu to its closed position over 0.8 s, silently, and captures 1 s later.
  void GoShare();
  // Starts TakeSSAndShare (delayed call).
  void SSS();

  static constexpr std::string_view kFileName = "shared img.png";
  static constexpr std::string_view kSubject = "Share";

 private:
  // At the end of this frame: the drawn screen as a 24-bit RGB PNG, written over
  // "shared img.png" in the cache folder, then handed to the share sheet.
  Routine TakeSSAndShare();
};

}  // namespace vesk
