// Voxel buildings: damage by sphere, support check, collapse start.
#include "destruction/destruction.h"
#include "world/world.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include <algorithm>
#include <cmath>

// Carves spheres out of voxel buildings and decides what the loss leads to. DamageSphere clears
// the touched cells, pays for them and throws debris; each building hit then either starts to
// collapse or goes through SupportCheck, which drops cells cut off from the ground. StartCollapse
// only changes the state and picks a lean, and UpdateBuildings does the sinking over the following
// frames. The decision compares left and the ground floor count with total and base, so left must
// change whenever a cell is cleared.
int gBldDone = 0;

void FinishShaped(Building &b) {
  // Ground floor cells come first in the array, so an index below nx * nz is on floor 0.
  int n = 0, g = 0, per = b.nx * b.nz;
  for (size_t i = 0; i < b.cells.size(); i++)
    if (b.cells[i]) {
      n++;
      if ((int)i < per) g++;
    }
  b.left = b.total = n;
  b.base = b.floors > 0 ? g : 0;
}

namespace {

// Work space of the support check, sized for the largest landmark (the mountain, 16224 cells);
// grown only if a bigger building ever appears.
std::vector<uint8_t> sMark(16384);
std::vector<int> sStack(16384);

inline unsigned char Clamp255(float v) { return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v); }

// Offset drawn until 0.1 < |v| <= 1: spreads the two chunks of a cell around its centre.
Vector3 DrawBallOffset() {
  for (;;) {
    Vector3 v{Rf(0, 1) * 2 - 1, Rf(0, 1) * 2 - 1, Rf(0, 1) * 2 - 1};
    float l = V3Len(v);
    // The lower bound keeps v long enough for DamageSphere to divide by its length.
    if (l > 0.1f && l <= 1) return v;
  }
}

void StartCollapse(Building &b) {
  // State 1 hides the building from DamageSphere and hands it to UpdateCollapse, so this runs once
  // per building.
  b.state = 1;
  b.fallT = 0;
  float m = b.shaped ? 4.0f : 1.0f;
  // CollapseMatrix turns the tilt into 42 degrees per unit and second: 0.05 leans 2.1 degrees a
  // second, and a shaped building up to four times that.
  b.tiltX = (Rf(0, 1) * 0.1f - 0.05f) * m;
  b.tiltZ = (Rf(0, 1) * 0.1f - 0.05f) * m;
  b.pristine = false;
  gBldDone += 1;
  float cx = b.x + b.nx * b.cell / 2, cz = b.z + b.nz * b.cell / 2, h = b.floors * b.floorH / 2;
  Vector3 mid = V3(cx, h, cz);
  Combo(5, mid);
  AddFlare(V3(cx, 4, cz), 44, Color{255, 210, 150, 255}, 0.6f, 6);
  Cash(V3(cx, 6, cz), 40);
  // Paid on the cell count at generation, so cells shot away earlier count again here.
  AddMoney((double)b.total * 120000.0, "BUILDING");
  bool big = b.floors > 14;
  Say(big ? "KRRRAAASH!!" : "KRASH!", V3(cx, std::min(b.floors * b.floorH, 34.0f), cz), big ? 170.0f : 120.0f,
      Color{255, 150, 40, 255});
  SfxAt(SFX_HUGE_BOOM, mid, 1.2f, 1.0f);
  float D = V3Dist(H.pos, mid);
  // The shake halves at 100 units: 0.8 / (100 * 0.01 + 1) = 0.4.
  AddShake(0.8f / (D * 0.01f + 1));
  H.rage = std::min(H.rage + 12.0f, 100.0f);
}

