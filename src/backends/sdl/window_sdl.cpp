#include "backends/sdl/window_sdl.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "backends/common/basic_device.h"
#include "backends/sdl/audio_sdl.h"
#include "backends/sdl/gfx_sdl.h"
#include "engine/services/device.h"
#include "engine/services/gfx.h"

namespace vesk {

PortraitSize portrait_size(int usable_w, int usable_h) {
  // 9:16 at 90% of the usable height, narrowed to the usable width where a screen is
  // narrower than that (a phone's 1080x2340).
  int h = std::max(1, usable_h * 9 / 10);
  int w = std::max(1, h * 9 / 16);  // never a window of no width, however small the screen
  if (w > usable_w) {
    w = std::max(1, usable_w);
    h = std::max(1, w * 16 / 9);
  }
  return {w, h};
}

SDL_Window* open_portrait_window(const char* title) {
  SDL_Rect usable{0, 0, 720, 1280};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    usable = {0, 0, 720, 1280};
  PortraitSize size = portrait_size(usable.w, usable.h);
  // Centred in the usable area, which a panel may leave off centre on the display.
  return SDL_CreateWindow(title, usable.x + (usable.w - size.w) / 2,
                          usable.y + (usable.h - size.h) / 2, size.w, size.h,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

void write_wall_time(const char* file) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  if (std::FILE* f = std::fopen(file, "w")) {
    std::fprintf(f, "%lld\n", static_cast<long long>(ns));
    std::fclose(f);
  }
}

// What the caches let go of at the window's old size is free heap glibc keeps mapped (a
// texture's megabytes, once freed, raise its threshold for giving blocks back to the system):
// 300 resizes held 170 MB more than before them. Handing it back once the size has settled
// costs a few milliseconds, once.
void release_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool draw_every_frame_wanted() {
  const char* v = std::getenv("VESK_DRAW_EVERY_FRAME");
  return v && *v && std::string_view(v) != "0";
}

SdlWindowLoop::SdlWindowLoop(Engine& engine, SDL_Window* window, RuntimePlatform platform,
                             BasicDevice* device)
    : engine_(engine), window_(window), platform_(platform), device_(device) {
  in_.taps.reserve(8);
  in_.pointer.reserve(64);
  last_ = SDL_GetPerformanceCounter();
  engine_.world->set_draw_mode(draw_every_frame_wanted() ? World::DrawMode::EveryFrame
                                                         : World::DrawMode::OnChange);
  SDL_DisplayMode mode{};
  int hz = SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0
               ? mode.refresh_rate
               : 0;
  period_ = SDL_GetPerformanceFrequency() / static_cast<uint64_t>(hz > 0 ? hz : 60);
}

Vec2 SdlWindowLoop::canvas_at_window_point(float x, float y) const {
  // Mouse coordinates are in window points; the renderer works in pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 s = engine_.gfx->screen_size();
  return engine_.gfx->screen_to_canvas({x * s.x / ww, y * s.y / wh});
}

Vec2 SdlWindowLoop::canvas_at_finger(float x, float y) const {
  Vec2 s = engine_.gfx->screen_size();
  return engine_.gfx->screen_to_canvas({x * s.x, y * s.y});
}

void SdlWindowLoop::pointer(PointerEvent::Kind kind, Vec2 at) {
  in_.pointer.push_back({kind, at});
  if (kind != PointerEvent::Kind::Move) in_.wheel_at = at;
}

void SdlWindowLoop::read_events() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        running_ = false;
        break;
      // A touch also arrives as a synthesised mouse event; the finger event counts. The world
      // tells a tap from a drag by how far the press travels before it is let go.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        if (ev.type == SDL_MOUSEBUTTONDOWN) pressed();
        pointer(ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                canvas_at_window_point(static_cast<float>(ev.button.x),
                                       static_cast<float>(ev.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        in_.wheel_at = canvas_at_window_point(static_cast<float>(ev.motion.x),
                                              static_cast<float>(ev.motion.y));
        if (ev.motion.state & SDL_BUTTON_LMASK) pointer(PointerEvent::Kind::Move, in_.wheel_at);
        break;
      case SDL_MOUSEWHEEL:
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Rolling towards the user (negative y) moves on down a list.
        in_.wheel += static_cast<float>(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? ev.wheel.y
                                                                                     : -ev.wheel.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        if (ev.type == SDL_FINGERDOWN) pressed();
        pointer(ev.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                : ev.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                          : PointerEvent::Kind::Move,
                canvas_at_finger(ev.tfinger.x, ev.tfinger.y));
        break;
      case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if (ev.key.keysym.sym == SDLK_F11) {
          toggle_full_screen();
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
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          screen_changed();
        }
        // Whatever the window system did to the window, the next frame draws it whole.
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
            ev.window.event == SDL_WINDOWEVENT_RESTORED ||
            ev.window.event == SDL_WINDOWEVENT_SHOWN ||
            ev.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          engine_.world->request_draw();
        break;
      default:
        break;
    }
  }
}

bool SdlWindowLoop::step() {
  // The window's first frame went straight to the window (gfx_sdl.cpp); the next one is drawn
  // again, into the frame texture that screenshots and the scene under a window read back.
  if (!first_drawn_again_ && engine_.world->frames_drawn() > 0) {
    first_drawn_again_ = true;
    engine_.world->request_draw();
  }
  // At the start of the step after the first present, so that present is not held back.
  if (audio_pending_ && engine_.world->frames_drawn() > 0) {
    audio_pending_ = false;
    if (engine_.audio) open_sdl_audio_device(*engine_.audio);
  }
  in_.taps.clear();
  in_.pointer.clear();
  in_.wheel = 0;
  in_.back = false;
  in_.pause = 0;
  read_events();
  if (!running_) return false;
  uint64_t now = SDL_GetPerformanceCounter();
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  in_.dt = std::clamp(static_cast<double>(now - last_) / freq, 0.0, 1.0);
  last_ = now;
  if (paused_ && in_.pause == 0) {
    // Minimised: no frames, so game time stands still until the window comes back (run()
    // waits for the event that brings it).
    drew_ = false;
    return true;
  }
  frame_start_ = now;
  const long drawn = engine_.world->frames_drawn();
  engine_.world->frame(in_);
  drew_ = engine_.world->frames_drawn() != drawn;
  if (resized_at_ != 0 && now - resized_at_ >= SDL_GetPerformanceFrequency()) {
    resized_at_ = 0;
    release_freed_memory();
  }
  return !engine_.device->quit_requested();
}

// SDL's own desktop full screen asks the window manager for it; without one (a bare X server,
// a kiosk) nothing honours the request while SDL believes the window is the display's size,
// so the frame and the taps were scaled for a window that never came. A borderless window
// moved and sized over the display is full screen with a window manager or without one.
void SdlWindowLoop::toggle_full_screen() {
  if (!full_screen_) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_[0], &windowed_[1]);
    SDL_GetWindowSize(window_, &windowed_[2], &windowed_[3]);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_[2], windowed_[3]);
    SDL_SetWindowPosition(window_, windowed_[0], windowed_[1]);
  }
  full_screen_ = !full_screen_;
  screen_changed();
}

