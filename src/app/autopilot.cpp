// The autopilot: plays a running claim through the same controls a player has. Each frame it
// reads what is on screen (the objective, the marker's target, cars, foes, helicopters, toys,
// the boss) and fills the input snapshot and the camera angles. It never moves the hero itself,
// never draws from the shared generator and allocates nothing.
#include "app/state.h"
#include "app/camera.h"
#include "app/bots.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include <cmath>

bool gAutopilot = false;
Autopilot gAuto;

namespace {
constexpr Vector3 ROCKET_PAD = {-406, 0, 0};
constexpr Vector3 MOON_POD = {6000, 0, 24};
constexpr float GOAL_X = 82, GOAL_Z = 406;  // the stadium's two goal mouths at x = +-82
constexpr float FULL_CHARGE = 0.74f;        // SPACE held this long gives a full leap

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
Vector3 BuildingCentre(const Building &b, float y) {
  return V3(b.x + b.nx * b.cell / 2, y, b.z + b.nz * b.cell / 2);
}

// A car the step may count: loose in the world, not a set piece, not in the hero's hands.
bool CountableCar(int i) {
  const Car &c = gCars[i];
  return c.alive && !c.fixture && c.mode != Held && i != H.held;
}

// Whether ripping this car would give gear the hero has none of.
bool GivesMissingGear(const Car &c) {
  switch (c.kind) {
    case KIND_SEDAN: case KIND_TAXI: case KIND_COP: return H.mitts <= 0;
    case KIND_VAN: return H.stompers <= 0;
    case KIND_BUS: return H.plate <= 0;
    case KIND_BUGGY: return H.moonBoots <= 0;
    case KIND_TANK: return H.knuckle <= 0;
    default: return false;
  }
}

// Middle of what is shooting at the hero: the boss, else the nearby foot units and tanks.
Vector3 ThreatCentre() {
  if (B.alive && !B.dying) return B.pos;
  Vector3 sum = V3(0, 0, 0);
  int n = 0;
  for (const Foe &f : gFoes)
    if (f.alive && !f.ragdoll && V3DistXZ(f.pos, H.pos) < 120) { sum = sum + f.pos; n++; }
  for (int i = 0; i < MAX_CARS; i++)
    if (gCars[i].alive && gCars[i].kind == KIND_TANK && gCars[i].mode != Rest && V3DistXZ(gCars[i].pos, H.pos) < 120) {
      sum = sum + gCars[i].pos;
      n++;
    }
  return n ? sum / (float)n : H.pos + V3(0, 0, 1000);
}

int NearestCar(bool tanksOnly, bool liftable) {
  int best = -1;
  float bestD = 1e9f;
  for (int i = 0; i < MAX_CARS; i++) {
    const Car &c = gCars[i];
    if (!CountableCar(i) || OnMoon(c.pos) != OnMoon(H.pos)) continue;
    if (tanksOnly && (c.kind != KIND_TANK || c.mode == Rest)) continue;
    if (liftable && (c.kind == KIND_TANK || c.kind == KIND_BUS)) continue;
    float d = V3DistXZ(c.pos, H.pos);
    if (d < bestD) { bestD = d; best = i; }
  }
  return best;
}

// The nearest standing building that can come down; with `targets` only the condemned ones.
int NearestBuilding(bool targets) {
  int best = -1;
  float bestD = 1e9f;
  auto consider = [&](int i) {
    const Building &b = gB[i];
    if (b.state != 0 || b.noCollapse || (!targets && b.shaped)) return;
    float d = V3DistXZ(BuildingCentre(b, 0), H.pos);
    if (d < bestD) { bestD = d; best = i; }
  };
  if (targets) for (int i : gTargets) { if (i >= 0 && i < (int)gB.size()) consider(i); }
  else for (int i = 0; i < (int)gB.size(); i++) consider(i);
  return best;
}

int NearestFoe() {
  int best = -1;
  float bestD = 1e9f;
  for (int i = 0; i < (int)gFoes.size(); i++) {
    const Foe &f = gFoes[i];
    if (!f.alive || f.ragdoll) continue;
    float d = V3DistXZ(f.pos, H.pos);
    if (d < bestD) { bestD = d; best = i; }
  }
  return best;
}

int NearestHeli() {
  int best = -1;
  float bestD = 1e9f;
  for (int i = 0; i < MAX_HELIS; i++) {
    const Heli &h = gHelis[i];
    if (!h.alive || h.downed) continue;
    float d = V3Dist(h.pos, H.pos);
    if (d < bestD) { bestD = d; best = i; }
  }
  return best;
}

const Toy *FindToy(int kind) {
  for (const Toy &t : gToys)
    if (t.kind == kind) return &t;
  return nullptr;
}

// A building comes down once enough of its ground floor is gone: from afar go for its middle;
// at its foot, for the nearest ground-floor cell still standing.
AutoGoal RamGoal(const Building &b) {
  AutoGoal g{AutoAct::Ram, BuildingCentre(b, 1), -1, BuildingCentre(b, 1)};
  g.size = 0.5f * b.cell * std::fmax((float)b.nx, (float)b.nz);
  if (V3DistXZ(g.at, H.pos) > g.size + 6 || b.cells.size() < (size_t)(b.nx * b.nz)) return g;
  float best = 1e9f;
  for (int iz = 0; iz < b.nz; iz++)
    for (int ix = 0; ix < b.nx; ix++) {
      if (!b.cells[ix + b.nx * iz]) continue;
      Vector3 c = V3(b.x + (ix + 0.5f) * b.cell, 1, b.z + (iz + 0.5f) * b.cell);
      float d = V3DistXZ(c, H.pos);
      if (d < best) { best = d; g.at = c; g.size = 0.5f * b.cell; }
    }
  return g;
}

AutoGoal Smash(Vector3 at) { return AutoGoal{AutoAct::Smash, at, -1, at}; }

// Cars first, buildings when the street is empty: whatever books damages nearby.
AutoGoal Wreck() {
  int c = NearestCar(false, false);
  if (c >= 0 && V3DistXZ(gCars[c].pos, H.pos) < 60) {
    AutoGoal g = Smash(gCars[c].pos);
    g.car = c;
    return g;
  }
  int b = NearestBuilding(false);
  if (b >= 0) return RamGoal(gB[b]);
  if (c >= 0) return Smash(gCars[c].pos);
  return AutoGoal{};
}
}  // namespace

