// Drawing seams for the claims screens: weak so the real code overrides them.
#include "claims/claims.h"

__attribute__((weak)) void DrawBoard() {}
__attribute__((weak)) void DrawMissionHUD() {}
__attribute__((weak)) void DrawMission3D() {}