void SdlWindowLoop::screen_changed() {
  // The renderer's output size is read afresh by the next frame, which is drawn whatever it
  // holds.
  Vec2 s = engine_.gfx->screen_size();
  if (device_) device_->set_screen(s, safe_area_of_ ? safe_area_of_(s) : Rect{0, 0, s.x, s.y});
  engine_.world->request_draw();
  resized_at_ = SDL_GetPerformanceCounter();
}

// A press may come before a tap's sound: a rested sound device opens as it goes down.
void SdlWindowLoop::pressed() {
  if (engine_.audio) wake_sdl_audio(*engine_.audio);
}

void SdlWindowLoop::wait_for_next_frame() {
  if (paused_) {
    SDL_WaitEventTimeout(nullptr, 1000);
    return;
  }
  const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t due = frame_start_ + period_;
  uint64_t now = SDL_GetPerformanceCounter();
  if (drew_) {
    if (now >= due) return;
    // A present that waited for the display's refresh leaves (almost) nothing to wait; one
    // that did not (no vsync, or a display that answers at once) sleeps out the frame.
    const auto ms = static_cast<Uint32>((due - now) * 1000 / freq);
    if (ms >= 2) SDL_Delay(ms);
    return;
  }
  // Nothing drawn. The next frame's time is this one's start plus what it waits, so the frame
  // that reaches the world's next due time starts that far after this one: until then no frame
  // would change anything, and the loop sleeps until then or until an event comes (which the
  // next frame then reads: a null event leaves it in the queue). A screen at rest wakes
  // kMaxIdleSeconds apart, to ask the device about the network again.
  const double ahead = engine_.world->next_due() - engine_.world->time();
  if (ahead * static_cast<double>(freq) > static_cast<double>(period_))
    due = frame_start_ +
          static_cast<uint64_t>(std::min(ahead, kMaxIdleSeconds) * static_cast<double>(freq));
  if (now >= due) return;
  // Rounded up: a frame that woke early would find nothing due and sleep again.
  const auto ms = static_cast<int>(((due - now) * 1000 + freq - 1) / freq);
  SDL_WaitEventTimeout(nullptr, ms);
}

void SdlWindowLoop::run() {
  // VESK_FRAME_STATS=FILE: the frames run and drawn so far and the draws over the whole frame
  // (gfx_full_passes), written once a second, for the benchmark that watches the window.
  const char* stats = std::getenv("VESK_FRAME_STATS");
  uint64_t next_stats = 0;
  long frames = 0;
  // VESK_FIRST_PRESENT=FILE: the wall time of the first present, in nanoseconds since the
  // epoch, for the benchmark of the window's start.
  const char* first_present = std::getenv("VESK_FIRST_PRESENT");
  // VESK_TAP_FRAMES=FILE: the milliseconds of each frame whose input let a press go (a tap),
  // from the frame's start to its present, one a line, for the benchmark of a walk's taps.
  std::FILE* tap_frames = nullptr;
  if (const char* file = std::getenv("VESK_TAP_FRAMES"); file && *file)
    tap_frames = std::fopen(file, "a");
  while (step()) {
    ++frames;
    if (tap_frames && std::any_of(in_.pointer.begin(), in_.pointer.end(),
                                  [](const auto& p) { return p.kind == PointerEvent::Kind::Up; })) {
      const double ms = static_cast<double>(SDL_GetPerformanceCounter() - frame_start_) * 1e3 /
                        static_cast<double>(SDL_GetPerformanceFrequency());
      std::fprintf(tap_frames, "%.3f\n", ms);
      std::fflush(tap_frames);
    }
    if (first_present && *first_present && engine_.world->frames_drawn() > 0) {
      write_wall_time(first_present);
      first_present = nullptr;
    }
    if (engine_.audio) rest_sdl_audio_if_quiet(*engine_.audio);
    if (stats && *stats && SDL_GetPerformanceCounter() >= next_stats) {
      next_stats = SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency();
      if (std::FILE* f = std::fopen(stats, "w")) {
        std::fprintf(f, "%ld %ld %ld\n", frames, engine_.world->frames_drawn(),
                     engine_.gfx ? gfx_full_passes(*engine_.gfx) : 0L);
        std::fclose(f);
      }
    }
    wait_for_next_frame();
  }
  if (tap_frames) std::fclose(tap_frames);
}

}  // namespace vesk
