// The --trace file: every trace event of a run as one JSON object a line, the frame number and
// game time first, then the event's own fields in order.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/trace.h"

namespace vesk {

class TraceFile {
 public:
  TraceFile();
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Creates or empties the file; false if it cannot be written.
  bool open(const std::string& path);
  // Open, and no write has failed.
  bool writing() const { return file_ && !failed_; }
  // Opening or a write failed. A failed write stops the file quietly: a log line about it
  // would come back here as an event.
  bool failed() const { return failed_; }
  void write(int64_t frame, double time, std::string_view ev,
             std::initializer_list<TraceField> fields);

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string line_;  // reused: no allocation per event once warm
};

}  // namespace vesk
