// The desktop's audio device (SDL), pulling the mix of audio.cpp at 44100 Hz in float.
#include <SDL.h>

#include <cstring>

#include "platform/platform.h"

void PlatformSetError(const char *msg);  // window.cpp

namespace {
SDL_AudioDeviceID sDev = 0;
int sChannels = 2;

void Callback(void *, Uint8 *stream, int len) {
  AudioMix((float *)stream, len / (int)(sizeof(float) * sChannels), sChannels);
}
}  // namespace

bool AudioDeviceOpen(int *channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    PlatformSetError(SDL_GetError());
    return false;
  }
  SDL_AudioSpec want, have;
  std::memset(&want, 0, sizeof(want));
  want.freq = AUDIO_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  // No allowed changes: SDL converts to whatever the hardware wants.
  sDev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!sDev) {
    PlatformSetError(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sChannels = have.channels;
  *channels = sChannels;
  SDL_PauseAudioDevice(sDev, 0);
  return true;
}

void AudioDeviceClose() {
  if (!sDev) return;
  SDL_CloseAudioDevice(sDev);
  sDev = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDeviceReady() { return sDev != 0; }
void AudioDeviceLock() { if (sDev) SDL_LockAudioDevice(sDev); }
void AudioDeviceUnlock() { if (sDev) SDL_UnlockAudioDevice(sDev); }
