// Rockets and shells in flight, and the tracer lines of rifle shots.
#include "opposition/opposition.h"

Shot gShots[MAX_SHOTS] = {};
std::vector<Tracer> gTracers = [] {
  std::vector<Tracer> v;
  v.reserve(MAX_TRACERS);
  return v;
}();

#include "destruction/destruction.h"
#include "sound/sound.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "world/world.h"
#include <algorithm>
#include <cmath>

void FireShot(int kind, Vector3 from, Vector3 vel, bool friendly, bool boss) {
  for (Shot &s : gShots) {
    if (s.alive) continue;
    s.alive = true;
    s.kind = kind;
    s.pos = from;
    s.vel = vel;
    s.life = 8;
    s.friendly = friendly;
    s.boss = boss;
    s.locked = false;
    return;
  }
  // all slots busy: the shot is dropped
}

void AddTracer(Vector3 from, Vector3 to) {
  if (gTracers.size() >= size_t(MAX_TRACERS)) gTracers.erase(gTracers.begin());
  gTracers.push_back(Tracer{from, to, 0.1f});
}

void ClearShots() {
  for (Shot &s : gShots) s = Shot{};
  gTracers.clear();
}

namespace {

// THE ADJUSTER's rockets leave him steeply upward. The gentle homing of other rockets would turn
// them only about 5 degrees a second, so they would climb away and burn out in the sky. His climb
// clear of him, then turn hard toward the hero; once close they stop steering and fly on straight,
// so a hero who keeps moving is not there when they arrive, and one who stands still is.
constexpr float BOSS_ROCKET_CLIMB = 0.25f;  // seconds of straight climb before steering
constexpr float BOSS_ROCKET_TURN = 3.0f;    // radians per second
constexpr float BOSS_ROCKET_LOCK = 24.0f;   // distance to the target at which steering stops

void SteerBossRocket(Shot &s, Vector3 target, float dt) {
  if (s.locked || 8 - s.life < BOSS_ROCKET_CLIMB) return;
  const Vector3 to = target - s.pos;
  const float d = V3Len(to);
  if (d < BOSS_ROCKET_LOCK) {
    s.locked = true;
    return;
  }
  const float sp = V3Len(s.vel);
  const Vector3 v = V3Norm(s.vel), t = to * (1 / d);
  const float c = std::clamp(V3Dot(v, t), -1.0f, 1.0f);
  const float turn = BOSS_ROCKET_TURN * dt;
  if (Acos(c) <= turn) {
    s.vel = t * sp;
    return;
  }
  // Turn by `turn` in the plane of the current heading and the target direction.
  Vector3 side = t - v * c;
  if (V3Len(side) < 1e-6f) side = std::fabs(v.y) < 0.9f ? V3Cross(v, Vector3{0, 1, 0}) : V3Cross(v, Vector3{1, 0, 0});
  side = V3Norm(side);
  s.vel = (v * Cos(turn) + side * Sin(turn)) * sp;
}

// A friendly shell hurts everything near its new position; true when anything was struck.
bool FriendlyStrike(Vector3 n) {
  bool strike = false;
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive || i == H.held || c.mode == Held || V3Dist(c.pos, n) >= 3.6f) continue;
    DamageCar(c, 120);
    strike = true;
  }
  for (const Foe &f : gFoes)
    if (f.alive && !f.ragdoll && V3Dist(f.pos, n) < 2.4f) strike = true;
  for (Heli &h : gHelis) {
    if (!h.alive || h.downed || V3Dist(h.pos, n) >= 7) continue;
    KillHeli(h);
    strike = true;
  }
  if (B.alive && !B.dying && V3DistXZ(B.pos, n) < 8 && n.y < 26) {
    HurtBoss(42);
    strike = true;
  }
  return strike;
}

} // namespace

void UpdateShots(float dt) {
  for (Shot &s : gShots) {
    if (!s.alive) continue;
    s.life -= dt;
    if (s.life <= 0) {
      s.alive = false;
      continue;
    }
    // Enemy rockets curve gently toward the hero at constant speed; the boss's steer hard.
    if (s.kind == 0 && !s.friendly && s.boss) {
      SteerBossRocket(s, H.pos + Vector3{0, 2.2f, 0}, dt);
    } else if (s.kind == 0 && !s.friendly) {
      Vector3 t = V3Norm(H.pos + Vector3{0, 2.2f, 0} - s.pos);
      float sp = V3Len(s.vel);
      s.vel = V3Norm(s.vel + t * 3.2f * dt) * sp;
    }
    if (s.kind == 0) {
      Emit(s.pos, s.vel * 0.05f, 0.5f, 0.6f, 1.6f, -0.2f, 1, Color{190, 180, 170, 127}, false);
      Emit(s.pos, Vector3{0, 0, 0}, 0.12f, 0.6f, 0, 0, 0, Color{255, 190, 80, 255}, true);
    } else {
      Emit(s.pos, Vector3{0, 0, 0}, 0.16f, 0.4f, 0, 0, 0, Color{255, 220, 130, 255}, true);
    }
    Vector3 n = s.pos + s.vel * dt;
    bool impact = n.y > 0.1f ? PointSolid(n) : true;
    if (!s.friendly) {
      bool strike = V3Dist(n, H.pos + Vector3{0, 2.2f, 0}) < 3.4f * H.scale;
      s.pos = n;
      if (strike || impact) {
        s.alive = false;
        Explode(n, 1.05f, true); // the blast does the harm
      }
    } else {
      bool strike = FriendlyStrike(n);
      s.pos = n;
      if (strike || impact) {
        s.alive = false;
        Explode(n, 2.1f, false);
        Say("KA-CHUNK!", n + Vector3{0, 2, 0}, 100, Color{255, 150, 40, 255});
        DamageSphere(n, 7, 24);
      }
    }
  }

  for (Tracer &t : gTracers) t.life -= dt;
  gTracers.erase(std::remove_if(gTracers.begin(), gTracers.end(), [](const Tracer &t) { return t.life <= 0; }),
                 gTracers.end());
}
