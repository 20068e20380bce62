// Reading content files whole.
#pragma once
#include <string>

namespace vesk {

// The file's bytes into `out`; false (and `out` untouched) if it cannot be opened.
bool read_file(const std::string& path, std::string& out);

}  // namespace vesk
