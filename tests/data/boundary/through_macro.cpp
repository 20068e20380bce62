// Planted: SDL reached through a macro.
#define PLATFORM_HEADER <SDL2/SDL.h>
#include PLATFORM_HEADER
