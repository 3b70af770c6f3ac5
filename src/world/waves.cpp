// Shockwave rings and the physics toys.
#include "world/world.h"

// Runs expanding shock rings and the bouncing toys. UpdateWaves grows a ring, then passes a copy
// of it over cars, foes, props, toys, windows and the hero; a target whose stored waveId equals
// the ring's id is skipped, so it does not react anew on the next frame. UpdateToys integrates a
// toy's motion first and then resolves surface, walls, bounds, hero, cars and goal in that order.
// Kicks from rings and from the hero both go through ToyHit, which shares one cooldown per toy.
std::vector<Wave> gWaves = [] {
  std::vector<Wave> v;
  v.reserve(MAX_WAVES);
  return v;
}();
// Ids start at 1 because city props are created with waveId 0, and -1 marks a prop to be broken at
// the end of UpdateWaves.
int gWaveId = 1;
std::vector<Toy> gToys = [] {
  std::vector<Toy> v;
  v.reserve(8);
  return v;
}();
int gGoals = 0;
int gDuckHits = 0;

#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Horizontal push direction from a wave centre; straight along +z at the very centre.
Vector3 PushDir(Vector3 from, Vector3 to, float d) {
  if (d <= 0.5f) return Vector3{0, 0, 1};
  return Vector3{(to.x - from.x) / d, 0, (to.z - from.z) / d};
}

void WaveCars(const Wave &w) {
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive || c.waveId == w.id || i == H.held || c.mode == Held) continue;
    float d = V3DistXZ(c.pos, w.pos);
    if (d > w.r || std::fabs(c.pos.y - w.pos.y) > 16) continue;
    // The id is stored before the strength test, so a car reached too weakly to move is not tested
    // again by this ring on the next frame.
    c.waveId = w.id;
    float f = Clamp01(1 - d / w.range);
    if (w.power * f < 0.06f) continue;
    Vector3 dir = PushDir(w.pos, c.pos, d);
    c.airborne = true;
    c.mode = Loose;
    // At the centre of a ring of power 1, a car of mass 1 gets s = 1.24, hence about 32 units of
    // sideways speed and 35 upwards. A mass of 4 halves s.
    float s = (0.9f * f + 0.34f) * w.power / std::sqrt(KIND[c.kind].mass);
    float v = 26 * s;
    c.vel = Vector3{v * dir.x, v + 3, v * dir.z};
    float sx = Rf(-6, 6) * s;
    float sy = Rf(-4, 4) * s;
    float sz = Rf(-6, 6) * s;
    c.spin = Vector3{sx, sy, sz};
    DamageCar(c, w.power * f * 130);
    WreckFx(c, nullptr);
    if (f > 0.55f && w.power > 0.8f) c.thrown = false;
  }
}

void WaveFoes(const Wave &w) {
  for (Foe &f : gFoes) {
    if (!f.alive || f.ragdoll || f.waveId == w.id) continue;
    float d = V3DistXZ(f.pos, w.pos);
    if (d > w.r || std::fabs(f.pos.y - w.pos.y) > 14) continue;
    f.waveId = w.id;
    // Hostile rings still mark a foe but do not throw it.
    if (w.power >= 0.22f && w.friendly) {
      Vector3 dir = PushDir(w.pos, f.pos, d);
      // The upward draw comes first; swapping the two lines would give the same seed a different
      // throw.
      float up = Rf(22, 46) * w.power;
      float out = Rf(24, 52) * w.power;
      FoeRag(f, Vector3{out * dir.x, up, out * dir.z});
    }
  }
}

void WaveProps(const Wave &w) {
  for (Prop &p : gProps) {
    if (!p.alive || p.waveId == w.id) continue;
    float d = V3DistXZ(p.pos, w.pos);
    if (d > w.r) continue;
    p.waveId = w.id;
    float f = Clamp01(1 - d / w.range);
    if (f * w.power > 0.14f) BreakProp(p, w.pos, 18 * w.power);
  }
}

void WaveToys(const Wave &w) {
  for (Toy &t : gToys) {
    if (t.waveId == w.id) continue;
    float d = V3DistXZ(t.pos, w.pos);
    if (d > w.r || std::fabs(t.pos.y - w.pos.y) > 14) continue;
    t.waveId = w.id;
    if (w.power >= 0.2f) {
      Vector3 dir = PushDir(w.pos, t.pos, d);
      ToyHit(t, Vector3{38 * w.power * dir.x, 40 * w.power, 38 * w.power * dir.z});
    }
  }
}

