// The deductible beam: wind-up words, firing, the march through the world, recoil, end
// effects and the damage ticks along its length.
#include "app/camera.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>

namespace {

// Turns a held button into a beam that costs energy, pushes the hero and hurts what it crosses.
// UpdateBeam picks one of three paths per call: Release, WindUp or Fire, with the state kept in H
// between frames. Fire drains energy, steers the direction, marches to the first solid point, then
// hands the end point and radius to EndEffects and, on a slower timer, to DamageTick. The origin
// and length it stores in H are what the overlay drawing uses.
constexpr float WINDUP = 0.95f;
constexpr float START_ENERGY = 15;
constexpr float STEP = 1.5f;
// The last sample lies at 1 + 345 * 1.5 = 518.5, just short of OPEN_REACH.
constexpr int SAMPLES = 346;
// Must stay above the last sample: DrawHeroOverlays takes a length under 519 as a hit, so a change
// to STEP, SAMPLES or this value has to be matched there.
constexpr float OPEN_REACH = 520;
constexpr float TICK = 0.05f;
constexpr float MAX_PUSH = 64;

const Color WHITE = {255, 255, 255, 255};

// The hum is one long voice that must not restart every frame, so it bypasses Sfx.
void HumStart() {
  if (gAudio) SfxHum(true);
}

void HumStop() {
  if (gAudio) SfxHum(false);
}

// Runs on every frame the beam is refused or let go, so the sounds hang on beamOn and play once at
// the switch-off, while the recharge of 11 per second carries on.
void Release(float dt) {
  if (H.beamOn) {
    HumStop();
    Sfx(SFX_WHOOSH, 0.6f, 0.7f);
  }
  H.beamOn = false;
  H.beamHold = 0;
  H.beamRamp = 0;
  H.beamE = std::fmin(H.beamE + 11 * dt, 100.0f);
}

Vector3 HandPoint(Vector3 f) {
  return H.pos + f * (2.2f * H.scale) + V3(0, 2.5f * H.scale, 0);
}

void WindUp(float old, Vector3 f) {
  static const float AT[3] = {0, 0.3f, 0.6f};
  static const char *const WORD[3] = {"DE...", "DUC...", "TI..."};
  Color col = BeamColor();
  for (int i = 0; i < 3; i++) {
    // The half-open test catches the one frame in which the hold time passes a mark: going from
    // 0.29 to 0.31 triggers the 0.3 word once. The first word works because a new hold starts with
    // old at 0.
    if (old <= AT[i] && AT[i] < H.beamHold) {
      Say(WORD[i], H.pos + V3(0, 7.5f, 0), 96, col);
      Sfx(SFX_THUMP, 0.35f, 1.4f + 0.25f * i);
      if (i == 0) Sfx(SFX_POWER_UP, 0.45f, 1.2f);
    }
  }
  Vector3 hand = HandPoint(f);
  for (int i = 0; i < 4; i++) {
    Vector3 d = V3Norm(Vector3{Rf(-1, 1), Rf(-1, 1), Rf(-1, 1)});
    if (V3Len(d) < 0.5f) d = V3(0, 1, 0);
    float r = Rf(3, 7);
    float size = Rf(0.15f, 0.42f);
    // Each mote starts r away and heads inwards at 3.2 * r per second, so its 0.3 second life is
    // enough for about 96% of the way to the hand.
    Emit(hand + d * r, d * (-3.2f * r), 0.3f, size, 0, 0, 0, col, true);
  }
  gShake = std::fmax(gShake, 0.3f * H.beamHold);
  // DrawHeroOverlays writes the same 0.95 out as a number to scale the hand glow. Fire takes over
  // on the next frame, not this one.
  if (H.beamHold >= WINDUP) {
    H.beamOn = true;
    H.beamDir = AimFrom(hand);
    H.beamRamp = 0;
    // A point far below the world makes the first ground contact count as distant, so EndEffects
    // burns a crater there at once.
    H.scorchAt = V3(0, -100, 0);
    Say("BLE!!!", H.pos + V3(0, 8, 0), 190, WHITE);
    Sfx(SFX_BIG_BOOM, 1, 1.1f);
    Kick(1, 0.6f, 0.07f, 0.12f);
    gFlash = std::fmax(gFlash, 0.45f);
    gFovKick = std::fmax(gFovKick, 13.0f);
    AddWave(H.pos, 20, 60, 0.75f, true);
  }
}

// Two unit vectors across the beam, for spreading particles around its axis.
void Across(Vector3 d, Vector3 *u, Vector3 *v) {
  // With a nearly vertical beam the cross product with the up axis would shrink towards zero, so
  // the x axis stands in.
  Vector3 up = std::fabs(d.y) < 0.9f ? V3(0, 1, 0) : V3(1, 0, 0);
  *u = V3Norm(V3Cross(d, up));
  *v = V3Cross(d, *u);
}

void EndEffects(Vector3 E, float w, float dt) {
  Color col = BeamColor();
  for (int i = 0; i < 4; i++) {
    Vector3 d = V3Norm(Vector3{Rf(-1, 1), Rf(-1, 1), Rf(-1, 1)});
    float sp = Rf(5, 26);
    float life = Rf(0.25f, 0.6f);
    float size = Rf(1.2f, 3.2f);
    Emit(E, d * sp, life, size, 0, 0, 0, i < 2 ? WHITE : col, true);
  }
  bool ground = E.y < 0.5f;
  if (Rf(0, 1) < 60 * dt) {
    Color c = ground ? Color{66, 62, 74, 255} : Color{130, 120, 118, 255};
    Vector3 v{Rf(-9, 9), Rf(6, 18), Rf(-9, 9)};
    Debris(E + V3(0, 0.4f, 0), v, V3(0.35f, 0.2f, 0.3f), c, 2.0f, 0);
    Dust(E, 1, 1.0f, 3.0f, 1.2f, Color{120, 116, 112, 255});
  }
  if (!ground) return;
  if (OverOpenWater(E)) {
    if (Rf(0, 1) < 90 * dt) {
      Vector3 v{Rf(-8, 8), Rf(22, 50), Rf(-8, 8)};
      Emit(E, v, 1.5f, Rf(1, 2.4f), 0, 30, 0, Color{200, 230, 255, 220}, false);
    }
  } else if (V3Dist(E, H.scorchAt) > 1.4f * w) {
    // A new crater needs the end point to move more than 1.4 radii from the last one, so a sweep
    // leaves an overlapping trail and a steady beam does not add one per frame.
    AddCrater(V3(E.x, 0, E.z), 1.15f * w, true);
    H.scorchAt = E;
  }
}

// Distance from p to the beam segment O..O+L*d (d unit).
float SegDist(Vector3 p, Vector3 O, Vector3 d, float L) {
  // Projects p onto the axis and clamps to the ends, so points behind the origin or past the end
  // measure to the nearest tip.
  float t = V3Dot(p - O, d);
  t = t < 0 ? 0 : (t > L ? L : t);
  return V3Dist(p, O + d * t);
}

// Hits everything near the segment at once; targets do not shield each other. Each kind of target
// adds its own margin to the beam radius w.
void DamageTick(Vector3 O, Vector3 E, float L, float w) {
  Vector3 d = H.beamDir;
  if (E.y > 0.3f) DamageSphere(E, w + 2.4f, 34);
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive || c.mode == Held || i == H.held) continue;
    const CarSpec &k = KIND[c.kind];
    if (SegDist(c.pos, O, d, L) > w + k.halfW + 1.1f) continue;
    c.mode = Loose;
    c.airborne = true;
    float sx = Rf(-5, 5), sy = Rf(-5, 5), sz = Rf(-5, 5);
    c.spin = V3(sx, sy, sz);
    // Heavier cars fly off slower, by the square root of mass: mass 4 leaves at 23 along the beam
    // instead of 46.
    c.vel = d * (46 / std::sqrt(k.mass)) + V3(0, 11, 0);
    DamageCar(c, 22);
    if (!c.burning && !c.wrecked) {
      c.burning = true;
      c.fireT = 0.9f;
    } else {
      // Only ever shortens the fire timer, so repeated ticks cannot keep pushing it back up to
      // 0.9.
      c.fireT = std::fmin(c.fireT, 0.9f);
    }
    if (Rf(0, 1) < 0.2f) WreckFx(c, nullptr);
  }
  for (auto &f : gFoes) {
    if (!f.alive || f.ragdoll) continue;
    if (SegDist(f.pos, O, d, L) > w + 1.5f) continue;
    float x = Rf(-6, 6), z = Rf(-6, 6);
    FoeRag(f, d * 44.0f + V3(x, 24, z));
  }
  for (auto &h : gHelis) {
    if (h.alive && !h.downed && SegDist(h.pos, O, d, L) <= w + 6) KillHeli(h);
  }
  for (auto &p : gProps) {
    if (p.alive && p.waveId != -1 && SegDist(p.pos + V3(0, 2, 0), O, d, L) <= w + 1.5f) p.waveId = -1;
  }
  for (auto &t : gToys) {
    if (SegDist(t.pos, O, d, L) <= w + t.r) ToyHit(t, d * 42.0f + V3(0, 12, 0));
  }
  if (B.alive && !B.dying && SegDist(B.pos + V3(0, 13, 0), O, d, L) <= w + 10)
    HurtBoss(H.rageT > 0 ? 7.5f : 5.0f);
}