AutoGoal AutopilotGoal() {
  AutoGoal none{};
  if (gMis < 0 || gMis >= (int)gMissions.size() || gMisEnd != 0) return none;
  const Mission &m = gMissions[gMis];
  if (gStep < 0 || gStep >= (int)m.steps.size()) return none;
  const Step &s = m.steps[gStep];
  switch (s.kind) {
    case StepKind::Reach: return AutoGoal{AutoAct::Go, s.pos, -1, s.pos};
    case StepKind::Cars: {
      int c = NearestCar(false, false);
      if (c < 0) return none;
      AutoGoal g = Smash(gCars[c].pos);
      g.car = c;
      return g;
    }
    case StepKind::Buildings: {
      int b = NearestBuilding(false);
      return b < 0 ? none : RamGoal(gB[b]);
    }
    case StepKind::Condemned: {
      int b = NearestBuilding(true);
      return b < 0 ? none : RamGoal(gB[b]);
    }
    case StepKind::Kills: {
      int f = NearestFoe();
      if (f >= 0) return Smash(gFoes[f].pos);
      return Wreck();  // trouble brings more of them
    }
    case StepKind::Damages: return Wreck();
    case StepKind::Tanks: {
      int c = NearestCar(true, false);
      if (c < 0) return Wreck();
      AutoGoal g = Smash(gCars[c].pos);
      g.car = c;
      return g;
    }
    case StepKind::Duck: {
      const Toy *t = FindToy(1);
      return t ? AutoGoal{AutoAct::Kick, t->pos, -1, t->pos} : none;
    }
    case StepKind::Goals: {
      const Toy *t = FindToy(0);
      if (!t) return none;
      Vector3 mouth = V3(t->pos.x < 0 ? -GOAL_X : GOAL_X, 0, GOAL_Z);
      return AutoGoal{AutoAct::Kick, t->pos, -1, mouth};
    }
    case StepKind::Hoops:
      if (gMisTally < 0 || gMisTally >= (int)gHoops.size()) return none;
      return AutoGoal{AutoAct::Hoop, gHoops[gMisTally], -1, gHoops[gMisTally]};
    case StepKind::Crusher: {
      if (H.held >= 0) return AutoGoal{AutoAct::Carry, s.pos, H.held, s.pos};
      // The car cheapest to bring: near the hero and near the crusher.
      int best = -1;
      float bestD = 1e9f;
      for (int i = 0; i < MAX_CARS; i++) {
        const Car &c = gCars[i];
        if (!CountableCar(i) || c.kind == KIND_TANK || c.kind == KIND_BUS || OnMoon(c.pos)) continue;
        // One already lying in the crusher is on its way out: leave it be.
        if (V3DistXZ(c.pos, s.pos) < s.radius) continue;
        float d = V3DistXZ(c.pos, H.pos) + V3DistXZ(c.pos, s.pos);
        if (d < bestD) { bestD = d; best = i; }
      }
      return best < 0 ? none : AutoGoal{AutoAct::Grab, gCars[best].pos, best, s.pos};
    }
    case StepKind::Choppers: {
      int h = NearestHeli();
      return h < 0 ? none : AutoGoal{AutoAct::Dive, gHelis[h].pos, h, gHelis[h].pos};
    }
    case StepKind::Boss:
      if (!B.alive || B.dying) return none;
      return AutoGoal{AutoAct::Dive, B.pos + V3(0, 14, 0), -1, B.pos};
    case StepKind::Boots: {
      if (!OnMoon(H.pos)) return AutoGoal{AutoAct::Mount, ROCKET_PAD, -1, ROCKET_PAD};
      if (H.held >= 0 && gCars[H.held].kind == KIND_BUGGY) return AutoGoal{AutoAct::Forge, H.pos, H.held, H.pos};
      int best = -1;
      float bestD = 1e9f;
      for (int i = 0; i < MAX_CARS; i++) {
        const Car &c = gCars[i];
        if (!c.alive || c.kind != KIND_BUGGY || i == H.held) continue;
        // One knocked past the edge the hero cannot walk beyond is out of reach.
        if (std::fabs(c.pos.x - 6000) > 274 || std::fabs(c.pos.z) > 274) continue;
        float d = V3DistXZ(c.pos, H.pos);
        if (d < bestD) { bestD = d; best = i; }
      }
      return best < 0 ? none : AutoGoal{AutoAct::Grab, gCars[best].pos, best, gCars[best].pos};
    }
    case StepKind::Home:
      if (OnMoon(H.pos)) return AutoGoal{AutoAct::Mount, MOON_POD, -1, MOON_POD};
      return none;  // falling home: nothing to steer
    default: return Wreck();
  }
}

