// Seams for the beam, car handling and rocket ride: weak so the real code overrides them.
#include "hero/hero.h"

float gRideV = 0;
float gRideY = 0;

__attribute__((weak)) void UpdateBeam(bool, float) {}
__attribute__((weak)) Vector3 AimFrom(Vector3) { return Vector3{0, 0, 1}; }
__attribute__((weak)) void Forge(Car &) {}
