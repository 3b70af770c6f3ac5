// The world: generator, city, landmarks, queries, shockwaves and toys, world drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== generator, city, landmarks, queries, world and building drawing (gen.cpp, landmarks.cpp, queries.cpp, world_draw.cpp, building_draw.cpp)

// (end of section)


// ======================================================================== shockwaves and toys (waves.cpp)

// (end of section)


