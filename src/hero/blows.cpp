// Punch chain and thunder-clap, and breaking worn-out gear.
#include "app/camera.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>
#include <cstdio>

// Runs the hero's punches and clap, and breaks gear that has worn out. StartPunch and StartClap
// only set the action, its clock and a not-yet-fired flag; RunAction then moves the clock on,
// lands the blow once through DoPunch or DoClap and ends the action. H.punchN links punches into a
// chain of three that ends in an uppercut. DoPunch strikes along H.yaw, so StartPunch has to
// settle the facing first.
static const char *BARE_WORDS[4] = {"POW!", "WHAM!", "BIFF!", "SMAK!"};
static const char *MITTS_WORDS[4] = {"KLANG!", "KRONK!", "DOINK!", "SKRONK!"};

static float DistXZ(Vector3 a, Vector3 b) { return V3DistXZ(a, b); }

void StartPunch() {
  // A punch may be cut short by the next one after 0.2 seconds. RunAction lands the blow once past
  // 0.1, so nothing is lost by it.
  if (!(H.act == HeroAct::None || (H.act == HeroAct::Punch && H.actT > 0.2f))) return;
  // The window RunAction opened at the end of the last punch has run out, so the chain starts
  // over.
  if (H.chainT <= 0) H.punchN = 0;
  H.act = HeroAct::Punch;
  H.actT = 0;
  H.actFired = false;
  H.yaw = camYaw;
  // Auto-aim at the nearest car or foot unit in front of the camera.
  Vector3 look = V3(Sin(camYaw), 0, Cos(camYaw));
  // Both the reach and the best distance so far, shared by the two loops: a foe takes the aim from
  // a car only when it is nearer.
  float best = 12;
  for (int i = 0; i < MAX_CARS; i++) {
    const Car &c = gCars[i];
    if (!c.alive) continue;
    float d = DistXZ(c.pos, H.pos);
    if (d >= best) continue;
    Vector3 u = V3Norm(c.pos - H.pos);
    // Accepts targets up to about 70 degrees off the camera heading. The vector u keeps its height
    // while look is flat, so targets far above or below score lower.
    if (V3Dot(u, look) > 0.35f) {
      H.yaw = Atan2(c.pos.x - H.pos.x, c.pos.z - H.pos.z);
      best = d;
    }
  }
  for (auto &f : gFoes) {
    if (!f.alive || f.ragdoll) continue;
    float d = DistXZ(f.pos, H.pos);
    if (d >= best) continue;
    Vector3 u = V3Norm(f.pos - H.pos);
    if (V3Dot(u, look) > 0.35f) {
      H.yaw = Atan2(f.pos.x - H.pos.x, f.pos.z - H.pos.z);
      best = d;
    }
  }
  Sfx(SFX_WHOOSH, 0.35f, 1.5f);
}

void StartClap() {
  // Needs both hands free, so a carried car rules it out.
  if (H.act != HeroAct::None || H.clapCd > 0 || H.held >= 0) return;
  H.act = HeroAct::Clap;
  H.actT = 0;
  H.actFired = false;
  H.clapCd = 2.2f;
  H.yaw = camYaw;
}

void RunAction(float dt) {
  switch (H.act) {
  case HeroAct::Punch:
    H.actT += dt;
    // The flag keeps the blow to one per action. This check precedes the ending one, so a single
    // long frame that passes both times still lands the punch.
    if (!H.actFired && H.actT > 0.1f) {
      H.actFired = true;
      DoPunch();
    }
    if (H.actT > 0.36f) {
      H.act = HeroAct::None;
      H.chainT = 0.32f;
      // Counts 0, 1, 2 and wraps; 2 is the uppercut. The next punch must start within the 0.32
      // seconds set above to keep the count.
      H.punchN = (H.punchN + 1) % 3;
    }
    break;
  case HeroAct::Rip:
    RipUpdate(dt);
    break;
  case HeroAct::Land: // landing recovery
    H.actT += dt;
    if (H.actT > 0.3f) H.act = HeroAct::None;
    break;
  case HeroAct::Clap:
    H.actT += dt;
    if (!H.actFired && H.actT > 0.14f) {
      H.actFired = true;
      DoClap();
    }
    if (H.actT > 0.42f) H.act = HeroAct::None;
    break;
  // HeroAct::Down lands here on purpose of timing: DownUpdate moves that clock.
  default:
    break;
  }
}

