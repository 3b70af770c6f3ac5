// Weak stand-ins for names of other parts that are not in place yet.
#include "app/app.h"


// owned by feedback HUD
__attribute__((weak)) bool gShowMap = false;
__attribute__((weak)) void DrawHUD() {}
__attribute__((weak)) void DrawCombo() {}
