// Hero locomotion: walking, leaping, clinging, flying, diving and collision.
#include "app/state.h"
#include "app/camera.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
// opposition.h before claims.h: claims has a step kind named Boss.
#include "opposition/opposition.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>

// Turns one frame of input into a new velocity, position and pose for the hero H. UpdateHero runs
// the steps in a fixed order: timers, running action, buttons, leap charge, steering, gravity,
// then collision and pose. The steering steps write H.vel but not H.pos; MoveAndCollide spends
// that velocity in short sub-steps and may smash, cling, land or stop. H.act and the flags
// charging, onGround, clinging and diving choose which step drives the hero. gFlying is set before
// collision because MoveAxis reads it to decide whether a wall can break.
bool gFlying = false;
float gFlyWind = 0.0f;

static const Color HERO_YELLOW = {255, 226, 40, 255};

static float LenXZ(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
// Share of the remaining gap to close in dt. The exponential makes two half steps equal one whole
// step, so easing does not depend on the frame rate. With k = 11 and dt = 1/60 it is about 0.17.
static float Ease(float k, float dt) { return 1 - Exp(-k * dt); }
// Punch and Clap are left out, so they do not block the buttons; GroundMove just slows the hero
// during them.
static bool Busy() { return H.act == HeroAct::Rip || H.act == HeroAct::Land || H.act == HeroAct::Down; }
static bool Raging() { return H.rageT > 0; }

// With camYaw 0, forward is +Z and right is -X. A length above 1 is cut to 1 so diagonals are no
// faster, while a half-tilted stick keeps its smaller length.
Vector3 MoveDir(const Input &in) {
  float s = Sin(camYaw), c = Cos(camYaw);
  Vector3 d = V3(s * in.moveZ - c * in.moveX, 0, c * in.moveZ + s * in.moveX);
  float l = V3Len(d);
  if (l > 1) d = d / l;
  return d;
}

void TurnToward(float target, float k, float dt) {
  float diff = target - H.yaw;
  // Wraps the difference to at most half a turn, so the hero turns the short way: from yaw 3.0 to
  // -3.0 the raw -6.0 becomes about 0.28. H.yaw itself is not wrapped.
  diff = Atan2(Sin(diff), Cos(diff));
  H.yaw += Ease(k, dt) * diff;
}

// ---------------------------------------------------------------- pieces of the frame

static void Footstep(float s) {
  bool fast = s > 18;
  if (fast) Sfx(SFX_POP, 0.65f, 0.8f);
  else Sfx(SFX_POP, 0.475f, 1.0f);
  AddShake((H.stompers > 0 ? 0.13f : 0.05f) * (fast ? 1.0f : 0.5f));
  if (OverOpenWater(H.pos)) {
    for (int i = 0; i < 12; i++) {
      float a = Rf(0, 6.2832f), sp = Rf(2, 7), up = Rf(5, 11);
      float life = Rf(0.4f, 0.8f);
      float size = Rf(0.3f, 0.7f);
      Emit(H.pos + V3(0, 0.3f, 0), V3(Sin(a) * sp, up, Cos(a) * sp), life, size, 0.6f, 30, 0.5f,
           Color{200, 235, 255, 200}, false);
    }
  } else {
    Dust(H.pos + V3(0, 0.2f, 0), fast ? 4 : 1, 1.2f, 3.0f, 1.0f, Color{150, 130, 110, 255});
  }
  if (H.stompers > 0 && s > 12) AddWave(H.pos, 7, 40, 0.3f, true);
}

static void GroundMove(const Input &in, Vector3 dir, float dt) {
  bool busy = Busy();
  // Busy gives a target of 0, so the hero eases to a stop, and charging wins over sprinting. The
  // factors below multiply: sprinting with a carried car at a tier factor of 1 gives 30 * 0.72 =
  // 21.6.
  float v = busy ? 0 : (H.charging ? 3.0f : (in.sprint ? 30.0f : 15.0f));
  v *= TierSpeedMul(gTier);
  if (H.held >= 0) v *= 0.72f;
  if (Raging()) v *= 1.2f;
  if (H.act == HeroAct::Punch || H.act == HeroAct::Clap) v *= 0.15f;
  if (H.beamHold > 0) v *= 0.28f;
  float k = in.sprint ? 7.0f : 11.0f;
  H.vel.x += (dir.x * v - H.vel.x) * Ease(k, dt);
  H.vel.z += (dir.z * v - H.vel.z) * Ease(k, dt);
  bool input = V3Len(dir) > 0.1f;
  if (input && H.act == HeroAct::None) TurnToward(Atan2(dir.x, dir.z), 11, dt);
  float s = LenXZ(H.vel);
  H.stride += 0.42f * s * dt;
  // Steps are counted by distance, not time: one per 8.5 units, about two a second at speed 17. At
  // speed 5 or less the counter still restarts, but silently.
  H.stepDist -= s * dt;
  if (H.stepDist <= 0) {
    H.stepDist = 8.5f;
    if (s > 5) Footstep(s);
  }
}

static void Steer(Vector3 dir, float dt) {
  float a = TierAirAccel(gTier);
  if (H.held >= 0) a *= 0.7f;
  H.vel.x += dir.x * a * dt;
  H.vel.z += dir.z * a * dt;
  float cap = TierAirCap(gTier);
  float s = LenXZ(H.vel);
  // Scaling both axes by one ratio keeps the heading: (30, 40) under a cap of 25 becomes (15, 20).
  // This also runs without input, so a leap released above the cap is cut in the same frame unless
  // the hero flies.
  if (s > cap) {
    H.vel.x *= cap / s;
    H.vel.z *= cap / s;
  }
  if (V3Len(dir) > 0.1f) TurnToward(Atan2(dir.x, dir.z), 5, dt);
}

static void Fly(const Input &in, float dt) {
  gFlying = true;
  float p = camPitch;
  // Forward follows the camera pitch, so pushing ahead while looking up climbs. The right vector
  // stays level, so strafing does not change height.
  Vector3 f = V3(Sin(camYaw) * Cos(p), Sin(p), Cos(camYaw) * Cos(p));
  Vector3 right = V3(-Cos(camYaw), 0, Sin(camYaw));
  Vector3 d = f * in.moveZ + right * in.moveX;
  float l = V3Len(d);
  if (l > 1) d = d / l;
  float S = TierFlySpeed(gTier, in.sprint);
  float e = Ease(3.2f, dt);
  H.vel.x += (d.x * S - H.vel.x) * e;
  H.vel.z += (d.z * S - H.vel.z) * e;
  // The sine is part of the target speed, so a hovering hero sways. UpdateHero leaves gravity out
  // while flying, or it would pull against this easing.
  H.vel.y += (d.y * S + 0.6f * Sin(2.2f * (float)gTime) - H.vel.y) * e;
  if (l > 0.1f) TurnToward(Atan2(d.x, d.z), 6, dt);
  // Runs down even when the hero is too slow for the sound, so the first whoosh comes as soon as
  // the speed passes 30.
  gFlyWind -= dt;
  if (gFlyWind <= 0 && V3Len(H.vel) > 30) {
    gFlyWind = 0.9f;
    Sfx(SFX_WHOOSH, 0.35f, Rf(0.6f, 0.8f));
  }
}

// Charge 0 gives 18, 0.5 gives 42 and 1 gives 78, before ReleaseLeap applies its factors.
float LeapUpSpeed(float c) { return (0.4f * c * c + 0.6f * c) * 60 + 18; }

// Inverse of LeapUpSpeed without the factors; the constants of the two must change together. For
// up = 42, disc is 3600 and the result is (-36 + 60) / 48 = 0.5. Speeds under 18 give 0 and speeds
// over 78 give 1.
float LeapChargeFor(float up) {
  // LeapUpSpeed is 24 c^2 + 36 c + 18: the root of that quadratic in c.
  float disc = 36 * 36 - 4 * 24 * (18 - up);
  // Below 4.5 there is no real root, and the square root would give NaN.
  if (disc < 0) return 0;
  return Clamp((-36 + std::sqrt(disc)) / 48, 0, 1);
}

static void ReleaseLeap(Vector3 dir) {
  H.charging = false;
  H.onGround = false;
  if (H.act == HeroAct::Punch) H.act = HeroAct::None;
  float c = H.charge;
  float r = Raging() ? 1.22f : 1.0f;
  float up = LeapUpSpeed(c) * r;
  up *= UnlockLeapMul();
  if (H.moonBoots > 0) up *= 1.15f;
  up *= TierLeapUpMul(gTier);
  H.vel.y = up;
  float h = std::fmax(LenXZ(H.vel), 12.0f);
  // Blends from the running speed, taken as at least 12, toward 46 by the charge: half a charge
  // from standstill gives 12 + 34 * 0.5 = 29. With no stick input dir is zero, so the leap goes
  // straight up.
  float h2 = h + (46 - h) * c;
  float m = h2 * r * TierLeapFwdMul(gTier);
  H.vel.x = dir.x * m;
  H.vel.z = dir.z * m;
  H.squash = 1.3f;
  if (c > 0.3f) {
    AddWave(H.pos, 11 * c + 7, 44, 0.5f * c + 0.2f, true);
    Dust(H.pos + V3(0, 0.5f, 0), (int)(26 * c), 3.0f, 10.0f, 1.4f, Color{170, 150, 130, 255});
    if (H.pos.y < 0.6f) AddCrater(H.pos, 2.5f * c + 2.5f, false);
    Sfx(SFX_THUMP, 0.9f, 0.8f);
    Sfx(SFX_WHOOSH, 0.9f, 0.7f);
    Kick(0.35f * c, 0.22f * c, 0, 0);
    gFovKick = std::fmax(gFovKick, 12 * c);
    if (c > 0.85f) Say("FWOOM!", H.pos + V3(0, 2, 0), 104, HERO_YELLOW);
  } else {
    Sfx(SFX_POP, 0.7f, 1.0f);
  }
}

static void Cling(const Input &in, Vector3 dir, float dt) {
  H.vel = V3(0, -2.5f, 0);
  // Multiplying by dt turns the chance into a rate of about 16 chips a second.
  if (Rf(0, 1) < 16 * dt) {
    Vector3 at = H.pos - H.wallN * 1.4f + Vector3{Rf(-1, 1), Rf(1, 4), Rf(-1, 1)};
    Vector3 v = Vector3{Rf(-1, 1), Rf(-2, 0), Rf(-1, 1)} + H.wallN * 2.0f;
    Debris(at, v, V3(0.22f, 0.16f, 0.2f), Color{130, 128, 124, 255}, 1.6f, 0);
  }
  if (in.jumpPressed) {
    H.clinging = false;
    // The upward 40 is above the limit of 26 in MoveAxis, so the wall just left does not catch the
    // hero again at once.
    H.vel = H.wallN * 6.0f + V3(0, 40, 0) + V3(dir.x, 0, dir.z) * 12.0f;
    H.yaw = Atan2(-H.wallN.x, -H.wallN.z);
    Sfx(SFX_THUMP, 0.6f, 1.2f);
    DamageSphere(H.pos + V3(0, 1.2f, 0) - H.wallN * 2.5f, 1.2f, 8);
    Kick(0.14f, 0, 0, 0);
    return;
  }
  // Feels 0.6 into the wall. Nothing solid there means the wall broke or ended, so the hero lets
  // go.
  Vector3 probe = H.pos - H.wallN * 0.6f;
  if (!HeroBlocked(probe) || V3Dot(dir, H.wallN) > 0.4f) H.clinging = false;
}

void StartDive() {
  Vector3 from = H.pos + V3(0, 2, 0);
  Vector3 d;
  bool heli = false;
  if (gAimHeli >= 0 && gAimHeli < 4 && gHelis[gAimHeli].alive) {
    d = V3Norm(gHelis[gAimHeli].pos - from);
    heli = true;
  } else if (gAimHit && V3Dist(gAimPt, from) <= 340 && gAimPt.y <= from.y + 8) {
    d = V3Norm(gAimPt - from);
  } else {
    d = V3Norm(V3(0.45f * Sin(camYaw), -1, 0.45f * Cos(camYaw)));
  }
  // Tilts a level or rising aim downward so that the dive comes down: (0, 0, 1) ends with y at
  // about -0.148. Helicopters are exempt because they may be higher than the hero.
  if (!heli && d.y > -0.15f) {
    d.y = -0.15f;
    d = V3Norm(d);
  }
  // A dive gets no gravity, so one without a direction would hang in the air.
  if (V3Len(d) < 1e-5f) d = V3(0, -1, 0);
  H.diving = true;
  H.diveDir = d;
  // Locomote does not steer a dive, so this velocity holds until a contact or landing changes it.
  H.vel = d * (Raging() ? 135.0f : 112.0f);
  H.yaw = Atan2(d.x, d.z);
  Sfx(SFX_WHOOSH, 1.0f, 0.62f);
  Kick(0.2f, 0.2f, 0, 0);
  gFovKick = std::fmax(gFovKick, 10.0f);
}

static void DiveTrail() {
  Color c = Raging() ? Color{150, 210, 255, 200} : Color{160, 130, 100, 190};
  for (int i = 0; i < 3; i++) {
    Vector3 at = H.pos + Vector3{Rf(-1, 1), Rf(0.5f, 4), Rf(-1, 1)};
    float life = Rf(0.3f, 0.6f);
    float size = Rf(0.8f, 1.6f);
    Emit(at, H.vel * 0.08f, life, size, 2.0f, 0, 1.5f, c, false);
  }
  gBlur = std::fmax(gBlur, 0.17f);
}

// ---------------------------------------------------------------- collision

// One horizontal axis of a sub-step; returns after moving or stopping.
static void MoveAxis(const Input &in, int axis, float step) {
  // Taking X and Z separately lets a hero who hits a wall at an angle keep sliding along it.
  Vector3 np = H.pos;
  if (axis == 0) np.x += step; else np.z += step;
  if (!HeroBlocked(np)) { H.pos = np; return; }
  float v = axis == 0 ? H.vel.x : H.vel.z;
  Vector3 a = axis == 0 ? V3(v >= 0 ? 1.0f : -1.0f, 0, 0) : V3(0, 0, v >= 0 ? 1.0f : -1.0f);
  float sxz = LenXZ(H.vel);
  float radius = 0;
  // Radius 0 means too slow to smash. A dive smashes at any speed, while the other cases need a
  // speed limit passed.
  if (H.diving) radius = 6.5f;
  else if ((H.onGround && sxz > 19 && (in.sprint || Raging())) || (Raging() && sxz > 12)) radius = 4.6f;
  else if (gFlying && V3Len(H.vel) > 35) radius = 4.6f;
  if (radius > 0) {
    int n = DamageSphere(H.pos + V3(0, 2.4f, 0) + a * 3.2f, radius, 24);
    if (n > 0) {
      Sfx(SFX_CRUNCH, 0.8f, 0.8f);
      Kick(0.22f, 0.1f, 0.02f, 0);
      if (!H.diving) {
        H.vel.x *= 0.94f;
        H.vel.z *= 0.94f;
        if (Rf(0, 1) < 0.35f) Say("KRUNCH!", H.pos + V3(0, 5, 0) + a * 2.0f, 76, HERO_YELLOW);
      }
    }
    // Tests again after the damage: if the hole is big enough the hero goes through in this same
    // sub-step, otherwise the wall still holds.
    if (!HeroBlocked(np)) { H.pos = np; return; }
  }
  // A fast rise, a dive or a carried car rules out clinging. The hero faces the wall while wallN
  // points back out of it.
  if (!H.onGround && !H.diving && H.held < 0 && !H.clinging && H.vel.y < 26) {
    H.clinging = true;
    H.wallN = -a;
    H.yaw = Atan2(a.x, a.z);
    Sfx(SFX_THUMP, 0.45f, 1.4f);
    Sparks(H.pos + a + V3(0, 3, 0), 10, 8);
  }
  if (axis == 0) H.vel.x = 0; else H.vel.z = 0;
}

// Vertical part of a sub-step; returns true when sub-stepping ends for this frame.
static bool MoveVertical(float step) {
  float y2 = H.pos.y + step;
  Vector3 p2 = V3(H.pos.x, y2, H.pos.z);
  float top = 0;
  if (y2 <= 0) {
    H.pos.y = 0;
    if (!H.onGround) LandNow(H.vel.y);
    return true;
  }
  // The feet may be at most 0.3 below the top, so a hero well under the deck is not lifted onto
  // it.
  if (H.vel.y <= 0 && OnIsland(p2, &top) && H.pos.y >= top - 0.3f) {
    H.pos.y = top;
    if (!H.onGround) LandNow(H.vel.y);
    H.onGround = true;
    H.vel.y = 0;
    return true;
  }
  if (H.vel.y < 0 && HeroBlocked(p2)) { // landing on a roof
    // Snaps the feet up to the next multiple of 4: y2 = 9.3 gives 12.001. The extra 0.001 keeps
    // them just clear of the block.
    H.pos.y = std::ceil(y2 / 4) * 4 + 0.001f;
    if (HeroBlocked(H.pos)) H.pos.y = y2 + 0.5f;
    if (!H.onGround) LandNow(H.vel.y);
    return true;
  }
  if (H.vel.y == 0 && HeroBlocked(p2)) return false;
  if (H.vel.y > 0 && HeroBlocked(p2)) { // ceiling
    bool broke = false;
    // A rise faster than 26 can break the ceiling. The hero stays put in this sub-step and tries
    // the opening in the next one; an unbroken ceiling ends the rise.
    if (H.vel.y > 26) {
      int n = DamageSphere(V3(H.pos.x, H.pos.y + 6.2f, H.pos.z), 5.2f, 20);
      if (n > 0) {
        broke = true;
        Sfx(SFX_CRUNCH, 0.7f, 1.0f);
        Kick(0.22f, 0.08f, 0, 0);
        H.vel.y *= 0.92f;
        Say("KRUNCH!", H.pos + V3(0, 6, 0), 74, HERO_YELLOW);
      }
    }
    if (!broke) H.vel.y = 0;
    return false;
  }
  H.pos.y = y2;
  if (H.onGround && y2 > 0.01f) H.onGround = false;
  return false;
}

static void BodyContacts(float s, float dt) {
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive || i == H.held || c.mode == Held || c.hitCd > 0) continue;
    if (std::fabs(c.pos.y - (H.pos.y + 1.5f)) > 3.4f) continue;
    const auto &k = KIND[c.kind];
    float dx = c.pos.x - H.pos.x, dz = c.pos.z - H.pos.z;
    float dist = std::sqrt(dx * dx + dz * dz);
    if (dist > 1.9f * H.scale + k.halfW + 0.42f * k.halfL) continue;
    if (H.diving) continue;
    Vector3 n = V3Norm(V3(dx, 0, dz));
    if (s > 17 || (H.stompers > 0 && s > 10)) {
      // Without this pause the same car would be hit again on the next frame.
      c.hitCd = 0.5f;
      float q = (H.plate > 0 ? 1.5f : 1.0f) * s / 30;
      // Heavier cars fly less far. At s = 30 without the plate, mass 4 gives d = 0.5: 25 outward,
      // 10.5 upward and 30 damage.
      float d = q / std::sqrt(k.mass);
      float L = 34 * d + 8;
      c.mode = Loose;
      c.airborne = true;
      c.vel = V3(n.x * L, 13 * d + 4, n.z * L);
      float sx = Rf(-6, 6), sy = Rf(-6, 6), sz = Rf(-6, 6);
      c.spin = V3(sx, sy, sz);
      DamageCar(c, 60 * d);
      WreckFx(c, "KRUNCH!");
      Sfx(SFX_CRUNCH, 0.9f, 0.9f);
      Kick(0.35f, 0.1f, 0.03f, 0);
    } else if (c.mode == Rest) {
      // Below ramming speed, a parked car is nudged aside without damage.
      c.pos.x += n.x * 8 * dt;
      c.pos.z += n.z * 8 * dt;
    } else if (c.mode == Drive || c.mode == Chase) {
      c.airborne = true;
      c.hitCd = 0.6f;
      c.mode = Loose;
      c.vel = V3(8 * n.x, 6, 8 * n.z);
      float sx = Rf(-2, 2), sy = Rf(-2, 2), sz = Rf(-2, 2);
      c.spin = V3(sx, sy, sz);
      DamageCar(c, 26);
      WreckFx(c, nullptr);
      Sfx(SFX_CRUNCH, 0.7f, 1.0f);
      AddShake(0.18f);
    }
  }
  if (s > 11 || H.diving) {
    Vector3 chest = H.pos + V3(0, 1, 0);
    for (auto &f : gFoes) {
      // Skipping ragdolls keeps one foe from being thrown again while it tumbles.
      if (!f.alive || f.ragdoll) continue;
      if (V3Dist(f.pos, chest) > 2.8f * H.scale) continue;
      Vector3 u = V3Norm(f.pos - H.pos);
      FoeRag(f, u * 38.0f + V3(0, 20, 0));
      Sfx(SFX_PUNCH, 0.7f, 1.0f);
    }
  }
  if (s > 9 && std::fabs(H.pos.y) < 4) {
    for (auto &p : gProps) {
      if (!p.alive || !(p.kind == 0 || p.kind == 1)) continue;
      if (V3DistXZ(p.pos, H.pos) <= 2.5f) p.waveId = -1;
    }
  }
  if (H.diving) {
    for (int i = 0; i < 4; i++) {
      Heli &h = gHelis[i];
      if (h.alive && !h.downed && V3Dist(h.pos, H.pos + V3(0, 2, 0)) <= 9) KillHeli(h);
    }
    if (!H.onGround && B.alive && !B.dying && V3Dist(H.pos, B.pos + V3(0, 14, 0)) <= 12) {
      // Ending the dive here makes the blow land once; the hero then bounces back against the dive
      // direction.
      H.diving = false;
      H.vel = V3(-18 * H.diveDir.x, 26, -18 * H.diveDir.z);
      HurtBoss(62);
      Say("RE-ASSESS THIS!", H.pos, 100, HERO_YELLOW);
      Kick(1, 0.4f, 0.11f, 0.3f);
      Sfx(SFX_BIG_BOOM, 0.9f, 1.1f);
      Sfx(SFX_CLANG, 0.9f, 0.7f);
    }
  }
}

