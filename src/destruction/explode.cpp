// Explosions, breakable props, hydrant geysers, debris pieces and glass glints.
#include "destruction/destruction.h"

#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"

#include <algorithm>

// Spawns explosions, broken props, debris and glass, and runs the hydrant geysers. Debris writes
// into a fixed ring of pieces that buildings, props and blasts share. BreakProp adds a geyser for
// a hydrant, and UpdateGeysers sprays it until its time is up. Explode emits its effects first,
// then sends out a wave, damages buildings through DamageSphere where the spot allows it, and last
// hurts either the hero or the boss, depending on hurtsHero.
static std::vector<Geyser> ReservedGeysers() { std::vector<Geyser> v; v.reserve(64); return v; }

std::vector<Geyser> gGeysers = ReservedGeysers();
DebrisPiece gD[MAX_DEBRIS] = {};
int gDI = 0;

void Debris(Vector3 pos, Vector3 vel, Vector3 size, Color col, float life, float delay) {
  // Advances before writing, so gDI names the newest piece. After a full round the oldest piece is
  // replaced, even if it is still active.
  gDI = (gDI + 1) % MAX_DEBRIS;
  DebrisPiece &d = gD[gDI];
  d.active = true;
  d.pos = pos;
  d.vel = vel;
  d.size = size;
  d.col = col;
  d.life = life;
  d.delay = delay;
  d.flag = false;
  d.rot.x = Rf(0, 1) * 6;
  d.rot.y = Rf(0, 1) * 6;
  d.rot.z = Rf(0, 1) * 6;
  d.spin.x = Rf(0, 1) * 16 - 8;
  d.spin.y = Rf(0, 1) * 16 - 8;
  d.spin.z = Rf(0, 1) * 16 - 8;
}

void Glass(Vector3 pos, Vector3 dir, int n) {
  for (int i = 0; i < n; i++) {
    float m = Rf(0, 1) * 7 + 1;
    Vector3 u = RandDir();
    float a = Rf(0, 1) * 13 + 3;
    float size = Rf(0, 1) * 0.16f + 0.1f;
    float life = Rf(0, 1) * 1.1f + 0.9f;
    Vector3 off;
    off.x = Rf(0, 1) * 5 - 2.5f;
    off.y = Rf(0, 1) * 3 - 1.5f;
    // dir only adds a push of 3 to 16 units per second; with the zero vector DamageSphere may
    // pass, the glints just scatter at random.
    off.z = Rf(0, 1) * 5 - 2.5f;
    Emit(pos + off, u * m + dir * a, life, size, 0, 30, 0.2f, Color{190, 235, 255, 255}, true);
  }
}

void BreakProp(Prop &p, Vector3 from, float force) {
  // There is no test for an already broken prop, so call this once per prop: a second call would
  // pay and spawn everything again.
  p.alive = false;
  // Aiming 0.2 above the prop's base tips the push slightly upward for a hit from ground level.
  Vector3 d = V3Norm(p.pos + Vector3{0, 0.2f, 0} - from);
  if (p.kind == 0) { // lamp post
    // Sizes are half extents: centred at 3 with 3.4 each way, the post reaches from just below the
    // ground to 6.4, close to the sparks at 6.
    Debris(p.pos + Vector3{0, 3, 0}, d * force + Vector3{0, 0.6f * force, 0}, {0.14f, 3.4f, 0.14f},
           Color{70, 74, 86, 255}, 3.5f, 0);
    Sparks(p.pos + Vector3{0, 6, 0}, 12, 10);
    AddMoney(6000, nullptr);
  } else if (p.kind == 1) { // hydrant: leaves a geyser
    gGeysers.push_back(Geyser{p.pos, GEYSER_TIME});
    Debris(p.pos + Vector3{0, 0.6f, 0}, d * force + Vector3{0, force, 0}, {0.26f, 0.42f, 0.26f},
           Color{214, 50, 40, 255}, 3, 0);
    AddMoney(9000, nullptr);
    SfxAt(SFX_CLANG, p.pos, 0.45f, 1.5f);
  } else { // tree: six leaf clumps, then the trunk
    for (int i = 0; i < 6; i++) {
      Vector3 vel = RandDir() * 8 + Vector3{0, 7, 0};
      Vector3 pos = p.pos + Vector3{0, 4, 0} + RandDir() * 1.5f;
      Debris(pos, vel, {0.5f, 0.4f, 0.5f}, p.col, 2.5f, 0);
    }
    Debris(p.pos + Vector3{0, 1.5f, 0}, d * force + Vector3{0, 7, 0}, {0.28f, 1.5f, 0.28f}, Color{90, 66, 44, 255},
           3, 0);
    AddMoney(2000, nullptr);
  }
}

