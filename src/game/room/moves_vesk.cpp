#include "game/room/moves_vesk.h"

#include <array>
#include <cstdint>

#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "game/room/view_positions.h"
#include "game/screens/fade_manager.h"
#include "game/sound/vesk_audio_manager.h"

namespace vesk {

VESK_TYPE(MovesVesk, VESK_FIELD(PanelRooms), VESK_FIELD(PanelItems), VESK_FIELD(Waku1),
          VESK_FIELD(Waku2), VESK_FIELD(Waku3), VESK_FIELD(Waku4), VESK_FIELD(Waku5),
          VESK_FIELD(Waku6), VESK_FIELD(Waku7), VESK_FIELD(Waku8), VESK_FIELD(Waku9),
          VESK_FIELD(Waku10), VESK_FIELD(KANKISEN), VESK_FIELD(AOKAGI),
          VESK_OPS(add_view_ops<&MovesVesk::show_view>),
          VESK_OPS(add_closeup_ops<&MovesVesk::show_closeup>), VESK_OP(LRbox1vesk),
          VESK_OP(Idou01vesk), VESK_OP(Idou02vesk), VESK_OP(Idou03vesk), VESK_OP(Idou04vesk),
          VESK_OP(Idou05vesk), VESK_OP(Idou06quil), VESK_OP(Idou07vesk), VESK_OP(Idou08vesk),
          VESK_OP(Idou09vesk), VESK_OP(Idou10quil), VESK_OP(Idou11vesk), VESK_OP(Idou12vesk),
          VESK_OP(Idou13vesk), VESK_OP(Idou14vesk), VESK_OP(Idou15vesk), VESK_OP(Idou16vesk),
          VESK_OP(Idou17vesk), VESK_OP(Idou18vesk), VESK_OP(Idou19vesk), VESK_OP(Idou20vesk),
          VESK_OP(Idou21vesk), VESK_OP(Idou22vesk), VESK_OP(Idou23vesk), VESK_OP(Idou24vesk),
          VESK_OP(MizuPlay), VESK_OP(MizuStop), VESK_OP(Save), VESK_OP(Item1get1vesk),
          VESK_OP(Item1get2vesk), VESK_OP(Item2get1vesk), VESK_OP(Item3get1vesk),
          VESK_OP(Item4get1vesk), VESK_OP(Item5get1vesk), VESK_OP(Item6get1vesk),
          VESK_OP(Item7get1vesk), VESK_OP(Item8get1vesk), VESK_OP(Item9get1quil),
          VESK_OP(Item10get1vesk), VESK_OP(Item1use1vesk), VESK_OP(Item1use2vesk),
          VESK_OP(Item1use3vesk), VESK_OP(Item2use1vesk), VESK_OP(Item3use1vesk),
          VESK_OP(Item4use1vesk), VESK_OP(Item4use2vesk), VESK_OP(Item4use3vesk),
          VESK_OP(Item5use1vesk), VESK_OP(Item6use1vesk), VESK_OP(Item7use1vesk),
          VESK_OP(Item8use1vesk), VESK_OP(Item9use1vesk), VESK_OP(Item10use1quil), VESK_OP(KAGI1),
          VESK_OP(KAGI2), VESK_OP(GameEnding1), VESK_OP(GameEnding2))

namespace {

// Every operation here is a test of the flags and a list of steps run in order, so each one
// below reads as the row of the room's design it comes from.
enum class Do : uint8_t {
  End,
  Set,        // progress flag n true
  Clear,      // progress flag n false
  HideFrame,  // the selection frame of slot n
  Sound,      // sound effect n
  View,       // view n on PanelRooms
  Closeup,    // close-up of running index n on PanelItems
  MusicPlay,  // KANKISEN from the start
  MusicStop,  // KANKISEN
  KeySteps,   // KAGI1 and KAGI2 later
  HideKey,    // AOKAGI
};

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

constexpr int kNoFlag = -1;

// `then` when every tested flag is set (read in order, up to the first clear one), else
// `otherwise`. A rule without flags always runs `then`.
struct Rule {
  int a = kNoFlag, b = kNoFlag;
  Steps then{}, otherwise{};
};

// A move on two flags with its own outcome for each of the four cases.
struct FourWay {
  int a, b;
  Steps both, a_only, neither, b_only;
};

constexpr float kKagi1Seconds = 2;
constexpr float kKagi2Seconds = 3;
constexpr float kEndingFadeSeconds = 3;
constexpr int kEndingSound1 = 16;
constexpr int kEndingSound2 = 22;
constexpr int kPickupSound = 1;
constexpr int kKeySound = 29;

// ---- moves ----
constexpr Rule kLRbox1{kFlagPicked3, kNoFlag, {view(118), se(4)}, {view(112)}};
constexpr Rule kIdou01{kFlagItem1SecondForm, kNoFlag, {closeup(10, 4)}, {closeup(10, 3)}};
constexpr Rule kIdou02{kFlagPicked5, kNoFlag, {view(7)}, {view(5)}};
constexpr Rule kIdou03{kFlagItem4SecondUse, kNoFlag, {view(12)}, {view(11)}};
constexpr Rule kIdou04{kFlagItem1FirstForm, kNoFlag, {view(18)}, {view(15)}};
constexpr Rule kIdou05{kFlagPicked4, kNoFlag, {view(23)}, {view(20)}};
constexpr FourWay kIdou06{kFlagItem7Used,     kFlagIdou07Visited, {view(34), se(13)},
                          {view(33), se(13)}, {view(32), se(13)}, {}};
constexpr Rule kIdou07{
    kFlagIdou07Visited, kNoFlag, {}, {set(kFlagIdou07Visited), view(34), se(15)}};
constexpr FourWay kIdou08{kFlagLock3Open,     kFlagIdou07Visited, {view(36), se(16), kMusicPlay},
                          {view(36), se(16)}, {view(35)},         {view(35)}};
constexpr Rule kIdou09{kNoFlag, kNoFlag, {view(24), kMusicStop}, {}};
constexpr Rule kIdou10{kFlagSequence2Started, kNoFlag, {view(38), se(11)}, {view(37)}};
constexpr Rule kIdou11{kFlagIdou07Visited, kNoFlag, {view(43)}, {}};
constexpr Rule kIdou12{kFlagSequence2Started, kNoFlag, {view(55)}, {view(54)}};
constexpr Rule kIdou13{kFlagPicked2, kNoFlag, {view(63), se(19)}, {view(56)}};
constexpr FourWay kIdou14{
    kFlagSequence3Started, kFlagPicked8, {view(67)}, {view(66)}, {view(65)}, {}};
constexpr Rule kIdou15{kFlagItem4ThirdUse, kNoFlag, {view(73)}, {view(71)}};
constexpr Rule kIdou16{kFlagItem1FirstFormUsed, kNoFlag, {view(78), se(22)}, {view(77)}};
constexpr Rule kIdou17{kFlagPicked10, kNoFlag, {view(81), se(23)}, {view(80), se(23)}};
constexpr Rule kIdou18{kFlagItem8Used, kNoFlag, {view(83)}, {view(82)}};
constexpr Rule kIdou19{kFlagItem1SecondFormUsed, kNoFlag, {view(89), se(27)}, {view(87), se(27)}};
constexpr Rule kIdou20{kFlagSequence3Started, kNoFlag, {}, {view(91), se(6)}};
constexpr Rule kIdou21{kFlagPicked6, kNoFlag, {view(108), se(10)}, {view(106)}};
constexpr Rule kIdou22{kFlagPicked3, kNoFlag, {view(111), se(11)}, {view(110), se(11)}};
constexpr Rule kIdou23{kFlagPicked7, kNoFlag, {view(119), se(10)}, {view(112)}};
constexpr Rule kIdou24{kFlagItem1SecondFormUsed, kNoFlag, {view(90)}, {}};

// ---- pickups: flag writes, the pickup sound, then the strips ----
constexpr Step kPickup = se(kPickupSound);
constexpr Rule kItem1get1{
    .then = {set(kFlagItem1FirstForm), set(kFlagObtained1), kPickup, view(18), closeup(1, 1)}};
constexpr Rule kItem1get2{
    .then = {set(kFlagItem1SecondForm), clear(kFlagUsedUp1), kPickup, closeup(1, 2)}};
constexpr Rule kItem2get1{
    .then = {set(kFlagObtained2), set(kFlagPicked2), kPickup, closeup(2, 1), view(63)}};
constexpr Rule kItem3get1{
    .then = {set(kFlagPicked3), set(kFlagObtained3), kPickup, closeup(3, 1), view(111)}};
constexpr Rule kItem4get1{
    .then = {set(kFlagObtained4), set(kFlagPicked4), kPickup, closeup(4, 1), view(23)}};
constexpr Rule kItem5get1{
    .then = {set(kFlagObtained5), set(kFlagPicked5), kPickup, closeup(5, 1), view(7)}};
constexpr Rule kItem6get1{
    .then = {set(kFlagObtained6), set(kFlagPicked6), kPickup, view(108), closeup(6, 1)}};
constexpr Rule kItem7get1{
    .then = {set(kFlagObtained7), set(kFlagPicked7), kPickup, closeup(7, 1), view(119)}};
constexpr Rule kItem8get1{
    .then = {set(kFlagObtained8), set(kFlagPicked8), kPickup, closeup(8, 1), view(70)}};
// Sets item 9 without its pickup flag 87, so the close-up viewer and Item9use1vesk ignore it.
constexpr Rule kItem9get1quil{
    .then = {set(kFlagObtained9), set(kFlagItem9get1quilDone), kPickup, closeup(9, 1), view(130)}};
constexpr Rule kItem10get1{
    .then = {set(kFlagObtained10), set(kFlagPicked10), kPickup, closeup(10, 1), view(81)}};

// ---- uses: the item in hand, then its pickup flag ----
constexpr Rule kItem1use1{kFlagSelected1,
                          kFlagItem1FirstForm,
                          {set(kFlagItem1FirstFormUsed), set(kFlagUsedUp1), clear(kFlagSelected1),
                           hide_frame(1), se(4), view(76)}};
constexpr Rule kItem1use2{kFlagSelected1,
                          kFlagItem1SecondForm,
                          {set(kFlagItem1SecondFormUsed), set(kFlagUsedUp1), clear(kFlagSelected1),
                           hide_frame(1), view(88), se(28), kKeySteps}};
constexpr Rule kItem1use3{kFlagSelected1, kFlagItem1SecondForm, {se(4), view(100)}};
constexpr Rule kItem2use1{kFlagSelected2, kFlagPicked2, {se(4), view(103)}};
constexpr Rule kItem3use1{kFlagSelected3, kFlagPicked3, {se(12), view(29)}};
constexpr Rule kItem4use1{kFlagSelected4, kFlagPicked4, {se(1), view(6)}, {view(4)}};
constexpr Rule kItem4use2{
    kFlagSelected4, kFlagPicked4, {set(kFlagItem4SecondUse), se(1), view(12)}, {view(10)}};
constexpr Rule kItem4use3{
    kFlagSelected4, kFlagPicked4, {set(kFlagItem4ThirdUse), se(20), view(73)}};
// Either half of the pair uses up both and grants item 9; only its own frame goes.
constexpr Rule kItem5use1{
    kFlagSelected5,
    kFlagPicked5,
    {set(kFlagItem9Made), set(kFlagObtained9), set(kFlagUsedUp5), set(kFlagUsedUp6),
     clear(kFlagSelected5), hide_frame(5), se(1), closeup(9, 1)}};
constexpr Rule kItem6use1{
    kFlagSelected6,
    kFlagPicked6,
    {set(kFlagItem9Made), set(kFlagObtained9), set(kFlagUsedUp5), set(kFlagUsedUp6),
     clear(kFlagSelected6), hide_frame(6), se(1), closeup(9, 1)}};
constexpr Rule kItem7use1{kFlagSelected7,
                          kFlagPicked7,
                          {set(kFlagItem7Used), set(kFlagUsedUp7), clear(kFlagSelected7),
                           hide_frame(7), se(14), view(33)}};
constexpr Rule kItem8use1{kFlagSelected8,
                          kFlagPicked8,
                          {set(kFlagItem8Used), set(kFlagUsedUp8), clear(kFlagSelected8),
                           hide_frame(8), se(24), view(83)}};
constexpr Rule kItem9use1{
    kFlagSelected9, kFlagItem9Made, {set(kFlagItem10SecondForm), se(9), closeup(10, 2)}};
// Tests flag 94, which nothing sets, and keeps item 10 selected after using it up.
constexpr Rule kItem10use1quil{kFlagSelected10,
                               kFlagItem10use1quilGuard,
                               {set(kFlagItem10use1quilDone), set(kFlagUsedUp10), hide_frame(10),
                                se(kPickupSound), closeup(8, 2)}};

// ---- the key sequence ----
constexpr Rule kKagi1{.then = {kHideKey, se(kKeySound)}};
constexpr Rule kKagi2{.then = {view(89)}};

// Flags through the manager on every access; false when it is missing (already logged).
bool read_flag(World& w, int index, bool& value) {
  veskFlagManager* m = veskFlagManager::Instance(w);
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

Ref<Object> MovesVesk::*const kFrames[kItemCount] = {
    &MovesVesk::Waku1, &MovesVesk::Waku2, &MovesVesk::Waku3, &MovesVesk::Waku4, &MovesVesk::Waku5,
    &MovesVesk::Waku6, &MovesVesk::Waku7, &MovesVesk::Waku8, &MovesVesk::Waku9, &MovesVesk::Waku10};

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
        m.invoke("KAGI1", kKagi1Seconds);
        m.invoke("KAGI2", kKagi2Seconds);
        break;
      case Do::HideKey:
        deactivate(m.AOKAGI);
        break;
    }
  }
}

