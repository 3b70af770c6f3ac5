// Cars in the hero's hands: grab, carry, drop, throw, the car-slam dive, ripping a car into
// gear (Forge) and the tank knuckle's shell.
#include "app/state.h"
#include "app/camera.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>

namespace {

// Lets the hero lift a car, carry it, then drop it, throw it, dive with it or rip it into gear.
// H.held names the slot and the car's Held mode confirms it, so carrying, dropping, throwing,
// diving and ripping go through HeldCar and cope with a car that vanished in between. StartRip
// opens the rip, RipUpdate times it and calls Forge, which turns the car's kind into gear counters
// in H. KnuckleShot spends the one that a tank gives.
const Color HERO_YELLOW = {255, 226, 40, 255};
const Color WRECK_GREY = {90, 84, 84, 255};

// The carried car, or nullptr when the slot no longer holds it (destroyed or reused meanwhile).
Car *HeldCar() {
  if (H.held < 0 || H.held >= MAX_CARS) return nullptr;
  Car &c = gCars[H.held];
  if (!c.alive || c.mode != Held) return nullptr;
  return &c;
}

struct GearInfo {
  const char *title;
  const char *text;
};

GearInfo GearFor(CarKind kind) {
  switch (kind) {
  case KIND_TANK: return {"TANK KNUCKLE", "RMB fires the barrel it used to have"};
  case KIND_BUGGY: return {"MOON BOOTS", "Low gravity for 60 seconds. Works on Earth"};
  case KIND_BUS: return {"BUS PLATE", "Takes the bullets. Next stop: their face"};
  case KIND_VAN: return {"VAN STOMPERS", "Bigger craters. Trample everything"};
  default: return {"STEEL MITTS", "Every punch now a 2-tonne insurance claim"};
  }
}

} // namespace

