// Reveals a label's text one character at a time: each character fades in over
// CharFadeDuration while the ones after it are not drawn; at the end the fader switches itself
// off and the label shows its whole text normally. It works through a CharLimiter and a
// CharFader that it adds to its object on the first enable, in that order.
//
// Characters are the label's code points, in string order: character k is quad k of its mesh.
#pragma once
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/text/char_fader.h"
#include "game/text/char_limiter.h"

namespace vesk {

class TextFader : public Component {
 public:
  VESK_COMPONENT(TextFader)
  bool IgnoreWhiteSpaces = true;  // spaces (code 32 only) take no time
  bool StartWhenEnabled = true;   // every enable starts again from the first character
  float CharFadeDuration = 0.1f;  // seconds per character
  int currentLetterIndex = 0;
  float currentCharFadeTime = 0;

  // Back to the first character; shows only once the fader is enabled.
  void PerformAnimation();

  void on_enable() override;
  // The label shows its whole text again.
  void on_disable() override;
  // At most one character completes per frame; time past the duration is dropped.
  void on_update() override;

 private:
  Ref<vesk::CharLimiter> CharLimiter;
  Ref<vesk::CharFader> CharFader;
  Ref<UiLabel> text;
};

}  // namespace vesk
