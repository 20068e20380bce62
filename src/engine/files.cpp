/*
 * Reads in binary mode through a string stream; an empty file gives an empty `out` and true.
 */
#include "engine/files.h"

#include <fstream>
#include <sstream>

namespace vesk {

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = std::move(ss).str();
  return true;
}

}  // namespace vesk
