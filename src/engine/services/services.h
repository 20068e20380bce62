// What a backend provides: the services the engine and the game reach the platform through,
// and the run that owns them. A new platform starts here: implement each interface below in a
// folder of its own under src/backends/, fill an Engine from the Options, call Engine::start,
// then call World::frame once a frame with that frame's FrameInput (world.h). docs/porting.md
// walks through it.
//
//   Gfx         services/gfx.h     drawing the canvas, pictures, text; reading a frame back
//   Audio       services/audio.h   sound effects and music
//   Store       services/store.h   the save: string and int keys, committed once a frame
//   Device      services/device.h  screen, safe area, language, network, links, files, quit
//   AdNetwork   services/ads.h     banners and interstitials; VideoAds: rewarded video
//   ShareSheet  services/share.h   handing a picture and a text to the system
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/device.h"
#include "engine/types.h"

namespace vesk {

class World;
class Gfx;
class Audio;
class Store;
class Device;
class AdNetwork;
class VideoAds;
class ShareSheet;
class SceneLibrary;

// The engine services of one run; the backend fills it. Any member may be absent in a test.
struct Services {
  Gfx* gfx = nullptr;
  Audio* audio = nullptr;
  Store* store = nullptr;
  Device* device = nullptr;
  AdNetwork* ads = nullptr;
  VideoAds* video_ads = nullptr;
  ShareSheet* share = nullptr;
  SceneLibrary* scenes = nullptr;
};

// What one run was asked for. The command line fills it (src/app/); a backend reads what
// concerns it and ignores the rest.
struct Options {
  std::string script;               // --script FILE: run offscreen, replaying it
  std::string store;                // --store PATH (default: the user's data folder)
  std::string cache;                // --cache DIR (default: the user's cache folder)
  std::optional<std::string> lang;  // --lang CODE
  Vec2 screen{1080, 2340};          // --screen WxH (offscreen)
  std::optional<Vec2> safe_area;    // --safe-area WxH (default: the whole screen)
  float dpi_scale = 1;              // --dpi-scale F
  RuntimePlatform platform = RuntimePlatform::Desktop;  // --platform android|desktop
  bool offline = false;                                 // --offline
  std::string trace;                                    // --trace FILE
  double fps = 60;                                      // --fps N
  std::string content;             // --content DIR (default: the source tree's content/)
  std::string scene = "splash";    // --scene NAME: the first scene
  std::string check;               // --check NAME: load a scene, report errors, exit
  bool draw_all = false;           // --draw-all: offscreen, draw every frame, not only shots
  std::optional<uint64_t> monkey;  // --monkey SEED: random play offscreen (monkey.h)
  long frames = 100000;            // --frames N: how long the monkey plays
  bool help = false;
};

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

}  // namespace vesk
