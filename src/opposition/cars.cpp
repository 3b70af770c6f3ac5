// Vehicles: the car pool, traffic, chasers, loose and thrown cars, damage and wrecks.
#include "opposition/opposition.h"

namespace {
// A row of KIND written field by field, so each number is read by its name.
struct KindRow {
  // The setters below work on copies of this spec; a field that no setter names keeps the zero
  // from the constructor.
  CarSpec k;
  constexpr explicit KindRow(const char *name) : k{} { k.name = name; }
  // Returns a changed copy rather than altering the row, which lets the calls chain on a temporary
  // in a constant expression.
  constexpr KindRow HalfW(float v) const { KindRow s = *this; s.k.halfW = v; return s; }
  constexpr KindRow HalfH(float v) const { KindRow s = *this; s.k.halfH = v; return s; }
  constexpr KindRow HalfL(float v) const { KindRow s = *this; s.k.halfL = v; return s; }
  constexpr KindRow Mass(float v) const { KindRow s = *this; s.k.mass = v; return s; }
  constexpr KindRow Hp(float v) const { KindRow s = *this; s.k.hp = v; return s; }
  constexpr KindRow Value(float v) const { KindRow s = *this; s.k.value = v; return s; }
  // The implicit conversion lets a finished chain stand directly as an element of the CarSpec
  // array.
  constexpr operator CarSpec() const { return k; }
};
}  // namespace

// By CarKind.
const CarSpec KIND[7] = {
    KindRow("SEDAN").HalfW(1.05f).HalfH(0.75f).HalfL(2.3f).Mass(1.0f).Hp(60).Value(38000),
    KindRow("TAXI").HalfW(1.05f).HalfH(0.75f).HalfL(2.3f).Mass(1.0f).Hp(60).Value(52000),
    KindRow("COP CAR").HalfW(1.05f).HalfH(0.75f).HalfL(2.4f).Mass(1.1f).Hp(90).Value(95000),
    KindRow("VAN").HalfW(1.2f).HalfH(1.25f).HalfL(2.8f).Mass(1.5f).Hp(90).Value(64000),
    KindRow("CITY BUS").HalfW(1.45f).HalfH(1.7f).HalfL(6.2f).Mass(2.6f).Hp(160).Value(410000),
    KindRow("TANK").HalfW(2.1f).HalfH(1.15f).HalfL(4.0f).Mass(3.2f).Hp(220).Value(4300000),
    KindRow("MOON BUGGY").HalfW(1.1f).HalfH(0.8f).HalfL(2.2f).Mass(0.9f).Hp(80).Value(2500000),
};

// SpawnCar picks from this with `Rnd() & 7`, so the length has to stay at eight unless that mask
// changes too.
const Color CARCOL[8] = {
    {196, 40, 40, 255}, {230, 230, 230, 255}, {40, 44, 54, 255},  {40, 90, 190, 255},
    {230, 150, 30, 255}, {60, 150, 90, 255},  {160, 160, 170, 255}, {140, 40, 110, 255},
};

static Car MakeCarPool() {
  Car c{};
  c.hp = 60;
  return c;
}
Car gCars[MAX_CARS] = {};
// The bool exists to run this lambda during static initialisation, giving the pool its starting
// hit points before main begins.
static const bool POOL_INIT = [] {
  for (Car &c : gCars) c = MakeCarPool();
  return true;
}();
int gCarsDone = 0;
int gTanksDone = 0;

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