// Every standing cell must reach a standing ground cell through shared faces; the rest fall.
void SupportCheck(Building &b) {
  // Flood fill from the standing ground cells; whatever it does not mark has lost its support.
  const int nx = b.nx, nz = b.nz, ny = b.floors, per = nx * nz;
  const size_t n = b.cells.size();
  if (sMark.size() < n) sMark.resize(n);
  // A cell is marked as it is pushed, so it enters the stack at most once and n entries are
  // enough.
  if (sStack.size() < n) sStack.resize(n);
  std::fill(sMark.begin(), sMark.begin() + n, 0);
  uint8_t *cells = b.cells.data();
  uint8_t *mark = sMark.data();
  int *stack = sStack.data();
  int sp = 0;
  for (int ix = 0; ix < nx; ix++)
    for (int iz = 0; iz < nz; iz++) {
      int i = ix + nx * iz;
      if (cells[i]) {
        mark[i] = 1;
        stack[sp++] = i;
      }
    }
  while (sp > 0) {
    int i = stack[--sp];
    // Inverse of CellIndex. With nx = 4 and nz = 3, index 30 gives floor 2, rest 6, iz 1, ix 2.
    int iy = i / per, rem = i - iy * per, iz = rem / nx, ix = rem - iz * nx;
    auto visit = [&](int j) {
      if (cells[j] && !mark[j]) {
        mark[j] = 1;
        stack[sp++] = j;
      }
    };
    // Without the edge tests, i + 1 at the end of a row would wrap to the first cell of the next
    // row.
    if (ix + 1 < nx) visit(i + 1);
    if (ix > 0) visit(i - 1);
    if (iy + 1 < ny) visit(i + per);
    if (iy > 0) visit(i - per);
    if (iz + 1 < nz) visit(i + nx);
    if (iz > 0) visit(i - nx);
  }
  for (size_t i = (size_t)per; i < n; i++) { // the ground floor is always marked
    if (!cells[i] || mark[i]) continue;
    int iy = (int)i / per, rem = (int)i - iy * per, iz = rem / nx, ix = rem - iz * nx;
    cells[i] = 0;
    // Fallen cells earn no money, but the lower count weighs in the next time a hit destroys a
    // cell here.
    b.left -= 1;
    Vector3 p = V3(b.x + (ix + 0.5f) * b.cell, (iy + 0.5f) * b.floorH, b.z + (iz + 0.5f) * b.cell);
    float vx = Rf(0, 1) * 6 - 3;
    float vy = Rf(0, 1) * 4 - 2;
    float vz = Rf(0, 1) * 6 - 3;
    Color k;
    if (b.shaped)
      k = CellColor(b, ix, iy, iz);
    else
      k = Color{(unsigned char)(b.col.r * 0.85f), (unsigned char)(b.col.g * 0.85f), (unsigned char)(b.col.b * 0.85f),
                b.col.a};
    Debris(p, V3(vx, vy, vz), V3(0.43f * b.cell, 1.7f, 0.43f * b.cell), k, 6, 0);
  }
}

} // namespace