void WaveWindows(const Wave &w) {
  if (w.power <= 0.55f) return;
  for (Building &b : gB) {
    if (b.state != 0 || b.waveId == w.id || b.shaped) continue;
    float x0 = b.x, x1 = b.x + b.nx * b.cell, z0 = b.z, z1 = b.z + b.nz * b.cell;
    // ex and ez measure the gap to the footprint and are 0 within its span: with walls at x 0 and
    // 18 and a wave at x 30, ex is 12.
    float ex = std::max(std::max(w.pos.x - x1, x0 - w.pos.x), 0.0f);
    float ez = std::max(std::max(w.pos.z - z1, z0 - w.pos.z), 0.0f);
    if (std::sqrt(ex * ex + ez * ez) > w.r) continue;
    b.waveId = w.id;
    float px = std::min(std::max(w.pos.x, x0), x1), pz = std::min(std::max(w.pos.z, z0), z1);
    // The small offsets keep the vector from being zero when the wave centre lies inside the
    // footprint, where the nearest point is the centre itself.
    Vector3 n = V3Norm(Vector3{w.pos.x - px + 0.01f, 0.1f, w.pos.z - pz + 0.01f});
    int m = std::min(b.floors, 6);
    for (int i = 0; i < m; i++) Glass(Vector3{px, (i + 0.5f) * b.floorH, pz}, n, 5);
    SfxAt(SFX_GLASS, Vector3{px, 0, pz}, 0.7f, 1);
  }
}

// The hero is hurt at most once per hostile ring; the boss record keeps the ring's id.
void WaveHero(const Wave &w) {
  if (w.friendly || H.diving || !H.onGround || H.act == HeroAct::Down) return;
  float dh = V3DistXZ(H.pos, w.pos);
  if (dh >= w.r || w.power <= 1.5f || B.waveId == w.id) return;
  B.waveId = w.id;
  // Damage stays at the full 180 out to a fifth of the range, then falls; at half the range it is
  // 180 * 0.7 = 126.
  HurtHero(180 * Clamp01(1.2f - dh / w.range));
  Vector3 n = V3Norm(H.pos - w.pos);
  H.onGround = false;
  H.vel += Vector3{22 * n.x, 22 * n.y + 16, 22 * n.z};
}

} // namespace

void AddWave(Vector3 pos, float range, float speed, float power, bool friendly) {
  // The list never grows past its reserved size: the oldest ring makes room.
  if (gWaves.size() >= size_t(MAX_WAVES)) gWaves.erase(gWaves.begin());
  gWaves.push_back(Wave{pos, 1, range, speed, power, 0, gWaveId, friendly});
  gWaveId += 1;
}

void UpdateWaves(float dt) {
  // An index is used because a callee that adds a wave changes the vector. The size is read again
  // on each pass, so rings appended meanwhile are also advanced this frame.
  for (size_t k = 0; k < gWaves.size(); k++) {
    Wave &w = gWaves[k];
    w.r += w.speed * dt;
    w.age += dt;
    const Wave cur = w; // the callees below may add waves (explosions)
    WaveCars(cur);
    WaveFoes(cur);
    WaveProps(cur);
    WaveToys(cur);
    WaveWindows(cur);
    WaveHero(cur);
  }
  // Removal comes after the passes, so a ring still acts in the frame in which it reaches its full
  // range.
  gWaves.erase(std::remove_if(gWaves.begin(), gWaves.end(), [](const Wave &w) { return w.r >= w.range; }),
               gWaves.end());
  // Props knocked this frame by the hero's blows and body break now.
  for (Prop &p : gProps) {
    if (!p.alive || p.waveId != -1) continue;
    p.waveId = 0;
    BreakProp(p, H.pos, 24);
  }
}

void ToyHit(Toy &toy, Vector3 kick) {
  // A kick during the cooldown is dropped whole: no speed, no sound and no tally. This keeps
  // lasting contact from counting as a hit on each frame.
  if (toy.hitCd > 0) return;
  toy.hitCd = 0.25f;
  toy.vel += kick;
  float sx = Rf(-5, 5);
  float sy = Rf(-5, 5);
  float sz = Rf(-5, 5);
  toy.spin = Vector3{sx, sy, sz};
  if (toy.kind == 1) SfxAt(SFX_SQUEAK, toy.pos, 1, 0.8f);
  else if (toy.kind == 2) SfxAt(SFX_SQUEAK, toy.pos, 1, 1.3f);
  else SfxAt(SFX_PUNCH, toy.pos, 0.8f, 0.7f);
  if (toy.kind == 1) {
    Say("SQUEEEK!", toy.pos + Vector3{0, toy.r, 0}, 96, Color{255, 235, 90, 255});
    gDuckHits += 1;
    if (gJob >= 0 && gJob < int(gJobs.size()) && gJobs[gJob].goal == 4) gJobTally += 1;
  }
}

