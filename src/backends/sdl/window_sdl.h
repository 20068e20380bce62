// A window's frames: SDL's events become the frame's input (taps in canvas units, the back
// key, minimise and restore), the world runs one frame, and a resize reaches the device. A
// backend that owns an SDL window fills an Engine with its services and then either calls
// run() or, where the platform owns the loop (a browser's animation frames), step() once a
// callback.
#pragma once
#include <cstdint>

#include "engine/services/services.h"
#include "engine/world.h"

struct SDL_Window;

namespace vesk {

class BasicDevice;

// A portrait window that fits the display's usable area; null (SDL_GetError says why) if none.
SDL_Window* open_portrait_window(const char* title);

class SdlWindowLoop {
 public:
  // `device` learns the window's new size on a resize; it may be the engine's own device.
  SdlWindowLoop(Engine& engine, SDL_Window* window, RuntimePlatform platform, BasicDevice* device);
  // One iteration: the pending events, then a frame unless the window is minimised. False once
  // the window was closed or the game asked to quit.
  bool step();
  // Steps until step() says to stop.
  void run();

 private:
  void read_events();
  void tap_at_window_point(float x, float y);

  Engine& engine_;
  SDL_Window* window_;
  RuntimePlatform platform_;
  BasicDevice* device_;
  FrameInput in_;
  uint64_t last_ = 0;
  bool paused_ = false;
  bool running_ = true;
};

}  // namespace vesk
