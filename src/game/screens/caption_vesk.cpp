#include "game/screens/caption_vesk.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/services/device.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"

namespace vesk {

VESK_TYPE(CaptionVesk, VESK_FIELD(CaptionBox), VESK_FIELD(MoreCaptions), VESK_FIELD(PanelRooms),
          VESK_FIELD(PanelItems), VESK_FIELD(Seconds))

namespace {

constexpr float kStripStep = 2500;

// What a tap that changed nothing ran into, by the operation its spot is bound to, or for a
// view's bare picture by the view's object; a rule with a flag holds only while that flag is
// clear (unless_flag) or set (if_flag). An item in hand on a use spot that took nothing from it
// gets NoFit whatever the table says, and on a view or a close-up the table does not name; an
// empty hand on a use spot no rule names gets NeedsItem, and a bare view with a line of its own
// (CaptionLookNNN) says what it shows.
struct TapRule {
  std::string_view what;
  std::string_view caption;
  int unless_flag = -1;
  int if_flag = -1;
};
constexpr TapRule kTapRules[] = {
    {"Item1use1vesk", "CaptionLocked"},  // the roll-top desk's keyhole
    {"Item1use2vesk", "CaptionLocked"},  // the trapdoor's blue padlock
    {"Idou24vesk", "CaptionLocked"},     // the trapdoor's ring while padlocked
    // The burner under the switch cabinet, cold until the lantern relights it.
    {"Item4use3vesk", "CaptionBurnerCold", kFlagItem4ThirdUse},
    {"Item4use3vesk", "CaptionBurnerLit", -1, kFlagItem4ThirdUse},
    {"Idou11vesk", "CaptionFrozen"},      // the roof vent shut under snow
    {"AnswerButton", "CaptionWontOpen"},  // a dial lock that refused its dials
    {"View054", "CaptionFrozen"},         // the front door up close
    {"View065", "CaptionFrozen"},         // the coal chute's hatch
    {"View071", "CaptionFrozen"},         // the switch cabinet
    {"View072", "CaptionFrozen"},         // its dials
    {"View082", "CaptionHopperEmpty"},    // the stove and its damper before the coal
    {"View024", "CaptionMetersDark"},     // the open cabinet, its lever not yet pulled
    // The endings: the screen fades for a while before the next one comes, so say it has begun.
    {"GameEnding1", "CaptionEnding1"},
    {"GameEnding2", "CaptionEnding2"},
};

// A jump the rules make by themselves says what just happened: once the flag has turned on in
// this scene, the first time the view comes up.
struct JumpRule {
  int flag;
  int view;
  std::string_view caption;
};
constexpr JumpRule kJumpRules[] = {
    {kFlagItem4SecondUse, 12, "CaptionSealMelted"},         // the lantern on the wax seal
    {kFlagSequence2Started, 83, "CaptionStoveLit"},         // the damper lever
    {kFlagSequence3Started, 90, "CaptionChuteOpen"},        // the chute's chain
    {kFlagItem1SecondFormUsed, 89, "CaptionTrapdoorOpen"},  // the blue padlock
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
  // What a continued game had done already is no jump of this visit.
  if (veskFlagManager* m = veskFlagManager::Instance(world()))
    for (size_t i = 0; i < std::size(kJumpRules); ++i)
      jump_flags_[i] = m->flags[static_cast<size_t>(kJumpRules[i].flag)];
}

void CaptionVesk::hide() {
  showing_ = {};
  if (Object* box = CaptionBox.get()) box->set_active(false);
  if (Object* box = MoreCaptions.get()) box->set_active(false);
}

Object* CaptionVesk::line(std::string_view key) const {
  for (const Ref<Object>* r : {&CaptionBox, &MoreCaptions})
    if (Object* box = r->get())
      if (Object* l = box->child(key)) return l;
  return nullptr;
}

void CaptionVesk::show(std::string_view key) {
  Object* shown = line(key);
  if (!shown) {
    if (CaptionBox) log_error("CaptionVesk: no caption " + std::string(key));
    return;
  }
  for (const Ref<Object>* r : {&CaptionBox, &MoreCaptions})
    if (Object* box = r->get()) {
      bool holds = false;
      for (const auto& c : box->children()) {
        c->set_active(c.get() == shown);
        holds = holds || c.get() == shown;
      }
      box->set_active(holds);
    }
  showing_ = shown->name();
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
  follow_jumps();
}

void CaptionVesk::follow_jumps() {
  const Object* rooms = PanelRooms.get();
  veskFlagManager* m = veskFlagManager::Instance(world());
  if (!rooms || !m) return;
  for (size_t i = 0; i < std::size(kJumpRules); ++i) {
    const JumpRule& j = kJumpRules[i];
    const bool on = m->flags[static_cast<size_t>(j.flag)];
    if (on && !jump_flags_[i]) jumps_armed_[i] = true;  // turned on since the last update
    jump_flags_[i] = on;
    if (!jumps_armed_[i] || std::lround(-rooms->position().x / kStripStep) + 1 != j.view) continue;
    jumps_armed_[i] = false;
    show(j.caption);
  }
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
    const bool bare = what.starts_with("View") || what.starts_with("Closeup");
    if (held && is_use(what)) {
      caption = "CaptionNoFit";
      return;
    }
    // A view's own line says more than that the item has no use there (a frozen door).
    for (const TapRule& r : kTapRules) {
      if (r.what != what) continue;
      if (r.unless_flag >= 0 && flags_[static_cast<size_t>(r.unless_flag)]) continue;
      if (r.if_flag >= 0 && !flags_[static_cast<size_t>(r.if_flag)]) continue;
      caption = r.caption;
      return;
    }
    if (held && bare) {
      caption = "CaptionNoFit";
    } else if (is_use(what)) {
      caption = "CaptionNeedsItem";
    } else if (what.starts_with("View") && what.size() == 7) {
      look_key_.assign("CaptionLook").append(what.substr(4));
      if (line(look_key_)) caption = look_key_;
    }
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