void DoPunch() {
  Vector3 f = V3(Sin(H.yaw), 0, Cos(H.yaw));
  Vector3 side = V3(f.z, 0, -f.x);
  float M = H.rageT > 0 ? 1.45f : 1.0f;
  bool mitts = H.mitts > 0;
  bool upper = H.punchN == 2;
  float W = mitts ? 5.2f : 3.8f;
  if (upper) W *= 1.2f;
  Vector3 C = H.pos + f * 3.1f + V3(0, 2.6f, 0);
  bool hitCar = false, hitAny = false, hitBoss = false;

  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive || i == H.held || c.mode == Held) continue;
    const auto &k = KIND[c.kind];
    if (V3Dist(c.pos, C) > W + 0.55f * k.halfL) continue;
    // Launch strength falls with the square root of mass. With mitts, rage and mass 4 it is 2.1 *
    // 1.45 / 2 = 1.52, so a straight punch sends the car off at about 55.
    float kk = (mitts ? 2.1f : 1.0f) * M / std::sqrt(k.mass);
    if (upper) {
      c.vel = V3(4 * f.x, 42 * kk, 4 * f.z);
      c.spin.y = Rf(-2, 2);
    } else {
      // The first punch of the chain throws cars to one side and the second to the other.
      float m = H.punchN == 0 ? -5.0f : 5.0f;
      c.vel = f * (36 * kk) + side * m + V3(0, 11 * kk, 0);
      c.spin.y = Rf(-6, 6);
    }
    c.spin.x = Rf(-5, 5);
    c.spin.z = Rf(-5, 5);
    c.mode = Loose;
    c.airborne = true;
    if (mitts) {
      DamageCar(c, 95 * M);
      WreckFx(c, nullptr);
      // Has to follow DamageCar, since it looks at what health is left; ThrowCar sets the same
      // flag.
      if (c.hp < 30) c.thrown = true;
    } else {
      DamageCar(c, 38 * M);
      WreckFx(c, nullptr);
    }
    hitCar = hitAny = true;
  }
  for (auto &fo : gFoes) {
    if (!fo.alive || fo.ragdoll) continue;
    if (V3Dist(fo.pos, C) > W + 1.2f) continue;
    if (upper) FoeRag(fo, V3(6 * f.x, 46, 6 * f.z));
    else {
      float v = mitts ? 62.0f : 40.0f;
      FoeRag(fo, V3(v * f.x, 16, v * f.z));
    }
    hitAny = true;
  }
  for (auto &p : gProps) {
    if (!p.alive) continue;
    // Measured flat, so the height of a prop does not matter.
    if (DistXZ(p.pos, C) <= W) {
      p.waveId = -1;
      hitAny = true;
    }
  }
  for (auto &t : gToys) {
    if (V3Dist(t.pos, C) > t.r + W) continue;
    if (upper) ToyHit(t, V3(8 * f.x, 60, 8 * f.z));
    else {
      float v = mitts ? 80.0f : 54.0f;
      ToyHit(t, V3(v * f.x, 24, v * f.z));
    }
    hitAny = true;
  }
  // This call deals the damage as well as reporting it; the returned count only decides whether
  // the punch connected.
  int cells = DamageSphere(H.pos + f * 4.1f + V3(0, 2.6f, 0), mitts ? 5.0f : 3.2f, mitts ? 30.0f : 22.0f);
  if (cells > 0) hitAny = true;
  if (B.alive && !B.dying && DistXZ(C, B.pos) < W + 7) {
    // The bonuses multiply: mitts, rage and uppercut together give 22 * 1.45 * 1.5, about 47.9.
    float o = (mitts ? 22.0f : 9.0f) * M * (upper ? 1.5f : 1.0f);
    HurtBoss(o);
    hitBoss = hitAny = true;
  }

  // Settled after all the loops, so a punch makes one sound and costs the mitts one point however
  // many targets it struck, and a miss costs none.
  if (!hitAny) {
    Sfx(SFX_WHOOSH, 0.5f, 1.3f);
  } else if (mitts) {
    Color cyan = {190, 240, 255, 255};
    if (upper) Say("SKY-KLANG!", C + V3(0, 1.5f, 0), 143, cyan);
    else Say(MITTS_WORDS[Rnd() & 3], C + V3(0, 1.5f, 0), 110, cyan);
    Sparks(C, 42, 30);
    Emit(C, V3(0, 0, 0), 0.12f, 5.5f, 22, 0, 0, Color{255, 240, 200, 255}, true);
    AddWave(C, 7, 42, 0.45f, true);
    if (upper) Kick(0.62f, 0.22f, 0.11f, 0.14f);
    else Kick(0.62f, 0.22f, 0.075f, 0);
    Sfx(SFX_CLANG, 0.95f, Rf(0.82f, 1.08f));
    if (hitCar || hitBoss) Sfx(SFX_CRUNCH, 0.65f, 1.0f);
    H.mitts -= 1;
    if (H.mitts <= 0) BreakGear(H.mitts, H.mittsCol, H.pos + V3(0, 3, 0), "STEEL MITTS");
  } else {
    Color yellow = {255, 226, 40, 255};
    if (upper) Say("UPPER-KUT!", C + V3(0, 1.5f, 0), 109.2f, yellow);
    else Say(BARE_WORDS[Rnd() & 3], C + V3(0, 1.5f, 0), 84, yellow);
    Sparks(C, 12, 16);
    Emit(C, V3(0, 0, 0), 0.12f, 3.0f, 22, 0, 0, Color{255, 240, 200, 255}, true);
    AddWave(C, 3.6f, 42, 0.2f, true);
    if (upper) Kick(0.35f, 0.09f, 0.11f, 0.14f);
    else Kick(0.35f, 0.09f, 0.05f, 0);
    Sfx(SFX_PUNCH, 0.95f, Rf(0.8f, 1.05f));
    if (hitCar || hitBoss) Sfx(SFX_CRUNCH, 0.65f, 1.0f);
  }

  // The blow carries the hero forward even into empty air.
  if (upper) {
    // Raises him to at least 12 without slowing a faster climb.
    H.vel.y = std::fmax(H.vel.y, 12.0f);
    H.vel.x += 3 * f.x;
    H.vel.z += 3 * f.z;
  } else {
    H.vel.x += 10 * f.x;
    H.vel.z += 10 * f.z;
  }
}

