// The busiest state a play frame can be in, built once and held frame after frame: heat 5 with
// the boss, 40 foot units and 4 helicopters, a full car pool in every mode, full particle and
// debris pools, rubble and craters near their caps, two buildings coming down, the beam firing
// and a condemned-buildings claim running. Shared by the whole-frame benchmark and the
// allocation test, so both measure the same frame.
#pragma once
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include <cmath>

namespace chaos {

constexpr float DT = 1.0f / 60.0f;

struct State {
  int claim = -1;       // the claim with a condemned step, -1 when no claim has one
  int step = -1;        // that step
  int falling[2] = {-1, -1};  // the two buildings held in collapse
  Vector3 centre = {0, 0, 0}; // where the hero stands
};

inline State &S() {
  static State s;
  return s;
}

// A point around the hero, spread over the view in front of the camera.
inline Vector3 Around(float rMin, float rMax, float yMin, float yMax) {
  float a = camYaw + Rf(-1.1f, 1.1f);
  float r = Rf(rMin, rMax);
  float y = Rf(yMin, yMax);
  return Vector3{H.pos.x + std::sin(a) * r, y, H.pos.z + std::cos(a) * r};
}

inline void StandFoe(Foe &f, int i) {
  f = Foe{};
  f.alive = true;
  f.kind = i % 8 == 0 ? Rocketeer : i % 3 == 0 ? Officer : Soldier;
  float a = camYaw + 6.2832f * i / MAX_FOES;
  float r = 30 + (i % 5) * 9;
  f.pos = Vector3{H.pos.x + std::sin(a) * r, 0, H.pos.z + std::cos(a) * r};
  f.yaw = a + 3.1416f;
  f.shotCd = 0.05f * (i % 10);
}

inline void FillCar(int i) {
  Car &c = gCars[i];
  if (c.alive) return;
  static const CarKind KINDS[8] = {KIND_SEDAN, KIND_TAXI, KIND_COP, KIND_VAN, KIND_SEDAN, KIND_BUS, KIND_TANK, KIND_COP};
  CarKind kind = KINDS[i % 8];
  int mode = i % 4 == 0 ? Drive : i % 4 == 1 ? Chase : i % 4 == 2 ? Rest : Loose;
  Vector3 p = {0, 0, 0};
  float yaw = 0;
  if (mode == Drive) RoadPoint(p, yaw);
  else p = Around(25, 140, 0, 0);
  Car *car = SpawnCar(kind, p, yaw, mode);
  if (!car) return;
  if (mode == Loose) {
    car->pos.y += Rf(2, 20);
    car->vel = Vector3{Rf(-12, 12), Rf(4, 16), Rf(-12, 12)};
    car->spin = Vector3{Rf(-3, 3), Rf(-2, 2), Rf(-3, 3)};
    car->airborne = true;
  }
  if (i % 7 == 3) {  // some burn, some are smoking wrecks
    car->burning = true;
    car->fireT = 30;
  } else if (i % 7 == 5) {
    car->wrecked = true;
    car->scorch = 0.8f;
  }
}

inline void FillParticle(Particle &p, int i) {
  p.pos = Around(6, 120, 0, 40);
  p.vel = Vector3{Rf(-6, 6), Rf(-2, 10), Rf(-6, 6)};
  p.maxLife = p.life = Rf(0.6f, 2.5f);
  p.size = Rf(0.3f, 2.6f);
  p.grow = Rf(0, 2);
  p.grav = i % 3 == 0 ? 20.0f : 0.0f;
  p.drag = 0.8f;
  p.rot = Rf(0, 6.28f);
  p.col = Color{(unsigned char)(150 + i % 100), 140, 120, 220};
  p.additive = i % 4 == 0;
}

inline void FillDebris(DebrisPiece &d) {
  d.active = true;
  d.pos = Around(6, 90, 0.5f, 30);
  d.vel = Vector3{Rf(-9, 9), Rf(-2, 14), Rf(-9, 9)};
  d.rot = Vector3{Rf(0, 6), Rf(0, 6), Rf(0, 6)};
  d.spin = Vector3{Rf(-6, 6), Rf(-6, 6), Rf(-6, 6)};
  d.size = Vector3{Rf(0.2f, 1.2f), Rf(0.15f, 0.7f), Rf(0.2f, 1.2f)};
  d.col = Color{130, 120, 118, 255};
  d.life = Rf(1.5f, 3.5f);
  d.delay = 0;
  d.flag = false;
}

inline void Collapse(int bi) {
  if (bi < 0 || bi >= (int)gB.size()) return;
  Building &b = gB[bi];
  if (b.state == 1 && b.fallT < 0.6f * CollapseFallTime(b.floors * b.floorH)) return;
  b.state = 1;
  b.fallT = 0.05f;
  b.tiltX = 0.4f;
  b.tiltZ = -0.3f;
}

// Index of a standing city building near p, not one of `skip`.
inline int NearBuilding(Vector3 p, int skipA, int skipB) {
  int best = -1;
  float bd = 1e9f;
  for (int i = 0; i < (int)gB.size(); i++) {
    const Building &b = gB[i];
    if (i == skipA || i == skipB || b.state != 0 || b.shaped || b.noCollapse) continue;
    float d = V3DistXZ(p, Vector3{b.x + b.nx * b.cell / 2, 0, b.z + b.nz * b.cell / 2});
    if (d < bd) {
      bd = d;
      best = i;
    }
  }
  return best;
}

// A standing city building far from the hero that is not in `taken`.
inline int FarBuilding(const std::vector<int> &taken) {
  int best = -1;
  float bd = -1;
  for (int i = 0; i < (int)gB.size(); i++) {
    const Building &b = gB[i];
    if (b.state != 0 || b.shaped) continue;
    bool used = false;
    for (int t : taken) used = used || t == i;
    float d = V3DistXZ(H.pos, Vector3{b.x + b.nx * b.cell / 2, 0, b.z + b.nz * b.cell / 2});
    if (!used && d > bd) {
      bd = d;
      best = i;
    }
  }
  return best < 0 ? taken.back() : best;
}

// Tops every pool and actor back up and keeps the hero firing; run before each frame, untimed.
inline void Hold() {
  State &s = S();
  gGameState = GameState::Playing;
  gHitstop = 0;  // a frozen frame does no work; the measure wants every frame moving
  gSlow = 0;
  gHeat = 5;
  gMoney = 430000000.0;
  // Nothing may interrupt the beam: a release would cost a second of wind-up.
  H.act = HeroAct::None;
  H.held = -1;
  H.charging = H.diving = H.clinging = H.beamDry = false;
  H.hp = 1000;
  H.beamE = 100;
  In = Input{};
  In.beam = true;
  camYaw += 0.25f * DT;  // sweep the beam across the blocks

  if (!B.alive || B.dying) SpawnBoss(H.pos + Vector3{std::sin(camYaw) * 60, 0, std::cos(camYaw) * 60});
  B.hp = B.maxHp;
  if (B.attack != BossAttack::Volley || B.attackT > 1.2f) {  // one volley after another
    B.attack = BossAttack::Volley;
    B.attackT = 0;
  }

  for (int i = 0; i < MAX_FOES; i++) {
    if (i >= (int)gFoes.size()) gFoes.push_back(Foe{});
    Foe &f = gFoes[i];
    if (!f.alive || (f.ragdoll && f.ragT > 0.5f)) StandFoe(f, i);
  }
  for (Heli &h : gHelis)
    if (h.alive && h.downed) h.alive = false;
  for (int i = 0; i < MAX_HELIS; i++) SpawnHeli();
  for (int i = 0; i < MAX_CARS; i++) FillCar(i);
  for (int i = 0; i < MAX_PARTICLES; i++)
    if (gP[i].life <= 0) FillParticle(gP[i], i);
  for (DebrisPiece &d : gD)
    if (!d.active) FillDebris(d);
  for (int bi : s.falling) Collapse(bi);

  if (s.claim >= 0) {
    gMis = s.claim;
    gStep = s.step;
    gMisEnd = 0;
    gMisT = 20;
    // The two falling buildings are targets; the others are kept standing far off, so the
    // step never completes.
    for (size_t k = 2; k < gTargets.size(); k++)
      if (gB[gTargets[k]].state != 0) gTargets[k] = FarBuilding(gTargets);
  }
}

// Builds the state from a fresh test-mode game. Needs no window: the batch drops its draws.
inline void Build() {
  State &s = S();
  s = State{};
  gTestMode = true;
  gSeed = 987654321u;
  InitSphere();
  if (!FontValid(gFont)) gFont = FontLoadBuiltin();
  gMissions.clear();
  GenMissions();
  ResetGame();
  for (int i = 0; i < (int)gMissions.size() && s.claim < 0; i++)
    for (int k = 0; k < (int)gMissions[i].steps.size(); k++)
      if (gMissions[i].steps[k].kind == StepKind::Condemned) {
        s.claim = i;
        s.step = k;
        break;
      }
  if (s.claim >= 0) {
    StartMission(s.claim);
    gStep = s.step;
  }
  gGameState = GameState::Playing;
  gHelpT = 0;

  // The hero in the street a little off the claim's targets, facing into the blocks.
  Vector3 target = s.claim >= 0 ? gMissions[s.claim].steps[s.step].pos : Vector3{110, 0, -110};
  H.pos = Vector3{target.x - 40, 0, target.z + 30};
  H.onGround = true;
  camYaw = std::atan2(target.x - H.pos.x, target.z - H.pos.z) - 0.6f;
  camPitch = 0.05f;
  H.yaw = camYaw;
  gTier = 5;
  gXP = 3100000000.0;

  // Two buildings coming down: condemned targets when the claim has them.
  int a = -1, b = -1;
  if (gTargets.size() >= 2) {
    a = gTargets[0];
    b = gTargets[1];
  } else {
    a = NearBuilding(target, -1, -1);
    b = NearBuilding(target, a, -1);
  }
  s.falling[0] = a;
  s.falling[1] = b;
  for (size_t k = 2; k < gTargets.size(); k++) gTargets[k] = FarBuilding(gTargets);

  gFoes.clear();
  for (int i = 0; i < (int)gSlabs.capacity() - 10; i++) {
    Vector3 p = Around(10, 150, 0.5f, 0.5f);
    Vector3 size = Vector3{Rf(1, 3), Rf(0.4f, 1), Rf(1, 3)};
    Vector3 rot = Vector3{Rf(-0.3f, 0.3f), Rf(0, 6), Rf(-0.3f, 0.3f)};
    AddSlab(p, size, rot, Color{140, 130, 120, 255});
  }
  for (int i = 0; i < MAX_CRATERS - 2; i++) {
    Vector3 p = Around(10, 150, 0, 0);
    AddCrater(p, Rf(2, 8), true);
  }
  SpawnBoss(H.pos + Vector3{std::sin(camYaw) * 60, 0, std::cos(camYaw) * 60});
  s.centre = H.pos;
  Hold();
  for (int i = 0; i < 90; i++) UpdateCamera(DT);
}

// The game's frame (RunFrame) with the input Hold set, split at the draw so each half is timed.
inline void Update() { UpdateFrame(DT, FrameInput::Given); }
inline void Draw() { DrawFrame(); }

}  // namespace chaos
