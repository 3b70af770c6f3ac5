// Weak placeholders for the shockwave and toy functions not yet implemented.
#include "world/world.h"

__attribute__((weak)) void AddWave(Vector3, float, float, float, bool) {}
__attribute__((weak)) void UpdateWaves(float) {}
__attribute__((weak)) void UpdateToys(float) {}
__attribute__((weak)) void ToyHit(Toy &, Vector3) {}
__attribute__((weak)) void DrawWaveRings() {}