namespace {

constexpr float PI = 3.14159265358979f;

// Angle difference wrapped into [-pi, pi].
float WrapAngle(float a) {
  while (a > PI) a -= 2 * PI;
  while (a < -PI) a += 2 * PI;
  return a;
}

// Even multiples of pi stand a car on its wheels and odd ones on its roof: 2.0 / pi is 0.64, which
// rounds to 1 and gives 3.14, while 1.2 goes back to 0.
float NearestPi(float a) { return std::round(a / PI) * PI; }

// Hands the car to UpdateLoose through its mode. Velocity and spin are left alone, so callers that
// want a particular tumble set them afterwards.
void Loosen(Car &c) {
  c.mode = Loose;
  c.airborne = true;
}

// Burning cars throw flames and smoke; the draws are taken in the order of the table.
void EmitBurn(const Car &c, float dt) {
  const CarSpec &K = KIND[c.kind];
  // A chance per frame that scales with dt, so the rate hardly depends on frame rate: at 60 frames
  // a second it is 28 / 60, about 47 %. At most one flame comes out per call.
  if (Rf(0, 1) < 28 * dt) {
    // Drawing into named locals fixes the order of the random numbers; C++ does not specify the
    // order in which function arguments are evaluated.
    float ox = Rf(-1, 1);
    float oz = Rf(-1, 1);
    float vy = Rf(2, 6);
    float size = Rf(0.7f, 1.5f);
    Color col = Rf(0, 1) < 0.5f ? Color{255, 170, 60, 255} : Color{255, 90, 30, 255};
    Emit(c.pos + Vector3{ox, K.halfH * 0.5f, oz}, Vector3{0, vy, 0}, 0.6f, size, 1.2f, -1, 0.6f, col, true);
  }
  if (Rf(0, 1) < 10 * dt) {
    float vx = Rf(-1, 1);
    float vy = Rf(3, 7);
    float vz = Rf(-1, 1);
    Emit(c.pos + Vector3{0, 1, 0}, Vector3{vx, vy, vz}, 2, 1.2f, 1.9f, -0.4f, 0.4f, Color{40, 34, 40, 140}, false);
  }
}

void EmitWreckSmoke(const Car &c, float dt) {
  if (Rf(0, 1) < 2.5f * dt) {
    float vx = Rf(-0.5f, 0.5f);
    float vy = Rf(2, 5);
    float vz = Rf(-0.5f, 0.5f);
    Emit(c.pos + Vector3{0, 0.7f, 0}, Vector3{vx, vy, vz}, 2.4f, 0.8f, 1.6f, -0.3f, 0.4f, Color{44, 38, 44, 102}, false);
  }
}

// Either sign is enough, the car's own mode or the hero's held index, so a car counts as held even
// when just one of them says so.
bool HeroHolds(int i, const Car &c) { return c.mode == Held || i == H.held; }

// Traffic runs straight along its yaw without steering. The first loose or resting car close ahead
// turns this one loose, which is how pile-ups start.
void UpdateDriving(int i, Car &c, float dt) {
  const CarSpec &K = KIND[c.kind];
  float v = c.speed;
  // The boost goes into the local copy; written back to c.speed it would compound every frame near
  // the hero.
  if (V3DistXZ(c.pos, H.pos) < 30) v *= 1.5f;
  float sy = Sin(c.yaw), cy = Cos(c.yaw);
  c.pos.x += sy * v * dt;
  c.pos.z += cy * v * dt;
  // The road grid wraps around the city.
  if (c.pos.x > 262) c.pos.x = -262;
  else if (c.pos.x < -262) c.pos.x = 262;
  if (c.pos.z > 262) c.pos.z = -262;
  else if (c.pos.z < -262) c.pos.z = 262;

  for (int j = 0; j < MAX_CARS; j++) {
    if (j == i) continue;
    Car &o = gCars[j];
    if (!o.alive || (o.mode != Loose && o.mode != Rest)) continue;
    float dx = o.pos.x - c.pos.x, dz = o.pos.z - c.pos.z;
    float d = std::sqrt(dx * dx + dz * dz);
    // Reach depends on both cars: a sedan coming up on a sedan collides at 1.05 + 4.5 + 1.15 = 6.7
    // between centres.
    if (d >= KIND[o.kind].halfW + 4.5f + K.halfL * 0.5f) continue;
    // The dot product with the heading is positive only for something in front, so a car already
    // passed is ignored.
    if (dx * sy + dz * cy <= 0) continue;
    if (std::fabs(o.pos.y - c.pos.y) >= 3) continue;
    Loosen(c);
    c.vel = Vector3{sy * v / 2, 5, cy * v / 2};
    float sx = Rf(-2, 2);
    float syw = Rf(-1, 1);
    float sz = Rf(-2, 2);
    c.spin = Vector3{sx, syw, sz};
    DamageCar(c, 30);
    WreckFx(c, nullptr);
    SfxAt(SFX_CRUNCH, c.pos, 0.6f, 1);
    // Kinds up to the van are light enough to be shoved along; heavier ones stay where they are
    // and just stop the rammer.
    if (o.mode == Rest && o.kind <= KIND_VAN) {
      Loosen(o);
      o.vel = Vector3{sy * 0.55f * v, 3, cy * 0.55f * v};
      o.spin = Vector3{0, Rf(-2, 2), 0};
    }
    // This car is loose now, so one collision ends the search; going on could damage it again for
    // a second obstacle in the same frame.
    break;
  }
}

void UpdateResting(int i, Car &c) {
  const CarSpec &K = KIND[c.kind];
  // A car this low is standing on the ground and needs no support. For a sedan the limit is 0.75 +
  // 0.4 = 1.15.
  if (c.pos.y <= K.halfH + 0.4f) return;
  // A stacked car stays only while another resting car holds it up.
  for (int j = 0; j < MAX_CARS; j++) {
    if (j == i) continue;
    const Car &o = gCars[j];
    if (o.alive && o.mode == Rest && o.pos.y < c.pos.y - 0.5f && V3DistXZ(o.pos, c.pos) <= 3.2f) return;
  }
  // Once this car is loose it no longer counts as support, so a stack comes down from the bottom
  // up over the following updates.
  Loosen(c);
  c.vel = Vector3{0, 0, 0};
  float sx = Rf(-1, 1);
  float sz = Rf(-1, 1);
  c.spin = Vector3{sx, 0, sz};
}

void UpdateChasing(int i, Car &c, float dt) {
  const CarSpec &K = KIND[c.kind];
  bool tank = c.kind == KIND_TANK;
  float d = V3DistXZ(c.pos, H.pos);
  float a = Atan2(H.pos.x - c.pos.x, H.pos.z - c.pos.z);
  // Looks four units past the nose, so the turn away from a wall starts before the car touches it.
  Vector3 probe = c.pos + Vector3{Sin(c.yaw) * (K.halfL + 4), 1, Cos(c.yaw) * (K.halfL + 4)};
  if (!PointSolid(probe)) {
    // The error is clamped to one radian, which caps the turn at 2.2 radians a second (0.9 for a
    // tank) and eases it as the car lines up.
    c.yaw += Clamp(WrapAngle(a - c.yaw), -1, 1) * dt * (tank ? 0.9f : 2.2f);
  } else {
    // Blocked cars turn the same way whatever side the hero is on, so they don't dither in front
    // of a wall. A car other than a tank regains 12 of the 18 below, a net loss of 6 a second
    // until it creeps at about 4.
    c.yaw += 2.6f * dt;
    c.speed = std::max(c.speed - 18 * dt, 4.0f);
  }
  if (!tank) {
    c.speed = std::min(c.speed + 12 * dt, 25.0f);
    if (d < 5 && c.hitCd <= 0 && H.pos.y < 4 && !OnMoon(H.pos)) {
      c.hitCd = 1.5f;
      HurtHero(22);
      if (!HeroHolds(i, c)) {
        Loosen(c);
        // Thrown back against its own heading and upward, so it bounces off the hero instead of
        // sitting on him.
        c.vel = Vector3{-Sin(c.yaw) * 15, 12, -Cos(c.yaw) * 15};
        float sx = Rf(-4, 4);
        float sz = Rf(-4, 4);
        c.spin = Vector3{sx, 2, sz};
        DamageCar(c, 60);
        WreckFx(c, "KRUNCH!");
        Sfx(SFX_CRUNCH, 0.8f, 1);
      }
    }
  } else {
    c.speed = d > 42 ? 9.0f : 0.0f;  // it stops to shoot
    // The turret angle is a world heading, not relative to the hull: the muzzle position uses it
    // directly, without adding yaw.
    c.turret += Clamp(WrapAngle(a - c.turret), -1, 1) * 1.6f * dt;
    c.gunCd -= dt;
    if (c.gunCd <= 0 && d < 120 && H.act != HeroAct::Down && H.act != HeroAct::Rocket) {
      Vector3 muzzle = c.pos + Vector3{Sin(c.turret) * 5.6f, 1.3f, Cos(c.turret) * 5.6f};
      c.gunCd = Rf(2.6f, 4.2f);
      // Leads the hero by 0.3 seconds of his present velocity: at 10 units a second the shot goes
      // 3 units ahead of him.
      Vector3 aim = H.pos + H.vel * 0.3f + Vector3{0, 2.2f, 0};
      FireShot(1, muzzle, V3Norm(aim - muzzle) * 70, false);
      Emit(muzzle, Vector3{0, 0, 0}, 0.1f, 4, 18, 0, 0, Color{255, 220, 150, 255}, true);
      SfxAt(SFX_EXPLOSION, muzzle, 0.6f, 1.45f);
    }
  }
  // The ram above may have turned the car loose. Driving it on here would also pin its height to
  // the ground and spoil the launch.
  if (c.mode != Chase) return;
  Vector3 old = c.pos;
  c.pos.x += Sin(c.yaw) * c.speed * dt;
  c.pos.z += Cos(c.yaw) * c.speed * dt;
  c.pos.y = K.halfH;
  // Only the position is undone; the yaw keeps its change, so a stuck car goes on turning until
  // its way is clear.
  if (PointSolid(c.pos + Vector3{0, 1, 0})) {
    c.pos.x = old.x;
    c.pos.z = old.z;
  }
  // Chasers stay inside the city square; one that starts outside (the army base) is only kept
  // from driving farther out, never pulled in across the map in one frame.
  c.pos.x = Clamp(c.pos.x, std::min(-266.0f, old.x), std::max(266.0f, old.x));
  c.pos.z = Clamp(c.pos.z, std::min(-266.0f, old.z), std::max(266.0f, old.z));
}

// The booking itself; WreckCar and DamageCar see that it happens once per car.
void CarDied(Car &car) {
  const CarSpec &K = KIND[car.kind];
  bool big = car.kind == KIND_BUS || car.kind == KIND_TANK || car.kind == KIND_BUGGY;
  gCarsDone += 1;
  AddMoney(K.value, K.name);
  Combo(1, car.pos);
  Cash(car.pos + Vector3{0, 1.2f, 0}, big ? 30 : 14);
  AddFlare(car.pos + Vector3{0, 1.5f, 0}, big ? 16.0f : 9.0f, Color{255, 200, 120, 255}, 0.35f, 0);
  if (car.kind == KIND_TANK) gTanksDone += 1;
}

void Detonate(Car &c) {
  // Clearing this first keeps the wreck from detonating again at its next contact; from now on it
  // bounces like any loose car.
  c.thrown = false;
  // Has to come before hp is zeroed below, because WreckCar books nothing for a car that has no
  // hit points left.
  WreckCar(c);
  Say("KA-BOOM!", c.pos + Vector3{0, 3, 0}, 120, Color{255, 150, 40, 255});
  // Puts out a fuse that DamageCar may have lit earlier in the same frame, which would otherwise
  // set off a second explosion in UpdateCars.
  c.burning = false;
  c.wrecked = true;
  c.hp = 0;
  c.scorch = 1;
  Explode(c.pos, c.kind == KIND_BUS ? 2.6f : 1.8f, false);
  Kick(0.5f, 0.2f, 0.04f, 0.1f);
  c.vel = Vector3{c.vel.x * 0.25f, c.vel.y * 0.25f + 9, c.vel.z * 0.25f};
}

// Moves the car first, then tests it against buildings, cars, foot units, helicopters, the boss
// and the ground. The tests only note a reason to detonate; Detonate runs once at the end, however
// many things were hit.
void UpdateLoose(int i, Car &c, float dt) {
  const CarSpec &K = KIND[c.kind];
  c.vel.y -= G * dt;
  c.pos += c.vel * dt;
  c.pitch += c.spin.x * dt;
  c.yaw += c.spin.y * dt;
  c.roll += c.spin.z * dt;
  // Taken once before the impacts, so a car slowed by a wall this frame still hits other cars at
  // its arrival speed.
  float s = V3Len(c.vel);
  bool impact = false;   // a thrown car marked an impact
  bool heliKill = false; // any loose car that brought down a helicopter

  // Into a building.
  if (c.pos.y > 0.6f && s > 11 && PointSolid(c.pos)) {
    DamageSphere(c.pos, c.thrown ? 7.5f : 4.0f, 22);
    DamageCar(c, 45);
    WreckFx(c, nullptr);
    SfxAt(SFX_CRUNCH, c.pos, 0.85f, 0.85f);
    AddShake(0.18f);
    // The speed lost also ends the contact: a car arriving at 20 leaves at 8.4, under the 11
    // needed to damage the building again next frame.
    c.vel *= 0.42f;
    if (c.thrown) impact = true;
  }

  // Into other cars: every car in range is hit this frame.
  if (s > 12) {
    for (int j = 0; j < MAX_CARS; j++) {
      if (j == i) continue;
      Car &o = gCars[j];
      if (!o.alive || HeroHolds(j, o) || o.hitCd > 0) continue;
      float r = KIND[o.kind].halfW + 2.7f + ((o.kind == KIND_BUS || c.kind == KIND_BUS) ? 2.0f : 0.0f);
      if (V3Dist(o.pos, c.pos) >= r) continue;
      // The cooldown stops two overlapping cars from repeating the hit every frame. The shorter
      // one on the striker shields it from other loose cars, but does not stop it from hitting
      // more cars itself.
      o.hitCd = 0.5f;
      c.hitCd = 0.2f;
      // Heavier targets take less of the push: 0.55 for a sedan of mass 1, about 0.31 for a tank
      // of mass 3.2.
      float f = 0.55f / std::sqrt(KIND[o.kind].mass);
      Loosen(o);
      o.vel = Vector3{c.vel.x * f, c.vel.y * f + 8, c.vel.z * f};
      float sx = Rf(-4, 4);
      float sy = Rf(-4, 4);
      float sz = Rf(-4, 4);
      o.spin = Vector3{sx, sy, sz};
      DamageCar(o, 50);
      DamageCar(c, 26);
      WreckFx(o, nullptr);
      SfxAt(SFX_CRUNCH, o.pos, 0.9f, 1);
      // Applied after the target has taken its share, so each further car struck in this frame
      // gets a weaker push.
      c.vel *= 0.72f;
      if (c.thrown) impact = true;
    }
  }

  // Foot units in the way are flung.
  if (s > 9) {
    for (Foe &f : gFoes) {
      if (!f.alive || f.ragdoll || V3Dist(f.pos, c.pos) >= 3.2f) continue;
      FoeRag(f, Vector3{c.vel.x * 0.7f, c.vel.y * 0.7f + 12, c.vel.z * 0.7f});
    }
  }

  // Helicopters, at any speed.
  for (Heli &h : gHelis) {
    if (!h.alive || h.downed || V3Dist(h.pos, c.pos) >= 7) continue;
    KillHeli(h);
    heliKill = true;
  }

  // The boss.
  if (c.thrown && B.alive && !B.dying && V3DistXZ(c.pos, B.pos) < 8 && c.pos.y < 24) {
    // The impact flag leads to Detonate in this same call, which clears `thrown`, so one throw
    // hurts him once.
    HurtBoss(60);
    impact = true;
  }

  // The ground.
  bool ground = false;
  if (c.pos.y <= K.halfH) {
    c.pos.y = K.halfH;
    ground = true;
    // A thrown car skips bouncing and settling, since touching the ground detonates it below.
    if (!c.thrown) {
      // Impact speed doubles as damage. Landing at 20 costs 20 hit points and rebounds at 7.2,
      // enough for another hard landing; landing at 15 rebounds at 5.4 and then settles.
      if (c.vel.y < -7) {
        SfxAt(SFX_CRUNCH, c.pos, std::min(-c.vel.y / 30, 1.0f) * 0.9f, 0.85f);
        Vector3 wheels = c.pos - Vector3{0, K.halfH, 0};
        Sparks(wheels, 8, 12);
        Dust(wheels, 3, 1, 6, 2, Color{176, 150, 136, 255});
        DamageCar(c, -c.vel.y);
        c.vel.x *= 0.68f;
        c.vel.z *= 0.68f;
        c.vel.y *= -0.36f;
        c.spin *= 0.6f;
      } else {
        c.vel.y = 0;
        float k = 1 - Exp(-3 * dt);
        c.vel.x -= c.vel.x * k;
        c.vel.z -= c.vel.z * k;
        c.spin *= 0.5f;
        float kr = 1 - Exp(-12 * dt);
        // Tips the car toward the nearer flat pose, wheels or roof, while it slides to a stop.
        c.pitch += (NearestPi(c.pitch) - c.pitch) * kr;
        c.roll += (NearestPi(c.roll) - c.roll) * kr;
        if (std::sqrt(c.vel.x * c.vel.x + c.vel.z * c.vel.z) < 1.2f) {
          // Only a lightly damaged hunter goes back to chasing. An unmarked cop car that rams the
          // hero takes 60, so its scorch is 60 / 135 = 0.44; coming down at about 12 adds 0.09,
          // which passes 0.5 and leaves it resting.
          bool hunter = (c.kind == KIND_COP || c.kind == KIND_TANK) && c.hp > 0 && c.scorch < 0.5f;
          c.airborne = false;
          // Restarts the clock that SpawnCar uses to find the oldest resting car and that limits
          // wreck smoke to 60 seconds.
          c.age = 0;
          if (hunter) {
            c.mode = Chase;
            c.pitch = c.roll = 0;
            c.speed = 0;
          } else {
            c.mode = Rest; // may rest upside down
            c.pitch = NearestPi(c.pitch);
            c.roll = NearestPi(c.roll);
          }
        }
      }
    }
  }

  if ((c.thrown && (impact || ground)) || heliKill) Detonate(c);

  // Frees the slot of a car flung off the map without booking it as destroyed. The moon lies far
  // beyond these bounds and is exempt.
  if (c.mode == Loose && !OnMoon(c.pos) && (std::fabs(c.pos.x) > 636 || std::fabs(c.pos.z) > 636)) c.alive = false;
}

float gTrafficT = 0; // traffic respawn timer

} // namespace

