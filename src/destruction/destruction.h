// Destruction: voxel buildings and damage, collapse, slabs and craters, explosions, props, debris.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== buildings and damage (buildings.cpp)

// (end of section)


// ======================================================================== collapse, slabs, craters, explosions, props, debris (collapse.cpp, explode.cpp)

// (end of section)


