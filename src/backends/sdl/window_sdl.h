// A window's frames: SDL's events become the frame's input (presses, drags and releases in
// canvas units, the mouse wheel, the back key, minimise and restore), the world runs one
// frame, and a resize reaches the device. A backend that owns an SDL window fills an Engine
// with its services and then either calls run() or, where the platform owns the loop (a
// browser's animation frames), step() once a callback.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/services/services.h"
#include "engine/world.h"

struct SDL_Window;

namespace vesk {

class BasicDevice;

// A portrait window that fits the display's usable area; null (SDL_GetError says why) if none.
SDL_Window* open_portrait_window(const char* title);
// Its size for a usable area of that many points: 9:16, within both sides.
struct PortraitSize {
  int w = 0, h = 0;
};
PortraitSize portrait_size(int usable_w, int usable_h);

class SdlWindowLoop {
 public:
  // `device` learns the window's new size on a resize; it may be the engine's own device.
  SdlWindowLoop(Engine& engine, SDL_Window* window, RuntimePlatform platform, BasicDevice* device);
  // One iteration: the pending events, then a frame unless the window is minimised. False once
  // the window was closed or the game asked to quit.
  bool step();
  // Steps until step() says to stop, one frame per display refresh. After a frame that draws
  // nothing (a screen at rest: see World::DrawMode) the thread sleeps until the world's next
  // due time (World::next_due), at most kMaxIdleSeconds, or until an event comes; the sound
  // device rests while nothing sounds (rest_sdl_audio_if_quiet). VESK_DRAW_EVERY_FRAME=1 in the
  // environment draws and presents every frame instead, to compare.
  void run();
  // Opens the sound device (audio made with make_sdl_audio's open_device false) once the first
  // frame is on screen: a desktop's sound server can take tens of milliseconds to answer, which
  // the window's first picture need not wait for. Music asked for before then starts as it opens.
  void open_audio_after_first_frame() { audio_pending_ = true; }
  // What the last step handed the world: the input its events made, as plain data.
  const FrameInput& last_input() const { return in_; }

  // The longest sleep at rest: the device's answer about the network is asked for again then.
  static constexpr double kMaxIdleSeconds = 0.95;
  // The part of a screen of the given size that no notch or rounded corner covers, read again
  // at each change of size (a browser page's safe-area insets); the whole screen without one.
  void set_safe_area(std::function<Rect(Vec2)> of) { safe_area_of_ = std::move(of); }

 private:
  void read_events();
  void screen_changed();
  void toggle_full_screen();
  void wait_for_next_frame();
  void pressed();
  Vec2 canvas_at_window_point(float x, float y) const;
  Vec2 canvas_at_finger(float x, float y) const;  // SDL's 0..1 touch coordinates
  void pointer(PointerEvent::Kind kind, Vec2 at);

  Engine& engine_;
  SDL_Window* window_;
  RuntimePlatform platform_;
  BasicDevice* device_;
  std::function<Rect(Vec2)> safe_area_of_;
  FrameInput in_;
  uint64_t last_ = 0;
  uint64_t frame_start_ = 0;
  uint64_t period_ = 1;  // one display refresh, in performance-counter ticks
  bool drew_ = false;
  bool paused_ = false;
  bool running_ = true;
  bool audio_pending_ = false;
  bool first_drawn_again_ = false;
  // Full screen is a borderless window over the whole display, so it needs no window manager
  // to honour it; `windowed_` is where the window goes back to.
  bool full_screen_ = false;
  int windowed_[4] = {0, 0, 0, 0};
  // When the size last changed; 0 once the memory the old size used has been handed back, a
  // second after the last change (see release_freed_memory).
  uint64_t resized_at_ = 0;
};

}  // namespace vesk