// Works from the address, so pass a reference into gCars, not a copy of a car.
int CarIndex(const Car &car) {
  long i = &car - gCars;
  return (i >= 0 && i < MAX_CARS) ? int(i) : -1;
}

// Returns a pointer into the pool, or null for an unknown kind or when no slot can be had. The
// slot is reused later, so a kept pointer may come to mean another car. The given height is
// ignored: the car is set on the ground.
Car *SpawnCar(CarKind kind, Vector3 pos, float yaw, int mode) {
  if (kind < 0 || kind > 6) return nullptr;
  int slot = -1;
  for (int i = 0; i < MAX_CARS; i++)
    if (!gCars[i].alive) {
      slot = i;
      break;
    }
  if (slot < 0) {
    // Evict the oldest resting car that nobody is looking at.
    float best = -1;
    for (int i = 0; i < MAX_CARS; i++) {
      const Car &c = gCars[i];
      // Scenery marked `fixture`, a held car and anything within 40 of the hero are kept, so
      // nothing vanishes close to him.
      if (c.mode != Rest || c.fixture || i == H.held || V3Dist(c.pos, H.pos) <= 40) continue;
      if (c.age > best) {
        best = c.age;
        slot = i;
      }
    }
    if (slot < 0) return nullptr;
  }
  Car &c = gCars[slot];
  // Wipes the whole slot before filling it, so no fuse, scorch or cooldown carries over from the
  // previous car.
  c = Car{};
  c.pos = Vector3{pos.x, KIND[kind].halfH, pos.z};
  c.mode = mode;
  c.alive = true;
  c.kind = kind;
  c.yaw = yaw;
  c.hp = KIND[kind].hp;
  switch (kind) {
  case KIND_SEDAN:
  case KIND_VAN: c.color = CARCOL[Rnd() & 7]; break;
  case KIND_TAXI: c.color = Color{246, 196, 40, 255}; break;
  case KIND_COP: c.color = Color{236, 237, 240, 255}; break;
  case KIND_BUS: c.color = Color{238, 170, 40, 255}; break;
  case KIND_TANK: c.color = Color{90, 108, 70, 255}; break;
  default: c.color = Color{214, 218, 230, 255}; break;
  }
  c.speed = kind == KIND_BUS ? 11.0f : Rf(11, 17);
  return &c;
}

