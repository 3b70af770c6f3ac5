// Audio: a fixed table of voices mixed in the device's callback (audio_sdl.cpp on the desktop,
// web_audio.cpp in a browser). Main-thread changes take the device lock only around a few
// stores; the callback never allocates and never waits on anything but that lock.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

void PlatformSetError(const char *msg);  // window.cpp
// The output device: it calls AudioMix from its own callback with the channels it opened.
bool AudioDeviceOpen(int *channels);  // false with the reason in PlatformError
void AudioDeviceClose();
bool AudioDeviceReady();
void AudioDeviceLock();    // keeps the callback out while the voice table changes
void AudioDeviceUnlock();

namespace {

struct SampleBuf { int16_t *data; int count; };
struct Voice {
  bool used;
  int buf;        // index into sBufs
  float volume;
  float pitch;
  bool playing;
  double pos;     // read position in samples
};

SampleBuf sBufs[MAX_VOICES];
int sBufCount = 0;
Voice sVoices[MAX_VOICES];
int sVoiceCount = 0;
float sMaster = 1.0f;

void Lock() { AudioDeviceLock(); }
void Unlock() { AudioDeviceUnlock(); }

Voice *Get(Sound s) { return (s.voice >= 0 && s.voice < sVoiceCount) ? &sVoices[s.voice] : nullptr; }

int NewVoice(int buf) {
  if (sVoiceCount >= MAX_VOICES) return -1;
  Voice v = {true, buf, 1.0f, 1.0f, false, 0.0};
  Lock();
  sVoices[sVoiceCount] = v;
  int id = sVoiceCount++;
  Unlock();
  return id;
}

}  // namespace

bool AudioOpen() {
  int channels = 2;
  return AudioDeviceReady() || AudioDeviceOpen(&channels);
}

void AudioClose() { AudioDeviceClose(); }

bool AudioReady() { return AudioDeviceReady(); }

void AudioSetMasterVolume(float v) {
  Lock();
  sMaster = v < 0 ? 0 : v;
  Unlock();
}

float AudioMasterVolume() { return sMaster; }

Sound SoundFromSamples(const int16_t *samples, int count) {
  if (!samples || count <= 0 || sBufCount >= MAX_VOICES || sVoiceCount >= MAX_VOICES) return Sound{-1};
  int16_t *copy = (int16_t *)std::malloc(sizeof(int16_t) * (size_t)count);
  if (!copy) return Sound{-1};
  std::memcpy(copy, samples, sizeof(int16_t) * (size_t)count);
  Lock();
  sBufs[sBufCount] = SampleBuf{copy, count};
  int buf = sBufCount++;
  Unlock();
  return Sound{NewVoice(buf)};
}

Sound SoundAlias(Sound base) {
  Voice *b = Get(base);
  if (!b) return Sound{-1};
  return Sound{NewVoice(b->buf)};
}

bool SoundValid(Sound s) { return Get(s) != nullptr; }

void SoundPlay(Sound s) {
  Voice *v = Get(s);
  if (!v) return;
  Lock();
  v->pos = 0;
  v->playing = true;
  Unlock();
}

void SoundStop(Sound s) {
  Voice *v = Get(s);
  if (!v) return;
  Lock();
  v->playing = false;
  v->pos = 0;
  Unlock();
}

bool SoundPlaying(Sound s) {
  Voice *v = Get(s);
  return v && v->playing;
}

void SoundSetVolume(Sound s, float vol) {
  Voice *v = Get(s);
  if (!v) return;
  Lock();
  v->volume = vol < 0 ? 0 : vol;
  Unlock();
}

void SoundSetPitch(Sound s, float pitch) {
  Voice *v = Get(s);
  if (!v) return;
  Lock();
  v->pitch = pitch > 0.01f ? pitch : 0.01f;  // never stalls or runs backwards
  Unlock();
}

void AudioMix(float *out, int frames, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  std::memset(out, 0, sizeof(float) * (size_t)frames * channels);
  const float master = sMaster;
  for (int i = 0; i < sVoiceCount; i++) {
    Voice &v = sVoices[i];
    if (!v.playing) continue;
    const SampleBuf &b = sBufs[v.buf];
    const float gain = v.volume * master * (1.0f / 32768.0f);
    const double step = v.pitch;
    double pos = v.pos;
    for (int f = 0; f < frames; f++) {
      int idx = (int)pos;
      if (idx >= b.count) {
        v.playing = false;
        break;
      }
      float frac = (float)(pos - idx);
      float s0 = b.data[idx];
      float s1 = idx + 1 < b.count ? b.data[idx + 1] : 0.0f;
      float s = (s0 + (s1 - s0) * frac) * gain;
      float *o = out + (size_t)f * channels;
      for (int c = 0; c < channels; c++) o[c] += s;
      pos += step;
    }
    v.pos = pos;
    if ((int)v.pos >= b.count) v.playing = false;
  }
  for (size_t i = 0, n = (size_t)frames * channels; i < n; i++) {
    if (out[i] > 1) out[i] = 1;
    else if (out[i] < -1) out[i] = -1;
  }
}
