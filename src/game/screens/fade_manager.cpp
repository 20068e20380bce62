#include "game/screens/fade_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/services/gfx.h"
#include "engine/trace.h"

namespace vesk {

VESK_TYPE(FadeManager)

namespace {

constexpr int kTextureSize = 32;
constexpr float kCoverAlpha = 0.5f;

// One ramp step: lerp with the fraction clamped to 0..1. With interval 0 the fraction is 0/0;
// that frame shows black, so the splash's instant cut never flashes the next scene early.
float ramp(float from, float to, float time, float interval) {
  float t = time / interval;
  if (std::isnan(t)) return 1;
  return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void FadeManager::on_create() {
  if (!claim_instance(Duplicate::kComponent)) return;
  Gfx* gfx = services().gfx;
  if (!gfx) return;
  // Opaque white everywhere: the tint (0, 0, 0, fadeAlpha) turns it into black at that opacity.
  Image white;
  white.w = white.h = kTextureSize;
  white.rgba.assign(kTextureSize * kTextureSize * 4, 255);
  blackTexture = gfx->make_picture(kTextureSize, kTextureSize);
  gfx->set_pixels(blackTexture, white);
}

void FadeManager::LoadLevel(std::string_view scene, float interval) {
  start_routine(TransScene(std::string(scene), interval));
}

// Frame for frame: each step shows the opacity of the time before that frame's advance, the
// comparisons are inclusive, and the fade-in's first step (exactly black) runs in the frame
// that asks for the load, so the new scene appears from black.
Routine FadeManager::TransScene(std::string scene, float interval) {
  isFading = true;
  float time = 0;
  while (time <= interval) {
    fadeAlpha = ramp(0, 1, time, interval);
    time += static_cast<float>(world().frame_time());
    co_await next_frame();
  }
  world().load_scene(scene);
  time = 0;
  while (time <= interval) {
    fadeAlpha = ramp(1, 0, time, interval);
    time += static_cast<float>(world().frame_time());
    co_await next_frame();
  }
  isFading = false;
}

void FadeManager::on_overlay() {
  if (!isFading) return;
  // Over half black the screen shows too little to aim at: the tap meant for the room as it
  // fades would otherwise land on whatever the next scene puts there.
  if (fadeAlpha >= kCoverAlpha) world().cover_taps();
  Gfx* gfx = services().gfx;
  if (!gfx) return;
  Vec2 screen = gfx->screen_size();
  // A plain fill: stretching the white picture over the screen costs a software renderer
  // twenty times as much for the same pixels.
  gfx->draw_overlay(Picture{}, Rect{0, 0, screen.x, screen.y}, Color{0, 0, 0, fadeAlpha});
  trace_event("overlay", {{"alpha", fadeAlpha}});
}

}  // namespace vesk
