/*
 * Formats trace events as JSON lines and writes them to a file. Each event is built whole in line_
 * and handed over in one fwrite. Nothing is written before open succeeds, and after a failed write
 * later events are dropped until open succeeds again.
 */
#include "tools/trace_file.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <variant>

#include "engine/json.h"

namespace vesk {
namespace {

// The buffer fits the longest 64-bit integer (20 characters) and the longest shortest-form double
// (24), so the result's error code needs no check.
template <class N>
void append_number(std::string& out, N n) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

// JSON has no way to write nan or infinity, so they become null.
void append_double(std::string& out, double d) {
  if (std::isfinite(d))
    append_number(out, d);
  else
    out += "null";
}

}  // namespace

TraceFile::TraceFile() { line_.reserve(512); }

TraceFile::~TraceFile() {
  if (file_) std::fclose(file_);
}

bool TraceFile::open(const std::string& path) {
  // Opening again closes the earlier file and clears an earlier failure.
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  failed_ = !file_;
  return file_ != nullptr;
}

void TraceFile::write(int64_t frame, double time, std::string_view ev,
                      std::initializer_list<TraceField> fields) {
  if (!writing()) return;
  line_.clear();
  line_ += "{\"frame\":";
  append_number(line_, frame);
  line_ += ",\"t\":";
  append_double(line_, time);
  line_ += ",\"ev\":";
  append_json_string(line_, ev);
  for (const TraceField& f : fields) {
    // These keys are already in the line; skipping them keeps a key from appearing twice.
    if (f.key == "frame" || f.key == "t" || f.key == "ev") continue;
    line_ += ',';
    append_json_string(line_, f.key);
    line_ += ':';
    // An ad request's extras arrive as a JSON object already (ad_extras_json).
    if (ev == "ad" && f.key == "extras")
      if (auto* json = std::get_if<std::string_view>(&f.value)) {
        line_ += *json;
        continue;
      }
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>)
            line_ += v ? "true" : "false";
          else if constexpr (std::is_same_v<V, int64_t>)
            append_number(line_, v);
          else if constexpr (std::is_same_v<V, double>)
            append_double(line_, v);
          else
            append_json_string(line_, v);
        },
        f.value);
  }
  line_ += "}\n";
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) failed_ = true;
}

}  // namespace vesk
