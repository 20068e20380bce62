// JSON text for what the engine reports outside: the trace file and the test ad network's
// request extras. Only what they need: a string, quoted and escaped.
#pragma once
#include <string>
#include <string_view>

namespace vesk {

// Appends `s` as a JSON string. Well-formed UTF-8 passes through; a byte that is not becomes
// U+FFFD, so the line stays valid JSON whatever a name or a log line holds.
void append_json_string(std::string& out, std::string_view s);

}  // namespace vesk
