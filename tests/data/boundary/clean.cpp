// Clean: the standard library may use POSIX headers underneath.
#include <thread>

#include "engine/world.h"
