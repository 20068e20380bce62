#include "backends/sdl/window_sdl.h"

#include <SDL.h>

#include <algorithm>

#include "backends/common/basic_device.h"
#include "engine/services/device.h"
#include "engine/services/gfx.h"

namespace vesk {

SDL_Window* open_portrait_window(const char* title) {
  // 9:16, 90% of the usable height.
  SDL_Rect usable{0, 0, 720, 1280};
  SDL_GetDisplayUsableBounds(0, &usable);
  int h = std::max(480, usable.h * 9 / 10);
  int w = h * 9 / 16;
  return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

SdlWindowLoop::SdlWindowLoop(Engine& engine, SDL_Window* window, RuntimePlatform platform,
                             BasicDevice* device)
    : engine_(engine), window_(window), platform_(platform), device_(device) {
  in_.taps.reserve(8);
  last_ = SDL_GetPerformanceCounter();
}

void SdlWindowLoop::tap_at_window_point(float x, float y) {
  // Mouse coordinates are in window points; the renderer works in pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 s = engine_.gfx->screen_size();
  in_.taps.push_back(engine_.gfx->screen_to_canvas({x * s.x / ww, y * s.y / wh}));
}

void SdlWindowLoop::read_events() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        running_ = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A touch also arrives as a synthesised mouse click; the finger event counts.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        tap_at_window_point(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        break;
      case SDL_FINGERDOWN: {
        Vec2 s = engine_.gfx->screen_size();
        in_.taps.push_back(engine_.gfx->screen_to_canvas({ev.tfinger.x * s.x, ev.tfinger.y * s.y}));
        break;
      }
      case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if (ev.key.keysym.sym == SDLK_F11) {
          bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
                   (platform_ == RuntimePlatform::Android && ev.key.keysym.sym == SDLK_ESCAPE)) {
          // Only Android has a back key; --platform android lends Escape for it.
          if (platform_ == RuntimePlatform::Android) in_.back = true;
        }
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused_) {
          paused_ = true;
          in_.pause = 1;
        } else if ((ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                    ev.window.event == SDL_WINDOWEVENT_SHOWN) &&
                   paused_) {
          paused_ = false;
          in_.pause = -1;
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && device_) {
          Vec2 s = engine_.gfx->screen_size();
          device_->set_screen(s, Rect{0, 0, s.x, s.y});
        }
        break;
      default:
        break;
    }
  }
}

bool SdlWindowLoop::step() {
  in_.taps.clear();
  in_.back = false;
  in_.pause = 0;
  read_events();
  if (!running_) return false;
  uint64_t now = SDL_GetPerformanceCounter();
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  in_.dt = std::clamp(static_cast<double>(now - last_) / freq, 0.0, 1.0);
  last_ = now;
  if (paused_ && in_.pause == 0) {
    // Minimised: no frames, so game time stands still until the window comes back.
    SDL_Delay(50);
    return true;
  }
  engine_.world->frame(in_);
  return !engine_.device->quit_requested();
}

void SdlWindowLoop::run() {
  while (step()) {
  }
}

}  // namespace vesk
