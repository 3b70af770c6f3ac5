// Sound seams: weak so the synthesis and playback code overrides them.
#include "sound/sound.h"

__attribute__((weak)) bool gAudio = false;
__attribute__((weak)) void InitAudio() {}
__attribute__((weak)) void Sfx(int, float, float) {}
__attribute__((weak)) void SfxAt(int, Vector3, float, float) {}
