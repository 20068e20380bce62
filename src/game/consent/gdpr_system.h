// The consent screen: players of 31 countries, most of them European, are asked for consent
// to non-personalised ads before the title; a refusal offers to quit. Everyone else passes
// straight on. The answer lives in the consent flags and is saved here.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace vesk {

class gdprSystem : public Component {
 public:
  VESK_COMPONENT(gdprSystem)
  Ref<UiLabel> KUNI;   // the picker's caption: the chosen option's text, " Germany"
  Ref<Object> TANK;    // shown once the screen leaves for the title
  Ref<Object> APPEND;  // the quit confirmation
  Ref<Object> GDAD;    // the consent question

  // A listed country asks the question (consent step done, not saved yet); any other saves
  // and fades to the title.
  void Selectbutton();
  void YesButton();          // ads non-personalised, both flags saved, fade to the title
  void NoButton();           // offers to quit
  void AppYes();             // quits at once; nothing saved, so the next start asks again
  void AppNo();              // back to the question
  void PrivacyPolicyPUSH();  // Japanese edition on Japanese devices, English elsewhere
  void Save();               // both consent flags to the store

  // True for the 31 names, exactly as the picker shows them (" Germany"), whose players are
  // asked: whole-string, case-sensitive equality.
  static bool asks_consent(std::string_view country);

 private:
  void leave();
};

}  // namespace vesk