void Fire(float dt, Vector3 f) {
  HumStart();
  bool raging = H.rageT > 0;
  if (!raging) {
    float drain = UnlockBeamDrain();
    H.beamE -= drain * dt;
    if (H.beamE <= 0) {
      H.beamE = 0;
      // Stays set until the button is let go, so energy regained while still holding does not make
      // the beam stutter back on.
      H.beamDry = true;
      return;
    }
  }
  H.beamRamp = Clamp01(H.beamRamp + 3 * dt);

  Vector3 O = H.pos + f * (3.6f * H.scale) + V3(0, 3.15f * H.scale, 0);
  Vector3 a = AimFrom(O);
  // At close range a small shift of the aim point swings the direction widely, so the view
  // direction is mixed in with double weight.
  if (gAimHit && V3Dist(gAimPt, O) < 30) a = V3Norm(a + gCamFwd * 2.0f);
  if (V3Dot(a, gCamFwd) < 0.75f) a = gCamFwd;
  // The exponential makes the turn rate independent of frame length; at 60 frames per second it
  // closes about 17% of the gap each frame.
  H.beamDir = V3Norm(H.beamDir + (a - H.beamDir) * (1 - Exp(-11 * dt)));
  // If the eased direction trails the view by more than about 45 degrees, it snaps to the target.
  if (V3Dot(H.beamDir, gCamFwd) < 0.7f) H.beamDir = a;
  if (V3Len(H.beamDir) < 0.5f) H.beamDir = gCamFwd; // aim point at the origin itself

  float L = 1;
  bool hit = false;
  for (int i = 0; i < SAMPLES; i++, L += STEP) {
    Vector3 P = O + H.beamDir * L;
    if (P.y <= 0.02f || PointSolid(P)) {
      hit = true;
      break;
    }
  }
  if (!hit) L = OPEN_REACH;
  H.beamFrom = O;
  H.beamLen = L;
  Vector3 E = O + H.beamDir * L;
  float w = BeamRadius();

  if (H.onGround) {
    H.vel = H.vel - H.beamDir * (16 * dt);
    // Aiming about 27 degrees or more below level lifts him off the ground, after which the
    // stronger airborne recoil applies.
    if (H.beamDir.y < -0.45f) {
      H.onGround = false;
      H.vel.y = std::fmax(H.vel.y, 13.0f);
    } else if (Rf(0, 1) < 22 * dt) {
      Dust(H.pos + V3(0, 0.2f, 0), 1, 1.0f, 3.0f, 1.0f, Color{150, 130, 110, 255});
    }
  } else {
    H.vel = H.vel - H.beamDir * (66 * dt);
  }
  float s = V3Len(H.vel);
  // Caps his whole velocity, not just the share that came from recoil.
  if (s > MAX_PUSH) H.vel = H.vel * (MAX_PUSH / s);

  gShake = std::fmax(gShake, 0.3f);
  gBlur = std::fmax(gBlur, 0.2f);
  gChroma = std::fmax(gChroma, 0.6f);
  gFovKick = std::fmax(gFovKick, 6.0f);
  Vector3 u, v;
  Across(H.beamDir, &u, &v);
  Color col = BeamColor();
  for (int i = 0; i < 5; i++) {
    float t = Rf(0, L);
    float ang = Rf(0, 6.2832f);
    float r = Rf(0.8f * w, 1.5f * w);
    float sp = Rf(30, 90);
    float size = Rf(0.12f, 0.4f);
    Vector3 at = O + H.beamDir * t + (u * Cos(ang) + v * Sin(ang)) * r;
    Emit(at, H.beamDir * sp, 0.22f, size, 0, 0, 0, col, true);
  }

  if (hit) EndEffects(E, w, dt);

  H.beamTick -= dt;
  if (H.beamTick > 0) return;
  // Setting the timer afresh, without carrying over the overshoot, gives at most one damage tick
  // per frame.
  H.beamTick = TICK;
  DamageTick(O, E, L, w);
}

} // namespace

