// Heat: the escalation ladder. The level climbs with the damages total and never falls
// during a game; every 1.6 s the opposition around the hero is topped up to the caps of
// the effective level.
#include "opposition/opposition.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "sound/sound.h"
#include "world/world.h"
#include <algorithm>

int gHeat = 0;
int gHeatFloor = 0;
float gSpawnT = 2;
bool gMisNoBoss = false;
bool gWon = false;

const double HEAT_MONEY[6] = {0, 800000, 15000000, 80000000, 200000000, 420000000};

namespace {

struct HeatBanner {
  const char *title;
  const char *sub;
  float secs;
};
const HeatBanner HEAT_BANNER[6] = {
    {"", "", 0},
    {"PREMIUMS UP", "Police dispatched to discuss your driving record", 3.0f},
    {"THE ARMY'S INVOLVED", "They have read the claim form", 3.0f},
    {"THE TANKS ARE IN", "Hit one enough and you can wear it", 3.4f},
    {"AIR SUPPORT", "Aim at a chopper, click to dive through it", 3.4f},
    {"THE ADJUSTER", "\"We need to talk about your premium.\"", 5.0f},
};

void Announce(int level) {
  const HeatBanner &b = HEAT_BANNER[level];
  Banner(b.title, b.sub, b.secs);
}

void RaiseLevel() {
  double m = gMoney;
  if (m >= HEAT_MONEY[5] && !gMisNoBoss) {
    if (gHeat <= 4) {
      gHeat = 5;
      if (!gWon) {  // beaten once: the top level stays quiet
        Announce(5);
        float th = Rf(0, 6.28f);
        Vector3 p = H.pos + V3(Sin(th), 0, Cos(th)) * 110;
        p.x = std::fmin(std::fmax(p.x, -236.0f), 236.0f);
        p.z = std::fmin(std::fmax(p.z, -236.0f), 236.0f);
        SpawnBoss(V3(p.x, 0, p.z));
        Sfx(SFX_HUGE_BOOM, 1, 0.75f);
      }
    }
  } else if (m >= HEAT_MONEY[4]) {  // also the top during a claim: its boss comes by its own step
    if (gHeat <= 3) { gHeat = 4; Announce(4); }
  } else if (m >= HEAT_MONEY[3]) {
    if (gHeat <= 2) { gHeat = 3; Announce(3); }
  } else if (m >= HEAT_MONEY[2]) {
    if (gHeat <= 1) { gHeat = 2; Announce(2); }
  } else if (m >= HEAT_MONEY[1]) {
    if (gHeat <= 0) { gHeat = 1; Announce(1); }
  } else if (gHeat < 0) {
    gHeat = 0;
  }
}

}  // namespace

// A chaser on a road lane, kept out of the hero's face.
void AddChaser(CarKind kind) {
  Vector3 p = {0, 0, 0};
  float yaw = 0;
  RoadPoint(p, yaw);
  if (V3Dist(p, H.pos) > 70) SpawnCar(kind, p, yaw, Chase);
}

namespace {

void TopUp(int level) {
  int o = 0, s = 0, r = 0, c = 0, t = 0, hc = 0;
  for (const Foe &f : gFoes) {
    if (!f.alive || f.ragdoll) continue;
    if (f.kind == Officer) o++;
    else if (f.kind == Soldier) s++;
    else if (f.kind == Rocketeer) r++;
  }
  for (const Car &car : gCars) {
    if (!car.alive || car.mode != Chase) continue;
    if (car.kind == KIND_TANK) t++;
    else c++;
  }
  for (const Heli &h : gHelis)
    if (h.alive) hc++;  // a falling one still counts until it crashes
  float f = B.alive ? 0.5f : 1.0f;  // the boss brings his own trouble: army caps halve

  if (level == 1) {
    if (o <= 5) SpawnFoeNear(Officer);
    if (c <= 2) AddChaser(KIND_COP);
    return;
  }
  if (o <= 1) SpawnFoeNear(Officer);
  if (level == 2) {
    if (c <= 2) AddChaser(KIND_COP);
    if (s < 14 * f) { SpawnFoeNear(Soldier); SpawnFoeNear(Soldier); }
    return;
  }
  if (c <= 1) AddChaser(KIND_COP);
  if (s < 14 * f) { SpawnFoeNear(Soldier); SpawnFoeNear(Soldier); }
  if (r < 4 * f) SpawnFoeNear(Rocketeer);
  if (level == 3) {
    if (t < 2 * f) AddChaser(KIND_TANK);
    return;
  }
  if (t < 3 * f) AddChaser(KIND_TANK);
  if (hc < 2 * f + 0.5f) SpawnHeli();
}

}  // namespace

void UpdateHeat(float dt) {
  RaiseLevel();

  gSpawnT -= dt;
  float bx = H.pos.x + 406, bz = H.pos.z;
  int base = bx * bx + bz * bz <= 130.0f * 130.0f ? 2 : 0;  // the army base stirs the army locally
  int level = std::max(std::max(gHeat, gHeatFloor), base);
  if (gSpawnT > 0 || level == 0) return;
  if (H.act == HeroAct::Down || H.act == HeroAct::Rocket || OnMoon(H.pos)) return;  // down, riding, or on the moon
  gSpawnT = 1.6f;
  TopUp(level);
}

void ResetOpposition() {
  ClearCars();
  gFoes.clear();
  for (Heli &h : gHelis) {
    h = Heli{};
    h.gunCd = 3;
  }
  ClearShots();
  gMarkers.clear();
  B = Boss{};
  B.hp = B.maxHp = 2600;
  B.attackCd = 4;
  gHeat = 0;
  gHeatFloor = 0;
  gMisNoBoss = false;
  gWon = false;
  gSpawnT = 2;
  gCarsDone = 0;
  gTanksDone = 0;
  gKills = 0;
  gHeliDone = 0;
}
