// "THE ADJUSTER": the boss record, his walk, his two attacks, his death and the slam warning rings.
#include "opposition/opposition.h"

#include "app/state.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <algorithm>
#include <cmath>

Boss B = {false, false, {0, 0, 0}, 0, 2600, 2600, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0}};

static std::vector<Marker> MakeMarkerList() {
  std::vector<Marker> v;
  v.reserve(16);
  return v;
}
std::vector<Marker> gMarkers = MakeMarkerList();

namespace {

constexpr float PI = 3.14159265f;
constexpr Color DUST{176, 150, 136, 255};
constexpr Color RED{255, 70, 60, 255};
// The slam's shock ring hurts out to this radius, so its warning ring is drawn there too: a
// warning at the stamp's own 25 would let a player who steps just outside it take ~110 damage.
constexpr float SLAM_REACH = 44;

float stomp = 0;  // seconds to the next footstep while walking

// Difference of two headings brought into (-pi, pi].
float WrapPi(float a) {
  while (a > PI) a -= 2 * PI;
  while (a <= -PI) a += 2 * PI;
  return a;
}

// Rage: below 40 % health he walks faster and rests less between attacks.
float RageFactor() { return B.hp < 0.4f * B.maxHp ? 1.35f : 1.0f; }

void AddMarker(Vector3 pos, float radius, float life) {
  // Never more than one or two at a time; the oldest gives way rather than growing the list.
  if (gMarkers.size() >= gMarkers.capacity() && !gMarkers.empty()) gMarkers.erase(gMarkers.begin());
  gMarkers.push_back(Marker{pos, radius, 0, life});
}

void Footstep(float d) {
  SfxAt(SFX_BIG_BOOM, B.pos, 0.5f, 1.2f);
  AddShake(0.35f / (0.04f * d + 1));
  Dust(B.pos, 6, 5, 8, 4, DUST);
  AddWave(B.pos, 13, 40, 0.5f, true);
  DamageSphere(B.pos + V3(0, 8, 0), 10, 24);  // he walks through whatever stands in his way
}

void StartAttack(float d) {
  float roll = Rf(0, 1);
  if (roll < 0.6f && d < 95) {
    B.attack = BossAttack::Slam;
    B.attackT = 0;
    B.slamAt = V3(H.pos.x, 0, H.pos.z);
    AddMarker(B.slamAt, SLAM_REACH, 1.25f);
    Say("DENIED!", B.pos + V3(0, 26, 0), 120, RED);
  } else {
    B.attack = BossAttack::Volley;
    B.volleyCd = 0;
    B.attackT = 0;
  }
}

void NextPause(float f) {
  B.attack = BossAttack::None;
  float u = Rf(0, 1);
  B.attackCd = (3 + 2 * u) / f;
}

void Volley(float dt, float f) {
  B.volleyCd -= dt;
  if (B.volleyCd <= 0) {
    B.volleyCd = 0.18f;
    float fx = Rf(-5, 5);
    float fz = Rf(-5, 5);
    Vector3 from = B.pos + V3(fx, 24, fz);
    float dx = Rf(-0.6f, 0.6f);
    float dz = Rf(-0.6f, 0.6f);
    Vector3 dir = V3Norm(V3(dx, 1, dz));  // steeply up; the rockets curve onto the hero later
    FireShot(0, from, dir * 38, false, true);
    SfxAt(SFX_LAUNCH, from, 0.65f, 1);
  }
  if (B.attackT > 1.4f) NextPause(f);
}

void SlamLands(float f) {
  NextPause(f);
  const Vector3 at = B.slamAt;
  Sfx(SFX_BIG_BOOM, 1, 0.75f);
  Sfx(SFX_CLANG, 0.8f, 0.45f);
  Kick(1.2f, 0.45f, 0.09f, 0.18f);
  AddWave(at, SLAM_REACH, 62, 1.8f, false);  // the ring is what hurts the hero
  DamageSphere(at + V3(0, 3, 0), 14, 30);
  AddCrater(at, 13, false);
  Say("VOID!", at + V3(0, 7, 0), 180, RED);
  Dust(at, 30, 8, 26, 5, DUST);
  for (Car &c : gCars)
    if (c.alive && V3DistXZ(c.pos, at) < 18) DamageCar(c, 200);
}

void Slam(float dt, float f) {
  if (B.attackT < 1) B.lift += (1 - B.lift) * (1 - Exp(-5 * dt));
  else B.lift += (0 - B.lift) * (1 - Exp(-26 * dt));
  if (B.attackT >= 1.25f) SlamLands(f);
}

void Death(float dt) {
  const float before = B.deathT;
  B.deathT += dt;
  for (int n = int(B.deathT / 0.24f) - int(before / 0.24f); n > 0; n--) {
    Vector3 p = B.pos + Vector3{Rf(-7, 7), Rf(2, 24), Rf(-7, 7)};
    float s = Rf(1.6f, 3.0f);
    Explode(p, s, false);
  }
  if (B.deathT <= 3.4f) return;
  for (int i = 0; i < 14; i++) {
    Vector3 p = B.pos + Vector3{Rf(-10, 10), Rf(1, 28), Rf(-10, 10)};
    Explode(p, 3, false);
  }
  AddWave(B.pos, 95, 70, 2.4f, true);
  B.alive = false;  // `dying` stays on: gone after dying is how a claim knows he was beaten
  gWon = true;
  gGameState = GameState::Playing;
  AddMoney(980000000, "THE ADJUSTER");
  Kick(2.2f, 0.8f, 0.15f, 1);
  gFlash = 1;
  Say("TOTAL LOSS!", B.pos + V3(0, 20, 0), 240, Color{255, 80, 60, 255});
  Sfx(SFX_BIG_BOOM, 1, 0.7f);
  Sfx(SFX_HUGE_BOOM, 1, 0.8f);
  Banner("TOTAL LOSS", "City written off. Keep smashing - nobody's checking any more.", 7);
}

} // namespace