Color BeamColor() { return H.pink ? Color{255, 150, 220, 255} : Color{120, 210, 255, 255}; }

float BeamRadius() {
  // The ramp widens the beam from 1.3 to 3.1 in a third of a second; rage makes that 4.65 before
  // the unlock multiplier.
  float w = 1.3f + 1.8f * H.beamRamp;
  if (H.rageT > 0) w *= 1.5f;
  w *= UnlockBeamRadiusMul();
  return w;
}

Vector3 AimFrom(Vector3 from) {
  if (!gAimHit) return gCamFwd;
  // An aim point equal to from gives no usable direction, so callers check the length of the
  // result.
  return V3Norm(gAimPt - from);
}

void UpdateBeam(bool beamHeld, float dt) {
  if (!beamHeld) {
    H.beamDry = false;
    Release(dt);
    return;
  }
  bool blocked = H.beamDry || H.act != HeroAct::None || H.held >= 0 || H.charging || H.diving || H.clinging;
  // The minimum charge applies only to a fresh hold; a beam already started may run down to zero.
  if (H.beamHold <= 0 && H.beamE < START_ENERGY) blocked = true;
  if (blocked) {
    Release(dt);
    return;
  }
  float old = H.beamHold;
  H.beamHold += dt;
  H.yaw = Atan2(gCamFwd.x, gCamFwd.z);
  Vector3 f = V3(Sin(H.yaw), 0, Cos(H.yaw));
  if (!H.beamOn) WindUp(old, f);
  else Fire(dt, f);
}
