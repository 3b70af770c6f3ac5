// Sound: synthesis of the effects and the music, playback.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== synthesis and playback (synth.cpp, play.cpp)

// (end of section)


