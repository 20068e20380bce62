// Scene files: the loader parses, builds the objects, sets every field and wakes the
// components, then the world goes. Pictures and clips are checked against the real content
// folder without a backend, as `vesk --check` does.
#include <cstdint>

#include "engine/scene_file.h"
#include "engine/world.h"
#include "fuzz_common.h"

using namespace vesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SceneLibrary library(VESK_SOURCE_DIR "/content", nullptr, nullptr);
  Services services;
  services.scenes = &library;
  World world(services);
  library.load_text(fuzz::as_text(data, size), "fuzz.scene", world);
  return 0;
}
