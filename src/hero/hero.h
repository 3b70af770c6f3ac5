// The hero: record, input, locomotion, blows, landings, health and rage, pose, drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== hero record and input snapshot (hero.cpp)

// (end of section)


// ======================================================================== locomotion, punch and clap, landings, pose, drawing (move.cpp, blows.cpp, landing.cpp, pose.cpp, hero_draw.cpp)

// (end of section)


// ======================================================================== health, rage and respawn (health.cpp)

// (end of section)


// ======================================================================== beam, car grab and gear, rocket (later)

// (end of section)


