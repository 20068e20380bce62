// The scripted sequences' timetable: steps mo1, mo2, ... run as delayed calls, each after its
// number of seconds counted from the start call. A second start schedules a second, independent
// set; all of them belong to the component and die with it.
#pragma once
#include <span>

#include "engine/object.h"

namespace vesk {

// mo1 after seconds[0], mo2 after seconds[1], ... (at most ten steps).
void schedule_steps(Component& sequence, std::span<const float> seconds);

}  // namespace vesk
