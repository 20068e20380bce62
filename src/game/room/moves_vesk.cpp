#include "game/room/moves_vesk.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/room/view_positions.h"
#include "game/screens/fade_manager.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

namespace {

// Every operation here is a test of the flags and a list of steps run in order, so each one
// below reads as the row of the room's design it comes from.
enum class Do : uint8_t {
  End,
  Set,           // progress flag n true
  Clear,         // progress flag n false
  HideFrame,     // the selection frame of slot n
  Sound,         // sound effect n
  View,          // view n on PanelRooms
  Closeup,       // close-up of running index n on PanelItems
  MusicPlay,     // KANKISEN from the start
  MusicStop,     // KANKISEN
  KeySteps,      // KAGI1 and KAGI2 later
  HideKey,       // AOKAGI
  SaveProgress,  // every progress flag to the store
};

// One action and its number; what n means depends on the action, and the music and key actions
// ignore it. The longest lists below, kItem5use1 and kItem6use1, fill eight of the ten places in
// Steps.
struct Step {
  Do what = Do::End;
  int n = 0;
};
using Steps = std::array<Step, 10>;  // ends at the first Do::End

constexpr Step set(int flag) { return {Do::Set, flag}; }
constexpr Step clear(int flag) { return {Do::Clear, flag}; }
constexpr Step hide_frame(int slot) { return {Do::HideFrame, slot}; }
constexpr Step se(int n) { return {Do::Sound, n}; }
constexpr Step view(int n) { return {Do::View, n}; }
constexpr Step closeup(int item, int b) { return {Do::Closeup, closeup_index(item, b)}; }
constexpr Step kMusicPlay{Do::MusicPlay};
constexpr Step kMusicStop{Do::MusicStop};
constexpr Step kKeySteps{Do::KeySteps};
constexpr Step kHideKey{Do::HideKey};
constexpr Step kSaveProgress{Do::SaveProgress};

constexpr int kNoFlag = -1;

// `then` when every tested flag is set (read in order, up to the first clear one), else
// `otherwise`. A rule without flags always runs `then`.
struct Rule {
  // A list left out is all Do::End, so that outcome does nothing: kItem2use1 without item 2 in
  // hand has no effect.
  int a = kNoFlag, b = kNoFlag;
  Steps then{}, otherwise{};
};

// A move on two flags with its own outcome for each of the four cases.
struct FourWay {
  // The lists are filled by position, and neither stands before b_only. In kIdou06 the empty
  // fourth list is therefore the case where kFlagIdou07Visited is set and kFlagItem7Used is not.
  int a, b;
  Steps both, a_only, neither, b_only;
};

// Both delays count from the moment kKeySteps runs, so the key disappears at 2 s and view 89
// follows one second later.
constexpr float kKagi1Seconds = 2;
constexpr float kKagi2Seconds = 3;
constexpr float kEndingFadeSeconds = 3;
constexpr int kEndingSound1 = 16;
constexpr int kEndingSound2 = 22;
constexpr int kPickupSound = 1;
constexpr int kKeySound = 29;

// The key sequence's two steps: rows of the table below, and called later by name (KeySteps).
constexpr std::string_view kKagi1 = "KAGI1";
constexpr std::string_view kKagi2 = "KAGI2";

constexpr Step kPickup = se(kPickupSound);

// Every operation of the room but the endings, each under the one name that content binds: the
// type's table is made from this list, and so is looking ahead.
struct NamedRule {
  std::string_view name;
  std::variant<Rule, FourWay> rule;
};
constexpr NamedRule kRules[] = {
    // ---- moves ----
    {"LRbox1vesk", Rule{kFlagPicked3, kNoFlag, {view(118), se(4)}, {view(112)}}},
    {"Idou01vesk", Rule{kFlagItem1SecondForm, kNoFlag, {closeup(10, 4)}, {closeup(10, 3)}}},
    {"Idou02vesk", Rule{kFlagPicked5, kNoFlag, {view(7)}, {view(5)}}},
    {"Idou03vesk", Rule{kFlagItem4SecondUse, kNoFlag, {view(12)}, {view(11)}}},
    {"Idou04vesk", Rule{kFlagItem1FirstForm, kNoFlag, {view(18)}, {view(15)}}},
    {"Idou05vesk", Rule{kFlagPicked4, kNoFlag, {view(23)}, {view(20)}}},
    {"Idou06quil", FourWay{kFlagItem7Used,
                           kFlagIdou07Visited,
                           {view(34), se(13)},
                           {view(33), se(13)},
                           {view(32), se(13)},
                           {}}},
    // The first call sets flag 108; later calls do nothing.
    {"Idou07vesk",
     Rule{kFlagIdou07Visited, kNoFlag, {}, {set(kFlagIdou07Visited), view(34), se(15)}}},
    {"Idou08vesk", FourWay{kFlagLock3Open,
                           kFlagIdou07Visited,
                           {view(36), se(16), kMusicPlay},
                           {view(36), se(16)},
                           {view(35)},
                           {view(35)}}},
    {"Idou09vesk", Rule{kNoFlag, kNoFlag, {view(24), kMusicStop}, {}}},
    {"Idou10quil", Rule{kFlagSequence2Started, kNoFlag, {view(38), se(11)}, {view(37)}}},
    {"Idou11vesk", Rule{kFlagIdou07Visited, kNoFlag, {view(43)}, {}}},
    {"Idou12vesk", Rule{kFlagSequence2Started, kNoFlag, {view(55)}, {view(54)}}},
    {"Idou13vesk", Rule{kFlagPicked2, kNoFlag, {view(63), se(19)}, {view(56)}}},
    {"Idou14vesk",
     FourWay{kFlagSequence3Started, kFlagPicked8, {view(67)}, {view(66)}, {view(65)}, {}}},
    {"Idou15vesk", Rule{kFlagItem4ThirdUse, kNoFlag, {view(73)}, {view(71)}}},
    {"Idou16vesk", Rule{kFlagItem1FirstFormUsed, kNoFlag, {view(78), se(22)}, {view(77)}}},
    {"Idou17vesk", Rule{kFlagPicked10, kNoFlag, {view(81), se(23)}, {view(80), se(23)}}},
    {"Idou18vesk", Rule{kFlagItem8Used, kNoFlag, {view(83)}, {view(82)}}},
    {"Idou19vesk", Rule{kFlagItem1SecondFormUsed, kNoFlag, {view(89), se(27)}, {view(87), se(27)}}},
    {"Idou20vesk", Rule{kFlagSequence3Started, kNoFlag, {}, {view(91), se(6)}}},
    {"Idou21vesk", Rule{kFlagPicked6, kNoFlag, {view(108), se(10)}, {view(106)}}},
    {"Idou22vesk", Rule{kFlagPicked3, kNoFlag, {view(111), se(11)}, {view(110), se(11)}}},
    {"Idou23vesk", Rule{kFlagPicked7, kNoFlag, {view(119), se(10)}, {view(112)}}},
    {"Idou24vesk", Rule{kFlagItem1SecondFormUsed, kNoFlag, {view(90)}, {}}},
    // The room sound from the start.
    {"MizuPlay", Rule{.then = {kMusicPlay}}},
    {"MizuStop", Rule{.then = {kMusicStop}}},
    // Every progress flag to the store.
    {"Save", Rule{.then = {kSaveProgress}}},

    // ---- pickups: flag writes, the pickup sound, then the strips ----
    {"Item1get1vesk", Rule{.then = {set(kFlagItem1FirstForm), set(kFlagObtained1), kPickup,
                                    view(18), closeup(1, 1)}}},
    // Item 1 back in its second form.
    {"Item1get2vesk",
     Rule{.then = {set(kFlagItem1SecondForm), clear(kFlagUsedUp1), kPickup, closeup(1, 2)}}},
    {"Item2get1vesk",
     Rule{.then = {set(kFlagObtained2), set(kFlagPicked2), kPickup, closeup(2, 1), view(63)}}},
    {"Item3get1vesk",
     Rule{.then = {set(kFlagPicked3), set(kFlagObtained3), kPickup, closeup(3, 1), view(111)}}},
    {"Item4get1vesk",
     Rule{.then = {set(kFlagObtained4), set(kFlagPicked4), kPickup, closeup(4, 1), view(23)}}},
    {"Item5get1vesk",
     Rule{.then = {set(kFlagObtained5), set(kFlagPicked5), kPickup, closeup(5, 1), view(7)}}},
    {"Item6get1vesk",
     Rule{.then = {set(kFlagObtained6), set(kFlagPicked6), kPickup, view(108), closeup(6, 1)}}},
    {"Item7get1vesk",
     Rule{.then = {set(kFlagObtained7), set(kFlagPicked7), kPickup, closeup(7, 1), view(119)}}},
    {"Item8get1vesk",
     Rule{.then = {set(kFlagObtained8), set(kFlagPicked8), kPickup, closeup(8, 1), view(70)}}},
    // Sets item 9 without its pickup flag 87, so the close-up viewer and Item9use1vesk ignore it.
    {"Item9get1quil", Rule{.then = {set(kFlagObtained9), set(kFlagItem9get1quilDone), kPickup,
                                    closeup(9, 1), view(130)}}},
    {"Item10get1vesk",
     Rule{.then = {set(kFlagObtained10), set(kFlagPicked10), kPickup, closeup(10, 1), view(81)}}},

    // ---- uses: the item in hand, then its pickup flag ----
    {"Item1use1vesk", Rule{kFlagSelected1,
                           kFlagItem1FirstForm,
                           {set(kFlagItem1FirstFormUsed), set(kFlagUsedUp1), clear(kFlagSelected1),
                            hide_frame(1), se(4), view(76)}}},
    {"Item1use2vesk", Rule{kFlagSelected1,
                           kFlagItem1SecondForm,
                           {set(kFlagItem1SecondFormUsed), set(kFlagUsedUp1), clear(kFlagSelected1),
                            hide_frame(1), view(88), se(28), kKeySteps}}},
    {"Item1use3vesk", Rule{kFlagSelected1, kFlagItem1SecondForm, {se(4), view(100)}}},
    {"Item2use1vesk", Rule{kFlagSelected2, kFlagPicked2, {se(4), view(103)}}},
    {"Item3use1vesk", Rule{kFlagSelected3, kFlagPicked3, {se(12), view(29)}}},
    {"Item4use1vesk", Rule{kFlagSelected4, kFlagPicked4, {se(1), view(6)}, {view(4)}}},
    {"Item4use2vesk",
     Rule{kFlagSelected4, kFlagPicked4, {set(kFlagItem4SecondUse), se(1), view(12)}, {view(10)}}},
    {"Item4use3vesk",
     Rule{kFlagSelected4, kFlagPicked4, {set(kFlagItem4ThirdUse), se(20), view(73)}}},
    // Either half of the pair uses up both and grants item 9; only its own frame goes.
    {"Item5use1vesk",
     Rule{kFlagSelected5,
          kFlagPicked5,
          {set(kFlagItem9Made), set(kFlagObtained9), set(kFlagUsedUp5), set(kFlagUsedUp6),
           clear(kFlagSelected5), hide_frame(5), se(1), closeup(9, 1)}}},
    {"Item6use1vesk",
     Rule{kFlagSelected6,
          kFlagPicked6,
          {set(kFlagItem9Made), set(kFlagObtained9), set(kFlagUsedUp5), set(kFlagUsedUp6),
           clear(kFlagSelected6), hide_frame(6), se(1), closeup(9, 1)}}},
    {"Item7use1vesk", Rule{kFlagSelected7,
                           kFlagPicked7,
                           {set(kFlagItem7Used), set(kFlagUsedUp7), clear(kFlagSelected7),
                            hide_frame(7), se(14), view(33)}}},
    {"Item8use1vesk", Rule{kFlagSelected8,
                           kFlagPicked8,
                           {set(kFlagItem8Used), set(kFlagUsedUp8), clear(kFlagSelected8),
                            hide_frame(8), se(24), view(83)}}},
    {"Item9use1vesk",
     Rule{kFlagSelected9, kFlagItem9Made, {set(kFlagItem10SecondForm), se(9), closeup(10, 2)}}},
    // Tests flag 94, which nothing sets, and keeps item 10 selected after using it up.
    {"Item10use1quil", Rule{kFlagSelected10,
                            kFlagItem10use1quilGuard,
                            {set(kFlagItem10use1quilDone), set(kFlagUsedUp10), hide_frame(10),
                             se(kPickupSound), closeup(8, 2)}}},

    // ---- the key sequence, scheduled by Item1use2vesk ----
    {kKagi1, Rule{.then = {kHideKey, se(kKeySound)}}},
    {kKagi2, Rule{.then = {view(89)}}},
};

// Flags through the manager on every access; false when it is missing (already logged).
bool read_flag(World& w, int index, bool& value) {
  veskFlagManager* m = veskFlagManager::Instance(w);
  // value keeps what it held before, so callers have to look at the result first.
  if (!m) return false;
  value = m->flags[index];
  return true;
}

bool write_flag(World& w, int index, bool value) {
  veskFlagManager* m = veskFlagManager::Instance(w);
  if (!m) return false;
  m->flags[index] = value;
  return true;
}

// Indexed by slot - 1, so the order here must follow the slot numbers: slot 10 is element 9.
Ref<Object> MovesVesk::*const kFrames[kItemCount] = {
    &MovesVesk::Waku1, &MovesVesk::Waku2, &MovesVesk::Waku3, &MovesVesk::Waku4, &MovesVesk::Waku5,
    &MovesVesk::Waku6, &MovesVesk::Waku7, &MovesVesk::Waku8, &MovesVesk::Waku9, &MovesVesk::Waku10};

// A reference the scene left empty is skipped and the remaining steps still run.
void deactivate(const Ref<Object>& o) {
  if (Object* p = o.get()) p->set_active(false);
}

void run_steps(MovesVesk& m, const Steps& steps) {
  World& w = m.world();
  for (const Step& s : steps) {
    switch (s.what) {
      case Do::End:
        return;
      case Do::Set:
      case Do::Clear:
        if (!write_flag(w, s.n, s.what == Do::Set)) return;
        break;
      case Do::HideFrame:
        deactivate(m.*kFrames[s.n - 1]);
        break;
      case Do::Sound:
        play_se(w, s.n);
        break;
      case Do::View:
        m.show_view(s.n);
        break;
      case Do::Closeup:
        m.show_closeup(s.n);
        break;
      case Do::MusicPlay:
        if (MusicPlayerVesk* p = m.KANKISEN.get()) p->Play();
        break;
      case Do::MusicStop:
        if (MusicPlayerVesk* p = m.KANKISEN.get()) p->Stop();
        break;
      case Do::KeySteps:
        m.invoke(kKagi1, kKagi1Seconds);
        m.invoke(kKagi2, kKagi2Seconds);
        break;
      case Do::HideKey:
        deactivate(m.AOKAGI);
        break;
      case Do::SaveProgress:
        save_progress(w);
        break;
    }
  }
}

// The steps a rule takes with the flags as they are; null when the flags cannot be read.
const Steps* chosen(World& w, const Rule& r) {
  // Starts true so that a rule without flags takes then.
  bool holds = true;
  for (int flag : {r.a, r.b}) {
    // Once one flag reads false the other is skipped, as reading it would overwrite holds: with
    // item 1 not selected, kItem1use2 must fail even if the second form is set.
    if (flag == kNoFlag || !holds) continue;
    if (!read_flag(w, flag, holds)) return nullptr;
  }
  // Points into the rule itself, so the rule must outlive the use of the list; the tables are
  // constants and do.
  return holds ? &r.then : &r.otherwise;
}

const Steps* chosen(World& w, const FourWay& r) {
  bool a = false, b = false;
  // Both flags are needed whatever the first one says, since each of the four pairs has its own
  // list.
  if (!read_flag(w, r.a, a) || !read_flag(w, r.b, b)) return nullptr;
  return a ? (b ? &r.both : &r.a_only) : (b ? &r.b_only : &r.neither);
}

void run(MovesVesk& m, const NamedRule& r) {
  std::visit(
      [&](const auto& rule) {
        if (const Steps* s = chosen(m.world(), rule)) run_steps(m, *s);
      },
      r.rule);
}

constexpr bool names_unique() {
  for (size_t i = 0; i < std::size(kRules); ++i)
    for (size_t j = i + 1; j < std::size(kRules); ++j)
      if (kRules[i].name == kRules[j].name) return false;
  return true;
}
static_assert(names_unique(), "two rows of kRules share a name");

const NamedRule* find_rule(std::string_view name) {
  for (const NamedRule& r : kRules)
    if (r.name == name) return &r;
  return nullptr;
}

// One operation a row, its number the row's, as add_view_ops does for the views.
void add_rule_ops(TypeInfo& info) {
  for (int row = 0; row < static_cast<int>(std::size(kRules)); ++row)
    info.ops.push_back(
        {std::string(kRules[row].name),
         [](Component& c, float, int n) { run(static_cast<MovesVesk&>(c), kRules[n]); }, row});
}

}  // namespace

