// Events of a run, for the offscreen runner's checks and its --trace file. Every module that
// does something a test wants to see (a sound, a store write, a link) reports it here.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace vesk {

struct TraceField {
  std::string_view key;
  std::variant<int64_t, double, std::string_view, bool> value;
  TraceField(std::string_view k, int v) : key(k), value(int64_t{v}) {}
  TraceField(std::string_view k, int64_t v) : key(k), value(v) {}
  TraceField(std::string_view k, double v) : key(k), value(v) {}
  TraceField(std::string_view k, float v) : key(k), value(double{v}) {}
  TraceField(std::string_view k, std::string_view v) : key(k), value(v) {}
  TraceField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
  TraceField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
  TraceField(std::string_view k, bool v) : key(k), value(v) {}
};

class Trace {
 public:
  virtual ~Trace() = default;
  virtual void emit(std::string_view ev, std::initializer_list<TraceField> fields) = 0;
};

// The run's trace, or nullptr when nobody listens (the window build without --trace).
Trace* trace();
void set_trace(Trace* t);
inline void trace_event(std::string_view ev, std::initializer_list<TraceField> fields = {}) {
  if (Trace* t = trace()) t->emit(ev, fields);
}

}  // namespace vesk
