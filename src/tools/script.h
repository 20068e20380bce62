// Reading the runner's scripts: lines into commands, the whole script checked before anything
// runs. The language itself is described at the top of runner.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace vesk {

struct TypeInfo;
struct OpInfo;

enum class Verb {
  Frames,
  Wait,
  Tap,
  Call,
  Flag,  // also consent: `name` says which array
  Store,
  Network,
  Back,
  Pause,
  Resume,
  Select,
  Slide,
  Drag,   // `pos` holds the way the pointer goes
  Touch,  // `pos` holds where, from the object's centre
  Wheel,  // `number` rows
  AdsFill,
  AdsClose,
  Destroy,  // the object NAME, or only its component `type` when one is named
  Enable,   // `on`: enable, else disable
  SetText,
  ExpectFlag,
  ExpectScene,
  ExpectActive,
  ExpectPos,
  ExpectText,
  ExpectSounds,
  ExpectStore,
  ExpectLog,
  ExpectUrl,
  ExpectQuit,
  ExpectMusic,
  Shot,
  Mark,
};

struct Command {
  int line = 0;
  Verb verb = Verb::Frames;
  std::string name;  // object, flag array, store key, type, file or text, by verb
  std::string text;  // expected text, log text or url
  int64_t integer = 0;
  double number = 0;  // also the value handed to `call` (a float, nan and inf included)
  bool on = false;
  bool has_value = false;  // `call` with a value
  Vec3 pos;
  std::vector<int> sounds;
  const TypeInfo* type = nullptr;
  const OpInfo* op = nullptr;
};

// What a script may hold: a bigger one is a mistake (or /dev/zero), not a test.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;
constexpr size_t kMaxScriptLine = 64 * 1024;
// The most frames one `frames` or `wait` may run: over 19 days of game time at 60 per second.
constexpr int64_t kMaxFrames = 100'000'000;
// How much of a script's own text an error line repeats.
constexpr size_t kMaxErrorEcho = 200;
// `text` as an error line may repeat it: cut at kMaxErrorEcho characters, saying how long it was.
std::string shown_in_error(std::string_view text);

// Reads every line of `text` into `out`. On the first bad line, returns false with `error`
// as "LINE: what is wrong".
bool read_script(std::string_view text, std::vector<Command>& out, std::string& error);

}  // namespace vesk
