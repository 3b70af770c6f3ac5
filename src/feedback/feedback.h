// Feedback: particles and flares, comic words, banners, damages feed, HUD.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== particles, flares, words, banners, feed (fx.cpp, words.cpp, fx_draw.cpp, words_draw.cpp)

// (end of section)


// ======================================================================== HUD (hud.cpp, hud_draw.cpp)

// (end of section)