// The steps a rule takes with the flags as they are; null when the flags cannot be read.
const Steps* chosen(World& w, const Rule& r) {
  bool holds = true;
  for (int flag : {r.a, r.b}) {
    if (flag == kNoFlag || !holds) continue;
    if (!read_flag(w, flag, holds)) return nullptr;
  }
  return holds ? &r.then : &r.otherwise;
}

const Steps* chosen(World& w, const FourWay& r) {
  bool a = false, b = false;
  if (!read_flag(w, r.a, a) || !read_flag(w, r.b, b)) return nullptr;
  return a ? (b ? &r.both : &r.a_only) : (b ? &r.b_only : &r.neither);
}

template <class R>
void run(MovesVesk& m, const R& r) {
  if (const Steps* s = chosen(m.world(), r)) run_steps(m, *s);
}

// The operations whose target depends on the flags, by name, for looking ahead.
struct NamedRule {
  const char* name;
  const Rule* rule;
  const FourWay* four_way;
};
constexpr NamedRule kNamedRules[] = {
    {"LRbox1vesk", &kLRbox1, nullptr},           {"Idou01vesk", &kIdou01, nullptr},
    {"Idou02vesk", &kIdou02, nullptr},           {"Idou03vesk", &kIdou03, nullptr},
    {"Idou04vesk", &kIdou04, nullptr},           {"Idou05vesk", &kIdou05, nullptr},
    {"Idou06quil", nullptr, &kIdou06},           {"Idou07vesk", &kIdou07, nullptr},
    {"Idou08vesk", nullptr, &kIdou08},           {"Idou09vesk", &kIdou09, nullptr},
    {"Idou10quil", &kIdou10, nullptr},           {"Idou11vesk", &kIdou11, nullptr},
    {"Idou12vesk", &kIdou12, nullptr},           {"Idou13vesk", &kIdou13, nullptr},
    {"Idou14vesk", nullptr, &kIdou14},           {"Idou15vesk", &kIdou15, nullptr},
    {"Idou16vesk", &kIdou16, nullptr},           {"Idou17vesk", &kIdou17, nullptr},
    {"Idou18vesk", &kIdou18, nullptr},           {"Idou19vesk", &kIdou19, nullptr},
    {"Idou20vesk", &kIdou20, nullptr},           {"Idou21vesk", &kIdou21, nullptr},
    {"Idou22vesk", &kIdou22, nullptr},           {"Idou23vesk", &kIdou23, nullptr},
    {"Idou24vesk", &kIdou24, nullptr},           {"Item1get1vesk", &kItem1get1, nullptr},
    {"Item1get2vesk", &kItem1get2, nullptr},     {"Item2get1vesk", &kItem2get1, nullptr},
    {"Item3get1vesk", &kItem3get1, nullptr},     {"Item4get1vesk", &kItem4get1, nullptr},
    {"Item5get1vesk", &kItem5get1, nullptr},     {"Item6get1vesk", &kItem6get1, nullptr},
    {"Item7get1vesk", &kItem7get1, nullptr},     {"Item8get1vesk", &kItem8get1, nullptr},
    {"Item9get1quil", &kItem9get1quil, nullptr}, {"Item10get1vesk", &kItem10get1, nullptr},
    {"Item1use1vesk", &kItem1use1, nullptr},     {"Item1use2vesk", &kItem1use2, nullptr},
    {"Item1use3vesk", &kItem1use3, nullptr},     {"Item2use1vesk", &kItem2use1, nullptr},
    {"Item3use1vesk", &kItem3use1, nullptr},     {"Item4use1vesk", &kItem4use1, nullptr},
    {"Item4use2vesk", &kItem4use2, nullptr},     {"Item4use3vesk", &kItem4use3, nullptr},
    {"Item5use1vesk", &kItem5use1, nullptr},     {"Item6use1vesk", &kItem6use1, nullptr},
    {"Item7use1vesk", &kItem7use1, nullptr},     {"Item8use1vesk", &kItem8use1, nullptr},
    {"Item9use1vesk", &kItem9use1, nullptr},     {"Item10use1quil", &kItem10use1quil, nullptr},
};

}  // namespace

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
  const Steps* steps = nullptr;
  for (const NamedRule& r : kNamedRules)
    if (name == r.name) steps = r.rule ? chosen(world(), *r.rule) : chosen(world(), *r.four_way);
  if (!steps) return;
  for (const Step& s : *steps) {
    if (s.what == Do::End) break;
    if (s.what == Do::View) view_at(s.n);
    if (s.what == Do::Closeup) closeup_at(s.n);
  }
}