int DamageSphere(Vector3 c, float r, float force) {
  int total = 0;
  for (size_t bi = 0; bi < gB.size(); bi++) {
    Building &b = gB[bi];
    if (b.state != 0) continue;
    if (c.x + r < b.x) continue;
    if (b.x + b.nx * b.cell < c.x - r) continue;
    if (c.z + r < b.z) continue;
    if (b.z + b.nz * b.cell < c.z - r) continue;
    if (b.floors * b.floorH < c.y - r) continue;
    // The cell range covers the sphere's bounding box, clipped to the building.
    int y0 = std::max(0, (int)std::floor((c.y - r) / b.floorH));
    int y1 = std::min(b.floors - 1, (int)std::floor((c.y + r) / b.floorH));
    // A sphere wholly below the ground ends here: floor gives y1 = -1, where a plain cast could
    // round up to 0.
    if (y1 < y0) continue;
    int x0 = std::max(0, (int)std::floor((c.x - r - b.x) / b.cell));
    int x1 = std::min(b.nx - 1, (int)std::floor((c.x + r - b.x) / b.cell));
    int z0 = std::max(0, (int)std::floor((c.z - r - b.z) / b.cell));
    int z1 = std::min(b.nz - 1, (int)std::floor((c.z + r - b.z) / b.cell));
    int lost = 0;
    const float hc = b.cell / 2;
    for (int iy = y0; iy <= y1; iy++)
      for (int iz = z0; iz <= z1; iz++)
        for (int ix = x0; ix <= x1; ix++) {
          int idx = CellIndex(b, ix, iy, iz);
          if (!b.cells[idx]) continue;
          Vector3 p = V3(b.x + (ix + 0.5f) * b.cell, (iy + 0.5f) * b.floorH, b.z + (iz + 0.5f) * b.cell);
          // q is the point of the cell's box nearest to the centre, so a cell is hit as soon as
          // the sphere touches it, not only when its middle is inside.
          Vector3 q = V3(std::clamp(c.x, p.x - hc, p.x + hc), std::clamp(c.y, p.y - 2, p.y + 2),
                         std::clamp(c.z, p.z - hc, p.z + hc));
          if (V3Len(q - c) > r) continue;
          Color k = b.shaped ? CellColor(b, ix, iy, iz) : b.col;
          lost++;
          b.cells[idx] = 0;
          b.left -= 1;
          Vector3 pc = p - c;
          float pl = V3Len(pc);
          // A sphere centred on the cell has no outward direction; the zero vector avoids the
          // division and leaves the chunks only their lift.
          Vector3 d = pl <= 0.00001f ? V3(0, 0, 0) : pc / pl;
          for (int j = 0; j < 2; j++) {
            float u = Rf(0, 1);
            Color ck;
            if (b.shaped || Rf(0, 1) >= 0.2f) {
              float m = Rf(0, 1) * 0.3f + 0.7f;
              ck = Color{(unsigned char)(k.r * m), (unsigned char)(k.g * m), (unsigned char)(k.b * m), k.a};
            } else {
              ck = Color{60, 70, 90, 255};
            }
            float sx = Rf(0, 1) * 0.9f + 0.4f;
            float sy = Rf(0, 1) * 0.6f + 0.3f;
            float sz = Rf(0, 1) * 0.9f + 0.4f;
            float lift = Rf(0, 1) * 7 + 2;
            // Between 40 and 100 percent of force: 8 to 20 for the force of 20 that Explode
            // passes.
            float s = Rf(0, 1) * (force - 0.4f * force) + 0.4f * force;
            Vector3 vel = d * s + V3(0, lift, 0);
            Vector3 v = DrawBallOffset();
            Vector3 pos = p + v * (1.5f / V3Len(v));
            Debris(pos, vel, V3(sx, sy, sz), ck, 2 + 2 * u, 0);
          }
          Color dc{Clamp255(k.r + (180 - k.r) * 0.5f), Clamp255(k.g + (160 - k.g) * 0.5f),
                   Clamp255(k.b + (150 - k.b) * 0.5f), Clamp255(k.a + (255 - k.a) * 0.5f)};
          Dust(p, 2, 2.5f, 5.0f, 4.5f, dc);
          if (!b.shaped) Glass(p, d, 5);
        }
    if (lost <= 0) continue;
    b.pristine = false;
    total += lost;
    AddMoney((double)lost * b.cellValue, (lost > 9 && !b.shaped) ? "OFFICE SPACE" : nullptr);
    SfxAt(SFX_GLASS, c, 0.5f, 1.0f);
    SfxAt(SFX_CRUNCH, c, 0.65f, 0.7f);
    if (b.state == 0 && b.left > 0) {
      int g = 0, per = b.nx * b.nz;
      for (int i = 0; i < per; i++) g += b.cells[i] != 0;
      // Exact percentages: 45 % of the ground floor or fewer, under 42 % of all cells.
      if (!b.noCollapse && (g * 100 <= 45 * b.base || b.left * 100 < 42 * b.total))
        StartCollapse(b);
      else
        SupportCheck(b);
    }
  }
  return total;
}

void ResetDestruction() {
  gGeysers.clear();
  gSlabs.clear();
  gCraters.clear();
  // The overwrite indices restart with the emptied lists, so that slot 0 is again the oldest once
  // they refill.
  gSlabI = 0;
  gCraterI = 0;
  for (DebrisPiece &d : gD) d.active = false;
  gBldDone = 0;
}
