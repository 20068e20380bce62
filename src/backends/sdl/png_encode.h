// The backend's PNG encoder behind encode_png (engine/services/gfx.h): its options and the
// screenshot form are declared there, so game code can ask for them without seeing libpng.
#pragma once
#include "engine/services/gfx.h"
