#include "backends/offscreen/offscreen.h"

#include "backends/common/basic_device.h"
#include "backends/offscreen/ads_offscreen.h"
#include "backends/offscreen/audio_null.h"
#include "backends/offscreen/device_offscreen.h"
#include "backends/sdl/gfx_sdl.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/services/gfx.h"
#include "engine/services/store.h"
#include "engine/world.h"

namespace vesk {

std::unique_ptr<OffscreenEngine> make_offscreen_engine(const Options& o,
                                                       const std::string& content_folder,
                                                       std::unique_ptr<Store> store) {
  auto off = std::make_unique<OffscreenEngine>();
  Engine& e = off->engine;
  e.gfx =
      make_surface_gfx(static_cast<int>(o.screen.x), static_cast<int>(o.screen.y), content_folder);
  e.audio = make_silent_audio(content_folder);
  e.store = std::move(store);
  auto device = make_offscreen_device(device_options(o));
  off->device = device.get();
  e.device = std::move(device);
  // Offscreen runs rasterize every picture unless VESK_RASTER_CACHE=on: a test's pixels and a
  // benchmark's time should not depend on what an earlier run left in the folder.
  if (raster_cache_wanted(false) && !e.device->cache_folder().empty())
    gfx_keep_rasters(*e.gfx, e.device->cache_folder() + "/rasters", kKeptRasterBytes);
  // The world pumps the ad fakes in each frame's input step.
  auto network = std::make_unique<OffscreenAdNetwork>(o.dpi_scale);
  auto videos = std::make_unique<OffscreenVideoAds>();
  auto share = std::make_unique<OffscreenShareSheet>();
  off->ads = network.get();
  off->video = videos.get();
  off->share = share.get();
  e.ads = std::move(network);
  e.video_ads = std::move(videos);
  e.share = std::move(share);
  e.scenes = std::make_unique<SceneLibrary>(content_folder, e.gfx.get(), e.audio.get());
  return off;
}

}  // namespace vesk
