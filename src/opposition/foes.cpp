// Foot units: police officers, soldiers and rocket soldiers. They close in to their
// preferred range, back off when the hero gets close and shoot; anything that hits one
// flings it as a ragdoll (FoeRag), which books the kill.
#include "opposition/opposition.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "sound/sound.h"
#include "world/world.h"
#include "app/state.h"

const float FOE_KEEP[3] = {34, 34, 58};

static std::vector<Foe> MakeFoeList() {
  std::vector<Foe> v;
  v.reserve(MAX_FOES);
  return v;
}
std::vector<Foe> gFoes = MakeFoeList();
int gKills = 0;

namespace {

const Color DUST_COL = {176, 150, 136, 255};

// Dry land: the main island out to x = 280, or the round eastern islet; never inside a building.
bool PlaceOk(float x, float z) {
  if (std::fabs(x) > 556 || std::fabs(z) > 556) return false;
  float ix = x - 426, iz = z;
  if (x > 280 && ix * ix + iz * iz > 72.0f * 72.0f) return false;
  return !PointSolid(V3(x, 1, z));
}

// Walking is tested one unit above the ground.
bool ClearAt(Vector3 p) { return !PointSolid(V3(p.x, 1, p.z)); }

void Shoot(Foe &f) {
  Vector3 aim = H.pos + Vector3{Rf(-1.5f, 1.5f), Rf(1, 3.5f), Rf(-1.5f, 1.5f)};
  Vector3 muzzle = V3(f.pos.x, 1.5f, f.pos.z);
  if (f.kind == Rocketeer) {
    f.shotCd = Rf(3.8f, 6.0f);
    FireShot(0, muzzle, V3Norm(aim - muzzle) * 44, false);
    SfxAt(SFX_LAUNCH, muzzle, 0.5f, 1);
    return;
  }
  if (f.kind == Soldier) {
    // Short bursts with the odd pause.
    f.shotCd = Rf(0, 1) < 0.13f ? Rf(1.1f, 2.1f) : Rf(0.16f, 0.26f);
  } else {
    f.shotCd = Rf(0.9f, 1.5f);
  }
  // Traced shot: sampled every 1.5 from the muzzle; the ground or a building stops it.
  Vector3 span = aim - muzzle;
  float len = V3Len(span);
  Vector3 dir = len > 0 ? span / len : V3(0, 0, 0);
  Vector3 end = aim;
  bool blocked = false;
  for (float s = 1; s < len; s += 1.5f) {
    Vector3 p = muzzle + dir * s;
    if (p.y <= 0.02f || PointSolid(p)) {
      end = p;
      blocked = true;
      break;
    }
  }
  AddTracer(muzzle, end);
  SfxAt(SFX_GUNSHOT, muzzle, 0.3f, 1);
  if (!blocked && Rf(0, 1) < 0.45f) {
    HurtHero(f.kind == Soldier ? 5 : 3);
    Sparks(aim, 2, 7);
  }
}

void UpdateStanding(Foe &f, float dt) {
  float dx = H.pos.x - f.pos.x, dz = H.pos.z - f.pos.z;
  float d = std::sqrt(dx * dx + dz * dz);
  Vector3 dir;
  if (d > 0.1f) {
    dir = V3(dx / d, 0, dz / d);
    f.yaw = Atan2(dir.x, dir.z);
  } else {
    dir = V3(0, 0, 1);
    f.yaw = 0;
  }
  f.walk += 11 * dt;
  f.pos.y = 0;

  bool inReach = d < 90;  // pistols and rifles only carry so far
  if (d > FOE_KEEP[f.kind]) {
    float step = 8 * dt;
    Vector3 ahead = f.pos + dir * step;
    Vector3 side = f.pos + V3(-dir.z, 0, dir.x) * step;  // slide along the wall
    if (ClearAt(ahead)) f.pos = ahead;
    else if (ClearAt(side)) f.pos = side;
    if (d > 170) {  // lost the hero: leaves
      f.alive = false;
      return;
    }
  } else if (d < 14) {
    Vector3 back = f.pos - dir * (9.5f * dt);
    if (ClearAt(back)) f.pos = back;
    inReach = true;
  }
  f.shotCd -= dt;
  // A downed hero is left alone; the expired timer fires the moment he is up.
  if (f.shotCd <= 0 && inReach && H.act != HeroAct::Down) Shoot(f);
}

void UpdateRagdoll(Foe &f, float dt) {
  f.vel.y -= G * dt;
  f.pos += f.vel * dt;
  f.rot += f.spin * dt;
  f.ragT += dt;
  if (f.pos.y < 0.4f) {
    f.pos.y = 0.4f;
    // Only a unit coming down bounces: one just flung from the street (y = 0) is still
    // rising here and must keep its launch.
    if (f.vel.y < 0) {
      if (f.vel.y < -6) Dust(f.pos, 1, 0.4f, 2, 1.4f, DUST_COL);
      f.vel.x *= 0.6f;
      f.vel.z *= 0.6f;
      f.vel.y *= -0.42f;
      f.spin *= 0.6f;
    }
  }
  if (f.ragT > 4.5f) f.alive = false;
}

}  // namespace

Foe *SpawnFoeNear(int kind) {
  for (int attempt = 0; attempt < 12; attempt++) {
    float th = Rf(0, 6.28f);
    float r = Rf(55, 95);
    float x = H.pos.x + Sin(th) * r, z = H.pos.z + Cos(th) * r;
    if (!PlaceOk(x, z)) continue;
    Foe n{};
    n.alive = true;
    n.kind = kind;
    n.pos = V3(x, 0, z);
    n.yaw = th + 3.14159265f;  // facing the hero
    n.shotCd = Rf(1, 3);
    n.walk = Rf(0, 6);
    for (Foe &f : gFoes) {
      if (!f.alive) {
        f = n;
        return &f;
      }
    }
    if ((int)gFoes.size() >= MAX_FOES) return nullptr;
    if (gFoes.capacity() < MAX_FOES) gFoes.reserve(MAX_FOES);  // once, should the list have been replaced
    gFoes.push_back(n);
    return &gFoes.back();
  }
  return nullptr;
}

void UpdateFoes(float dt) {
  for (size_t i = 0; i < gFoes.size(); i++) {
    Foe &f = gFoes[i];
    if (!f.alive) continue;
    if (f.ragdoll) UpdateRagdoll(f, dt);
    else UpdateStanding(f, dt);
  }
  UpdateHelis(dt);
}

void FoeRag(Foe &foe, Vector3 vel) {
  if (!foe.alive || foe.ragdoll) return;
  foe.ragdoll = true;
  foe.ragT = 0;
  gKills += 1;
  foe.vel = vel;
  foe.spin.x = Rf(-12, 12);
  foe.spin.y = Rf(-12, 12);
  foe.spin.z = Rf(-12, 12);
  Combo(1, foe.pos);
  AddMoney(4000, nullptr);
  H.rage = std::fmin(H.rage + 1.5f, 100.0f);
  H.hp = std::fmin(H.hp + 6, 1000.0f);
}
