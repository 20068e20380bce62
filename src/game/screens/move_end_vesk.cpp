/*
 * Runs the ending screen: the music is opened on creation, then played or stopped on start
 * according to the progress flags. Each frame the network state is copied to the notice window and
 * to the shared flags. The link buttons go through one helper, and the title button hands the
 * scene change to the fader.
 */
#include "game/screens/move_end_vesk.h"

#include <string>

#include "engine/log.h"
#include "engine/services/device.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/screens/caption_vesk.h"
#include "game/screens/fade_manager.h"
#include "game/settings/links.h"

namespace vesk {

VESK_TYPE(MoveEndVesk, VESK_FIELD(NetworkWindow), VESK_FIELD(EndBGM), VESK_OP(OnFollow),
          VESK_OP(OnReview), VESK_OP(GamesApp), VESK_OP(OnTitle))

namespace {
// The interval of each half of the fade, so darkening and brightening take about 4 seconds
// together.
constexpr float kToTitleSeconds = 2;
}  // namespace

void MoveEndVesk::on_create() { EndBGM.open(services().audio, object().name()); }

void MoveEndVesk::on_start() {
  veskFlagManager* m = veskFlagManager::Instance(world());
  if (!m) return;
  if (m->flags[kFlagBgmOff])
    EndBGM.stop();
  else
    EndBGM.play();
}

void MoveEndVesk::on_update() {
  Device* device = services().device;
  // Without a device the notice and the flag both keep their last state.
  if (!device) return;
  const bool offline = !device->network_reachable();
  if (Object* w = NetworkWindow.get()) w->set_active(offline);
  if (veskFlagManager* m = veskFlagManager::Instance(world())) m->flags[kFlagNoNetwork] = offline;
}

void MoveEndVesk::open(std::string_view url) { open_link(world(), url); }

void MoveEndVesk::OnFollow() { open(kLinkTwitter); }
void MoveEndVesk::OnReview() { open(kLinkStorePage); }
void MoveEndVesk::GamesApp() { open(kLinkDeveloperPage); }

void MoveEndVesk::OnTitle() {
  if (FadeManager* fader = FadeManager::Instance(world()))
    fader->LoadLevel("vesktitle", kToTitleSeconds);
}

}  // namespace vesk