void SpawnBoss(Vector3 pos) {
  B = Boss{};
  B.hp = B.maxHp = 2600;
  B.attackCd = 4;
  B.alive = true;
  B.pos = V3(pos.x, 0, pos.z);
  stomp = 0;
}

void UpdateBoss(float dt) {
  if (!B.alive) return;
  B.hurtFlash = std::max(B.hurtFlash - 6 * dt, 0.0f);
  if (B.dying) {
    Death(dt);
    return;
  }
  if (OnMoon(H.pos)) return;  // the hero is on the moon: everything waits for him

  const float f = RageFactor();
  const float dx = H.pos.x - B.pos.x, dz = H.pos.z - B.pos.z;
  const float d = std::sqrt(dx * dx + dz * dz);
  const float a = d > 0.1f ? Atan2(dx / d, dz / d) : 0.0f;
  B.yaw += WrapPi(a - B.yaw) * (1 - Exp(-1.5f * dt));
  B.walkT += dt;

  if (B.attack == BossAttack::None) {
    if (d > 18) {
      B.pos += V3(Sin(B.yaw), 0, Cos(B.yaw)) * (9 * f * dt);
      B.stride += 2.4f * f * dt;
      stomp -= dt;
      if (stomp <= 0) {
        stomp = 0.65f;
        Footstep(d);
      }
    }
    B.attackCd -= dt;
    if (B.attackCd <= 0 && H.act != HeroAct::Down) StartAttack(d);
    return;
  }

  B.attackT += dt;
  if (B.attack == BossAttack::Volley) Volley(dt, f);
  else Slam(dt, f);
}

void HurtBoss(float amount) {
  if (!B.alive || B.dying) return;
  B.hurtFlash = 1;
  B.hp -= amount;
  if (B.hp > 0) return;
  B.dying = true;
  B.hp = 0;
  B.deathT = 0;
  // Whatever he was doing stops: the stamp arm drops and a slam or volley in progress ends.
  B.attack = BossAttack::None;
  B.lift = 0;
  Banner("CLAIM APPROVED", "The Adjuster has been adjusted.", 6);
  Sfx(SFX_ROAR, 1, 1.1f);
  Kick(1, 0.5f, 0.12f, 0.8f);
}