// Timers and fuses run before the switch on mode, so a car that blows up is loosened and already
// flies in the same frame. Traffic is refilled after the loop, from the number of cars that were
// driving when their turn came.
void UpdateCars(float dt) {
  int driving = 0;
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive) continue;
    c.age += dt;
    c.hitCd = std::max(c.hitCd - dt, 0.0f);
    if (c.mode == Drive) driving++;

    if (c.burning) {
      c.fireT -= dt;
      EmitBurn(c, dt);
      if (c.fireT <= 0) {
        if (HeroHolds(i, c)) {
          // Kept at zero rather than rewound, so the car explodes on the first update after he
          // releases it.
          c.fireT = 0; // the fuse waits for the hero to let go
        } else {
          const CarSpec &K = KIND[c.kind];
          c.burning = false;
          c.wrecked = true;
          c.scorch = std::min(c.scorch + 0.3f, 1.0f);
          Explode(c.pos, c.kind == KIND_TANK ? 2.0f : (c.kind == KIND_BUS ? 1.9f : 1.25f), false);
          Say(c.kind == KIND_TANK ? "KA-CHUNK-BOOM!" : "BOOM!", c.pos + Vector3{0, 3, 0}, 96, Color{255, 150, 40, 255});
          Loosen(c);
          float vx = Rf(-3, 3);
          float vz = Rf(-3, 3);
          // Added to the present motion, with a weaker hop for heavier kinds: 15 for a sedan,
          // about 9.3 for a bus.
          c.vel += Vector3{vx, 15 / std::sqrt(K.mass), vz};
          float sx = Rf(-3, 3);
          float sy = Rf(-2, 2);
          float sz = Rf(-3, 3);
          c.spin = Vector3{sx, sy, sz};
        }
      }
    }
    if (c.wrecked && c.age < 60) EmitWreckSmoke(c, dt);

    switch (c.mode) {
    case Drive: UpdateDriving(i, c, dt); break;
    case Loose: UpdateLoose(i, c, dt); break;
    case Rest: UpdateResting(i, c); break;
    case Chase: UpdateChasing(i, c, dt); break;
    default: break; // held: the hero moves it
    }
  }

  gTrafficT -= dt;
  if (driving < 44 && gTrafficT <= 0) {
    gTrafficT = 0.25f;
    Vector3 p;
    float yaw;
    RoadPoint(p, yaw);
    // A road point too near the hero uses up this attempt, and the next comes a quarter of a
    // second later, so traffic doesn't pop up beside him.
    if (V3DistXZ(p, H.pos) > 90) {
      float r = Rf(0, 1);
      // The thresholds are cumulative: 50 % sedans, 20 % taxis, 22 % vans and 8 % buses.
      CarKind kind = r < 0.5f ? KIND_SEDAN : r < 0.7f ? KIND_TAXI : r < 0.92f ? KIND_VAN : KIND_BUS;
      SpawnCar(kind, p, yaw, Drive);
    }
  }
}

