// The rocket ride to the moon, the moon pod and the re-entry fire on the way home.
#include "app/state.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>

float gRideV = 0;
float gRideY = 0;

namespace {

constexpr float PAD_X = -406, PAD_Z = 0;
constexpr float POD_X = 6000, POD_Z = 24;

const Color FLAME_A = {255, 190, 80, 255};
const Color FLAME_B = {255, 110, 40, 255};
const Color FIRE_B = {255, 90, 30, 255};
const Color SMOKE = {226, 220, 214, 178};

float DistXZ(float x, float z) { return std::sqrt((H.pos.x - x) * (H.pos.x - x) + (H.pos.z - z) * (H.pos.z - z)); }
// Unlike the check in move.cpp this includes Rocket, so a ride cannot be started twice.
bool Busy() { return H.act == HeroAct::Rip || H.act == HeroAct::Land || H.act == HeroAct::Down || H.act == HeroAct::Rocket; }

} // namespace

bool TryLaunchRocket() {
  if (OnMoon(H.pos) || H.held >= 0 || Busy()) return false;
  if (DistXZ(PAD_X, PAD_Z) > 15 || H.pos.y >= 40) return false;
  H.act = HeroAct::Rocket;
  H.actT = 0;
  gRideY = 0;
  gRideV = 8;
  H.charging = false;
  H.beamHold = 0;
  Say("WRONG WAY!", H.pos + V3(0, 9, 0), 110, Color{255, 226, 40, 255});
  Sfx(SFX_ROAR, 1, 0.85f);
  Sfx(SFX_HUGE_BOOM, 1, 1.1f);
  Banner("3... 2... 1...", "This is definitely not covered", 2.5f);
  return true;
}

void RocketRide(float dt) {
  H.actT += dt;
  H.pos.x = PAD_X;
  // The hero hangs on the rocket's side, 34 above its base.
  H.pos.z = -1.4f;
  H.vel.x = H.vel.z = 0;
  H.onGround = false;
  H.diving = false;

  // Speed grows by 34 a second from the starting 8, so the climb to 720 takes about 6.3 seconds.
  gRideV += 34 * dt;
  H.vel.y = gRideV;
  gRideY += gRideV * dt;
  H.pos.y = 34 + gRideY;

  for (int i = 0; i < 8; i++) {
    Vector3 at{PAD_X + Rf(-3, 3), gRideY, PAD_Z + Rf(-3, 3)};
    Vector3 v{Rf(-5, 5), -(0.5f * gRideV + 12), Rf(-5, 5)};
    float life = Rf(0.5f, 1.3f);
    float size = Rf(1.8f, 4.2f);
    Emit(at, v, life, size, 4, 0, 0.4f, i % 2 ? FLAME_B : FLAME_A, true);
  }
  for (int i = 0; i < 3; i++) {
    Vector3 at{PAD_X + Rf(-4, 4), gRideY - 3, PAD_Z + Rf(-4, 4)};
    Vector3 v{Rf(-5, 5), -10, Rf(-5, 5)};
    float life = Rf(2, 4);
    float size = Rf(3, 6);
    Emit(at, v, life, size, 5, -0.3f, 0.5f, SMOKE, false);
  }
  gShake = std::fmax(gShake, 0.34f);
  // The blur reaches full strength at speed 180, about 5 seconds into the ride.
  float k = gRideV / 180;
  k = k < 0 ? 0 : (k > 1 ? 1 : k);
  gBlur = std::fmax(gBlur, 0.45f * k);

  if (gRideY > 720) {
    H.act = HeroAct::None;
    // Puts the rocket back on its pad for another launch.
    gRideY = gRideV = 0;
    H.pos = V3(6006, 110, 18);
    H.vel = V3(0, -4, 0);
    gFlash = 1;
    Banner("THE MOON", KeyText("No atmosphere, no premiums, no witnesses. {GRAB} at the pod to go home."), 5);
    Sfx(SFX_BIG_BOOM, 0.7f, 0.7f);
  }
  // UpdateHero returns right after the ride, so the pose must be updated here.
  PoseUpdate(dt, 0);
}

bool TryMoonPod() {
  if (!OnMoon(H.pos) || H.held >= 0 || Busy()) return false;
  if (DistXZ(POD_X, POD_Z) > 11) return false;
  H.pos = V3(0, 640, 0);
  H.vel = V3(0, -55, 0);
  H.onGround = false;
  // Locomote refuses flight while this is set, so the hero has to fall.
  H.reentry = true;
  H.charging = false;
  H.diving = false;
  gFlash = 1;
  Banner("RE-ENTRY", PadInHand() ? "Steer with the left stick. Everything down there is yours"
                                    : KeyText("Steer with {MOVE}. Everything down there is yours"),
         3.4f);
  Sfx(SFX_WHOOSH, 1, 0.5f);
  Sfx(SFX_ROAR, 0.9f, 1);
  return true;
}

void ReentryFire(float dt) {
  (void)dt;
  for (int i = 0; i < 7; i++) {
    Vector3 at = H.pos + Vector3{Rf(-2, 2), Rf(0, 5), Rf(-2, 2)};
    Vector3 v{Rf(-3, 3), 22, Rf(-3, 3)};
    float life = Rf(0.3f, 0.8f);
    float size = Rf(1.5f, 3.8f);
    Emit(at, v, life, size, 4, 0, 0.6f, i % 2 ? FIRE_B : FLAME_A, true);
  }
  gBlur = std::fmax(gBlur, 0.3f);
  gShake = std::fmax(gShake, 0.25f);
}
