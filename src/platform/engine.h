// One run of the game: the command line, the services of the chosen backend, and the world.
// The window backend (window_sdl.cpp) and the offscreen runner (runner.cpp) both build on it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/device.h"
#include "platform/types.h"
#include "platform/world.h"

namespace vesk {

struct Options {
  std::string script;                // --script FILE: run offscreen, replaying it
  std::string store;                 // --store PATH (default: the user's data folder)
  std::string cache;                 // --cache DIR (default: the user's cache folder)
  std::optional<std::string> lang;   // --lang CODE
  Vec2 screen{1080, 2340};           // --screen WxH (offscreen)
  std::optional<Vec2> safe_area;     // --safe-area WxH (default: the whole screen)
  float dpi_scale = 1;               // --dpi-scale F
  RuntimePlatform platform = RuntimePlatform::Desktop;  // --platform android|desktop
  bool offline = false;              // --offline
  std::string trace;                 // --trace FILE
  double fps = 60;                   // --fps N
  std::string content;               // --content DIR (default: the source tree's content/)
  std::string scene = "splash";      // --scene NAME: the first scene
  std::string check;                 // --check NAME: load a scene, report errors, exit
  bool draw_all = false;             // --draw-all: offscreen, draw every frame, not only shots
  std::optional<uint64_t> monkey;    // --monkey SEED: random play offscreen (monkey.h)
  long frames = 100000;              // --frames N: how long the monkey plays
  bool help = false;
};

// Parses the command line; on a bad argument returns false with a message naming it.
bool parse_options(int argc, char** argv, Options& out, std::string& error);
std::string usage();
// Where content lives: --content, else VESK_CONTENT, else content/ next to the binary or in
// the source tree.
std::string find_content_folder(const Options& o, const char* argv0);

class Gfx;
class Audio;
class Store;
class AdNetwork;
class VideoAds;
class ShareSheet;
class SceneLibrary;

// Owns every service of one run and the world that uses them.
struct Engine {
  Engine();
  ~Engine();
  std::unique_ptr<Gfx> gfx;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<Store> store;
  std::unique_ptr<Device> device;
  std::unique_ptr<AdNetwork> ads;
  std::unique_ptr<VideoAds> video_ads;
  std::unique_ptr<ShareSheet> share;
  std::unique_ptr<SceneLibrary> scenes;
  std::unique_ptr<World> world;
  // Makes the world over the services filled in so far and loads the first scene.
  bool start(const std::string& first_scene);
};

// The two backends; each returns the process exit code.
int run_window(const Options& o, const std::string& content);
int run_offscreen(const Options& o, const std::string& content);
// main(): parses, then picks the backend.
int run_main(int argc, char** argv);

}  // namespace vesk