void MovesVesk::show_view(int view) { show_view_on(PanelRooms, view); }
void MovesVesk::show_closeup(int index) { show_closeup_on(PanelItems, index); }

void MovesVesk::LRbox1vesk() { run(*this, kLRbox1); }
void MovesVesk::Idou01vesk() { run(*this, kIdou01); }
void MovesVesk::Idou02vesk() { run(*this, kIdou02); }
void MovesVesk::Idou03vesk() { run(*this, kIdou03); }
void MovesVesk::Idou04vesk() { run(*this, kIdou04); }
void MovesVesk::Idou05vesk() { run(*this, kIdou05); }
void MovesVesk::Idou06quil() { run(*this, kIdou06); }
void MovesVesk::Idou07vesk() { run(*this, kIdou07); }
void MovesVesk::Idou08vesk() { run(*this, kIdou08); }
void MovesVesk::Idou09vesk() { run(*this, kIdou09); }
void MovesVesk::Idou10quil() { run(*this, kIdou10); }
void MovesVesk::Idou11vesk() { run(*this, kIdou11); }
void MovesVesk::Idou12vesk() { run(*this, kIdou12); }
void MovesVesk::Idou13vesk() { run(*this, kIdou13); }
void MovesVesk::Idou14vesk() { run(*this, kIdou14); }
void MovesVesk::Idou15vesk() { run(*this, kIdou15); }
void MovesVesk::Idou16vesk() { run(*this, kIdou16); }
void MovesVesk::Idou17vesk() { run(*this, kIdou17); }
void MovesVesk::Idou18vesk() { run(*this, kIdou18); }
void MovesVesk::Idou19vesk() { run(*this, kIdou19); }
void MovesVesk::Idou20vesk() { run(*this, kIdou20); }
void MovesVesk::Idou21vesk() { run(*this, kIdou21); }
void MovesVesk::Idou22vesk() { run(*this, kIdou22); }
void MovesVesk::Idou23vesk() { run(*this, kIdou23); }
void MovesVesk::Idou24vesk() { run(*this, kIdou24); }

