// Gives a label its Japanese, Korean or Traditional Chinese text, and font size, when the
// device language is one of them; chosen once, when the scene starts. Every other language,
// Simplified and plain Chinese included, keeps the authored text. The three draw with the CJK
// face. A font size of 0 keeps the label's own size.
#pragma once
#include <string>

#include "engine/reflect.h"

namespace vesk {

class TextLocalizer : public Component {
 public:
  VESK_COMPONENT(TextLocalizer)
  std::string JapaneseText;
  int JapaneseFontSize = 0;
  std::string koreanText;
  int koreanFontSize = 0;
  std::string ChineseText;  // Traditional Chinese
  int ChineseFontSize = 0;

  void on_start() override;
};

}  // namespace vesk
