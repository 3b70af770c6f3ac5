// Weak defaults for the frame steps of the car grab, gear and rocket work that UpdateHero
// calls in frame order. Their real definitions override these.
#include "hero/hero.h"

// rocket ride and the moon
__attribute__((weak)) void RocketRide(float) {}
__attribute__((weak)) void ReentryFire(float) {}
__attribute__((weak)) bool TryLaunchRocket() { return false; }
__attribute__((weak)) bool TryMoonPod() { return false; }
// car grab, throw and gear
__attribute__((weak)) void GrabCar() {}
__attribute__((weak)) void DropCar() {}
__attribute__((weak)) void ThrowCar() {}
__attribute__((weak)) void CarSlamDive() {}
__attribute__((weak)) void KnuckleShot() {}
__attribute__((weak)) void StartRip() {}
__attribute__((weak)) void RipUpdate(float) {}
__attribute__((weak)) void CarryUpdate() {}
