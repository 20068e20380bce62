// The runner's scripts: the reader, then whatever the script asks, on a small test scene with
// a memory store. Inputs that would run for long (many frames) or write files (`shot`) are
// passed over, so every input finishes in milliseconds and touches nothing outside.
#include <cctype>
#include <cstdint>
#include <string>

#include "backends/sqlite/store_sqlite.h"
#include "engine/services/services.h"
#include "fuzz_common.h"
#include "tools/runner.h"

using namespace vesk;

namespace {

// At most this many frames per input, counting a wait's seconds at 60 frames each.
constexpr long kFrameBudget = 600;

bool affordable(std::string_view text) {
  if (text.find("shot") != std::string_view::npos) return false;
  long frames = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    // A verb may be quoted, but its letters are always there as they are.
    const bool waits = line.find("wait") != std::string::npos;
    if (!waits && line.find("frames") == std::string::npos) continue;
    for (const char* word : {"frames", "wait"})
      for (size_t w = line.find(word); w != std::string::npos; w = line.find(word))
        line.erase(w, std::string_view(word).size());
    // Exponents and long digit runs (a frame count, seconds) are what run long.
    long largest = 0;
    for (size_t i = 0; i < line.size();) {
      if (line[i] == 'e' || line[i] == 'E') return false;
      if (!std::isdigit(static_cast<unsigned char>(line[i]))) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
      if (j - i > 3) return false;
      largest = std::max(largest, std::stol(line.substr(i, j - i)));
      i = j;
    }
    frames += waits ? (largest + 1) * 60 : largest;
    if (frames > kFrameBudget) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (!affordable(text)) return 0;
  Options o;
  o.scene = "runner_controls";
  o.screen = {64, 64};
  o.cache = fuzz::scratch() + "/cache";
  ScriptRunner runner(o, VESK_SOURCE_DIR "/tests/data/content", open_memory_store());
  if (!runner.start()) return 0;
  runner.run(text, "fuzz.vsk");
  return 0;
}
