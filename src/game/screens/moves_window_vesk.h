// The room's pop-up windows: the opening story, how to play, the menu with saving, the social
// links, hints and the back-to-title confirmation, plus the no-network notice. A window is
// open when it sits at (0, 0, 0) and closed when it sits far to one side; nothing else records
// it. The story and how-to-play windows open by themselves until they have been closed once.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/types.h"

namespace vesk {

class MovesWindowVesk : public Component {
 public:
  VESK_COMPONENT(MovesWindowVesk)
  Ref<Object> storywindow;
  Ref<Object> seikou;  // the save message, shown by activating it
  // Shown in the save message's place when the save did not reach the disk: a failed save
  // must not look like a success.
  Ref<Object> SaveFailed;
  // Shown in its place while the save is on its way to a storage that finishes later (a
  // browser's): "Saved." only once it has landed.
  Ref<Object> Saving;
  Ref<Object> Howto;
  Ref<Object> Menuwindow;
  Ref<Object> NetworkWindow;  // the no-network notice, shown by activating it
  Ref<Object> SNSwindow;
  Ref<Object> HINTwindow;
  Ref<Object> TITLEBACKWINDOW;

  void OpenHowtoplay();
  void CloseHowtoplay();  // also: never opens by itself again
  void CloseStory();      // also: never opens by itself again
  void MenuOpen();
  void MenuClose();  // also hides the save message
  void SNSOpen();
  void SNSClose();  // also hides the save message
  void HintOpen();
  void HintClose();
  void TitleBackOpen();
  void TitleBackClose();
  // Every progress flag to the store, the save sound and the save message; the could-not-save
  // notice instead when the save cannot reach the disk, and "Saving…" until it has where the
  // store's writes land later.
  void Save();

  void OnBBSgoto();
  void FollowTwitter();
  void FollowFacebook();
  void FollowYouTube();
  void GamesApp();
  void HintYoutube();

  void on_start() override;
  // The network test: notice and progress flag 0 follow reachability in the same frame.
  void on_update() override;
  // A save's commit is checked in the frame after it; the network as on the title.
  double next_update_due() const override;

 private:
  // Sound 8, then the slide.
  void click_and_slide(const Ref<Object>& window, Vec3 target, float seconds);
  void hide_save_messages();
  long failed_before_save_ = -1;  // the world's failed commits when the last save was made
  long save_frame_ = 0;           // the frame whose end commits that save
  bool landing_ = false;          // that save's commit is on its way to lasting storage
  void open(std::string_view url);
};

}  // namespace vesk
