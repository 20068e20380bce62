// Planted: SDL reached through a header of another suffix.
#include "sdl_inside.hpp"
