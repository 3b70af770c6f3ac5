// Attack helicopters: circle the hero high up, face him, fire rockets; once hit they go
// down in a smoking spin and crash into the ground or a building.
#include "opposition/opposition.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include "app/state.h"
#include "destruction/destruction.h"

Heli gHelis[MAX_HELIS] = {
    {false, {0, 0, 0}, {0, 0, 0}, 0, 3, 0, false, 0, 0, 0},
    {false, {0, 0, 0}, {0, 0, 0}, 0, 3, 0, false, 0, 0, 0},
    {false, {0, 0, 0}, {0, 0, 0}, 0, 3, 0, false, 0, 0, 0},
    {false, {0, 0, 0}, {0, 0, 0}, 0, 3, 0, false, 0, 0, 0},
};
int gHeliDone = 0;

namespace {

const Color WORD_COL = {255, 150, 40, 255};
const Color SMOKE_COL = {44, 38, 44, 204};
const Color FLARE_COL = {255, 170, 60, 255};

void Fly(Heli &h, float dt) {
  h.orbit += 0.28f * dt;
  // Never lower than 42, so they clear the rooftops around a hero on the street.
  Vector3 t = V3(H.pos.x + 58 * Sin(h.orbit), std::fmax(H.pos.y + 36, 42.0f),
                 H.pos.z + 58 * Cos(h.orbit));
  // Damped spring toward the circle point.
  float damp = 1 - 0.9f * dt;
  h.vel.x = (h.vel.x + (t.x - h.pos.x) * 0.9f * dt) * damp;
  h.vel.y = (h.vel.y + (t.y - h.pos.y) * 0.9f * dt) * damp;
  h.vel.z = (h.vel.z + (t.z - h.pos.z) * 0.9f * dt) * damp;
  h.pos += h.vel * dt;
  h.yaw = Atan2(H.pos.x - h.pos.x, H.pos.z - h.pos.z);
  h.roll = 0;
  float hs = std::sqrt(h.vel.x * h.vel.x + h.vel.z * h.vel.z);
  h.tilt = std::fmin(std::fmax(0.012f * hs, 0.0f), 0.26f) + 0.08f;
  h.gunCd -= dt;
  if (h.gunCd <= 0 && H.act != HeroAct::Down) {
    h.gunCd = Rf(2.8f, 4.8f);
    Vector3 muzzle = h.pos - V3(0, 1.2f, 0);
    Vector3 aim = V3(H.pos.x, H.pos.y + 2, H.pos.z);
    FireShot(0, muzzle, V3Norm(aim - muzzle) * 46, false);
    SfxAt(SFX_LAUNCH, muzzle, 0.6f, 1);
  }
}

void Fall(Heli &h, float dt) {
  h.vel.y -= 0.7f * G * dt;
  h.pos += h.vel * dt;
  h.yaw += 7 * dt;
  h.roll += 0.8f * dt;
  if (Rf(0, 1) < 40 * dt) {
    float vx = Rf(-1, 1);
    float vz = Rf(-1, 1);
    Emit(h.pos, V3(vx, 3, vz), 1.4f, 1.6f, 2, -0.5f, 0.3f, SMOKE_COL, false);
  }
  if (h.pos.y < 1 || PointSolid(h.pos)) {
    Explode(h.pos, 2.6f, false);
    DamageSphere(h.pos, 8, 26);
    Say("KRASH-BOOM!", h.pos, 130, WORD_COL);
    h.alive = false;
  }
}

}  // namespace

void UpdateHelis(float dt) {
  bool heroOnMoon = OnMoon(H.pos);
  for (Heli &h : gHelis) {
    if (!h.alive) continue;
    h.rotor += 44 * dt;
    if (h.downed) Fall(h, dt);
    else if (!heroOnMoon) Fly(h, dt);  // they hang where they are while he is away
  }
}

void KillHeli(Heli &heli) {
  if (!heli.alive || heli.downed) return;  // pays once
  gHeliDone += 1;
  heli.downed = true;
  Combo(4, heli.pos);
  AddFlare(heli.pos, 30, FLARE_COL, 0.5f, 6);
  float vx = Rf(-6, 6);
  float vz = Rf(-6, 6);
  heli.vel += V3(vx, -2, vz);
  Say("KABOOM!", heli.pos, 110, WORD_COL);
  Explode(heli.pos, 1.1f, false);
  AddMoney(16000000, "ATTACK CHOPPER");
  Kick(0.4f, 0.2f, 0.05f, 0.15f);
}

Heli *SpawnHeli() {
  for (Heli &h : gHelis) {
    if (h.alive) continue;
    h = Heli{};
    h.gunCd = 3;
    h.alive = true;
    float th = Rf(0, 6.28f);
    h.orbit = th;
    h.pos = V3(H.pos.x + Sin(th) * 170, H.pos.y + 55, H.pos.z + Cos(th) * 170);
    return &h;
  }
  return nullptr;
}
