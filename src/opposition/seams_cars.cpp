// Weak placeholders for the vehicle, shot and actor-drawing functions not yet implemented.
#include "opposition/opposition.h"

// Keeps the program linking with inert vehicles and shots: each body does nothing or returns a
// failure value, and a strong definition with the same signature takes its place at link time.
__attribute__((weak)) Car *SpawnCar(int, Vector3, float, int) { return nullptr; }
__attribute__((weak)) void UpdateCars(float) {}
__attribute__((weak)) void DamageCar(Car &, float) {}
__attribute__((weak)) void CarDied(Car &) {}
__attribute__((weak)) void WreckFx(Car &, const char *) {}
// No slot has index -1, so check it before indexing gCars.
__attribute__((weak)) int CarIndex(const Car &) { return -1; }
__attribute__((weak)) void ClearCars() {}
__attribute__((weak)) void SpawnTraffic() {}
// False reads as a full pool, which stops the world reset before base tanks and moon buggies.
__attribute__((weak)) bool SpawnScrapyard() { return false; }
__attribute__((weak)) void SpawnBaseTanks() {}
__attribute__((weak)) void SpawnMoonBuggies() {}
__attribute__((weak)) void FireShot(int, Vector3, Vector3, bool) {}
__attribute__((weak)) void UpdateShots(float) {}
__attribute__((weak)) void AddTracer(Vector3, Vector3) {}
__attribute__((weak)) void ClearShots() {}
__attribute__((weak)) void DrawActors() {}
__attribute__((weak)) void DrawCarShadows() {}
