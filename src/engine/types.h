// Small value types shared by every engine module.
#pragma once
#include <cmath>
#include <cstdint>

namespace vesk {

struct Vec2 {
  float x = 0, y = 0;
};

// v turned by `degrees` about the origin; positive turns clockwise on screen (y grows down).
inline Vec2 rotated(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Local position in canvas units; z is carried for scripts and never affects drawing order.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// An axis-aligned rectangle: x, y is the top-left corner.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool intersects(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

// The canvas every scene is authored in: portrait, letterboxed into the screen. Origin of a
// child is its parent's centre, x grows to the right and y grows downwards.
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
// How far past the canvas the draw pass still goes: a subtree whose rectangles all lie further
// out is not visited. Wide enough for what a renderer looks ahead at (the next view along a
// strip) and for any text ink or slider knob beyond its element's rectangle.
inline constexpr float kDrawMarginX = kCanvasWidth * 2, kDrawMarginY = kCanvasHeight / 2;

}  // namespace vesk
