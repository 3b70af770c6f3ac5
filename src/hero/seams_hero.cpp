// Weak defaults for hero functions not written yet and for the frame steps owned by
// the health, car/gear, beam and rocket work. Real definitions override these.
#include "app/app.h"
#include "hero/hero.h"

__attribute__((weak)) void MouseLook(float, float) {}
__attribute__((weak)) void UpdateCamera(float) {}
__attribute__((weak)) Vector3 MoveDir(const Input &) { return V3(0, 0, 0); }
__attribute__((weak)) void TurnToward(float, float, float) {}
__attribute__((weak)) void UpdateHero(const Input &, float) {}
__attribute__((weak)) void StartDive() {}
__attribute__((weak)) void StartPunch() {}
__attribute__((weak)) void StartClap() {}
__attribute__((weak)) void RunAction(float) {}
__attribute__((weak)) void DoPunch() {}
__attribute__((weak)) void DoClap() {}
__attribute__((weak)) void BreakGear(float &, Color, Vector3, const char *) {}
__attribute__((weak)) void LandNow(float) {}
__attribute__((weak)) void Impact(Vector3, float) {}
__attribute__((weak)) void PoseUpdate(float, float) {}
__attribute__((weak)) void DrawHero() {}

// health, rage and respawn (health.cpp)
__attribute__((weak)) void HeroRegen(float) {}
__attribute__((weak)) void RageUpdate(float) {}
__attribute__((weak)) void DownUpdate(float) {}
__attribute__((weak)) void TryRage() {}
__attribute__((weak)) void HurtHero(float) {}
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
// owned by sound
__attribute__((weak)) void Sfx(int, float, float) {}
