// The command line: parsing it into Options, the usage text, and finding the content folder.
#pragma once
#include <string>

#include "engine/services/services.h"

namespace vesk {

// Parses the command line; on a bad argument returns false with a message naming it.
bool parse_options(int argc, char** argv, Options& out, std::string& error);
std::string usage();
// Where content lives: --content, else VESK_CONTENT, else content/ next to the binary or in
// the source tree.
std::string find_content_folder(const Options& o, const char* argv0);

// main(): parses, then hands the run to the window, the runner, the monkey or a scene check.
int run_main(int argc, char** argv);

}  // namespace vesk
