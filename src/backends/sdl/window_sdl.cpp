// The desktop backend: a resizable portrait window, mouse and touch, real sound.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backends/linux/ads_house.h"
#include "backends/linux/device_desktop.h"
#include "backends/linux/share_desktop.h"
#include "backends/linux/store_sqlite.h"
#include "backends/sdl/audio_sdl.h"
#include "backends/sdl/gfx_sdl.h"
#include "engine/log.h"
#include "engine/scene_file.h"
#include "engine/services/gfx.h"
#include "engine/services/services.h"
#include "engine/world.h"

namespace vesk {
namespace {

bool have_display() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// A portrait window that fits the desktop: 9:16, 90% of the usable height.
SDL_Window* open_window() {
  SDL_Rect usable{0, 0, 720, 1280};
  SDL_GetDisplayUsableBounds(0, &usable);
  int h = std::max(480, usable.h * 9 / 10);
  int w = h * 9 / 16;
  return SDL_CreateWindow("vesk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

}  // namespace

int run_window(const Options& o, const std::string& content) {
  if (!have_display()) {
    std::fprintf(stderr,
                 "vesk: no display here; play offscreen with `build/vesk --script FILE` (see "
                 "--help) or in a virtual display with `xvfb-run -s '-screen 0 1080x1920x24' "
                 "build/vesk`\n");
    return 1;
  }
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "vesk: cannot open the display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = open_window();
  if (!window) {
    std::fprintf(stderr, "vesk: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }

  int code = 0;
  {
    Engine e;
    e.gfx = make_window_gfx(window, content);
    if (!e.gfx) {
      SDL_DestroyWindow(window);
      SDL_Quit();
      return 1;
    }
    e.audio = make_sdl_audio(content);
    e.store = open_store(o.store.empty() ? default_store_path() : o.store);
    DeviceOptions dopt;
    dopt.lang = o.lang;
    dopt.platform = o.platform;
    dopt.offline = o.offline;
    dopt.dpi_scale = o.dpi_scale;
    dopt.cache_folder = o.cache;
    Vec2 px = e.gfx->screen_size();
    dopt.screen = px;
    dopt.safe_area = Rect{0, 0, px.x, px.y};
    auto device = make_desktop_device(dopt);
    DesktopDevice* desk = device.get();
    e.device = std::move(device);
    // No ad network or share sheet on the desktop: the house network shows the game's own
    // promotional pictures, and sharing goes to the clipboard and the picture viewer.
    HouseAdOptions house;
    house.fill = house_ads_wanted();
    house.device_scale = o.dpi_scale;
    auto house_ads = std::make_unique<HouseAdNetwork>(*e.gfx, *e.device, house);
    auto house_video = std::make_unique<HouseVideoAds>(*e.gfx, *e.device, house);
    HouseAdNetwork* ads_on_screen = house_ads.get();
    HouseVideoAds* video_on_screen = house_video.get();
    e.ads = std::move(house_ads);
    e.video_ads = std::move(house_video);
    e.share = std::make_unique<DesktopShareSheet>();
    e.scenes = std::make_unique<SceneLibrary>(content, e.gfx.get(), e.audio.get());
    if (!e.start(o.scene)) {
      code = 2;
    } else {
      show_house_ads(*e.world, ads_on_screen, video_on_screen);
      Uint64 freq = SDL_GetPerformanceFrequency();
      Uint64 last = SDL_GetPerformanceCounter();
      bool paused = false;
      bool running = true;
      FrameInput in;
      in.taps.reserve(8);
      while (running) {
        in.taps.clear();
        in.back = false;
        in.pause = 0;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
          switch (ev.type) {
            case SDL_QUIT:
              running = false;
              break;
            case SDL_MOUSEBUTTONDOWN: {
              if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                break;
              // Mouse coordinates are in window points; the renderer works in pixels.
              int ww = 1, wh = 1;
              SDL_GetWindowSize(window, &ww, &wh);
              Vec2 s = e.gfx->screen_size();
              Vec2 p{ev.button.x * s.x / ww, ev.button.y * s.y / wh};
              in.taps.push_back(e.gfx->screen_to_canvas(p));
              break;
            }
            case SDL_FINGERDOWN: {
              Vec2 s = e.gfx->screen_size();
              in.taps.push_back(e.gfx->screen_to_canvas({ev.tfinger.x * s.x, ev.tfinger.y * s.y}));
              break;
            }
            case SDL_KEYDOWN:
              if (ev.key.repeat) break;
              if (ev.key.keysym.sym == SDLK_F11) {
                bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
              } else if (ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
                         (o.platform == RuntimePlatform::Android &&
                          ev.key.keysym.sym == SDLK_ESCAPE)) {
                // Only Android has a back key; --platform android lends Escape for it.
                if (o.platform == RuntimePlatform::Android) in.back = true;
              }
              break;
            case SDL_WINDOWEVENT:
              if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused) {
                paused = true;
                in.pause = 1;
              } else if ((ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                          ev.window.event == SDL_WINDOWEVENT_SHOWN) &&
                         paused) {
                paused = false;
                in.pause = -1;
              } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Vec2 s = e.gfx->screen_size();
                desk->set_screen(s, Rect{0, 0, s.x, s.y});
              }
              break;
            default:
              break;
          }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        in.dt = std::clamp(static_cast<double>(now - last) / static_cast<double>(freq), 0.0, 1.0);
        last = now;
        if (paused && in.pause == 0) {
          SDL_Delay(50);
          continue;
        }
        e.world->frame(in);
        if (e.device->quit_requested()) running = false;
      }
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}

}  // namespace vesk
