#include "game/screens/caption_vesk.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/services/device.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(CaptionVesk, VESK_FIELD(CaptionBox), VESK_FIELD(PanelRooms), VESK_FIELD(PanelItems),
          VESK_FIELD(Seconds))

namespace {

constexpr float kStripStep = 2500;

// What a tap that changed nothing ran into, by the operation its spot is bound to, or for a
// view's bare picture by the view's object. An item in hand on a use spot that took nothing
// from it gets NoFit instead, whatever the table says.
struct TapRule {
  std::string_view what;
  std::string_view caption;
};
constexpr TapRule kTapRules[] = {
    {"Item1use1vesk", "CaptionLocked"},  // the roll-top desk's keyhole
    {"Item1use2vesk", "CaptionLocked"},  // the trapdoor's blue padlock
    {"Idou24vesk", "CaptionLocked"},     // the trapdoor's ring while padlocked
    {"Item4use3vesk", "CaptionFrozen"},  // the switch cabinet under its ice
    {"Idou11vesk", "CaptionFrozen"},     // the roof vent shut under snow
    {"View054", "CaptionFrozen"},        // the front door up close
    {"View037", "CaptionFrozen"},        // the pond
    {"View065", "CaptionFrozen"},        // the coal chute's hatch
    {"View071", "CaptionFrozen"},        // the switch cabinet
    {"View072", "CaptionFrozen"},        // its dials
};

bool is_use(std::string_view op) {
  return op.starts_with("Item") && op.find("use") != std::string_view::npos;
}

// The caption of the item whose close-up is k on the strip: three close-ups each for items 1
// to 7, four for 8 and 9, twelve for 10; items 1 and 10 have two forms.
std::string_view closeup_caption(int k) {
  static constexpr std::string_view kItems[] = {
      "CaptionItem1a", "CaptionItem1b", "CaptionItem2",   "CaptionItem3",
      "CaptionItem4",  "CaptionItem5",  "CaptionItem6",   "CaptionItem7",
      "CaptionItem8",  "CaptionItem9",  "CaptionItem10a", "CaptionItem10b"};
  if (k < 0 || k > 40) return {};
  if (k == 0) return kItems[0];
  if (k < 3) return kItems[1];
  if (k < 21) return kItems[1 + k / 3];
  if (k < 25) return kItems[8];
  if (k < 29) return kItems[9];
  return k == 29 ? kItems[10] : kItems[11];
}

}  // namespace

void CaptionVesk::show_in(World& world, std::string_view key) {
  if (CaptionVesk* c = world.find<CaptionVesk>()) c->show(key);
}

void CaptionVesk::on_start() {
  taps_seen_ = world().tap_count();
  snapshot();
}

void CaptionVesk::hide() {
  showing_ = {};
  if (Object* box = CaptionBox.get()) box->set_active(false);
}

void CaptionVesk::show(std::string_view key) {
  Object* box = CaptionBox.get();
  if (!box) return;
  Object* line = box->child(key);
  if (!line) {
    log_error("CaptionVesk: no caption " + std::string(key));
    return;
  }
  for (const auto& c : box->children()) c->set_active(c.get() == line);
  box->set_active(true);
  showing_ = line->name();
  hide_at_ = world().time() + Seconds;
}

void CaptionVesk::on_update() {
  if (first_update_) {
    // The lines are authored active so that their localisers run at the scene's start; every
    // start has run by the first update.
    first_update_ = false;
    if (showing_.empty()) hide();
  }
  if (!showing_.empty() && world().time() >= hide_at_) hide();
  if (world().tap_count() != taps_seen_) {
    taps_seen_ = world().tap_count();
    if (PanelRooms && !changed_since_snapshot()) answer_tap();
  }
  follow_closeup();
}

double CaptionVesk::next_update_due() const {
  if (first_update_) return 0;
  return showing_.empty() ? World::kNever : hide_at_;
}

// The end of the frame: whatever the next taps change shows against this.
void CaptionVesk::on_overlay() { snapshot(); }

void CaptionVesk::snapshot() {
  if (Object* r = PanelRooms.get()) rooms_at_ = r->position();
  if (Object* i = PanelItems.get()) items_at_ = i->position();
  if (!PanelRooms) return;
  if (veskFlagManager* m = veskFlagManager::Instance(world()))
    std::copy_n(m->flags.begin(), flags_.size(), flags_.begin());
}

bool CaptionVesk::changed_since_snapshot() const {
  if (!world().pending_scene().empty()) return true;
  const Object* r = PanelRooms.get();
  const Object* i = PanelItems.get();
  auto moved = [](Vec3 a, Vec3 b) { return a.x != b.x || a.y != b.y; };
  if ((r && moved(r->position(), rooms_at_)) || (i && moved(i->position(), items_at_))) return true;
  veskFlagManager* m = veskFlagManager::Instance(world());
  if (!m) return true;
  // Flag 0 follows the network, whatever the player does.
  for (size_t k = 1; k < flags_.size(); ++k)
    if (m->flags[k] != flags_[k]) return true;
  return false;
}

void CaptionVesk::answer_tap() {
  Object* hit = world().hit(world().last_tap());
  if (!hit) return;
  bool held = false;
  for (int n = 1; n <= 10; ++n) held = held || flags_[static_cast<size_t>(flag_selected(n))];
  std::string_view caption;
  auto consider = [&](std::string_view what) {
    if (!caption.empty()) return;
    if (held && is_use(what)) {
      caption = "CaptionNoFit";
      return;
    }
    for (const TapRule& r : kTapRules)
      if (r.what == what) caption = r.caption;
  };
  if (const UiButton* button = hit->get<UiButton>()) {
    for (const Binding& b : button->onClick)
      if (b.op) consider(b.op->name);
  } else {
    consider(hit->name());
  }
  if (!caption.empty()) show(caption);
}

// An item's name comes up with its close-up, and again only when another item's close-up does.
void CaptionVesk::follow_closeup() {
  const Object* items = PanelItems.get();
  if (!items) return;
  const float x = items->position().x;
  const int k = x < 0 ? -1 : static_cast<int>(std::lround(x / kStripStep));
  std::string_view caption = closeup_caption(k);
  if (caption == closeup_caption_) return;
  closeup_caption_ = caption;
  if (!caption.empty()) show(caption);
}

bool open_link(World& world, std::string_view url) {
  Device* device = world.services().device;
  if (!device) {
    log_error("no device to open " + std::string(url));
    return false;
  }
  const bool opened = device->open_url(url);
  CaptionVesk::show_in(world, opened ? "CaptionLinkOpened" : "CaptionLinkFailed");
  return opened;
}

}  // namespace vesk
