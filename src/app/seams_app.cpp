// Weak stand-ins for names of other parts that are not in place yet.
#include "app/app.h"

// owned by sound
__attribute__((weak)) bool gAudio = false;
__attribute__((weak)) Sound gSnd[19][5] = {
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}}, {{-1}, {-1}, {-1}, {-1}, {-1}},
    {{-1}, {-1}, {-1}, {-1}, {-1}}};
__attribute__((weak)) Sound gMusic = {-1};
__attribute__((weak)) void InitAudio() {}
__attribute__((weak)) void Sfx(int, float, float) {}

// owned by app save

// owned by feedback HUD
__attribute__((weak)) bool gShowMap = false;
__attribute__((weak)) void DrawHUD() {}
__attribute__((weak)) void DrawCombo() {}
