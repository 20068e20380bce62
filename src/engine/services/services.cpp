/*
 * Joins a run's services to its world: start passes the world plain pointers to what the engine
 * owns, so the world must be destroyed before them.
 */
#include "engine/services/services.h"

#include "engine/scene_file.h"
#include "engine/services/ads.h"
#include "engine/services/audio.h"
#include "engine/services/gfx.h"
#include "engine/services/share.h"
#include "engine/services/store.h"
#include "engine/world.h"

namespace vesk {

Engine::Engine() = default;
Engine::~Engine() {
  // The world's components use the services; they go first.
  world.reset();
}

bool Engine::start(const std::string& first_scene) {
  Services s;
  s.gfx = gfx.get();
  s.audio = audio.get();
  s.store = store.get();
  s.device = device.get();
  s.ads = ads.get();
  s.video_ads = video_ads.get();
  s.share = share.get();
  s.scenes = scenes.get();
  // The pointers were taken just above, so services must be filled in before start.
  world = std::make_unique<World>(s);
  return world->load_scene_now(first_scene);
}

}  // namespace vesk
