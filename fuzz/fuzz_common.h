// What the fuzz targets share: a private scratch folder and a quiet log.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace vesk::fuzz {

// A folder of this process's own, removed at exit; files written there stand for a bad file
// found on disk.
class Scratch {
 public:
  Scratch() {
    path_ = (std::filesystem::temp_directory_path() / "vesk-fuzz-XXXXXX").string();
    if (!mkdtemp(path_.data())) std::abort();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& scratch() {
  static const Scratch folder;
  return folder.path();
}

// Writes the bytes under `name` in the scratch folder and returns the full path.
inline std::string put_file(std::string_view name, const uint8_t* data, size_t size) {
  std::string path = scratch() + "/" + std::string(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

// Error lines are the expected outcome of a bad file; stderr stays readable for the findings.
inline void quiet_log() { set_log_quiet(true); }

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vesk::fuzz
