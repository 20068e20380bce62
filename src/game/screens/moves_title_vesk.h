// The title screen: new game or continue, a no-network notice kept current every frame, the
// privacy policy and the maker's social pages.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class MovesTitleVesk : public Component {
 public:
  VESK_COMPONENT(MovesTitleVesk)
  Ref<Object> NetworkWindow;  // shown while the network is unreachable
  Ref<Object> KAKUSI;         // a cover over the title for its first 3 seconds

  void KA15();      // takes the cover away
  void NewScene();  // all progress flags false, fade to the room; the save is untouched
  // The saved progress, fade to the room, in the frame of the tap. With no save yet it is a
  // new game (every flag false), and a caption says so over the fade.
  void LoadScene();
  void PrivacyPolicyPUSH();  // Japanese edition on Japanese devices, English elsewhere
  void FollowTwitter();
  void FollowFacebook();
  void FollowYouTube();

  void on_start() override;
  // The network test: notice and progress flag 0 follow reachability in the same frame.
  void on_update() override;
  // The device's answer about the network is asked for again whenever a frame runs; a window
  // that sleeps wakes often enough for it (window_sdl.cpp).
  double next_update_due() const override { return World::kNever; }

 private:
  void Load();
  // The fade to the room, all flags cleared, then the save loaded if `with_save`.
  void start_room(bool with_save);
  void open(std::string_view url);
};

}  // namespace vesk
