// Test helpers: the run's trace and error log as lines of text, and a private temp folder.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/trace.h"

namespace vesk::test {

// Trace events as "name key=value ..." lines, installed while alive.
class TraceRecorder final : public Trace {
 public:
  TraceRecorder() { set_trace(this); }
  ~TraceRecorder() override { set_trace(nullptr); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;
  void emit(std::string_view ev, std::initializer_list<TraceField> fields) override {
    std::ostringstream line;
    line << ev;
    for (const TraceField& f : fields) {
      line << ' ' << f.key << '=';
      std::visit(
          [&line](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>) {
              line << (v ? "true" : "false");
            } else {
              line << v;
            }
          },
          f.value);
    }
    lines.push_back(line.str());
  }
  std::vector<std::string> lines;
};

// Log lines at or above a level while alive; stderr stays quiet for lines provoked on purpose.
class LogRecorder {
 public:
  explicit LogRecorder(LogLevel at_least = LogLevel::Error) {
    set_log_quiet(true);
    set_log_listener([this, at_least](LogLevel level, std::string_view text) {
      if (level >= at_least) lines.emplace_back(text);
    });
  }
  ~LogRecorder() {
    set_log_listener({});
    set_log_quiet(false);
  }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;
  std::vector<std::string> lines;
};

// A private folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Sets an environment variable while alive, then restores what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace vesk::test
