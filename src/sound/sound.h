// Sound: synthesis of the effects and the music, playback.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== synthesis and playback (synth.cpp, play.cpp)

#include <vector>

constexpr int SFX_COUNT = 19;   // effect ids 0..18
constexpr int SFX_VOICES = 5;   // voice 0 is the sound, 1..4 share its samples

// ---- synth.cpp: every effect and the music loop, built sample by sample.
// The noise draws come from the shared generator, so synthesis advances gSeed.
// Float samples, before conversion to 16 bits.
void SynBoom(std::vector<float> &out, float len, float base, float gain);
void SynShort(std::vector<float> &out, float len, float k, float decay, float tone);
void SynthEffect(int id, std::vector<float> &out); // effect `id`, in full
void SynthMusic(std::vector<float> &out);          // the 8.14 s music loop
int16_t ToPcm(float x);                            // clamp to -1..1, times 32000, truncated

// ---- play.cpp: playback.
extern bool gAudio;                       // the device opened; every sound call is skipped while false
extern bool gSfxDraws;  // Sfx takes its pitch draw even without a device (set by InitAudio)
extern Sound gSnd[SFX_COUNT][SFX_VOICES]; // per effect: the sound and its four extra voices
extern int gSndI[SFX_COUNT];              // per effect: the voice used last
extern Sound gMusic;                      // the music loop
void InitAudio();                          // open the device; when ready, build every sound
void Sfx(int id, float vol, float pitch);  // next voice of `id`, pitch spread by +-6 %
void SfxAt(int id, Vector3 pos, float vol, float pitch); // attenuated by distance from gListen
float SfxAtVolume(Vector3 pos, float vol); // the attenuation rule of SfxAt

// (end of section)


