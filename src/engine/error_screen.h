// What the player sees when the game's own files are damaged: a plain screen in the game's
// colours that names the file and what is wrong with it, says that the saved progress is
// untouched, and closes the game on a tap of its button or the back key. It writes nothing to
// the store.
#pragma once
#include <string_view>

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/world.h"

namespace vesk {

class World;

// Replaces nothing: it goes over whatever the world still holds (the kept managers), as a root
// object named ErrorScreen. `problem` is the loader's line, e.g.
// "scenes/vesktitle.scene:49: object Background, field picture: missing picture art/x.svg".
void show_error_screen(World& world, std::string_view problem);

// The screen itself, on its root object: Close quits the game (its button's operation), and
// the back key does the same.
class ErrorScreen : public Component {
 public:
  VESK_COMPONENT(ErrorScreen)
  void Close();
  void on_update() override;
  double next_update_due() const override { return World::kNever; }  // the back key alone
};

}  // namespace vesk
