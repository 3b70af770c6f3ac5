// Collapsing buildings, rubble slabs and ground craters.
#include "destruction/destruction.h"

#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "world/world.h"

#include <algorithm>

// Sinks the buildings that StartCollapse has put in state 1 and keeps the rubble slabs and
// craters. UpdateBuildings runs the geysers, then UpdateCollapse for each falling building, which
// advances fallT and sheds dust and chunks. Sink depth and CollapseMatrix both derive from fallT,
// so the drawn building and the simulated one stay together. Once the roof is deep enough, the
// state becomes 2 and slabs take the building's place. Slabs and craters fill capped lists first
// and then replace the oldest entry.
static std::vector<Slab> ReservedSlabs() { std::vector<Slab> v; v.reserve(MAX_SLABS); return v; }
static std::vector<Crater> ReservedCraters() { std::vector<Crater> v; v.reserve(MAX_CRATERS); return v; }

std::vector<Slab> gSlabs = ReservedSlabs();
int gSlabI = 0;
std::vector<Crater> gCraters = ReservedCraters();
int gCraterI = 0;

void AddSlab(Vector3 pos, Vector3 size, Vector3 rot, Color col) {
  Slab s{pos, size, rot, col, MAt(pos, rot)};
  if ((int)gSlabs.size() < MAX_SLABS) {
    gSlabs.push_back(s);
  } else {
    // The index stays at 0 while the list fills, so the first slab replaced is the oldest.
    gSlabs[gSlabI] = s;
    gSlabI = (gSlabI + 1) % MAX_SLABS;
  }
}

bool AddCrater(Vector3 pos, float r, bool overwrite) {
  if ((int)gCraters.size() < MAX_CRATERS) {
    gCraters.push_back(Crater{pos, r});
    return true;
  }
  if (!overwrite) return false;
  gCraters[gCraterI] = Crater{pos, r};
  gCraterI = (gCraterI + 1) % MAX_CRATERS;
  return true;
}

// Solves CollapseSink(t) = height + 2, the depth at which UpdateCollapse ends the fall: height 17
// gives sqrt(19 / 4.75) = 2 seconds.
float CollapseFallTime(float height) { return std::sqrt((height + 2) / 4.75f); }

Matrix CollapseMatrix(const Building &b) {
  float t = b.fallT;
  float j = 0.14f * Sin(34 * t);
  float cx = b.x + b.nx * b.cell / 2, cz = b.z + b.nz * b.cell / 2;
  const float deg = 3.14159265f / 180;
  Matrix m = MatTranslate(cx + j, -CollapseSink(t), cz - 0.6f * j);
  // The lean grows with time: a tilt of 0.05 after 2 seconds is 0.05 * 2 * 42 = 4.2 degrees.
  m = MatMul(m, MatRotateX(b.tiltX * t * 42 * deg));
  m = MatMul(m, MatRotateZ(b.tiltZ * t * 42 * deg));
  // Moves the footprint's centre to the origin first, so the building leans about its own middle
  // and not about the world origin.
  return MatMul(m, MatTranslate(-cx, 0, -cz));
}

static unsigned char Toward(unsigned char c, float target, float k) {
  float v = c + (target - c) * k;
  // Clamped before the cast, because converting an out-of-range float to unsigned char is
  // undefined.
  return (unsigned char)std::min(255.0f, std::max(0.0f, v));
}

static Color Shade(Color c, float k) {
  return Color{(unsigned char)std::min(255.0f, c.r * k), (unsigned char)std::min(255.0f, c.g * k),
               (unsigned char)std::min(255.0f, c.b * k), c.a};
}