void MovesVesk::MizuPlay() { run_steps(*this, {kMusicPlay}); }
void MovesVesk::MizuStop() { run_steps(*this, {kMusicStop}); }
void MovesVesk::Save() { save_progress(world()); }

void MovesVesk::Item1get1vesk() { run(*this, kItem1get1); }
void MovesVesk::Item1get2vesk() { run(*this, kItem1get2); }
void MovesVesk::Item2get1vesk() { run(*this, kItem2get1); }
void MovesVesk::Item3get1vesk() { run(*this, kItem3get1); }
void MovesVesk::Item4get1vesk() { run(*this, kItem4get1); }
void MovesVesk::Item5get1vesk() { run(*this, kItem5get1); }
void MovesVesk::Item6get1vesk() { run(*this, kItem6get1); }
void MovesVesk::Item7get1vesk() { run(*this, kItem7get1); }
void MovesVesk::Item8get1vesk() { run(*this, kItem8get1); }
void MovesVesk::Item9get1quil() { run(*this, kItem9get1quil); }
void MovesVesk::Item10get1vesk() { run(*this, kItem10get1); }

void MovesVesk::Item1use1vesk() { run(*this, kItem1use1); }
void MovesVesk::Item1use2vesk() { run(*this, kItem1use2); }
void MovesVesk::Item1use3vesk() { run(*this, kItem1use3); }
void MovesVesk::Item2use1vesk() { run(*this, kItem2use1); }
void MovesVesk::Item3use1vesk() { run(*this, kItem3use1); }
void MovesVesk::Item4use1vesk() { run(*this, kItem4use1); }
void MovesVesk::Item4use2vesk() { run(*this, kItem4use2); }
void MovesVesk::Item4use3vesk() { run(*this, kItem4use3); }
void MovesVesk::Item5use1vesk() { run(*this, kItem5use1); }
void MovesVesk::Item6use1vesk() { run(*this, kItem6use1); }
void MovesVesk::Item7use1vesk() { run(*this, kItem7use1); }
void MovesVesk::Item8use1vesk() { run(*this, kItem8use1); }
void MovesVesk::Item9use1vesk() { run(*this, kItem9use1); }
void MovesVesk::Item10use1quil() { run(*this, kItem10use1quil); }

void MovesVesk::KAGI1() { run(*this, kKagi1); }
void MovesVesk::KAGI2() { run(*this, kKagi2); }

void MovesVesk::GameEnding1() { end_game(kEndingSound1, "veskending1"); }
void MovesVesk::GameEnding2() { end_game(kEndingSound2, "veskending2"); }

// Destroying the controller drops its pending KAGI calls; the rest of the room runs on until
// the fade loads the ending.
void MovesVesk::end_game(int sound, const char* scene) {
  play_se(world(), sound);
  FadeManager* fader = FadeManager::Instance(world());
  if (!fader) return;
  fader->LoadLevel(scene, kEndingFadeSeconds);
  destroy();
}

}  // namespace vesk