void DamageCar(Car &car, float amount) {
  float before = car.hp;
  car.hp -= amount;
  // Damage equal to a kind's full hit points adds two thirds of scorch: 45 on a sedan gives 45 /
  // 90 = 0.5.
  car.scorch = std::min(car.scorch + amount / (1.5f * KIND[car.kind].hp), 1.0f);
  // Only the hit that crosses zero books the car and lights the fuse. Later hits push hp further
  // down and darken the car, but pay nothing more.
  if (before > 0 && car.hp <= 0) {
    CarDied(car);
    if (!car.burning && !car.wrecked) {
      car.burning = true;
      car.fireT = Rf(1.4f, 3.4f);
    }
  }
}

// Books the car without lighting a fuse, for a caller that makes its own explosion. A car already
// at zero was booked before and is left alone.
void WreckCar(Car &car) {
  if (car.hp <= 0) return;
  CarDied(car);
  car.hp = 0;
}

void WreckFx(Car &car, const char *word) {
  Sparks(car.pos, 14, 16);
  for (int k = 0; k < 4; k++) {
    float sx = Rf(0.2f, 0.6f);
    float sy = Rf(0.05f, 0.2f);
    float sz = Rf(0.2f, 0.7f);
    Vector3 from = car.pos + RandDir();
    Vector3 dir = RandDir();
    float sp = Rf(5, 13);
    Debris(from, dir * sp + Vector3{0, 7, 0}, Vector3{sx, sy, sz}, car.color, 2.5f, 0);
  }
  if (word) Say(word, car.pos + Vector3{0, 2, 0}, 74, Color{255, 226, 40, 255});
}

