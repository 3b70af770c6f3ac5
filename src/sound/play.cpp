// Playback: five voices per effect so one effect can overlap itself; the sixth play of an
// effect restarts the oldest. Every call is a no-op without an audio device.
#include "app/app.h"
#include "sound/sound.h"
#include "world/world.h"
#include <vector>

bool gAudio = false;
bool gSfxDraws = false;
// No voice until the device opens and the sounds are built.
Sound gSnd[SFX_COUNT][SFX_VOICES] = {
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}};
int gSndI[SFX_COUNT] = {};
Sound gMusic = {-1};
float gEffectsVolume = 1;
float gMusicVolume = 1;

void SetMusicVolume(float v) {
  gMusicVolume = v;
  if (gAudio) SoundSetVolume(gMusic, MUSIC_LEVEL * v);
}

namespace {
Sound Upload(const std::vector<float> &f) {
  std::vector<int16_t> pcm(f.size());
  for (size_t i = 0; i < f.size(); i++) pcm[i] = ToPcm(f[i]);
  return SoundFromSamples(pcm.data(), (int)pcm.size());
}
} // namespace

void InitAudio() {
  for (auto &row : gSnd)
    for (Sound &s : row) s.voice = -1;
  bool device = AudioOpen() && AudioReady();
  // A scripted run (--audio) builds the sounds and takes every Sfx draw whether or not a
  // device opened, so its log is the same on every machine.
  if (!device && !gTestMode) return;
  gAudio = device;
  gSfxDraws = true;
  std::vector<float> buf;
  buf.reserve(160000);
  for (int id = 0; id < SFX_COUNT; id++) {
    SynthEffect(id, buf);
    if (!device) continue;
    gSnd[id][0] = Upload(buf);
    for (int v = 1; v < SFX_VOICES; v++) gSnd[id][v] = SoundAlias(gSnd[id][0]);
  }
  SynthMusic(buf);
  if (device) gMusic = Upload(buf);
}

void Sfx(SfxId id, float vol, float pitch) {
  if (!(gAudio || gSfxDraws) || id < 0 || id >= SFX_COUNT) return;
  gSndI[id] = (gSndI[id] + 1) % SFX_VOICES;
  float p = pitch * (0.94f + 0.12f * Rf(0, 1));
  if (!gAudio) return;
  Sound s = gSnd[id][gSndI[id]];
  SoundSetVolume(s, vol * gEffectsVolume);
  SoundSetPitch(s, p);
  SoundPlay(s);
}

float SfxAtVolume(Vector3 pos, float vol) { return vol / (1.0f + 0.018f * V3Dist(pos, gListen)); }

void SfxAt(SfxId id, Vector3 pos, float vol, float pitch) {
  float v = SfxAtVolume(pos, vol);
  if (v > 0.04f && (gAudio || gSfxDraws)) Sfx(id, v, pitch);
}
