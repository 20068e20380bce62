// Planted: the engine reaching into the game.
#include "game/core/flags.h"
