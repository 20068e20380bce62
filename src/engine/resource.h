// Handles to loaded resources. The engine owns the data; a handle is a plain index that reads
// as empty when nothing was loaded.
#pragma once
#include <cstdint>

namespace vesk {

struct Picture {
  int32_t id = -1;
  explicit operator bool() const { return id >= 0; }
  friend bool operator==(Picture, Picture) = default;
};

struct Clip {
  int32_t id = -1;
  explicit operator bool() const { return id >= 0; }
  friend bool operator==(Clip, Clip) = default;
};

}  // namespace vesk