namespace {
// A kick sends the ball along the line from the hero through it: the place to run for is
// behind the ball on its line to `dest`, going round it (not through it) when on the wrong
// side. `charge` is set once lined up: then the ball itself.
Vector3 KickWaypoint(Vector3 ball, Vector3 dest, bool *charge) {
  *charge = true;
  Vector3 to = dest - ball;
  to.y = 0;
  float L = V3Len(to);
  if (L < 0.5f) return ball;
  Vector3 u = to / L, side = V3(u.z, 0, -u.x);
  Vector3 rel = H.pos - ball;
  rel.y = 0;
  float along = V3Dot(rel, u), lateral = V3Dot(rel, side);
  if (along > -3) {
    *charge = false;
    return ball + side * (lateral >= 0 ? 10.0f : -10.0f) - u * 6;
  }
  if (std::fabs(lateral) > 1.0f) {
    *charge = false;
    return ball - u * std::fmin(-along, 9.0f);
  }
  return ball;
}

void Face(Vector3 at) {
  float dx = at.x - H.pos.x, dz = at.z - H.pos.z;
  if (dx * dx + dz * dz > 0.25f) camYaw = Atan2(dx, dz);
}
// Camera straight at a point, as a player lines up the crosshair before a dive.
void AimAt(Vector3 at) {
  camYaw = Atan2(at.x - gCamPos.x, at.z - gCamPos.z);
  camPitch = Clamp(Atan2(at.y - gCamPos.y, V3DistXZ(at, gCamPos)), -1.3f, 0.5f);
}
bool Press(Autopilot &a, float cd) {
  if (a.pressCd > 0) return false;
  a.pressCd = cd;
  return true;
}
void StartLeap(Autopilot &a, float hold) {
  a.chargeT = 0;
  a.chargeFor = hold;
  In.jumpPressed = true;
  In.jumpHeld = true;
}
// Charge needed for a leap to peak `height` above the feet (inverse of the leap's launch speed).
float ChargeFor(float height) { return LeapChargeFor(std::sqrt(2 * G * std::fmax(height, 0.0f))); }

// What the beam should be turned on this frame, if anything: foot units closing on a hurt hero
// who has no rage to spare (each one knocked down gives health back), helicopters of a
// choppers step and tanks of a tanks step within its reach.
enum { BEAM_NONE, BEAM_FOE, BEAM_STEP, BEAM_FISTS };
// Nothing solid between the hero's shoulders and `at`, as a player sees a foe in the open.
bool ClearLine(Vector3 at) {
  Vector3 from = H.pos + V3(0, 3, 0), d = at - from;
  float L = V3Len(d);
  for (float s = 2; s < L - 1; s += 2)
    if (PointSolid(from + d * (s / L))) return false;
  return true;
}
// A ball or the duck near the line of a beam fired at `at` (and the stretch past it): the beam
// would knock it away from where the step wants it.
bool ToyInLine(Vector3 at) {
  Vector3 d = at - H.pos;
  d.y = 0;
  float L = V3Len(d);
  if (L < 0.5f) return false;
  Vector3 u = d / L;
  for (const Toy &t : gToys) {
    if (t.kind > 1) continue;
    Vector3 r = t.pos - H.pos;
    r.y = 0;
    float along = V3Dot(r, u);
    if (along < 0 || along > 1.6f * L + 10) continue;
    if (V3Len(r - u * along) < t.r + 8) return true;
  }
  return false;
}
int BeamTarget(const AutoGoal &g, Vector3 *at) {
  if (H.held >= 0 || OnMoon(H.pos) || (B.alive && !B.dying)) return BEAM_NONE;
  StepKind k = gMis >= 0 && gStep >= 0 ? gMissions[gMis].steps[gStep].kind : StepKind::Damages;
  int f = NearestFoe();
  if (f >= 0 && V3DistXZ(gFoes[f].pos, H.pos) < 60) {
    *at = gFoes[f].pos + V3(0, 1.5f, 0);
    bool hurt = H.hp < 650 && H.rageT <= 0 && H.rage < 100;
    if (hurt && !ToyInLine(*at) && ClearLine(*at)) return BEAM_FOE;
    if (hurt) return BEAM_FISTS;
  }
  if (gMis < 0 || gStep < 0) return BEAM_NONE;
  if (k == StepKind::Choppers && g.car >= 0 && V3DistXZ(gHelis[g.car].pos, H.pos) < 110) {
    *at = gHelis[g.car].pos;
    return BEAM_STEP;
  }
  if (k == StepKind::Tanks && g.car >= 0 && gCars[g.car].kind == KIND_TANK && V3DistXZ(g.at, H.pos) < 70) {
    *at = gCars[g.car].pos + V3(0, 1, 0);
    return BEAM_STEP;
  }
  return BEAM_NONE;
}

// Whether the beam can be held this frame: standing free, and either already on or with
// enough energy to be worth the wind-up. An emptied beam is let go before it can start again.
bool BeamReady(const Autopilot &a) {
  if (!H.onGround || H.act != HeroAct::None || H.charging || H.clinging || H.beamDry) return false;
  return (a.beaming && H.beamHold > 0) || H.beamE >= 40;
}

// What a carried car should be thrown at: a helicopter of a choppers step, a tank of a tanks
// step, else a foot unit in the open within throwing range.
bool ThrowTarget(Vector3 *at) {
  if (OnMoon(H.pos)) return false;
  StepKind k = gMis >= 0 && gStep >= 0 ? gMissions[gMis].steps[gStep].kind : StepKind::Damages;
  if (k == StepKind::Choppers) {
    int h = NearestHeli();
    if (h >= 0 && V3Dist(gHelis[h].pos, H.pos) < 110) { *at = gHelis[h].pos; return true; }
  }
  if (k == StepKind::Tanks) {
    int c = NearestCar(true, false);
    if (c >= 0 && V3DistXZ(gCars[c].pos, H.pos) < 90) { *at = gCars[c].pos; return true; }
  }
  int f = NearestFoe();
  if (f >= 0 && V3DistXZ(gFoes[f].pos, H.pos) < 70 && ClearLine(gFoes[f].pos + V3(0, 1.5f, 0))) {
    *at = gFoes[f].pos + V3(0, 1, 0);
    return true;
  }
  return false;
}

// Whether to fly this frame (tier 3 and up, hands free, on Earth): toward a place, a car, a
// building or a hoop still far off. Near it, the ordinary air play (a dive, a drop) takes over.
bool FlyTo(const AutoGoal &g, float D) {
  if (!TierCanFly(gTier) || H.held >= 0 || H.diving || H.reentry || OnMoon(H.pos)) return false;
  switch (g.act) {
    case AutoAct::Go: case AutoAct::Mount: return D > 12;
    case AutoAct::Grab: return D > 20;
    case AutoAct::Smash: case AutoAct::Ram: return D > 32;
    case AutoAct::Hoop: return V3Dist(g.at, H.pos + V3(0, 2.5f * H.scale, 0)) > 2;
    default: return false;
  }
}

// The stars a claim was paid with. The save's best stars are exact when the claim had none
// before; otherwise they are worked out again from the clock and the damages.
void NoteOutcome(Autopilot &a) {
  if (gMis < 0 || gMis >= (int)gMissions.size()) return;
  if (gMisEnd == 0) {
    if (a.startStars < 0) a.startStars = gMis < STAR_SLOTS ? gStars[gMis] : 0;
    return;
  }
  if (a.stars > 0 || gMisEnd < 0) return;
  const Mission &m = gMissions[gMis];
  if (a.startStars == 0 && gMis < STAR_SLOTS) a.stars = gStars[gMis];
  else a.stars = ClaimStars(m, gMisT, gMoney);
}

// Rage halves the harm and refills health: keep it for when it is needed.
// Badly hurt and no rage to spare: get away from the shooting until health has come back.
// Not from a boss nearly beaten: his rockets follow anyway, two more dives end it.
void WatchHealth(Autopilot &a) {
  if (H.rage >= 100 && H.rageT <= 0 && (H.hp < 600 || (B.alive && !B.dying))) In.rage = true;
  bool bossLow = B.alive && !B.dying && B.hp < 0.4f * B.maxHp;
  if (H.hp < 300 && H.rageT <= 0 && !In.rage && !bossLow) a.retreat = 1;
  if (H.hp > 750 || H.rageT > 0 || bossLow) a.retreat = 0;
}

// The beam: on foot units shooting a hurt hero, on helicopters and tanks the step wants down
// (returns true: the frame is the beam's). Without energy, foot units on a hurt hero get the
// fists instead: `g` becomes a smash at the nearest one.
bool Beam(Autopilot &a, AutoGoal &g) {
  Vector3 beamAt;
  int beamOn = BeamTarget(g, &beamAt);
  if ((beamOn == BEAM_FOE || beamOn == BEAM_STEP) && BeamReady(a)) {
    a.beaming = 1;
    a.chargeT = -1;
    AimAt(beamAt);
    In.beam = true;
    return true;
  }
  a.beaming = 0;
  if ((beamOn == BEAM_FOE || beamOn == BEAM_FISTS) && a.chargeT < 0 && H.held < 0) g = Smash(beamAt - V3(0, 1.5f, 0));
  return false;
}

// Backing off to heal: run from the middle of the shooting (returns true while doing so).
bool Retreat(Autopilot &a, const AutoGoal &g) {
  if (!a.retreat || H.held >= 0 || g.act == AutoAct::Mount) return false;
  Vector3 threat = ThreatCentre();
  if (V3DistXZ(threat, H.pos) >= 120) return false;
  Vector3 away = V3Norm(V3(H.pos.x - threat.x, 0, H.pos.z - threat.z));
  // Backed against the world's edge the way out is along it, toward the middle.
  float cx = OnMoon(H.pos) ? 6000.0f : 0.0f;
  float edge = std::fmax(std::fabs(H.pos.x - cx), std::fabs(H.pos.z));
  if (edge > (OnMoon(H.pos) ? 220 : 480)) away = away + V3Norm(V3(cx - H.pos.x, 0, -H.pos.z));
  Face(H.pos + away * 10);
  In.moveZ = 1;
  In.sprint = true;
  a.chargeT = -1;
  return true;
}

// A car in the hands the step does not want carried is thrown at whatever the step wants
// down (a helicopter, a tank, a foot unit), else ripped into missing gear, else thrown.
void ThrowOrRip(Autopilot &a) {
  Vector3 target;
  bool aimed = ThrowTarget(&target);
  if (aimed) AimAt(target);
  if (H.act == HeroAct::None && Press(a, 0.5f)) {
    if (!aimed && GivesMissingGear(gCars[H.held])) In.rip = true;
    else In.punch = true;
  }
  In.moveZ = 0.4f;
}

// SPACE held for a leap already begun: keep holding, let go once charged (returns true while
// charging; false when no leap is charging or the hero left the ground).
bool ChargingLeap(Autopilot &a, float dt) {
  if (a.chargeT < 0) return false;
  a.chargeT += dt;
  if (!H.onGround && !H.charging) {
    a.chargeT = -1;
    return false;
  }
  In.jumpHeld = true;
  In.moveZ = 1;
  if (a.chargeT >= a.chargeFor) { a.chargeT = -1; In.jumpReleased = true; }
  return true;
}

bool ChoppersStep() { return (StepKind)gMissions[gMis].steps[gStep].kind == StepKind::Choppers; }

// In the air: fly at a far goal when able; else steer at the goal, and dive onto it once over
// it on the way down.
void InTheAir(Autopilot &a, const AutoGoal &g, float D) {
  // Able to fly: hold SPACE and fly where the camera looks, straight at a far goal.
  if (FlyTo(g, D)) {
    float rise = g.act == AutoAct::Hoop ? g.at.y - (H.pos.y + 2.5f * H.scale) : g.at.y + 6 - H.pos.y;
    camPitch = std::fmin(std::fmax(Atan2(rise, std::fmax(D, 1.0f)), -0.7f), 0.6f);
    In.jumpHeld = true;
    In.moveZ = 1;
    In.sprint = D > 80;
    return;
  }
  In.moveZ = D > 2 ? 1.0f : 0.0f;
  switch (g.act) {
    case AutoAct::Ram:
      AimAt(g.at);
      if (H.vel.y < 3 && D < 30 && !H.diving && Press(a, 0.3f)) In.punch = true;
      break;
    case AutoAct::Dive: {
      AimAt(g.at);
      bool heli = ChoppersStep();
      float d3 = V3Dist(g.at, H.pos);
      bool lined = heli ? gAimHeli == g.car : true;
      if (!H.diving && lined && d3 < (heli ? 70.0f : 45.0f) && (heli || H.vel.y < 8) && Press(a, 0.3f))
        In.punch = true;
      break;
    }
    case AutoAct::Kick: {
      bool charge;
      Vector3 w = KickWaypoint(g.at, g.dest, &charge);
      Face(w);
      In.moveZ = V3DistXZ(w, H.pos) > 2 ? 1.0f : 0.0f;
      break;
    }
    case AutoAct::Hoop:
      In.moveZ = D > 1.5f ? 1.0f : 0.0f;  // hang over the hoop's centre on the way up
      break;
    default: break;
  }
}

// On the ground, one part per action. Each starts running at the goal (sprinting when more
// than a few steps off); `stuck` is set when the hero has not got nearer for a while, and
// `fullLeap` is the charge of the longest leap worth taking here.
struct OnFoot {
  Autopilot &a;
  const AutoGoal &g;
  float D;        // ground distance to the goal
  bool stuck;
  float fullLeap;
  bool moon;
};

void GoOnFoot(const OnFoot &f) {
  if (f.g.act == AutoAct::Mount && f.D < 7) {
    In.moveZ = f.D > 2 ? 1.0f : 0.0f;
    In.sprint = false;
    if (Press(f.a, 0.6f)) In.grab = true;
  } else if (f.D > 55 || f.stuck) {
    StartLeap(f.a, f.fullLeap);
  }
}

void SmashOnFoot(const OnFoot &f) {
  const AutoGoal &g = f.g;
  float reach = 4.5f + (g.car >= 0 ? KIND[gCars[g.car].kind].halfL : 0.0f);
  if (f.D < reach) {
    In.sprint = false;
    if (H.act == HeroAct::None && Press(f.a, 0.25f)) {
      if (g.car >= 0 && GivesMissingGear(gCars[g.car]) && !f.moon) In.grab = true;
      else if (H.clapCd <= 0 && g.car < 0 && H.knuckle <= 0) In.clap = true;
      else In.punch = true;
    }
  } else if (f.D > 55 || f.stuck) {
    StartLeap(f.a, f.fullLeap);
  }
}

// From afar leap on it and dive in; at its foot, sprint through the ground floor, which is
// what brings it down. Held up at a wall too long: up and in from above.
void RamOnFoot(const OnFoot &f) {
  float D = f.D, size = f.g.size;
  if (D - size > 14 || f.stuck) StartLeap(f.a, D - size > 40 ? f.fullLeap : 0.45f);
  else if (Hypot(H.vel.x, H.vel.z) < 5 && H.act == HeroAct::None && Press(f.a, 0.3f)) {
    if (D < size + 4 && H.clapCd <= 0 && H.knuckle <= 0) In.clap = true;
    else In.punch = true;
  }
  else In.sprint = true;
}

void DiveFromFoot(const OnFoot &f) {
  if (ChoppersStep()) {
    // Get under it, then leap straight at it.
    if (f.D < 30 || f.stuck) StartLeap(f.a, ChargeFor(f.g.at.y - H.pos.y + 6) * 0.72f + 0.02f);
    return;
  }
  // The boss: keep out of a coming slam, dive onto him from a leap.
  for (const Marker &mk : gMarkers) {
    float dm = V3DistXZ(mk.pos, H.pos);
    if (mk.t < mk.life && dm < mk.radius + 4) {
      Face(H.pos + (H.pos - mk.pos));
      In.sprint = true;
      return;
    }
  }
  if (f.D < 50 || f.stuck) StartLeap(f.a, f.fullLeap);
}

void GrabOnFoot(const OnFoot &f) {
  if (f.D < 6.5f) {
    In.moveZ = 0;
    In.sprint = false;
    if (H.act == HeroAct::None && Press(f.a, 0.4f)) In.grab = true;
  } else if (f.D > 55 || f.stuck) {
    StartLeap(f.a, f.fullLeap);
  }
}

void CarryOnFoot(const OnFoot &f) {
  In.sprint = f.D > 8;
  if (f.D < 5) {
    In.moveZ = 0;
    if (H.act == HeroAct::None && Press(f.a, 0.5f)) In.grab = true;  // set it down in the crusher
  }
}

void ForgeOnFoot(const OnFoot &f) {
  In.moveZ = 0;
  In.sprint = false;
  if (H.act == HeroAct::None && Press(f.a, 0.5f)) In.rip = true;
}

void KickOnFoot(const OnFoot &f) {
  const AutoGoal &g = f.g;
  bool charge;
  Face(KickWaypoint(g.at, g.dest, &charge));
  // Sprinting kicks send the ball across town and over the stands: on the pitch walk it
  // in (a walking hero dribbles, every touch a short kick), and never leap into it there.
  bool pitch = std::fabs(g.at.x) < 100 && g.at.z > 342 && g.at.z < 470;
  In.sprint = !pitch && (!charge || V3DistXZ(g.at, g.dest) > 120);
  if (f.stuck && !(pitch && std::fabs(H.pos.x) < 100 && H.pos.z > 342 && H.pos.z < 470)) StartLeap(f.a, 0.3f);
}

// Leap from where the way up ends under the hoop: back off when too near.
void HoopOnFoot(const OnFoot &f) {
  float D = f.D;
  float rise = f.g.at.y - (H.pos.y + 2.5f * H.scale) + 1.5f;
  float c = ChargeFor(rise);
  float up = ((0.4f * c * c + 0.6f * c) * 60 + 18);
  float reach = (12 + 34 * c) * up / G;  // ground covered on the way up
  In.sprint = D > reach + 30;
  if (D < reach + 3 && D > reach - 6) StartLeap(f.a, c * 0.72f + 0.02f);
  else if (D < reach - 6) In.moveZ = -1;
  else if (f.stuck) StartLeap(f.a, f.fullLeap);
}

void OnTheGround(const OnFoot &f) {
  In.moveZ = 1;
  In.sprint = f.D > 8;
  switch (f.g.act) {
    case AutoAct::Go: case AutoAct::Mount: GoOnFoot(f); break;
    case AutoAct::Smash: SmashOnFoot(f); break;
    case AutoAct::Ram: RamOnFoot(f); break;
    case AutoAct::Dive: DiveFromFoot(f); break;
    case AutoAct::Grab: GrabOnFoot(f); break;
    case AutoAct::Carry: CarryOnFoot(f); break;
    case AutoAct::Forge: ForgeOnFoot(f); break;
    case AutoAct::Kick: KickOnFoot(f); break;
    case AutoAct::Hoop: HoopOnFoot(f); break;
    default: break;
  }
}
}  // namespace

