#include "backends/linux/desktop_window.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "backends/common/ads_house.h"
#include "backends/linux/data_folder.h"
#include "backends/linux/device_desktop.h"
#include "backends/linux/share_desktop.h"
#include "backends/sdl/audio_sdl.h"
#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/text_sdl.h"
#include "backends/sdl/window_sdl.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/scene_file.h"
#include "engine/services/gfx.h"
#include "engine/world.h"

namespace vesk {
namespace {

// A variable that is set but empty counts as no display.
bool have_display() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

int no_display() {
  std::fprintf(stderr,
               "vesk: no display here; play offscreen with `build/vesk --script FILE` (see "
               "--help) or in a virtual display with `xvfb-run -s '-screen 0 1080x1920x24' "
               "build/vesk`\n");
  return 1;
}

// SDL falls back to a driver that shows nothing (offscreen, dummy) when the display named is
// gone; the game would then run unseen until killed. Such a driver counts only when asked for
// by name in SDL_VIDEODRIVER (benchmarks and tests do).
bool driver_shows_nothing_unasked(const char* driver) {
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
    return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked) return true;
  std::string_view list(asked);
  while (!list.empty()) {
    const size_t comma = list.find(',');
    if (list.substr(0, comma) == driver) return false;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return true;
}

// A closed terminal sends SIGHUP: the game ends as SIGTERM ends it (SDL turns that into a
// quit), so the store is closed and its -wal and -shm go.
void on_hangup(int) { kill(getpid(), SIGTERM); }

void end_on_hangup_as_on_terminate() {
  struct sigaction old {};
  if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;  // nohup
  struct sigaction sa {};
  sa.sa_handler = on_hangup;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGHUP, &sa, nullptr);
}

// Where the renderer is not up, the window system's own box says what went wrong.
void tell_player(const std::string& text) {
  std::fprintf(stderr, "vesk: %s\n", text.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "vesk", text.c_str(), nullptr);
}

}  // namespace

int run_window(const Options& o, const std::string& content) {
  if (!have_display()) return no_display();
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "vesk: cannot open the display: %s\n", SDL_GetError());
    return 1;
  }
  if (driver_shows_nothing_unasked(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    return no_display();
  }
  end_on_hangup_as_on_terminate();
  SDL_Window* window = open_portrait_window("vesk");
  if (!window) {
    tell_player(std::string("The game cannot open a window: ") + SDL_GetError());
    SDL_Quit();
    return 1;
  }

  int code = 0;
  {
    Engine e;
    e.gfx = make_window_gfx(window, content, start_first_pictures(window, content, o.scene));
    if (!e.gfx) {
      tell_player(std::string("The game cannot draw in its window: ") + SDL_GetError() +
                  "\nYour saved progress is untouched.");
      SDL_DestroyWindow(window);
      SDL_Quit();
      return 1;
    }
    if (!stock_fonts_found())
      tell_player(
          "The game found no font on this system, so none of its texts can be shown. Install "
          "one (for example the fonts-dejavu-core package) and start the game again.");
    e.audio = make_sdl_audio(content, false);
    e.store = open_store(o.store.empty() ? default_store_path() : o.store);
    DeviceOptions dopt = device_options(o);
    Vec2 px = e.gfx->screen_size();
    dopt.screen = px;
    dopt.safe_area = Rect{0, 0, px.x, px.y};
    auto device = make_desktop_device(dopt);
    DesktopDevice* desk = device.get();
    e.device = std::move(device);
    // A view seen in an earlier run is read back, not rasterized again (VESK_RASTER_CACHE=off
    // rasterizes every picture, to compare).
    if (raster_cache_wanted(true) && !e.device->cache_folder().empty())
      gfx_keep_rasters(*e.gfx, e.device->cache_folder() + "/rasters", kKeptRasterBytes);
    // No ad network or share sheet on the desktop: the house network shows the game's own
    // promotional pictures, and sharing goes to the clipboard and the picture viewer.
    HouseAdOptions house;
    house.fill = house_ads_wanted();
    house.device_scale = o.dpi_scale;
    const HouseAds house_ads = install_house_ads(e, house);
    e.share = std::make_unique<DesktopShareSheet>();
    e.scenes = std::make_unique<SceneLibrary>(content, e.gfx.get(), e.audio.get());
    // A first scene that fails to load shows the error screen, which the player must see.
    if (!e.start(o.scene)) code = 2;
    house_ads.put_on_screen(*e.world);
    SdlWindowLoop loop(e, window, o.platform, desk);
    loop.open_audio_after_first_frame();
    loop.run();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}

}  // namespace vesk
