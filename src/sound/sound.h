// Sound: synthesis of the effects and the music, playback.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== synthesis and playback (synth.cpp, play.cpp)

#include <vector>

// The synthesised effects, by what they sound like; the value is the effect's slot in gSnd.
enum SfxId : int {
  SFX_BIG_BOOM,  // big explosion (1.7 s): claps, the boss, heavy landings, tiers, claims
  SFX_THUMP,     // short boom: landings, jumps, failures
  SFX_CLANG,     // metal clang: hurt, forge, props, gear, punches
  SFX_CRUNCH,    // crackle: car crashes, building damage, punches
  SFX_GLASS,     // glass shatter: building damage, shockwaves
  SFX_WHOOSH,    // swell: jumps and dives, punches, the beam
  SFX_ROAR,      // rumble: claim start and clear, tiers, the boss hurt
  SFX_EXPLOSION, // explosion (1.2 s): explosions, cars
  SFX_PUNCH,     // punch hit
  SFX_GUNSHOT,   // gunshot tick: foot units
  SFX_LAUNCH,    // launch burst: rockets of foot units and the boss
  SFX_POWER_UP,  // riser: the beam, the hero
  SFX_HUGE_BOOM, // huge boom (3.4 s): heat, claim steps, tiers, collapses
  SFX_POP,       // pop: menu moves
  SFX_HISS,      // hiss: forge, the hero
  SFX_SIREN,     // one siren wail (built, never played)
  SFX_HUM,       // the beam's hum, played directly
  SFX_SQUEAK,    // bloop: the duck
  SFX_CHIME,     // two-tone chime: combos, hubcaps, claims, tiers
  SFX_COUNT
};
constexpr int SFX_VOICES = 5;   // voice 0 is the sound, 1..4 share its samples

// ---- synth.cpp: every effect and the music loop, built sample by sample.
// The noise draws come from the shared generator, so synthesis advances gSeed.
// Float samples, before conversion to 16 bits.
void SynBoom(std::vector<float> &out, float len, float base, float gain);
void SynShort(std::vector<float> &out, float len, float k, float decay, float tone);
void SynthEffect(int id, std::vector<float> &out); // effect `id`, in full
void SynthMusic(std::vector<float> &out);          // the 8.14 s music loop
int16_t ToPcm(float x);                            // clamp to -1..1, times 32000, truncated

// ---- play.cpp: what the simulation asks to hear. Sfx takes its pitch draw at once (every
// scripted run takes the same draws); the voice waits in gSfxQueue until the shell plays it.
extern bool gAudio;                       // the device opened; every sound call is skipped while false
extern bool gSfxDraws;  // Sfx takes its pitch draw even without a device (set by InitAudio)
extern int gSndI[SFX_COUNT];              // per effect: the voice used last
// The player's music and effects volumes, 0..1 (set by the settings; the mixer's master volume
// is separate). Effects take theirs when they are asked for; the music voice through SetMusicVolume.
extern float gEffectsVolume;
extern float gMusicVolume;
// The plays asked for since the shell last played them: per effect and voice the last request,
// and the beam's hum started or stopped.
struct SfxQueue {
  struct Play { bool wanted; float vol, pitch; };
  Play play[SFX_COUNT][SFX_VOICES];
  bool humStart, humStop;
};
extern SfxQueue gSfxQueue;
void Sfx(SfxId id, float vol, float pitch);  // next voice of `id`, pitch spread by +-6 %
void SfxAt(SfxId id, Vector3 pos, float vol, float pitch); // attenuated by distance from gListen
float SfxAtVolume(Vector3 pos, float vol); // the attenuation rule of SfxAt
void SfxHum(bool on);                      // the beam's hum on (unless already playing) or off

// ---- device.cpp: the audio device (the shell's; the simulation never calls these).
extern Sound gSnd[SFX_COUNT][SFX_VOICES]; // per effect: the sound and its four extra voices
extern Sound gMusic;                      // the music loop
constexpr float MUSIC_LEVEL = 0.3f;       // the music voice's level at full music volume
void SetMusicVolume(float v);              // gMusicVolume, and the music voice when it exists
void InitAudio();                          // open the device; when ready, build every sound
// Play found no device (said once on stderr; the game plays silent). Never set in scripted runs.
extern bool gNoSoundDevice;
void PlayQueuedSounds();                   // plays and empties gSfxQueue (once a frame)