// ---------------------------------------------------------------- the frame

// 1. timers
static void TickTimers(float dt) {
  H.forgeGlow = std::fmax(H.forgeGlow - 3.2f * dt, 0.0f);
  H.hurtT = std::fmax(H.hurtT - 5 * dt, 0.0f);
  H.clapCd = std::fmax(H.clapCd - dt, 0.0f);
  H.chainT = std::fmax(H.chainT - dt, 0.0f);
  H.regenDelay = std::fmax(H.regenDelay - dt, 0.0f);
  H.moonBoots = std::fmax(H.moonBoots - dt, 0.0f);
  HeroRegen(dt);
  if (H.onGround) H.airT = 0; else H.airT += dt;
}

// 7. input dispatch: each button starts what it does in the hero's present state
static void Buttons(const Input &in) {
  if (in.rage) TryRage();
  // Taken for the grab alone. The later buttons ask Busy() again because an earlier one may have
  // started a blocking action.
  bool busy = Busy();
  if (in.grab && !busy) {
    // The rocket and the pod return false out of reach, so a grab falls through to the nearest use
    // that fits.
    if (H.held >= 0) DropCar();
    else if (!TryLaunchRocket() && !TryMoonPod()) GrabCar();
  }
  if (in.rip && !Busy() && H.held >= 0 && H.act == HeroAct::None) StartRip();
  if (in.punch && !Busy()) {
    if (H.held >= 0) ThrowCar();
    else if (H.onGround || H.clinging) StartPunch();
    else if (!H.diving) StartDive();
  }
  if (in.clap && !Busy()) {
    if (H.knuckle > 0) KnuckleShot();
    else if (H.onGround) StartClap();
    else if (H.held >= 0 && !H.diving) CarSlamDive();
  }
  if (in.jumpPressed && H.onGround && !Busy()) {
    H.charging = true;
    H.charge = 0;
    H.chargeCue = 0;
  }
}