int GrabPick() {
  Vector3 chest = H.pos + V3(0, 1.4f, 0);
  int best = -1;
  float bestD = 9;
  for (int i = 0; i < MAX_CARS; i++) {
    const Car &c = gCars[i];
    if (!c.alive) continue;
    if (c.kind == KIND_TANK && c.hp > 100) continue; // an intact tank is too heavy
    // Taking 0.6 of the half length off lets long cars be grabbed near their ends: with a half
    // length of 5 the centre may be almost 12 away. Returns -1 when nothing is in reach.
    float d = V3Dist(c.pos, chest) - 0.6f * KIND[c.kind].halfL;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// Overwrites H.held without looking at it, so it expects empty hands.
void GrabCar() {
  int i = GrabPick();
  if (i < 0) return;
  Car &c = gCars[i];
  H.held = i;
  c.mode = Held;
  c.airborne = false;
  c.pitch = c.roll = 0;
  c.spin = V3(0, 0, 0);
  // Trims any health above the normal maximum for the kind.
  c.hp = std::fmin(c.hp, KIND[c.kind].hp);
  Sfx(SFX_CRUNCH, 0.8f, 1.2f);
  Sfx(SFX_THUMP, 0.5f, 1);
  Sparks(c.pos, 10, 10);
  AddShake(0.18f);
  // Ends a punch in progress, so it cannot land with the car in his hands.
  if (H.act == HeroAct::Punch) H.act = HeroAct::None;
  if (c.kind == KIND_BUS) Say("HNNNGH!", H.pos + V3(0, 8, 0), 90, HERO_YELLOW);
}

void CarryUpdate() {
  Car *c = HeldCar();
  if (!c) {
    H.held = -1;
    return;
  }
  // The car shifts forward as he leans: upright it sits 0.25 behind him, at a lean of 0.5 about
  // 0.6 ahead.
  float e = 1.8f * Sin(H.lean) - 0.25f;
  // Adding the half height puts the underside, not the centre, at hand level.
  c->pos = V3(H.pos.x + e * Sin(H.yaw), H.pos.y + 4.95f * H.scale + KIND[c->kind].halfH,
              H.pos.z + e * Cos(H.yaw));
  // A quarter turn lays the car across his body.
  c->yaw = H.yaw + 1.5707963f;
  c->vel = V3(0, 0, 0);
}

void DropCar() {
  Car *c = HeldCar();
  // Cleared before the check, so the hands end up empty even when the car is already gone.
  H.held = -1;
  if (!c) return;
  c->mode = Loose;
  c->vel = H.vel + V3(6 * Sin(H.yaw), 2, 6 * Cos(H.yaw));
}

void ThrowCar() {
  Car *c = HeldCar();
  if (!c) {
    H.held = -1;
    return;
  }
  Vector3 dir = AimFrom(c->pos);
  if (V3Len(dir) < 0.5f) dir = gCamFwd; // aim point inside the car: throw along the view
  // Mass slows the throw only mildly: mass 8 still leaves at about 44 instead of 92.
  float v = 92 / Pow(KIND[c->kind].mass, 0.35f);
  float t = gAimHit ? V3Dist(gAimPt, c->pos) / v : 0;
  // Over a flight of t seconds gravity pulls the car down by half G times t squared, and this
  // upward speed makes up just that, so it meets the aim point. Beyond the cap of 30, far throws
  // fall short of it.
  float lift = std::fmin(0.5f * G * t, 30.0f);
  c->mode = Loose;
  c->thrown = true;
  c->airborne = true;
  c->vel = dir * v + V3(0, lift, 0);
  float sx = Rf(-6, 6), sy = Rf(-3, 3), sz = Rf(-6, 6);
  c->spin = V3(sx, sy, sz);
  H.held = -1;
  H.act = HeroAct::Punch;
  H.actT = 0.12f;
  H.punchN = 2;
  // Borrows the punch action for the arm swing; marking it as fired stops RunAction from landing a
  // real blow. Since punchN is 2, the chain wraps to 0 when the swing ends.
  H.actFired = true;
  H.yaw = Atan2(dir.x, dir.z);
  Sfx(SFX_WHOOSH, 0.9f, 0.8f);
  Kick(0.25f, 0, 0, 0);
  gFovKick = std::fmax(gFovKick, 5.0f);
}

void CarSlamDive() {
  if (H.diving || !HeldCar()) return;
  Vector3 from = H.pos + V3(0, 2, 0);
  Vector3 dir = V3(0, -1, 0);
  // Steers only towards points below the dive's start, so the dive cannot go upwards; otherwise it
  // drops straight down.
  if (gAimHit && gAimPt.y < H.pos.y + 2) {
    Vector3 d = V3Norm(gAimPt - from);
    if (V3Len(d) > 0.5f) dir = d;
  }
  H.diving = true;
  H.diveDir = dir;
  H.vel = dir * 112.0f;
  Sfx(SFX_WHOOSH, 1, 0.6f);
  Kick(0.25f, 0.25f, 0, 0);
}

void KnuckleShot() {
  if (H.knuckle <= 0) return;
  Vector3 M = H.pos + V3(2 * Sin(camYaw), 3.6f, 2 * Cos(camYaw));
  Vector3 dir = AimFrom(M);
  if (V3Len(dir) < 0.5f) dir = gCamFwd;
  FireShot(1, M, dir * 150.0f, true);
  H.knuckle -= 1;
  Emit(M, V3(0, 0, 0), 0.1f, 4, 18, 0, 0, Color{255, 220, 150, 255}, true);
  Sfx(SFX_EXPLOSION, 0.7f, 1.35f);
  Kick(0.4f, 0.12f, 0, 0);
  H.vel = H.vel - dir * 7.0f;
  H.yaw = camYaw;
}

void StartRip() {
  if (H.act != HeroAct::None || !HeldCar()) return;
  H.act = HeroAct::Rip;
  H.actT = 0;
  H.charging = false;
  // Keeps a stronger slow-down that is already running.
  gSlow = std::fmax(gSlow, 0.5f);
  Sfx(SFX_HISS, 0.8f, 0.6f);
  gFovKick = -5;
}

void RipUpdate(float dt) {
  H.actT += dt;
  Car *c = HeldCar();
  if (c) {
    c->scorch = std::fmin(c->scorch + 1.8f * dt, 1.0f);
    if (H.actT > 0.2f) {
      Sparks(c->pos, 2, 14);
      gShake = std::fmax(gShake, 0.12f);
    }
    // Happens once, because Forge empties the hands and HeldCar then returns nullptr. The clock
    // runs on to 0.95 as recovery, also when the car is lost midway.
    if (H.actT > 0.42f) Forge(*c);
  }
  if (H.actT > 0.95f) H.act = HeroAct::None;
}

void Forge(Car &car) {
  // Read before WreckCar below, so the gear takes its colour from the car's state as it was
  // ripped.
  Color col = car.wrecked ? WRECK_GREY : car.color;
  col.a = 255;
  GearInfo g = GearFor(car.kind);
  switch (car.kind) {
  // Shells add up across tanks, while the other gear is set back to its full amount.
  case KIND_TANK: H.knuckle += 14; break;
  case KIND_BUGGY: H.moonBoots = 60; break;
  case KIND_BUS: H.plate = 650; H.plateCol = col; break;
  case KIND_VAN: H.stompers = 10; H.stompersCol = col; break;
  default: H.mitts = 42; H.mittsCol = col; break;
  }
  WreckCar(car);
  H.forgeGlow = 1;

  Vector3 p = car.pos;
  Sparks(p, 70, 34);
  Dust(p, 14, 2.5f, 6.0f, 1.4f, Color{120, 120, 130, 255});
  for (int i = 0; i < 18; i++) {
    float a = Rf(0, 6.2832f);
    float sp = Rf(10, 28);
    bool dark = Rf(0, 1) < 0.2f;
    float sx = Rf(0.2f, 0.6f), sy = Rf(0.08f, 0.25f), sz = Rf(0.2f, 0.6f);
    Debris(p, V3(Sin(a) * sp, 6, Cos(a) * sp), V3(sx, sy, sz),
           dark ? Color{44, 66, 90, 255} : col, 3.0f, 0);
  }
  for (int i = 0; i < 2; i++) {
    float a = Rf(0, 6.2832f);
    Debris(p, V3(Sin(a) * 20, 14, Cos(a) * 20), V3(0.5f, 0.3f, 0.5f), Color{24, 24, 28, 255},
           3.5f, 0);
  }
  Say("KLANG!!", p + V3(0, 2, 0), 150, Color{190, 240, 255, 255});
  Banner(g.title, g.text, 2.2f);
  Sfx(SFX_CLANG, 1, 0.8f);
  Sfx(SFX_CRUNCH, 1, 0.7f);
  Sfx(SFX_HISS, 0.9f, 1);
  Kick(0.75f, 0.32f, 0.1f, 0.3f);
  gFlash = std::fmax(gFlash, 0.25f);
  gFovKick = std::fmax(gFovKick, -8.0f);

  // The slot is given up only after the effects are done, and H.held is cleared with it so that
  // nothing points at a reused slot.
  car.alive = false;
  H.held = -1;
}
