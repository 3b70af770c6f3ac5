// Sound requests of the simulation: Sfx takes its pitch draw from the shared generator where it
// is called (the order of draws is the game's), and leaves the voice to play in a queue the
// shell empties once a frame (device.cpp). Nothing here touches the audio device.
#include "app/camera.h"
#include "sound/sound.h"
#include "world/world.h"

bool gAudio = false;
bool gSfxDraws = false;
int gSndI[SFX_COUNT] = {};
float gEffectsVolume = 1;
float gMusicVolume = 1;
SfxQueue gSfxQueue = {};

void Sfx(SfxId id, float vol, float pitch) {
  if (!(gAudio || gSfxDraws) || id < 0 || id >= SFX_COUNT) return;
  gSndI[id] = (gSndI[id] + 1) % SFX_VOICES;
  float p = pitch * (0.94f + 0.12f * Rf(0, 1));
  if (!gAudio) return;
  // A voice asked twice in one frame restarts: only the last request for it is heard.
  SfxQueue::Play &q = gSfxQueue.play[id][gSndI[id]];
  q.wanted = true;
  q.vol = vol * gEffectsVolume;
  q.pitch = p;
}

void SfxHum(bool on) {
  // A stop followed by a start restarts the hum; a start followed by a stop leaves it stopped.
  if (on) {
    gSfxQueue.humStart = true;
  } else {
    gSfxQueue.humStop = true;
    gSfxQueue.humStart = false;
  }
}

float SfxAtVolume(Vector3 pos, float vol) { return vol / (1.0f + 0.018f * V3Dist(pos, gListen)); }

void SfxAt(SfxId id, Vector3 pos, float vol, float pitch) {
  float v = SfxAtVolume(pos, vol);
  if (v > 0.04f && (gAudio || gSfxDraws)) Sfx(id, v, pitch);
}
