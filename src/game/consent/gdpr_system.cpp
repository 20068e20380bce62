/*
 * Takes the player from the country picker to the title scene. Selectbutton decides the route from
 * the caption: a listed country stops at the question, where YesButton finishes the job, and any
 * other goes through at once. Both routes end the same way: flags set in the GdManager's array
 * first, then Save, which copies that array to the store, then leave. The refusal branch writes no
 * flag and calls no Save.
 */
#include "game/consent/gdpr_system.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/log.h"
#include "engine/services/device.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/gd_manager.h"
#include "game/screens/caption_vesk.h"
#include "game/screens/fade_manager.h"
#include "game/settings/links.h"

namespace vesk {

VESK_TYPE(gdprSystem, VESK_FIELD(KUNI), VESK_FIELD(TANK), VESK_FIELD(APPEND), VESK_FIELD(GDAD),
          VESK_OP(Selectbutton), VESK_OP(YesButton), VESK_OP(NoButton), VESK_OP(AppYes),
          VESK_OP(AppNo), VESK_OP(PrivacyPolicyPUSH), VESK_OP(Save))

namespace {

constexpr float kToTitleSeconds = 3;
constexpr const char* kTitleScene = "vesktitle";

// Names as the country table spells them, leading blank included. The Dominican Republic is
// on the list; the Czech Republic is not.
constexpr std::array<std::string_view, 31> kAskingCountries{
    " Iceland",     " Ireland",       " United Kingdom of Great Britain",
    " Italy",       " Estonia",       " Austria",
    " Netherlands", " Cyprus",        " Greece",
    " Croatia",     " Sweden",        " Spain",
    " Slovakia",    " Slovenia",      " Dominican Republic",
    " Denmark",     " Germany",       " Norway",
    " Hungary",     " Finland",       " France",
    " Bulgaria",    " Belgium",       " Poland",
    " Portugal",    " Malta",         " Latvia",
    " Lithuania",   " Liechtenstein", " Romania",
    " Luxembourg",
};

void show(const Ref<Object>& o, bool on) {
  if (Object* obj = o.get()) obj->set_active(on);
}

}  // namespace

bool gdprSystem::asks_consent(std::string_view country) {
  // Compares by content, so " Malta" matches and "Malta" does not: a table entry must keep the
  // picker's leading blank or its players are not asked.
  return std::find(kAskingCountries.begin(), kAskingCountries.end(), country) !=
         kAskingCountries.end();
}

void gdprSystem::Selectbutton() {
  std::string_view chosen;
  if (UiLabel* label = KUNI.get())
    chosen = label->text;
  else
    log_error("gdprSystem: KUNI is not set; no country is chosen");
  GdManager* consent = GdManager::Instance(world());
  if (!consent) return;
  if (asks_consent(chosen)) {
    // Set in memory only, ahead of the answer: YesButton adds the second flag and its Save then
    // writes gd000 and gd001 as 1, while quitting through AppYes calls no Save.
    consent->flags[kConsentDone] = true;
    show(GDAD, true);
    return;
  }
  show(TANK, true);
  consent->flags[kConsentDone] = true;
  // Must follow the flag write, since Save stores the array as it stands at that moment.
  Save();
  leave();
}

void gdprSystem::YesButton() {
  GdManager* consent = GdManager::Instance(world());
  if (!consent) return;
  consent->flags[kConsentNonPersonalised] = true;
  show(TANK, true);
  Save();
  leave();
}

void gdprSystem::NoButton() { show(APPEND, true); }

void gdprSystem::AppYes() {
  if (Device* device = services().device)
    device->quit();
  else
    log_error("gdprSystem: no device to quit");
}

// NoButton left GDAD active, so hiding the confirmation is enough to return to the question.
void gdprSystem::AppNo() { show(APPEND, false); }

void gdprSystem::PrivacyPolicyPUSH() {
  Device* device = services().device;
  if (!device) {
    log_error("gdprSystem: no device to open the privacy policy");
    return;
  }
  open_link(world(),
            device->language() == Language::Japanese ? kLinkPrivacyPolicyJa : kLinkPrivacyPolicyEn);
}

void gdprSystem::Save() { save_consent(world()); }

void gdprSystem::leave() {
  if (FadeManager* fader = FadeManager::Instance(world()))
    fader->LoadLevel(kTitleScene, kToTitleSeconds);
}

}  // namespace vesk
