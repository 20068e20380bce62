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
//       component UiImage
//         picture = "art/logo.svg"     -- a field: name = value
//       component UiButton
//         onClick = @Controller:MovesTitleVesk.NewScene
//     object "Panel Rooms" inactive    -- a name with spaces is quoted
//
//   include "room/views.scene"        -- splices in another file (relative to scenes/),
//                                        so generated and hand-written parts stay apart
//
// Indent is two spaces a level; a tab anywhere outside a string is an error. `#` starts a
// comment anywhere outside a string. `keep` is for root objects only; names hold no '/'.
//
// Values: numbers (-1.5, 2e3), "strings" (with \", \\ and \n), true/false,
// [lists, of, values] (a trailing comma is fine; a list may go on over several lines),
// @Path (an object), @Path:Type (a component on it), @Path:Type.Operation (a binding) and
// @:Type.Operation (a binding to the single component of that type in the scene).
// A path is a name or "A/B/C" (C whose parent is B whose parent is A, wherever A is), quoted
// in parts where a name has spaces: @"Panel Rooms"/Back. It means the first such object in the
// file, else one already in the world (kept from an earlier scene). A component field takes a
// bare @Path for the component of its own type there; a derived type is accepted too.
// Field kinds: a vector is [x, y] or [x, y, z]; a colour is "#rrggbb", "#rrggbbaa" or
// [r, g, b] / [r, g, b, a] from 0 to 1; a picture or sound is its path under the content
// folder ("" for none).
//
// The whole file is parsed first, then every object and component is made, then every field
// is set (so a reference may name an object further down), and then the components get
// on_create and on_enable in file order. Every error names the file and line (and the object
// and field where there is one) and stops the load.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/gfx.h"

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
  // "FILE:LINE: message", leaves none of the scene's objects alive, shows the error screen
  // (error_screen.h) naming the file, and returns false.
  bool load(std::string_view name, World& world);
  // The same from text (tests); `file` names it in errors.
  bool load_text(std::string_view text, std::string_view file, World& world);
  // Checks a scene without keeping anything (`vesk --check`): loads it into a scratch world
  // without waking it, so references to kept objects of other scenes do not resolve.
  bool check(std::string_view name);
  // The pictures the scene's first frame would draw, at their rectangles, without starting it:
  // read into a scratch world without waking it, pictures loaded through this library's
  // renderer. Says nothing of errors (the real load does) and is empty on one. For a renderer
  // still being made, to rasterize them meanwhile.
  std::vector<AheadPicture> first_pictures(std::string_view name);

 private:
  std::string folder_;
  Gfx* gfx_;
  Audio* audio_;
};

}  // namespace vesk
