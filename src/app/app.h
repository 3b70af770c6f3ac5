// Game shell: entry and frame loop, screens, chase camera, save files, scripted scenes.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== frame loop, screens, command line, test mode (loop.cpp, screens.cpp, scenes.cpp, *_draw.cpp)

// (end of section)


// ======================================================================== chase camera (camera.cpp)

// (end of section)


// ======================================================================== save and mute files (save.cpp)

// (end of section)


