// Short lines over the foot of the screen. In the room: what a tap that changed nothing ran
// into (a lock, ice, an item in hand that has no use there) and the name of an item when its
// close-up comes up. On every screen: notes from other components (no save yet, a link that
// opened or did not). It only watches and shows: it writes no flag, moves nothing and plays
// no sound, so the game's rules run exactly as they would without it.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/reflect.h"
#include "engine/types.h"

namespace vesk {

class World;

class CaptionVesk : public Component {
 public:
  VESK_COMPONENT(CaptionVesk)
  // Shown while a caption is up. Its children are the lines, one per caption, each named by
  // its key (CaptionLocked, CaptionFrozen, CaptionNoFit, CaptionItem3, ...) and localised by its
  // own TextLocalizer; one child is active at a time.
  Ref<Object> CaptionBox;
  // A second box like it with more lines: what each plain view shows (CaptionLookNNN), what
  // happened after a jump the rules made; none outside the room.
  Ref<Object> MoreCaptions;
  // The room's two strips, to tell whether a tap moved the view or the close-up; none outside
  // the room.
  Ref<Object> PanelRooms;
  Ref<Object> PanelItems;
  float Seconds = 2.5f;

  void show(std::string_view key);
  // The key of the caption up now; empty when none is.
  std::string_view showing() const { return showing_; }
  // Shows `key` on the scene's caption, if the scene has one.
  static void show_in(World& world, std::string_view key);

  void on_start() override;
  void on_update() override;
  // When the caption up now goes (taps and moves come as input).
  double next_update_due() const override;
  void on_overlay() override;

 private:
  void hide();
  void snapshot();
  bool changed_since_snapshot() const;
  void answer_tap();
  void follow_closeup();
  void follow_jumps();
  Object* line(std::string_view key) const;

  std::array<bool, 256> flags_{};
  Vec3 rooms_at_, items_at_;
  std::string_view showing_;
  double hide_at_ = 0;
  long taps_seen_ = 0;
  std::string_view closeup_caption_;  // the item named for the close-up up now
  bool first_update_ = true;
  std::array<bool, 4> jumps_armed_{}, jump_flags_{};
  std::string look_key_;
};

// Opens a link in the browser and says in a caption whether it opened.
bool open_link(World& world, std::string_view url);

}  // namespace vesk
