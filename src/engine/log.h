// The debug log: every line goes to stderr and to whoever listens (the runner's trace).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace vesk {

enum class LogLevel { Info, Warning, Error };

void log_line(LogLevel level, std::string_view text);
inline void log_info(std::string_view text) { log_line(LogLevel::Info, text); }
inline void log_warning(std::string_view text) { log_line(LogLevel::Warning, text); }
inline void log_error(std::string_view text) { log_line(LogLevel::Error, text); }
// One listener at a time; pass an empty function to stop listening.
void set_log_listener(std::function<void(LogLevel, std::string_view)> listener);
// Silences stderr (tests that provoke errors on purpose); listeners still hear every line.
void set_log_quiet(bool quiet);

}  // namespace vesk
