// Landings: soft touchdowns, ground slams, roof slams, splashes and car slams.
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
#include <cstdio>

// Turns a touchdown into its consequences. LandNow clears the airborne state and grades the fall
// as a strength; a light one ends there, a hard one wrecks any carried car, calls Impact and
// starts the landing recovery. Impact scales its waves, damage, money, sound and camera kick by
// that strength, and chooses between water, roof and street by the place that was hit. Rage and
// worn stompers enlarge the result, and the slam in turn feeds beam energy and rage.
static const char *SLAM_WORDS[4] = {"KRAKOOM!", "BA-DOOM!", "KRA-KOW!", "WHAMMO!"};

void LandNow(float vy) {
  // Both flags are copied because they are cleared below but still decide the strength.
  bool wasDiving = H.diving;
  bool wasReentry = H.reentry;
  H.onGround = true;
  H.diving = false;
  H.clinging = false;
  H.vel.y = 0;
  float a;
  if (wasDiving) a = 1;
  else {
    // A fall speed of 24 gives 0, 45 gives 0.5, and 66 or more gives 1.
    a = (std::fabs(vy) - 24) / 42;
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
  }
  if (wasReentry) {
    H.reentry = false;
    Banner("DE-ORBITED", "Hope that wasn't load-bearing", 2.6f);
    gFlash = 0.8f;
    a = 1.7f;
  }
  // A light landing leaves H.act and a carried car alone. At a speed of 10 or less it has no
  // effects at all.
  if (!wasDiving && !wasReentry && std::fabs(vy) <= 24) {
    if (std::fabs(vy) > 10) {
      Sfx(SFX_THUMP, 0.5f, 1.0f);
      Dust(H.pos + V3(0, 0.4f, 0), 6, 1.5f, 5.0f, 1.0f, Color{170, 150, 130, 255});
      H.squash = 0.84f;
      AddShake(0.12f);
    }
    return;
  }
  if (H.held >= 0 && H.held < MAX_CARS) {
    Car &c = gCars[H.held];
    Say("KAR-NAGE!", H.pos + V3(0, 8, 0), 150, Color{255, 150, 40, 255});
    WreckCar(c);
    Explode(H.pos + V3(0, 1, 0), 2, false);
    // Set after WreckCar and Explode, so these values stand whatever those calls left in the car.
    c.hp = 0;
    c.scorch = 1;
    c.burning = false;
    c.wrecked = true;
    c.thrown = false;
    c.mode = Rest;
    c.airborne = false;
    c.age = 0;
    c.vel = V3(0, 0, 0);
    c.spin = V3(0, 0, 0);
    // Raised by half its height so that the car rests on the ground and is not sunk into it.
    c.pos = V3(H.pos.x, H.pos.y + KIND[c.kind].halfH, H.pos.z);
    c.pitch = c.roll = 0;
    c.yaw = H.yaw;
    H.held = -1;
    // The car adds weight to the blow: a strength of 0.5 becomes 0.8, and a dive's 1 reaches the
    // cap of 1.25.
    a = std::fmin(a + 0.3f, 1.25f);
    Impact(H.pos, a);
  } else {
    Impact(H.pos, a);
  }
  H.act = HeroAct::Land;
  H.actT = 0;
  // Flattens to 0.82 at strength 0 and 0.56 at 1; the cap stops stronger slams from going further.
  H.squash = 0.82f - 0.26f * std::fmin(a, 1.0f);
  H.vel.x *= 0.1f;
  H.vel.z *= 0.1f;
}

// Strength 1 reaches 30; stompers and rage together make that 67.5, before the unlock factor.
static float SlamRadius(float s) {
  float R = 21 * s + 9;
  if (H.stompers > 0) R *= 1.5f;
  if (H.rageT > 0) R *= 1.5f;
  R *= UnlockSlamMul();
  return R;
}

