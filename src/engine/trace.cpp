/*
 * Stores the one current trace listener.
 */
#include "engine/trace.h"

namespace vesk {
namespace {
// Not owned: reset it before destroying the trace.
Trace* g_trace = nullptr;
}
Trace* trace() { return g_trace; }
void set_trace(Trace* t) { g_trace = t; }
}  // namespace vesk
