#include "app/monkey_game.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "engine/reflect.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/vesk_flag_manager.h"
#include "game/puzzles/dial_lock.h"
#include "game/puzzles/veskbox1_answer.h"
#include "game/puzzles/veskbox2_answer.h"
#include "game/puzzles/veskbox3_answer.h"
#include "game/puzzles/veskbox4_answer.h"

namespace vesk {
namespace {

constexpr int kFirstSelectionFlag = 11;  // item n is selected while flag 10 + n is set
constexpr int kSlots = 10;

// The number that `name` continues with after `prefix`, or -1.
int number_after(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return -1;
  name.remove_prefix(prefix.size());
  int n = -1;
  std::from_chars(name.data(), name.data() + name.size(), n);
  return n;
}

// The progress flags as the pull of the controls reads them.
struct Progress {
  const veskFlagManager* flags = nullptr;
  std::span<const int> lock_views;  // the views of the locks whose guard is met
  bool set(int flag) const { return flags && flag >= 0 && flags->flags[flag]; }
  bool selected(int item) const {
    return item >= 1 && item <= kSlots && set(kFirstSelectionFlag + item - 1);
  }
};

// A dial lock draws taps to the dials that do not show their digit yet, and to its answer once
// all do; a lock its guard still keeps shut holds nothing for the player.
long lock_pull(const DialLock& lock, std::string_view op, const Progress& progress) {
  if (lock.design().guard != kNoLockFlag && !progress.set(lock.design().guard)) return 1;
  const std::span<const int> digits = lock.digits();
  bool right = lock.combination.size() == digits.size();
  for (size_t i = 0; right && i < digits.size(); ++i) right = digits[i] == lock.combination[i];
  if (op == "AnswerButton") return right ? 300 : 1;
  const int dial = number_after(op, "PushBotton") - 1;
  if (dial < 0 || dial >= static_cast<int>(digits.size())) return 1;
  return digits[dial] == lock.combination[dial] ? 1 : 100;
}

// The pull of one bound operation. The walkthroughs (tests/replays/) show what leads on:
// pick-ups, the use of the selected item where it can be used, the moves between views, the
// locks, the animations that open the way, saving, and the two endings; what leads away (a new
// game over the saved one, links, the quit dialog) pulls least. An item's slot pulls where that
// item can be used (`wanted`).
long op_pull(const Binding& b, const Progress& progress, const std::vector<int>& wanted) {
  const Component* target = b.target.get();
  if (!target || !b.op) return 1;
  const std::string_view type = target->type().name;
  const std::string_view op = b.op->name;
  if (const auto* lock = dynamic_cast<const DialLock*>(target))
    return lock_pull(*lock, op, progress);
  if (type == "MovesVesk") {
    if (op.starts_with("GameEnding")) return 1000;
    if (const int item = number_after(op, "Item"); item > 0) {
      if (op.find("get") != std::string_view::npos) return 300;
      return progress.selected(item) ? 300 : 1;
    }
    // Doors and passages (Idou) lead on more often than turning round within a view.
    if (op.starts_with("Idou") || op.starts_with("KAGI")) return 30;
    // The way to a lock that can open pulls like the pick-up behind it: nothing remembers that
    // a lock was opened, so a player who left it before taking what it held goes through its
    // dials again.
    if (op.starts_with("STAGE")) {
      const auto& views = progress.lock_views;
      return std::find(views.begin(), views.end(), b.op->extra) != views.end() ? 300 : 20;
    }
    return 5;
  }
  if (type.starts_with("VeskAmime")) return 60;
  if (type == "ItemWakuVesk") {
    if (op == "ITEM_CLOSE") return 20;
    const int item = number_after(op, "ITEM");
    if (item <= 0) return 1;
    if (progress.selected(item)) return 3;  // a second tap opens its close-up
    return std::find(wanted.begin(), wanted.end(), item) != wanted.end() ? 200 : 2;
  }
  if (type == "MoveAboutItemsVesk") return 2;
  if (type == "MovesTitleVesk") {
    if (op == "LoadScene") return 60;  // Continue keeps what was saved
    return 1;
  }
  if (type == "MovesWindowVesk") {
    if (op == "Save") return 60;
    if (op == "CloseStory" || op == "CloseHowtoplay" || op.ends_with("Close")) return 30;
    if (op == "MenuOpen") return 4;
    return 1;
  }
  if (type == "Daiarogu" || type == "TitleDaiarogu")
    return op == "PushNo" || op == "PushNoBot" ? 20 : 1;
  return 5;
}

const UiButton* button_of(const Object* o) { return o ? o->get<UiButton>() : nullptr; }

// The view a lock's dials lie on ("View019" holds lock 2's), once its guard is met.
void add_lock_view(const DialLock* lock, const veskFlagManager* flags, std::vector<int>& out) {
  if (!lock || !lock->object().parent()) return;
  const int guard = lock->design().guard;
  if (guard != kNoLockFlag && !(flags && flags->flags[guard])) return;
  if (const int view = number_after(lock->object().parent()->name(), "View"); view > 0)
    out.push_back(view);
}

void weigh(std::span<Object* const> controls, std::span<long> weights) {
  if (controls.empty()) return;
  const World& world = controls.front()->world();
  const veskFlagManager* flags = world.find<veskFlagManager>();
  static thread_local std::vector<int> lock_views;
  lock_views.clear();
  add_lock_view(world.find<Veskbox1Answer>(), flags, lock_views);
  add_lock_view(world.find<Veskbox2Answer>(), flags, lock_views);
  add_lock_view(world.find<Veskbox3Answer>(), flags, lock_views);
  add_lock_view(world.find<Veskbox4Answer>(), flags, lock_views);
  const Progress progress{flags, lock_views};
  // Items that a visible control would use; their slots pull for them.
  static thread_local std::vector<int> wanted;
  wanted.clear();
  for (const Object* o : controls)
    if (const UiButton* b = button_of(o))
      for (const Binding& bound : b->onClick)
        if (const Component* t = bound.target.get(); t && bound.op && t->type().name == "MovesVesk")
          if (std::string_view op = bound.op->name; op.find("use") != std::string_view::npos)
            if (const int item = number_after(op, "Item"); item > 0 && !progress.selected(item))
              wanted.push_back(item);
  for (size_t i = 0; i < controls.size(); ++i) {
    const UiButton* b = button_of(controls[i]);
    if (!b) continue;
    long pull = 0;
    for (const Binding& bound : b->onClick) pull = std::max(pull, op_pull(bound, progress, wanted));
    weights[i] = std::max(1L, pull);
  }
}

}  // namespace

MonkeyGame vesk_monkey_game() {
  MonkeyGame g;
  g.scenes = {"splash", "gdpr", "vesktitle", "veskroom1", "veskending1", "veskending2"};
  g.covers = {"Load1", "KURO"};
  g.flags = "flag";
  g.flag_owner = "veskFlagManager";
  g.selector = "ItemWakuVesk";
  g.frame = "Waku";
  g.slots = kSlots;
  g.first_selection_flag = kFirstSelectionFlag;
  g.weigh = weigh;
  return g;
}

}  // namespace vesk
