// The title screen: new game or continue, a no-network notice kept current every frame, the
// privacy policy and the maker's social pages.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"

namespace vesk {

class MovesTitleVesk : public Component {
 public:
  VESK_COMPONENT(MovesTitleVesk)
  Ref<Object> NetworkWindow;  // shown while the network is unreachable
  Ref<Object> KAKUSI;         // a cover over the title for its first 3 seconds

  void KA15();               // takes the cover away
  void NewScene();           // all progress flags false, fade to the room; the save is untouched
  void LoadScene();          // the saved progress, fade to the room
  void PrivacyPolicyPUSH();  // Japanese edition on Japanese devices, English elsewhere
  void FollowTwitter();
  void FollowFacebook();
  void FollowYouTube();

  void on_start() override;
  // The network test: notice and progress flag 0 follow reachability in the same frame.
  void on_update() override;

 private:
  void Load();
  void open(std::string_view url);
};

}  // namespace vesk
