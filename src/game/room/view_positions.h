// Where the room's two strips stand for each view and close-up, and the operations that show
// them. Every component with STAGEnnn or ITEMa_b operations gets them from here, so the
// numbering exists once.
//
//   Views 1..210 lie 2500 units apart on PanelRooms, view n at x = -(n - 1) * 2500:
//     STAGE001 .. STAGE210.
//   Close-ups lie 2500 units apart on PanelItems, running index k (0..40) at x = +k * 2500,
//   counted in item order; item a has closeups_of(a) of them: ITEM1_1 .. ITEM10_12.
//
//   void show_view(int view);       // a member that moves this component's PanelRooms
//   VESK_TYPE(MovesVesk, ..., VESK_OPS(add_view_ops<&MovesVesk::show_view>))
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/types.h"

namespace vesk {

inline constexpr int kViewCount = 210;
inline constexpr int kItemCount = 10;
inline constexpr int kCloseupCount = 41;
inline constexpr float kStripStep = 2500;

// Close-ups of item a (1..10); 0 for any other number.
constexpr int closeups_of(int item) {
  if (item < 1 || item > kItemCount) return 0;
  return item <= 7 ? 3 : item <= 9 ? 4 : 12;
}
// Running index of close-up b of item a; -1 if there is no such close-up.
constexpr int closeup_index(int item, int closeup) {
  if (closeup < 1 || closeup > closeups_of(item)) return -1;
  int k = 0;
  for (int a = 1; a < item; ++a) k += closeups_of(a);
  return k + closeup - 1;
}
constexpr bool valid_view(int view) { return view >= 1 && view <= kViewCount; }
constexpr bool valid_closeup(int index) { return index >= 0 && index < kCloseupCount; }

// Local position of PanelRooms that shows view n.
constexpr Vec3 view_position(int view) { return {-(view - 1) * kStripStep, 0, 0}; }
// Local position of PanelItems that shows close-up k.
constexpr Vec3 closeup_position(int index) { return {index * kStripStep, 0, 0}; }
// Where PanelItems stands with no close-up open: one step before ITEM1_1.
inline constexpr Vec3 kCloseupsClosed = closeup_position(-1);

// "STAGE007" for view 7; "ITEM10_12" for close-up 40.
std::string view_op_name(int view);
std::string closeup_op_name(int index);

// Moves the strip to view n / close-up k; nothing if the strip is missing or the number is
// out of range (logged).
void show_view_on(const Ref<Object>& strip, int view);
void show_closeup_on(const Ref<Object>& strip, int index);

namespace detail {
template <auto Show>
struct MemberOf;
template <class T, void (T::*Show)(int)>
struct MemberOf<Show> {
  using Class = T;
};
}  // namespace detail

// VESK_OPS generators: STAGE001..STAGE210, each calling Show(n) with its view number, and
// ITEM1_1..ITEM10_12, each calling Show(k) with its running index.
template <auto Show>
void add_view_ops(TypeInfo& info) {
  using T = typename detail::MemberOf<Show>::Class;
  for (int n = 1; n <= kViewCount; ++n)
    info.ops.push_back({view_op_name(n),
                        [](Component& c, float, int view) { (static_cast<T&>(c).*Show)(view); },
                        n});
}
template <auto Show>
void add_closeup_ops(TypeInfo& info) {
  using T = typename detail::MemberOf<Show>::Class;
  for (int k = 0; k < kCloseupCount; ++k)
    info.ops.push_back({closeup_op_name(k),
                        [](Component& c, float, int index) { (static_cast<T&>(c).*Show)(index); },
                        k});
}

}  // namespace vesk
