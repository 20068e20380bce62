/*
 * Writes a line to stderr, tagged by level, unless quiet is set, then passes the untagged text to
 * the listener.
 */
#include "engine/log.h"

#include <cstdio>

namespace vesk {
namespace {
std::function<void(LogLevel, std::string_view)> g_listener;
bool g_quiet = false;
}  // namespace

void log_line(LogLevel level, std::string_view text) {
  if (!g_quiet) {
    const char* tag = level == LogLevel::Error     ? "error: "
                      : level == LogLevel::Warning ? "warning: "
                                                   : "";
    // A string_view need not end in a zero byte, so the length goes along as precision.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
  }
  if (g_listener) g_listener(level, text);
}

void set_log_listener(std::function<void(LogLevel, std::string_view)> listener) {
  g_listener = std::move(listener);
}

void set_log_quiet(bool quiet) { g_quiet = quiet; }

}  // namespace vesk