namespace {

// Land or water contact with friction and the roll or righting that follows it.
void ToySurface(Toy &t, float dt) {
  // Beyond x = 280 and short of the moon there is water, except within 72 units of (426, 0).
  bool water = t.pos.x > 280 && t.pos.x < MOON_X && V3DistXZ(t.pos, Vector3{426, 0, 0}) > 72;
  float rate;
  if (!water) {
    if (t.pos.y >= t.r) return;
    t.pos.y = t.r;
    if (t.vel.y < -9) {
      SfxAt(SFX_THUMP, t.pos, 0.6f, 1.2f);
      Dust(Vector3{t.pos.x, t.pos.y - t.r, t.pos.z}, 2, 1, 6, 2.2f, Color{176, 150, 136, 255});
    }
    // Land returns 72 percent of the fall speed, so 10 down becomes 7.2 up; water returns 30
    // percent.
    t.vel.y = -0.72f * t.vel.y;
    rate = 1.7f;
  } else {
    float fl = 0.62f * t.r; // floats with a good part of itself under water
    if (t.pos.y >= fl) return;
    t.pos.y = fl;
    if (t.vel.y < -9) {
      SfxAt(SFX_THUMP, t.pos, 0.6f, 1.2f);
      for (int i = 0; i < 18; i++) {
        float size = Rf(0.6f, 1.6f);
        float vx = Rf(-11, 11);
        float vy = Rf(7, 24);
        float vz = Rf(-11, 11);
        Emit(Vector3{t.pos.x, t.pos.y - 0.6f * t.r, t.pos.z}, Vector3{vx, vy, vz}, 1.2f, size, 1, 30, 0,
             Color{200, 235, 255, 204}, false);
      }
    }
    t.vel.y = -0.3f * t.vel.y;
    rate = 0.8f;
  }
  // Without the clamp, a long frame could give k above 1 and reverse the toy's direction.
  float k = Clamp01(rate * dt);
  t.vel.x -= k * t.vel.x;
  t.vel.z -= k * t.vel.z;
  if (t.kind == 1) {
    t.rot.x *= 0.92f;
    t.rot.z *= 0.92f;
    t.spin *= 0.8f;
  } else {
    // Rolling without slipping: speed 10 on a radius of 5 gives a spin of 2. The signs differ
    // because moving along +x turns the toy the negative way about z.
    t.spin.x = t.vel.z / t.r;
    t.spin.z = -t.vel.x / t.r;
  }
}

void ToyWalls(Toy &t) {
  static const Vector3 DIRS[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3 &d : DIRS) {
    float a = V3Dot(t.vel, d);
    // Directions the toy is not moving towards are skipped; otherwise a toy already leaving a wall
    // would be turned back into it.
    if (a <= 0 || !PointSolid(t.pos + d * t.r)) continue;
    // Taking away 1.75 times the inward speed leaves a rebound of three quarters: 20 in becomes 15
    // out.
    t.vel -= d * (1.75f * a);
    if (a > 22) {
      DamageSphere(t.pos + d * t.r, 0.8f * t.r, 18);
      SfxAt(SFX_CRUNCH, t.pos, 0.7f, 1);
    }
  }
}

// The position is put back on the limit along with the reversal, so the next step starts inside
// and the speed is not flipped again.
void BoundAxis(float &p, float &v, float lo, float hi) {
  if (p < lo) {
    p = lo;
    v *= -0.8f;
  } else if (p > hi) {
    p = hi;
    v *= -0.8f;
  }
}

void ToyBounds(Toy &t) {
  // The moon has its own limits; with the city's, a toy near x = 5950 would be moved to 556.
  if (!OnMoon(t.pos)) {
    BoundAxis(t.pos.x, t.vel.x, -556, 556);
    BoundAxis(t.pos.z, t.vel.z, -556, 556);
  } else {
    BoundAxis(t.pos.x, t.vel.x, 6000 - 270, 6000 + 270);
    BoundAxis(t.pos.z, t.vel.z, -270, 270);
  }
}

void ToyHero(Toy &t) {
  Vector3 c = H.pos + Vector3{0, 2.2f, 0};
  Vector3 D = t.pos - c;
  float L = V3Len(D);
  if (L >= t.r + 2.2f || H.act == HeroAct::Rocket) return;
  // Below 0.1 the offset gives no usable direction, so the toy is pushed straight up and no
  // division by zero occurs.
  Vector3 n = L > 0.1f ? D / L : Vector3{0, 1, 0};
  if (H.diving) {
    ToyHit(t, n * 90 + Vector3{0, 40, 0});
  } else {
    float hs = V3Len(H.vel);
    // A hero moving at 20 gives k = 30 along n plus 12 upwards; one standing still gives 7 and 5.
    float k = 1.15f * hs + 7;
    ToyHit(t, Vector3{k * n.x, k * n.y + 0.35f * hs + 5, k * n.z});
    t.pos = c + n * (t.r + 2.2f); // pushed out whether or not the kick counted
  }
}

void ToyBowl(Toy &t) {
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive || c.mode == Held || i == H.held || c.hitCd > 0) continue;
    if (V3Dist(c.pos, t.pos) >= t.r + 2.6f) continue;
    // The half-second cooldown stops a toy that stays in touch from damaging the car on each
    // frame.
    c.hitCd = 0.5f;
    c.mode = Loose;
    c.airborne = true;
    c.vel = Vector3{0.7f * t.vel.x, 0.7f * t.vel.y + 12, 0.7f * t.vel.z};
    float sx = Rf(-5, 5);
    float sy = Rf(-5, 5);
    float sz = Rf(-5, 5);
    c.spin = Vector3{sx, sy, sz};
    DamageCar(c, 40);
    WreckFx(c, "KRUNCH!");
    SfxAt(SFX_CRUNCH, c.pos, 0.8f, 1);
  }
  for (Foe &f : gFoes) {
    if (!f.alive || f.ragdoll || V3Dist(f.pos, t.pos) >= t.r + 1) continue;
    FoeRag(f, t.vel + Vector3{0, 16, 0});
  }
}