void Impact(Vector3 at, float s) {
  bool raging = H.rageT > 0;
  float M = raging ? 1.5f : 1.0f;
  float R = SlamRadius(s);
  H.beamE = std::fmin(H.beamE + 8 * s, 100.0f);
  // wet looks at x and z only, while splash also needs the hit to be low. A higher hit over the
  // harbour is wet without a splash, so it takes the roof branch but gets no slam word.
  bool wet = OverOpenWater(at);
  bool splash = wet && at.y < 0.6f;

  AddWave(at, 1.7f * R, 62, (0.6f + s) * M, true);
  AddFlare(at + V3(0, 1.5f, 0), (24 * s + 12) * M, raging ? Color{170, 235, 255, 255} : Color{255, 235, 190, 255},
           0.3f, s > 0.5f ? 6 : 0);

  bool street = false;
  if (splash) {
    int n = (int)((0.4f + s) * 130);
    for (int i = 0; i < n; i++) {
      float ang = Rf(0, 6.2832f), dist = Rf(0, 0.5f * R);
      Vector3 p = at + V3(Sin(ang) * dist, 0.3f, Cos(ang) * dist);
      float out = Rf(4, 22);
      // Drops near the centre fly highest; those at the edge of the spread get half the lift.
      float up = Rf(12, 62) * (0.5f + s) * (1 - dist / R);
      float life = Rf(0.8f, 1.8f), size = Rf(0.5f, 1.4f);
      Emit(p, V3(Sin(ang) * out, up, Cos(ang) * out), life, size, 0.8f, 30, 0.3f,
           Color{200, 235, 255, 209}, false);
    }
    Say("SPLOOOSH!", at + V3(0, 8, 0), 80 * s + 90, Color{150, 220, 255, 255});
  } else if (at.y >= 0.6f) { // a roof: smash floors, no crater
    int n = DamageSphere(at - V3(0, 1.5f, 0), 0.36f * R, 26);
    Dust(at, 22, 0.3f * R, 12.0f, 1.6f, Color{180, 165, 150, 255});
    if (n > 0) {
      char line[96];
      // Turns the damage count into a floor figure: 20 gives 5, and 7 or less gives 1, so the feed
      // does not say 0.
      std::snprintf(line, sizeof line, "%d FLOORS", n > 7 ? n / 4 : 1);
      PushFeed(line);
    }
  } else {
    street = true;
    AddCrater(at, 0.42f * R, true);
    int ns = (int)(16 * s + 10);
    float w = 0.6f * s + 0.6f;
    for (int i = 0; i < ns; i++) {
      float ang = 6.2832f * i / ns + Rf(-0.1f, 0.1f);
      // Places the slabs around the rim of the crater, whose radius is the same 0.42 * R.
      float dist = Rf(0.72f, 1.05f) * 0.42f * R;
      Vector3 sp = at + V3(Sin(ang) * dist, 0, Cos(ang) * dist);
      sp.y = 0.25f;
      float sx = Rf(0.8f, 2.2f) * w, sy = Rf(0.12f, 0.3f), sz = Rf(1.0f, 2.6f) * w;
      float pitch = Rf(0.35f, 0.9f), roll = Rf(-0.25f, 0.25f);
      AddSlab(sp, V3(sx, sy, sz), V3(pitch, ang, roll), Color{66, 62, 74, 255});
    }
    int nd = (int)((0.5f + s) * 26);
    for (int i = 0; i < nd; i++) {
      float ang = Rf(0, 6.2832f), dist = Rf(0, R);
      Vector3 p = at + V3(Sin(ang) * dist, 0.4f, Cos(ang) * dist);
      float out = Rf(5, 18);
      float up = Rf(8, 26) * (1.2f - 0.5f * dist / R);
      Color c = Rf(0, 1) < 0.3f ? Color{120, 110, 110, 255} : Color{66, 62, 74, 255};
      float sx = Rf(0.3f, 1.1f), sy = Rf(0.1f, 0.35f), sz = Rf(0.3f, 1.1f);
      float life = Rf(1.6f, 3.2f);
      Debris(p, V3(Sin(ang) * out, up, Cos(ang) * out), V3(sx, sy, sz), c, life, dist / 62);
    }
    int nr = (int)((0.45f + s) * 46);
    float spMul = 0.7f * s + 0.6f;
    for (int i = 0; i < nr; i++) {
      float ang = 6.2832f * i / 46 + Rf(-0.05f, 0.05f);
      float sp = Rf(14, 48) * spMul;
      float start = Rf(1, 5);
      float life = Rf(0.9f, 2.2f), size = Rf(2.5f, 5.0f);
      Vector3 d = V3(Sin(ang), 0, Cos(ang));
      Emit(at + d * start + V3(0, 0.6f, 0), d * sp, life, size, 6, -0.5f, 2.3f,
           Color{190, 165, 146, 183}, false);
    }
  }
  // A roof hit has already done its damage above, so this serves street and water hits.
  if (!(at.y >= 0.6f && !splash)) DamageSphere(at + V3(0, 1, 0), 0.34f * R, 30);

  if (s > 0.25f) {
    for (int i = 0; i < 14; i++) {
      Vector3 d;
      // Points outside the unit ball are thrown away so that sparks do not favour the cube's
      // corners, and points near zero because they give no usable direction.
      do { d = Vector3{Rf(-1, 1), Rf(-1, 1), Rf(-1, 1)}; } while (V3Len(d) <= 0.1f || V3Len(d) > 1);
      d = V3Norm(d);
      float sp = Rf(4, 24);
      float life = Rf(0.3f, 0.7f);
      float size = Rf(0.1f, 0.25f);
      Emit(at + V3(0, 1, 0), d * sp, life, size, -0.1f, 26, 0.6f, Color{255, 225, 170, 255}, true);
    }
  }
  // At strength 1 with no bonuses this reaches 39 and deals 70.
  if (B.alive && !B.dying && V3DistXZ(at, B.pos) <= R + 9) HurtBoss((56 * s + 14) * M);

  Kick((1.05f * s + 0.45f) * M, 0.43f * s + 0.12f, 0.08f * s + 0.03f, 0.29f * s + 0.05f);
  // Taking the larger value keeps a weak slam from cutting short a stronger kick still running.
  gFovKick = std::fmax(gFovKick, 11 * s + 5);
  gFlash = std::fmax(gFlash, 0.3f * s);
  Sfx(SFX_BIG_BOOM, 0.45f * s + 0.55f, 1.15f - 0.33f * s);
  if (s > 0.5f) Sfx(SFX_CRUNCH, 0.7f, 0.6f);

  if (!wet) {
    float F = (100 * s + 90) * (raging ? 1.2f : 1.0f);
    Vector3 wp = at + V3(0, 6, 0);
    Color y = {255, 226, 40, 255};
    if (s > 0.85f) {
      // The mask yields 0 to 3, matching the four words; keep the two in step.
      Say(SLAM_WORDS[Rnd() & 3], wp, F, y);
      if (street) AddMoney(180000.0 * s, "ROADWORKS");
    } else if (s > 0.3f) {
      Say("THOOM!", wp, F, y);
      if (street) AddMoney(180000.0 * s, s > 0.5f ? "ROADWORKS" : nullptr);
    } else {
      Say("WHUD!", wp, F, y);
      if (street) AddMoney(180000.0 * s, nullptr);
    }
  }
  // Rage does not refill while it is being spent.
  if (!raging) H.rage = std::fmin(H.rage + 5 * s, 100.0f);
  // Each slam wears the stompers by one. This comes last, so the slam that breaks them still had
  // their wider radius.
  if (H.stompers > 0) {
    H.stompers -= 1;
    if (H.stompers <= 0) BreakGear(H.stompers, H.stompersCol, H.pos, "STOMPERS");
  }
}
