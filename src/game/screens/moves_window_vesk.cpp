#include "game/screens/moves_window_vesk.h"

#include <string>

#include "engine/log.h"
#include "engine/services/device.h"
#include "engine/services/store.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/screens/caption_vesk.h"
#include "game/settings/links.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

VESK_TYPE(MovesWindowVesk, VESK_FIELD(storywindow), VESK_FIELD(seikou), VESK_FIELD(SaveFailed),
          VESK_FIELD(Saving), VESK_FIELD(Howto), VESK_FIELD(Menuwindow), VESK_FIELD(NetworkWindow),
          VESK_FIELD(SNSwindow), VESK_FIELD(HINTwindow), VESK_FIELD(TITLEBACKWINDOW),
          VESK_OP(OpenHowtoplay), VESK_OP(CloseHowtoplay), VESK_OP(CloseStory), VESK_OP(MenuOpen),
          VESK_OP(MenuClose), VESK_OP(SNSOpen), VESK_OP(SNSClose), VESK_OP(HintOpen),
          VESK_OP(HintClose), VESK_OP(TitleBackOpen), VESK_OP(TitleBackClose), VESK_OP(Save),
          VESK_OP(OnBBSgoto), VESK_OP(FollowTwitter), VESK_OP(FollowFacebook),
          VESK_OP(FollowYouTube), VESK_OP(GamesApp), VESK_OP(HintYoutube))

namespace {

constexpr int kClickSound = 8;
constexpr int kSaveSound = 0;
constexpr float kSlideSeconds = 0.8f;
constexpr Vec3 kShown{0, 0, 0};

void set_active(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->set_active(on);
}

// Sets a progress flag; false (after the manager's "is nothing" line) if there is no store.
bool set_flag(World& world, int index, bool value) {
  veskFlagManager* m = veskFlagManager::Instance(world);
  if (!m) return false;
  m->flags[index] = value;
  return true;
}

}  // namespace

void MovesWindowVesk::hide_save_messages() {
  set_active(seikou, false);
  set_active(SaveFailed, false);
  set_active(Saving, false);
  failed_before_save_ = -1;
  landing_ = false;
}

void MovesWindowVesk::on_start() {
  set_active(NetworkWindow, false);
  hide_save_messages();
  veskFlagManager* m = veskFlagManager::Instance(world());
  if (!m) return;
  const bool howto_closed = m->flags[kFlagHowtoplayClosed];
  const bool story_closed = m->flags[kFlagStoryClosed];
  // Put in place at the first slide update, without motion and without sound.
  if (!howto_closed)
    if (Object* w = Howto.get()) world().slide(*w, kShown, 0);
  if (!story_closed)
    if (Object* w = storywindow.get()) world().slide(*w, kShown, 0);
}

void MovesWindowVesk::on_update() {
  // The save's writes were committed at the end of the frame that made it: if that commit
  // failed, the success message gives way to the failure notice.
  if (failed_before_save_ >= 0 && world().frame_count() > save_frame_) {
    if (world().failed_commits() > failed_before_save_) {
      set_active(seikou, false);
      set_active(Saving, false);
      set_active(SaveFailed, true);
      landing_ = false;
    }
    failed_before_save_ = -1;
  }
  // A storage that finishes later: the message waits for the commit's writes to land.
  if (landing_ && failed_before_save_ < 0) {
    const Store* store = services().store;
    const Store::Landing l = store ? store->landing() : Store::Landing::kFailed;
    if (l != Store::Landing::kOnTheWay) {
      landing_ = false;
      set_active(Saving, false);
      set_active(seikou, l == Store::Landing::kLanded);
      set_active(SaveFailed, l == Store::Landing::kFailed);
    }
  }
  Device* device = services().device;
  if (!device) return;
  const bool offline = !device->network_reachable();
  set_active(NetworkWindow, offline);
  set_flag(world(), kFlagNoNetwork, offline);
}

double MovesWindowVesk::next_update_due() const {
  return failed_before_save_ >= 0 ? 0 : World::kNever;
}

void MovesWindowVesk::click_and_slide(const Ref<Object>& window, Vec3 target, float seconds) {
  play_se(world(), kClickSound);
  if (Object* w = window.get()) world().slide(*w, target, seconds);
}

void MovesWindowVesk::OpenHowtoplay() { click_and_slide(Howto, kShown, kSlideSeconds); }

void MovesWindowVesk::CloseHowtoplay() {
  if (!set_flag(world(), kFlagHowtoplayClosed, true)) return;
  click_and_slide(Howto, {-3000, 0, 0}, kSlideSeconds);
}

// The story leaves at once: it covers the whole room and nothing should show through.
void MovesWindowVesk::CloseStory() {
  if (!set_flag(world(), kFlagStoryClosed, true)) return;
  click_and_slide(storywindow, {-7500, 0, 0}, 0);
}

void MovesWindowVesk::MenuOpen() { click_and_slide(Menuwindow, kShown, kSlideSeconds); }

void MovesWindowVesk::MenuClose() {
  play_se(world(), kClickSound);
  hide_save_messages();
  if (Object* w = Menuwindow.get()) world().slide(*w, {3000, 0, 0}, kSlideSeconds);
}

void MovesWindowVesk::SNSOpen() { click_and_slide(SNSwindow, kShown, kSlideSeconds); }

void MovesWindowVesk::SNSClose() {
  play_se(world(), kClickSound);
  hide_save_messages();
  if (Object* w = SNSwindow.get()) world().slide(*w, {-6500, 0, 0}, kSlideSeconds);
}

void MovesWindowVesk::HintOpen() { click_and_slide(HINTwindow, kShown, kSlideSeconds); }
void MovesWindowVesk::HintClose() { click_and_slide(HINTwindow, {-9000, 0, 0}, kSlideSeconds); }
void MovesWindowVesk::TitleBackOpen() { click_and_slide(TITLEBACKWINDOW, kShown, 0); }
void MovesWindowVesk::TitleBackClose() { click_and_slide(TITLEBACKWINDOW, {6500, 0, 0}, 0); }

// The message shows at once; the writes reach the disk with the frame's store commit, and a
// commit that fails puts the failure notice in its place in the next frame. A save that cannot
// reach the disk at all (no progress store in the scene, or a store that saves nothing this run)
// shows the failure notice at once.
// Where the store's writes land later (a browser's storage), "Saving…" shows until they have,
// then "Saved." or the failure notice: whether that storage takes them is known only then.
void MovesWindowVesk::Save() {
  const bool handed_over = save_progress(world());
  play_se(world(), kSaveSound);
  const Store* store = services().store;
  const bool later = handed_over && store && store->lands_later();
  const bool may_reach_disk = later || (handed_over && store && saves_reach_disk(store->status()));
  set_active(seikou, may_reach_disk && !later);
  set_active(Saving, later);
  set_active(SaveFailed, !may_reach_disk);
  failed_before_save_ = may_reach_disk ? world().failed_commits() : -1;
  save_frame_ = world().frame_count();
  landing_ = later;
}

void MovesWindowVesk::open(std::string_view url) { open_link(world(), url); }

void MovesWindowVesk::OnBBSgoto() { open(kLinkForum); }
void MovesWindowVesk::FollowTwitter() { open(kLinkTwitter); }
void MovesWindowVesk::FollowFacebook() { open(kLinkFacebook); }
void MovesWindowVesk::FollowYouTube() { open(kLinkYouTube); }
void MovesWindowVesk::GamesApp() { open(kLinkDeveloperPage); }
void MovesWindowVesk::HintYoutube() { open(kLinkHintVideo); }

}  // namespace vesk
