#include "game/screens/moves_title_vesk.h"

#include "engine/log.h"
#include "engine/services/device.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/screens/caption_vesk.h"
#include "game/screens/fade_manager.h"
#include "game/settings/links.h"

namespace vesk {

VESK_TYPE(MovesTitleVesk, VESK_FIELD(NetworkWindow), VESK_FIELD(KAKUSI), VESK_OP(KA15),
          VESK_OP(NewScene), VESK_OP(LoadScene), VESK_OP(PrivacyPolicyPUSH), VESK_OP(FollowTwitter),
          VESK_OP(FollowFacebook), VESK_OP(FollowYouTube))

namespace {
constexpr float kCoverSeconds = 3;
constexpr float kToRoomSeconds = 1;
constexpr const char* kRoomScene = "veskroom1";
}  // namespace

void MovesTitleVesk::on_start() {
  if (Object* w = NetworkWindow.get()) w->set_active(false);
  invoke("KA15", kCoverSeconds);
}

void MovesTitleVesk::KA15() {
  if (Object* cover = KAKUSI.get()) cover->set_active(false);
}

void MovesTitleVesk::on_update() {
  Device* device = services().device;
  if (!device) return;
  const bool offline = !device->network_reachable();
  if (Object* w = NetworkWindow.get()) w->set_active(offline);
  if (veskFlagManager* m = veskFlagManager::Instance(world())) m->flags[kFlagNoNetwork] = offline;
}

// Both starts fade first and destroy this controller last, all in the same frame: the flags
// are in place long before the room scene is created after the fade-out.
void MovesTitleVesk::NewScene() { start_room(false); }

void MovesTitleVesk::start_room(bool with_save) {
  FadeManager* fader = FadeManager::Instance(world());
  if (!fader) return;
  fader->LoadLevel(kRoomScene, kToRoomSeconds);
  veskFlagManager* progress = veskFlagManager::Instance(world());
  if (!progress) return;
  progress->ResetFlags();
  if (with_save) Load();
  destroy();
}

// A save holds every flag, and one made in the room always has the story's flag set (the
// story covers the room until it is closed), so a store of nothing but zeros holds no save.
static bool has_save(World& world) {
  Store* store = world.services().store;
  if (!store) return false;
  for (int i = 0; i < kProgressFlagCount; ++i)
    if (store->get(progress_key(i)) != 0) return true;
  return false;
}

void MovesTitleVesk::LoadScene() {
  if (!has_save(world())) {
    // A store that could not be read may well hold a save: the caption must not say there is
    // none. It reads over the fade-out, which starts in this same frame.
    const Store* store = world().services().store;
    const bool unread = store && !progress_was_read(store->status());
    CaptionVesk::show_in(world(), unread ? "CaptionSaveUnread" : "CaptionNoSave");
  }
  start_room(true);
}

void MovesTitleVesk::Load() { load_progress(world()); }

void MovesTitleVesk::open(std::string_view url) { open_link(world(), url); }

void MovesTitleVesk::PrivacyPolicyPUSH() {
  Device* device = services().device;
  const bool japanese = device && device->language() == Language::Japanese;
  open(japanese ? kLinkPrivacyPolicyJa : kLinkPrivacyPolicyEn);
}

void MovesTitleVesk::FollowTwitter() { open(kLinkTwitter); }
void MovesTitleVesk::FollowFacebook() { open(kLinkFacebook); }
void MovesTitleVesk::FollowYouTube() { open(kLinkYouTube); }

}  // namespace vesk