static void UpdateCollapse(Building &b, float dt) {
  float W = b.nx * b.cell, D = b.nz * b.cell, Ht = b.floors * b.floorH;
  float hx = W / 2, hz = D / 2, cx = b.x + hx, cz = b.z + hz;
  b.fallT += dt;
  float s = CollapseSink(b.fallT);

  // Dust rolling out from the foot of the walls.
  Color dustCol = {Toward(b.col.r, 190, 0.65f), Toward(b.col.g, 170, 0.65f), Toward(b.col.b, 155, 0.65f), 204};
  for (int i = 0; i < 3; i++) {
    // g picks one of two opposite walls, q the place along it, and r3 which pair of walls, so
    // puffs start on the outline of the footprint.
    float g = Rf(0, 1) >= 0.5f ? 1.0f : -1.0f;
    float q = Rf(0, 1) * 2 - 1;
    float r3 = Rf(0, 1);
    float py = Rf(0, 1) * 2;
    Vector3 p = r3 >= 0.5f ? Vector3{cx + g * hx, py, cz + q * hz} : Vector3{cx + q * hx, py, cz + g * hz};
    Vector3 u = V3Norm(Vector3{p.x - cx, 0.15f, p.z - cz});
    float a = Rf(0, 1) * 4 + 4;
    float l = Rf(0, 1) * 2.1f + 1.5f;
    float lift = Rf(0, 1) * 9 + 2;
    float v = Rf(0, 1) * 22 + 10;
    Emit(p, u * v + Vector3{0, lift, 0}, l, a, 8, -0.5f, 1.25f, dustCol, false);
  }

  // Chunks breaking off the part still above ground.
  if (Rf(0, 1) < 22 * dt) {
    // Over the last 2 units of sinking the roof is below ground and Ht - s is negative; the clamp
    // keeps chunks from starting underground.
    float e = std::max(Ht - s, 0.0f);
    Vector3 p;
    p.x = Rf(0, 1) * 2 * hx - hx + cx;
    p.y = (Rf(0, 1) * 0.9f + 0.1f) * e;
    p.z = Rf(0, 1) * 2 * hz - hz + cz;
    float k = Rf(0, 1) * 0.3f + 0.7f;
    Vector3 size;
    size.x = Rf(0, 1) * 1.3f + 0.5f;
    size.y = Rf(0, 1) * 0.8f + 0.4f;
    size.z = Rf(0, 1) * 1.3f + 0.5f;
    Vector3 vel;
    vel.x = Rf(0, 1) * 18 - 9;
    vel.y = Rf(0, 1) * 9 - 3;
    vel.z = Rf(0, 1) * 18 - 9;
    Debris(p, vel, size, Shade(b.col, k), 3, 0);
    Glass(p, V3Norm(Vector3{p.x - cx, 0, p.z - cz}), 3);
  }

  float dh = V3DistXZ(H.pos, Vector3{cx, 0, cz});
  // Raised to a minimum rather than added to, so a long fall holds the shake without piling it up
  // frame by frame.
  gShake = std::max(gShake, 0.32f / (0.012f * dh + 1));

  // Foot units in the footprint (and a 2-unit margin) are flung.
  for (Foe &f : gFoes) {
    // Skipping ragdolls means a foe is thrown once, not again on every frame of the fall.
    if (!f.alive || f.ragdoll) continue;
    if (f.pos.x > b.x - 2 && f.pos.x < b.x + W + 2 && f.pos.z > b.z - 2 && f.pos.z < b.z + D + 2) {
      float vx = Rf(0, 1) * 40 - 20;
      float vz = Rf(0, 1) * 40 - 20;
      FoeRag(f, Vector3{vx, 18, vz});
    }
  }

  if (s > Ht + 2) {
    // State 2 ends these updates, so the rubble below is scattered only once.
    b.state = 2;
    // Three slabs per ground cell up to 40: a 4 by 3 footprint gets 36, a 5 by 5 one gets 40.
    int n = std::min(3 * b.nx * b.nz, 40);
    for (int i = 0; i < n; i++) {
      Vector3 p, size, rot;
      p.x = Rf(0, 1) * (W + 4) - 2 + b.x;
      p.y = Rf(0, 1) * 1.4f + 0.2f;
      p.z = Rf(0, 1) * (D + 4) - 2 + b.z;
      size.x = Rf(0, 1) * 2.1f + 1.1f;
      size.y = Rf(0, 1) * 0.7f + 0.4f;
      size.z = Rf(0, 1) * 2.1f + 1.1f;
      rot.x = Rf(0, 1) * 0.8f - 0.4f;
      rot.y = Rf(0, 1) * 6;
      rot.z = Rf(0, 1) * 0.8f - 0.4f;
      float k = Rf(0, 1) * 0.3f + 0.55f;
      AddSlab(p, size, rot, Shade(b.col, k));
    }
    AddWave(Vector3{cx, 0, cz}, std::max(W, D) + 16, 34, 0.55f, true);
    Dust(Vector3{cx, 1, cz}, 26, std::max(hx, hz), 22, 7, Color{176, 150, 136, 255});
  }
}

void UpdateBuildings(float dt) {
  UpdateGeysers(dt);
  for (Building &b : gB)
    if (b.state == 1) UpdateCollapse(b, dt);
}