void UpdateGeysers(float dt) {
  for (Geyser &g : gGeysers) {
    g.t -= dt;
    for (int i = 0; i < 3; i++) {
      float a = Rf(0, 1) * 0.4f + 0.3f;
      float l = Rf(0, 1) * 0.6f + 0.7f;
      Vector3 v;
      v.x = Rf(0, 1) * 2.8f - 1.4f;
      v.y = Rf(0, 1) * 8 + 16;
      v.z = Rf(0, 1) * 2.8f - 1.4f;
      // With gravity 26 and no drag, a start speed of 16 to 24 carries the water about 5 to 11
      // units up.
      Emit(g.pos + Vector3{0, 0.5f, 0}, v, l, a, 0.7f, 26, 0, Color{190, 225, 255, 191}, false);
    }
  }
  // Spent geysers go after the loop, since erasing inside it would invalidate the iteration.
  gGeysers.erase(std::remove_if(gGeysers.begin(), gGeysers.end(), [](const Geyser &g) { return g.t <= 0; }),
                 gGeysers.end());
}

void Explode(Vector3 pos, float s, bool hurtsHero) {
  // Fire: flames thrown upward and outward.
  int flames = (int)(26 * s);
  // The count scales with s and is cut to a whole number: s = 0.5 gives 13 flames.
  for (int i = 0; i < flames; i++) {
    Vector3 u = RandDir();
    // Folds downward directions up, so no flame is shot into the ground.
    u.y = std::fabs(u.y);
    Color col = Rf(0, 1) < 0.5f ? Color{255, 200, 80, 255} : Color{255, 110, 30, 255};
    float size = (Rf(0, 1) * 2.2f + 1.4f) * s;
    float life = Rf(0, 1) * 0.5f + 0.3f;
    float speed = Rf(0, 1) * 12 + 3;
    float off = Rf(0, 1) * 1.6f;
    // Negative gravity lets the flames rise while drag slows them.
    Emit(pos + u * off, u * speed * s, life, size, 5, -2, 2.4f, col, true);
  }
  // Smoke.
  int puffs = (int)(14 * s);
  for (int i = 0; i < puffs; i++) {
    Vector3 u = RandDir();
    float size = (Rf(0, 1) * 2 + 2) * s;
    float life = Rf(0, 1) * 2 + 1.6f;
    float speed = Rf(0, 1) * 5 + 1;
    Emit(pos + u, u * speed + Vector3{0, 5, 0}, life, size, 4, -1.2f, 1.1f, Color{44, 38, 44, 191}, false);
  }
  Sparks(pos, (int)(22 * s), 26);
  // The flash is a single resting particle that swells by 40 a second: at s = 1 from 14 to 22 in
  // its 0.2 seconds.
  Emit(pos, {0, 0, 0}, 0.2f, 14 * s, 40, 0, 0, Color{255, 230, 170, 255}, true);
  AddFlare(pos, 13 * s, Color{255, 190, 90, 255}, 0.32f, 4);
  // Shrapnel.
  for (int i = 0; i < 5; i++) {
    // Number, size and speed of the shrapnel do not depend on s.
    Vector3 size;
    size.x = Rf(0, 1) * 0.35f + 0.15f;
    size.y = 0.08f;
    size.z = Rf(0, 1) * 0.4f + 0.2f;
    Vector3 vel = RandDir() * 17 + Vector3{0, 9, 0};
    Vector3 p = pos + RandDir();
    Debris(p, vel, size, Color{40, 36, 38, 255}, 2.5f, 0);
  }
  // The hero's own blasts make friendly waves.
  AddWave(pos, 11 * s, 44, 0.7f * s, !hurtsHero);
  // A blast in the open street leaves buildings alone; one against a wall or in the air does not.
  bool hitsBuildings = pos.y > 0.8f || PointSolid(pos + Vector3{3, 0, 0}) || PointSolid(pos - Vector3{3, 0, 0}) ||
                       PointSolid(pos + Vector3{0, 0, 3}) || PointSolid(pos - Vector3{0, 0, 3});
  // At 0.8 or lower, one of the four points exactly 3 units away along x or z must be solid for
  // buildings to be hit. The radius is 4 units for s = 1, and the hit may start a collapse at
  // once.
  if (hitsBuildings) DamageSphere(pos, 4 * s, 20);
  SfxAt(SFX_EXPLOSION, pos, 0.95f, Rf(0, 1) * 0.3f + 0.85f);
  float D = V3Dist(H.pos, pos);
  AddShake(0.42f * s / (0.03f * D + 1));
  if (hurtsHero) {
    // Full damage anywhere inside the radius, with no falloff: 46 within 6.5 units at s = 1.
    if (D < 6.5f * s) HurtHero(46 * s);
  } else if (B.alive && V3Dist(pos, B.pos + Vector3{0, 10, 0}) < 16) {
    // Here s changes the damage but not the reach, which stays at 16 units from a point 10 above
    // B.pos.
    HurtBoss(9 * s);
  }
}