void DoClap() {
  H.yaw = camYaw;
  Vector3 f = V3(Sin(camYaw), 0, Cos(camYaw));
  Sfx(SFX_BIG_BOOM, 0.75f, 1.5f);
  Sfx(SFX_CLANG, 0.4f, 1.3f);
  Vector3 O = H.pos + f * 4.0f + V3(0, 3, 0);
  Say("KLAP!", O + V3(0, 2, 0), 110, Color{220, 240, 255, 255});
  Kick(0.55f, 0.28f, 0.05f, 0.08f);
  for (int i = 0; i < 40; i++) {
    float a = Rf(-0.5f, 0.5f);
    float u = Rf(26, 74);
    float ca = Cos(a), sa = Sin(a);
    // Turns the forward vector by a in the ground plane, spreading the dust about 29 degrees to
    // either side.
    Vector3 rf = V3(f.x * ca + f.z * sa, 0, -f.x * sa + f.z * ca);
    float vy = Rf(-0.06f, 0.14f);
    float life = Rf(0.5f, 1.0f);
    float size = Rf(0.9f, 2.4f);
    Emit(O, V3(rf.x * u, u * vy, rf.z * u), life, size, 4.5f, 0, 2.1f, Color{230, 225, 215, 140}, false);
  }
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive || i == H.held) continue;
    float dx = c.pos.x - H.pos.x, dz = c.pos.z - H.pos.z;
    float u = std::sqrt(dx * dx + dz * dz);
    // The lower limit also protects the division by u just below.
    if (u < 0.1f || u > 44) continue;
    Vector3 n = V3(dx / u, 0, dz / u);
    // Keeps a cone of about 40 degrees to either side of the facing.
    if (V3Dot(n, f) < 0.76f) continue;
    // A car in Held mode that is not the hero's own takes the damage but is not thrown.
    if (c.mode != Held) {
      c.mode = Loose;
      c.airborne = true;
      // Push fades with distance from 1.1 to 0.1 at the 44 limit; mass 1 at 22 away gets 0.6 * 46
      // = 27.6.
      float k = (1.1f - u / 44) * 46 / std::sqrt(KIND[c.kind].mass);
      float vy = Rf(11, 19);
      c.vel = V3(k * n.x, vy, k * n.z);
      float sx = Rf(-5, 5), sy = Rf(-5, 5), sz = Rf(-5, 5);
      c.spin = V3(sx, sy, sz);
    }
    DamageCar(c, 30);
  }
  for (auto &fo : gFoes) {
    if (!fo.alive || fo.ragdoll) continue;
    float dx = fo.pos.x - H.pos.x, dz = fo.pos.z - H.pos.z;
    float u = std::sqrt(dx * dx + dz * dz);
    if (u < 0.1f || u > 44) continue;
    Vector3 n = V3(dx / u, 0, dz / u);
    if (V3Dot(n, f) < 0.76f) continue;
    FoeRag(fo, V3(50 * n.x, 16, 50 * n.z));
  }
  // Four spheres 8 to 32 ahead, growing from radius 3.7 to 5.2, approximate the widening cone for
  // buildings.
  for (int j = 1; j <= 4; j++) DamageSphere(H.pos + f * (8.0f * j) + V3(0, 3, 0), 3.2f + 0.5f * j, 26);
  if (B.alive && !B.dying && V3DistXZ(O, B.pos) <= 44) HurtBoss(12);
}

// Takes the caller's own counter by reference, so zeroing it here is what ends the gear.
void BreakGear(float &durability, Color col, Vector3 at, const char *name) {
  durability = 0;
  Say("BUSTED!", at, 72, Color{255, 120, 80, 255});
  Sfx(SFX_CLANG, 0.9f, 0.65f);
  for (int i = 0; i < 10; i++) {
    float a = Rf(0, 6.2832f), sp = Rf(6, 14), up = Rf(5, 12);
    Debris(at, V3(Sin(a) * sp, up, Cos(a) * sp), V3(0.4f, 0.25f, 0.3f), col, 2.5f, 0);
  }
  char line[96];
  // The text is cut to fit the buffer if a name is too long.
  std::snprintf(line, sizeof line, "%s WRECKED", name);
  PushFeed(line);
}