// ---- world reset

void ClearCars() {
  // Puts the pool back to its startup state. The totals gCarsDone and gTanksDone are not touched
  // here.
  for (Car &c : gCars) {
    c = Car{};
    c.hp = 60;
  }
}

void SpawnTraffic() {
  // Matches the limit in UpdateCars, so the refill there starts only once some of these have
  // stopped driving.
  for (int n = 0; n < 44; n++) {
    Vector3 p;
    float yaw;
    RoadPoint(p, yaw);
    float r = Rf(0, 1);
    CarKind kind = r < 0.5f ? KIND_SEDAN : r < 0.7f ? KIND_TAXI : r < 0.92f ? KIND_VAN : KIND_BUS;
    SpawnCar(kind, p, yaw, Drive);
  }
}

bool SpawnScrapyard() {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 3; j++) {
      float x = 20.0f * i - 150, z = 22.0f * j - 398;
      int n = (i + 2 * j) % 3 + 1;
      // Of the twelve stacks only i = 2, j = 2 gets the bus, and its height works out as 6 % 3 + 1
      // = 1, so nothing stands on it.
      CarKind bottom = (i + j) % 3 == 0 ? KIND_VAN : ((i * j) % 5 == 4 ? KIND_BUS : KIND_SEDAN);
      float y = 0;
      for (int k = 0; k < n; k++) {
        CarKind kind = k == 0 ? bottom : KIND_SEDAN;
        float yaw = Rf(0, 1) * 0.6f - 0.3f;
        Car *c = SpawnCar(kind, Vector3{x, 0, z}, yaw, Rest);
        if (!c) return false;
        c->fixture = true;
        float hh = KIND[kind].halfH;
        // `y` climbs to the car's centre here and to its squashed top below. A sedan with scorch
        // 0.5 has its centre at 0.75 and its top at 1.35, so a sedan on it is centred at 2.1,
        // which UpdateResting accepts as supported.
        y += hh;
        c->pos.y = y;
        c->scorch = Rf(0, 1) * 0.4f + 0.1f;
        y += hh * (1 - 0.4f * c->scorch); // a scorched wreck is squashed
      }
    }
  return true;
}

void SpawnBaseTanks() {
  for (int i = 0; i < 4; i++) {
    Car *c = SpawnCar(KIND_TANK, Vector3{-416.0f + 18 * i, 0, 50}, 1.57f, Rest);
    if (!c) continue;
    // Parked tanks join the hunt when something knocks them loose and they settle with hit points
    // left and scorch under 0.5.
    c->fixture = true;
    c->hp = 90;
  }
}

void SpawnMoonBuggies() {
  for (int i = 0; i < 4; i++) {
    float a = 1.57f * i + 0.5f;
    // Four places about a quarter turn apart on a circle of radius 46; using the same angle as yaw
    // makes each buggy face outward.
    Car *c = SpawnCar(KIND_BUGGY, Vector3{6000 + 46 * Sin(a), 0, 46 * Cos(a)}, a, Rest);
    if (c) c->fixture = true;
  }
}