// 8a. a leap charging: the charge grows, dust rises, and letting go (or losing the ground) leaps
static void ChargeLeap(const Input &in, Vector3 dir, float dt) {
  // A full charge takes 0.72 seconds, and holding longer adds nothing.
  H.charge = std::fmin(H.charge + dt / 0.72f, 1.0f);
  // The cue plays once per charge, after about 0.14 seconds, so a quick tap stays silent.
  if (H.chargeCue == 0 && H.charge > 0.2f) {
    Sfx(SFX_POWER_UP, 0.4f, 1.0f);
    H.chargeCue = 1;
  }
  if (Rf(0, 1) < 34 * dt * H.charge) {
    float a = Rf(0, 6.2832f);
    Dust(H.pos + V3(Sin(a) * 1.5f, 0.2f, Cos(a) * 1.5f), 1, 0.8f, 3.0f, 0.8f,
         Color{170, 150, 130, 255});
  }
  gShake = std::fmax(gShake, 0.1f * H.charge);
  if (in.jumpReleased || !H.onGround) ReleaseLeap(dir);
}

// 8b. cling, ground movement, dive trail, flight or air steering; true when flying
static bool Locomote(const Input &in, Vector3 dir, float dt) {
  bool flying = false;
  if (H.clinging) {
    Cling(in, dir, dt);
  } else if (H.onGround) {
    GroundMove(in, dir, dt);
    // Ripping or recovering still turns and creeps; only the downed hero stays put.
    if (H.act != HeroAct::Down) Steer(dir, dt);
  } else if (H.diving) {
    DiveTrail();
  } else {
    if (TierCanFly(gTier) && in.jumpHeld && !H.charging && H.held < 0 && H.act != HeroAct::Down && H.act != HeroAct::Rocket && !H.reentry) {
      Fly(in, dt);
      flying = true;
    } else {
      Steer(dir, dt);
    }
  }
  return flying;
}

