// Scene files: the authored objects of one scene, as indented text.
//
//   # a comment
//   object Managers keep               -- a root object; flags: keep, inactive
//     component GdManager
//     component FadeManager
//   object Canvas
//     object Logo                      -- a child: two more spaces of indent
//       pos 0 -300                     -- local position x y [z], canvas units
//       size 600 600                   -- rectangle width height
//       rot 15                         -- rotation in degrees
//       component Image
//         picture = "art/logo.svg"     -- a field: name = value
//       component Button
//         onClick = @Controller:MovesTitleVesk.NewScene
//
// Values: numbers, "strings" (with \" and \\), true/false, [lists, of, values],
// @Path (an object), @Path:Type (a component on it), @Path:Type.Operation (a binding) and
// @:Type.Operation (a binding to the single component of that type in the scene).
// Lines may continue inside [ ... ]. Every error names the file and line and stops the load.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class World;
class Object;
class Gfx;
class Audio;

class SceneLibrary {
 public:
  // Scenes are read from `folder`/scenes/NAME.scene; pictures and clips from `folder`.
  SceneLibrary(std::string content_folder, Gfx* gfx, Audio* audio);
  const std::string& content_folder() const { return folder_; }
  // Path of a scene's file.
  std::string scene_path(std::string_view name) const;
  // Creates the scene's objects in `world` (kept objects stay). On error logs one line
  // "FILE:LINE: message", creates nothing, and returns false.
  bool load(std::string_view name, World& world);
  // The same from text (tests); `file` names it in errors.
  bool load_text(std::string_view text, std::string_view file, World& world);
  // Checks a scene without keeping anything (`vesk --check`).
  bool check(std::string_view name);

 private:
  std::string folder_;
  Gfx* gfx_;
  Audio* audio_;
};

}  // namespace vesk