void ToyGoal(Toy &t) {
  float ax = std::fabs(t.pos.x);
  // Taking the absolute x covers the goals at both ends; 406 is also the z of this toy's home.
  if (!(ax > 76 && ax < 88 && std::fabs(t.pos.z - 406) < 15 && t.pos.y < 15)) return;
  gGoals += 1;
  char sub[48];
  std::snprintf(sub, sizeof sub, "%d GOAL%s. THE CROWD IS GONE", gGoals, gGoals >= 2 ? "S" : "");
  Banner("GOOOOOAL!", sub, 3);
  Sfx(SFX_ROAR, 1, 1.3f);
  Sfx(SFX_BIG_BOOM, 0.6f, 1.3f);
  Kick(0.6f, 0.3f, 0.06f, 0.4f);
  AddMoney(25000000, "PITCH INVASION");
  static const Color GOAL_CONFETTI[4] = {{255, 80, 80, 255}, {255, 226, 40, 255}, {90, 200, 255, 255}, {120, 240, 120, 255}};
  for (int j = 0; j < 180; j++) {
    float size = Rf(0.25f, 0.6f);
    float life = Rf(1.4f, 3);
    float speed = Rf(6, 40);
    Vector3 u = RandDir();
    Emit(t.pos, u * speed + Vector3{0, 16, 0}, life, size, 0, 13, 0.7f, GOAL_CONFETTI[j % 4], false);
  }
  // Moving the toy home takes it out of the goal box, where it would otherwise score again on the
  // next frame.
  t.vel = Vector3{0, 0, 0};
  t.pos = t.home + Vector3{0, 26, 0}; // drops back onto the centre spot
}

} // namespace

void UpdateToys(float dt) {
  for (Toy &t : gToys) {
    t.hitCd = std::max(t.hitCd - dt, 0.0f);
    float g = OnMoon(t.pos) ? 14.0f : 40.0f;
    // Kind 2 falls at 24 instead of 40, and at 8.4 instead of 14 on the moon.
    if (t.kind == 2) g *= 0.6f;
    t.vel.y -= g * dt;
    t.rot += t.spin * dt;
    t.pos += t.vel * dt;
    ToySurface(t, dt);
    // Speed is measured before walls and hero change it, so a toy slowed by a wall in this frame
    // can still knock cars and foes.
    float s = V3Len(t.vel);
    ToyWalls(t);
    ToyBounds(t);
    ToyHero(t);
    if (s > 15) ToyBowl(t);
    if (t.kind == 0 && !OnMoon(t.pos)) ToyGoal(t);
  }
}
