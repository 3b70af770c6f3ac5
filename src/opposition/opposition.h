// Opposition: vehicles, shots, foot units, helicopters, heat, boss, actor drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== vehicles, shots and tracers, actor drawing (cars.cpp, shots.cpp, actors_draw.cpp)

// (end of section)


// ======================================================================== foot units, helicopters, heat (foes.cpp, helis.cpp, heat.cpp)

// (end of section)


// ======================================================================== the boss (later)

// (end of section)


