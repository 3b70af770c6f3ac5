// Solid-geometry and road queries: only building cells block anything.
#include "world/world.h"
#include "hero/hero.h"
#include <cmath>

// Inside a standing cell of a standing building? Landmarks are tried only outside the city square.
static inline bool SolidIn(const Building &b, Vector3 p) {
  if (b.state != 0) return false;
  float dx = p.x - b.x, dz = p.z - b.z;
  if (!(dx >= 0 && dx < b.nx * b.cell && dz >= 0 && dz < b.nz * b.cell && p.y < b.floors * b.floorH)) return false;
  int ix = (int)(dx / b.cell), iz = (int)(dz / b.cell), iy = (int)(p.y / b.floorH);
  // The indices are checked again because dividing a dx just under the width can round up to nx,
  // which would read past the row.
  if (ix < 0 || ix >= b.nx || iz < 0 || iz >= b.nz || iy < 0 || iy >= b.floors) return false;
  return b.cells[CellIndex(b, ix, iy, iz)] != 0;
}

bool PointSolid(Vector3 p) {
  if (p.y < 0) return false;
  float fx = std::floor((p.x + 256) / 64), fz = std::floor((p.z + 256) / 64);
  bool city = fx >= 0 && fx <= 7 && fz >= 0 && fz <= 7;
  // One block list is enough inside the city; for example x = -100 gives 156 / 64, so column 2.
  const std::vector<int> &list = city ? gBlockB[(int)fx][(int)fz] : gExtra;
  const Building *bs = gB.data();
  for (int i : list)
    if (SolidIn(bs[i], p)) return true;
  return false;
}

bool HeroBlocked(Vector3 p) {
  float s = H.scale;
  // At scale 1 the four corners 1.3 units out are probed at heights 0.5, 2.4 and 4.3. A hero
  // scaled to 0.5 units or less is never blocked.
  float h = 4.6f * s, w = 1.3f * s;
  if (h <= 0.5f) return false;
  for (float y = 0.5f; y < h; y += 1.9f) {
    if (PointSolid(V3(p.x + w, p.y + y, p.z + w))) return true;
    if (PointSolid(V3(p.x - w, p.y + y, p.z + w))) return true;
    if (PointSolid(V3(p.x + w, p.y + y, p.z - w))) return true;
    if (PointSolid(V3(p.x - w, p.y + y, p.z - w))) return true;
  }
  return false;
}

bool OnIsland(Vector3 p, float *top) {
  for (const Island &is : gIslands) {
    float dx = p.x - is.x, dz = p.z - is.z;
    // The band reaches from 5 units below the lawn to 0.25 above it; top may be null when the
    // height is not needed.
    if (std::sqrt(dx * dx + dz * dz) < is.r && p.y > is.top - 5 && p.y <= is.top + 0.25f) {
      if (top) *top = is.top;
      return true;
    }
  }
  return false;
}

void RoadPoint(Vector3 &pos, float &yaw) {
  uint32_t a = Rnd();
  float c = (float)(a % 9) * 64 - 256;
  // The side of the road also decides the heading, so the two lanes face opposite ways. Either
  // branch costs four draws.
  float o = Rf(0, 1) >= 0.5f ? -4.5f : 4.5f;
  float s = Rf(0, 1) * 512 - 256;
  const float PI = 3.14159265f;
  if (Rf(0, 1) >= 0.5f) {
    pos = V3(s, 0, c + o);
    yaw = o > 0 ? PI / 2 : -PI / 2;
  } else {
    pos = V3(c + o, 0, s);
    yaw = o <= 0 ? PI : 0;
  }
}
