// Planted: a backend reached by a relative path.
#include "../../../src/backends/sdl/gfx_sdl.h"
