// Shares a picture of the screen with the store page's link: the menu slides away, and a
// second later the frame's picture goes to the cache folder and on to the share sheet.
#pragma once
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/routine.h"

namespace vesk {

class Share : public Component {
 public:
  VESK_COMPONENT(Share)
  Ref<Object> Menuwindow;  // the in-room menu; closed at (3000, 0, 0)
  // A short notice shown for a few seconds when a share could not be made, so a failed share
  // does not look like a share sheet that never came up.
  Ref<Object> ShareFailed;

  // Slides the menu to its closed position over 0.8 s, silently, and captures 1 s later.
  void GoShare();
  // Starts TakeSSAndShare (delayed call).
  void SSS();
  // Hides the failure notice (delayed call).
  void HideShareFailed();

  static constexpr std::string_view kFileName = "shared img.png";
  static constexpr std::string_view kSubject = "Share";
  static constexpr float kNoticeSeconds = 4;

 private:
  // At the end of this frame: the drawn screen as a 24-bit RGB PNG, written over
  // "shared img.png" in the cache folder, then handed to the share sheet.
  Routine TakeSSAndShare();
  void fail(const std::string& why);
};

}  // namespace vesk
