// The offscreen port: a run with no window, no speaker and no network, made only of what a
// test can drive and read back.
//
//   Gfx         the SDL surface renderer (backends/sdl), drawing only the frames looked at
//   Audio       silent: the same handles and trace events as the real one (audio_null.h)
//   Store       whatever the caller hands in (a SQLite file, or memory in tests)
//   Device      deterministic, everything from the Options; links recorded (device_offscreen.h)
//   AdNetwork   the test ad network and video ads: calls traced, loads answered at the next
//   VideoAds    pump, fill switched by the script (ads_offscreen.h)
//   ShareSheet  records and traces what is shared (ads_offscreen.h)
//
// The runner and the monkey build their engine here and play the outside world's side through
// the handles below.
#pragma once
#include <memory>
#include <string>

#include "engine/services/services.h"

namespace vesk {

class OffscreenDevice;
class OffscreenAdNetwork;
class OffscreenVideoAds;
class OffscreenShareSheet;

struct OffscreenEngine {
  Engine engine;
  // The fakes in `engine`, by their own type; owned there.
  OffscreenDevice* device = nullptr;
  OffscreenAdNetwork* ads = nullptr;
  OffscreenVideoAds* video = nullptr;
  OffscreenShareSheet* share = nullptr;
};

// Every service filled from `o`, with content from `content_folder`; the world is not made
// yet (Engine::start makes it).
std::unique_ptr<OffscreenEngine> make_offscreen_engine(const Options& o,
                                                       const std::string& content_folder,
                                                       std::unique_ptr<Store> store);

}  // namespace vesk
