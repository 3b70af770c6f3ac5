// Sound: synthesis of the effects and the music, playback.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== synthesis and playback (synth.cpp, play.cpp)

// Playback by effect number (ids 0..18); every call does nothing while gAudio is false.
extern bool gAudio;
void InitAudio();
void Sfx(int id, float vol, float pitch);
void SfxAt(int id, Vector3 pos, float vol, float pitch);

// (end of section)


