// Rendering core: render pipeline, screen effects, generated textures, drawing primitives.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== screen effects and generated resources (effects.cpp, pipeline_draw.cpp)

// (end of section)


// ======================================================================== drawing primitives (primitives_draw.cpp; Lit and MAt are pure and live in lighting.cpp)

// (end of section)