// 9. sub-stepped movement and collision, the world's edges, then what the body runs into
static void MoveAndCollide(const Input &in, float dt) {
  // Sub-steps of about 1.2 units or less keep a fast hero from skipping through a wall. A dive at
  // 112 with dt = 1/60 covers 1.87 units, so n is 2.
  int n = (int)std::ceil(V3Len(H.vel) * dt / 1.2f);
  if (n < 1) n = 1;
  for (int i = 0; i < n; i++) {
    MoveAxis(in, 0, H.vel.x * dt / n);
    MoveAxis(in, 2, H.vel.z * dt / n);
    if (MoveVertical(H.vel.y * dt / n)) break;
  }
  if (H.onGround && H.pos.y > 0.01f) {
    // The hero walked off an edge: nothing solid lies 0.15 below, so the fall starts from zero
    // vertical speed.
    if (!HeroBlocked(H.pos - V3(0, 0.15f, 0)) && !OnIsland(H.pos, nullptr)) {
      H.onGround = false;
      H.vel.y = 0;
    }
  }
  bool stopped = false;
  Vector3 before = H.pos;
  if (!OnMoon(H.pos)) {
    H.pos.x = Clamp(H.pos.x, -556, 556);
    H.pos.z = Clamp(H.pos.z, -556, 556);
  } else {
    H.pos.x = Clamp(H.pos.x, 5730, 6270);
    H.pos.z = Clamp(H.pos.z, -270, 270);
  }
  // The clamp moved the hero, so the dive hit the edge of the world. BodyContacts then gets speed
  // 0, as the old speed is gone.
  if (H.diving && (before.x != H.pos.x || before.z != H.pos.z)) {
    H.diving = false;
    H.vel.x = H.vel.z = 0;
    H.vel.y = std::fmin(H.vel.y, 0.0f);
    stopped = true;
  }
  BodyContacts(stopped ? 0.0f : LenXZ(H.vel), dt);
}