VESK_TYPE(MovesVesk, VESK_FIELD(PanelRooms), VESK_FIELD(PanelItems), VESK_FIELD(Waku1),
          VESK_FIELD(Waku2), VESK_FIELD(Waku3), VESK_FIELD(Waku4), VESK_FIELD(Waku5),
          VESK_FIELD(Waku6), VESK_FIELD(Waku7), VESK_FIELD(Waku8), VESK_FIELD(Waku9),
          VESK_FIELD(Waku10), VESK_FIELD(KANKISEN), VESK_FIELD(AOKAGI),
          VESK_OPS(add_view_ops<&MovesVesk::show_view>),
          VESK_OPS(add_closeup_ops<&MovesVesk::show_closeup>), VESK_OPS(add_rule_ops),
          VESK_OP(GameEnding1), VESK_OP(GameEnding2))

void MovesVesk::leads_to(const OpInfo& op, std::vector<Placement>& out) const {
  auto view_at = [&](int n) {
    if (Object* o = PanelRooms.get(); o && valid_view(n)) out.push_back({o, view_position(n)});
  };
  auto closeup_at = [&](int k) {
    if (Object* o = PanelItems.get(); o && valid_closeup(k))
      out.push_back({o, closeup_position(k)});
  };
  std::string_view name = op.name;
  if (name.starts_with("STAGE")) return view_at(op.extra);
  if (name.starts_with("ITEM")) return closeup_at(op.extra);
  const NamedRule* r = find_rule(name);
  if (!r) return;
  const Steps* steps = std::visit([&](const auto& rule) { return chosen(world(), rule); }, r->rule);
  if (!steps) return;
  for (const Step& s : *steps) {
    if (s.what == Do::End) break;
    if (s.what == Do::View) view_at(s.n);
    if (s.what == Do::Closeup) closeup_at(s.n);
  }
}

// The STAGE operations and the View steps both come through here, so a direct jump and a rule move
// the room in the same way.
void MovesVesk::show_view(int view) { show_view_on(PanelRooms, view); }
void MovesVesk::show_closeup(int index) { show_closeup_on(PanelItems, index); }

void MovesVesk::GameEnding1() { end_game(kEndingSound1, "veskending1"); }
void MovesVesk::GameEnding2() { end_game(kEndingSound2, "veskending2"); }

// Destroying the controller drops its pending KAGI calls; the rest of the room runs on until
// the fade loads the ending.
void MovesVesk::end_game(int sound, const char* scene) {
  play_se(world(), sound);
  FadeManager* fader = FadeManager::Instance(world());
  // Without a fader the ending sound has played, but the controller stays alive and the room
  // remains playable.
  if (!fader) return;
  fader->LoadLevel(scene, kEndingFadeSeconds);
  destroy();
}

}  // namespace vesk