void AutopilotInput(float dt) {
  Autopilot &a = gAuto;
  In = {};
  a.t += dt;
  a.pressCd -= dt;
  NoteOutcome(a);
  AutoGoal g = AutopilotGoal();
  if (gStep != a.step || gMis < 0) { a.step = gStep; a.bestD = 1e9f; a.stuckT = 0; }
  if (g.act == AutoAct::Idle || H.act == HeroAct::Rocket) { a.chargeT = -1; return; }
  WatchHealth(a);
  if (Beam(a, g)) return;

  float D = V3DistXZ(g.at, H.pos);
  if (D < a.bestD - 1) { a.bestD = D; a.stuckT = 0; }
  else if (H.onGround) a.stuckT += dt;

  Face(g.at);
  camPitch = -0.12f;
  bool moon = OnMoon(H.pos);
  float fullLeap = moon ? 0.15f : FULL_CHARGE;  // low gravity: a full leap overshoots by hundreds

  if (Retreat(a, g)) return;
  if (H.held >= 0 && g.act != AutoAct::Carry && g.act != AutoAct::Forge) { ThrowOrRip(a); return; }
  if (H.clinging) {
    In.moveZ = 1;
    if (Press(a, 0.3f)) In.jumpPressed = true;
    return;
  }
  if (ChargingLeap(a, dt)) return;
  if (!H.onGround) { InTheAir(a, g, D); return; }

  bool stuck = a.stuckT > 2.0f;
  if (stuck) { a.stuckT = 0; a.bestD = D; }
  OnTheGround(OnFoot{a, g, D, stuck, fullLeap, moon});
}

void WriteClaimOutcome(FILE *f) {
  if (!f) return;
  if (gMis < 0 || gMis >= (int)gMissions.size()) {
    std::fprintf(f, "claim=none\n");
  } else {
    const Mission &m = gMissions[gMis];
    const char *out = gMisEnd > 0 ? "paid" : gMisEnd < 0 ? "denied" : "running";
    if (gMisEnd > 0) NoteOutcome(gAuto);
    int stars = gMisEnd > 0 ? gAuto.stars : 0;
    std::fprintf(f, "claim=%d outcome=%s stars=%d time=%.1f par=%.0f step=%d/%d\n", gMis, out, stars, gMisT,
                 m.parTime, gStep, (int)m.steps.size());
  }
  std::fflush(f);
}