void UpdateHero(const Input &in, float dt) {
  TickTimers(dt);

  // 2. the rocket ride takes over the whole frame
  if (H.act == HeroAct::Rocket) { RocketRide(dt); return; }

  // 3. re-entry fire, rage timer and body scale
  if (H.reentry) ReentryFire(dt);
  RageUpdate(dt);

  // 4. move direction
  Vector3 dir = MoveDir(in);
  bool input = V3Len(dir) > 0.1f;

  // 5-6. down state, running action
  if (H.act == HeroAct::Down) DownUpdate(dt);
  RunAction(dt);

  Buttons(in);

  // 8. leap, cling, movement, trail, gravity
  if (H.charging) ChargeLeap(in, dir, dt);
  bool flying = Locomote(in, dir, dt);
  // Also clears the flag that Fly set on an earlier frame.
  gFlying = flying;
  (void)input;
  if (!H.onGround && !H.clinging && !flying && !H.diving)
    H.vel.y -= (H.moonBoots > 0 ? 0.42f : 1.0f) * G * dt;

  MoveAndCollide(in, dt);

  // 10. carried car, pose
  if (H.held >= 0) CarryUpdate();
  // Uses the speed left after collision, so the legs stop when a wall stops the hero.
  PoseUpdate(dt, LenXZ(H.vel));
}
