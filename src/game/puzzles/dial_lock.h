// The design the four dial locks share: a row of digit dials, each advanced by its button from
// 0 to 9 and round again, and an answer control that opens the lock when every dial shows its
// digit of the combination and the lock's guard flag is set. Opening shows the view behind
// the lock; nothing remembers it except lock 3's flag.
#pragma once
#include <span>
#include <vector>

#include "engine/reflect.h"
#include "engine/resource.h"
#include "game/core/flags.h"

namespace vesk {

inline constexpr int kNoLockFlag = -1;

// What tells the locks apart.
struct LockDesign {
  int dials;  // 3 or 4
  int guard;  // progress flag that must be set to open, or kNoLockFlag
  int sets;   // progress flag set on opening, or kNoLockFlag
  int view;   // the view behind the lock
};

//                                   dials  guard               sets            view
inline constexpr LockDesign kVeskbox1{3, kFlagLock3Open, kNoLockFlag, 17};
inline constexpr LockDesign kVeskbox2{4, kNoLockFlag, kNoLockFlag, 22};
inline constexpr LockDesign kVeskbox3{4, kFlagItem4ThirdUse, kFlagLock3Open, 24};
inline constexpr LockDesign kVeskbox4{3, kFlagIdou07Visited, kNoLockFlag, 107};

class DialLock : public Component {
 public:
  VESK_BASE(DialLock)
  static constexpr int NUMBER0 = 0, NUMBER1 = 1, NUMBER2 = 2, NUMBER3 = 3, NUMBER4 = 4, NUMBER5 = 5,
                       NUMBER6 = 6, NUMBER7 = 7, NUMBER8 = 8, NUMBER9 = 9;

  Ref<Object> PanelRooms;
  std::vector<Ref<Object>> boxButton;  // dial i's button; its image shows the digit
  std::vector<Picture> boxPicture;     // element d pictures digit d
  std::vector<int> combination;        // dial i must show combination[i]; authored with the clues

  // Dial handlers: sound 3, then the next digit.
  void PushBotton1();
  void PushBotton2();
  void PushBotton3();
  // Dial buttonNo one digit on, 9 to 0, and its picture; a dial that does not exist is logged.
  void ChangeButtonNumberL(int buttonNo);
  // The same from a binding, which carries a float: checked before it becomes an int.
  void ChangeButtonNumberL(float buttonNo);
  // Opens with sound 4 (setting the lock's flag first, if it has one) or refuses with sound 5.
  void AnswerButton();

  std::span<const int> digits() const { return buttonNumber; }
  const LockDesign& design() const { return design_; }

  void on_create() override;  // reports a combination that does not fit the dials
  void on_start() override;   // every dial to 0; the pictures stay as authored

 protected:
  explicit DialLock(const LockDesign& design);
  void push(int dial);
  void show_target();

 private:
  const LockDesign& design_;
  std::vector<int> buttonNumber;
};

}  // namespace vesk
