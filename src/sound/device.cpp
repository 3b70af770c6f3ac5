// The audio device, on the shell's side: opening it, building and uploading every sound, the
// music volume, and playing what the simulation queued this frame. Five voices per effect so
// one effect can overlap itself; the sixth play of an effect restarts the oldest.
#include "app/state.h"
#include "sound/sound.h"
#include <cstdio>
#include <vector>

// No voice until the device opens and the sounds are built.
Sound gSnd[SFX_COUNT][SFX_VOICES] = {
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}};
Sound gMusic = {-1};
bool gNoSoundDevice = false;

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
  if (!device && !gTestMode) {
    if (!gNoSoundDevice) {
      const char *why = PlatformError();
      std::fprintf(stderr, "gromby: no sound device%s%s%s; playing silent\n", why[0] ? " (" : "", why, why[0] ? ")" : "");
    }
    gNoSoundDevice = true;
    return;
  }
  gNoSoundDevice = false;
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

void PlayQueuedSounds() {
  SfxQueue &q = gSfxQueue;
  for (int id = 0; id < SFX_COUNT; id++)
    for (int v = 0; v < SFX_VOICES; v++) {
      SfxQueue::Play &p = q.play[id][v];
      if (!p.wanted) continue;
      p.wanted = false;
      if (!gAudio) continue;
      Sound s = gSnd[id][v];
      SoundSetVolume(s, p.vol);
      SoundSetPitch(s, p.pitch);
      SoundPlay(s);
    }
  // The hum is one long voice that must not restart every frame, so it is not an Sfx.
  Sound &hum = gSnd[SFX_HUM][0];
  if (gAudio && q.humStop && SoundPlaying(hum)) SoundStop(hum);
  if (gAudio && q.humStart && !SoundPlaying(hum)) {
    SoundSetVolume(hum, 0.45f * gEffectsVolume);
    SoundSetPitch(hum, 1);
    SoundPlay(hum);
  }
  q.humStart = q.humStop = false;
}
