// The fixed landmarks outside the city grid, the toys, island trees, hubcaps and side jobs.
// Nothing here draws from the generator: every world gets the same landmarks.
#include "world/world.h"
#include "claims/claims.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Builds the landmarks as cell grids and fills the lists of toys, hubs and jobs. NewShaped appends
// an empty grid to gB and its index to gExtra, a carve function switches cells on, and
// FinishShaped runs once the cells are set. The reference NewShaped returns points into gB, so it
// must not be used after the next building is added. GenLandmarks reads gBlockB to place hubs on
// city roofs, so the city has to be generated first.
Building &NewShaped(float x, float z, int nx, int nz, int floors, float cell, Color col, int type,
                    bool noCollapse, float cellValue) {
  Building b{};
  b.x = x;
  b.z = z;
  b.nx = nx;
  b.nz = nz;
  b.floors = floors;
  b.cell = cell;
  b.floorH = 4;
  b.cells.assign((size_t)nx * nz * floors, 0);
  b.col = col;
  b.shaped = true;
  b.noCollapse = noCollapse;
  b.type = type;
  b.cellValue = cellValue;
  gExtra.push_back((int)gB.size());
  gB.push_back(std::move(b));
  return gB.back();
}

namespace {

inline void Set(Building &b, int ix, int iy, int iz) { b.cells[CellIndex(b, ix, iy, iz)] = 1; }

void CarveStatue(Building &b) {
  for (int iy = 0; iy < b.floors; iy++)
    for (int iz = 0; iz < b.nz; iz++)
      for (int ix = 0; ix < b.nx; ix++) {
        // The grid is 13 by 13, so index 6 is the centre column and dx, dz run from -6 to 6.
        int dx = ix - 6, dz = iz - 6, ax = std::abs(dx), az = std::abs(dz);
        float r = std::sqrt((float)(dx * dx + dz * dz));
        bool on = false;
        if (iy <= 3) on = true;
        else if (iy == 4) on = ax <= 4 && az <= 4;
        else if (iy <= 17) {
          // The radius shrinks evenly with height, from 4.2 cells at layer 5 to 2.5 at layer 17.
          on = r <= ((float)(iy - 5) / 12.0f) * (-1.7f) + 4.2f;
          // At layer 11 the body radius is already 3.35, so column -4 lies outside it and has to
          // be added.
          if (iy >= 11 && dx == -4 && (dz == 0 || dz == 1)) on = true; // the arm
          if (iy <= 14 && iy >= 11 && dx == -5 && dz >= -1 && dz <= 2) on = true; // the tablet
        } else if (iy <= 19) on = ax <= 4 && az <= 2;
        else if (iy <= 22) on = r <= 1.6f;
        else if (iy == 23) on = ax <= 2 && az <= 2;
        else if (iy == 24) on = std::max(ax, az) == 2 && ((dx + dz) & 1) == 0;
        else if (iy == 26) on = dx >= 4 && dx <= 6 && az <= 1;
        // Column dx 5 touches the slab of layers 18 and 19, which ends at dx 4, and carries the 3
        // by 3 plate of layer 26.
        if (iy >= 18 && iy <= 25 && dx == 5 && dz == 0) on = true; // torch arm
        if (on) Set(b, ix, iy, iz);
      }
}

void CarveBridge(Building &b) {
  for (int iz = 0; iz < b.nz; iz++)
    for (int ix = 0; ix < b.nx; ix++) Set(b, ix, 3, iz);
  // Full-height columns stand at ix 0, 5, 10 and 15 along both long edges; the middle row iz 1
  // holds nothing but the deck.
  for (int ix = 0; ix < b.nx; ix += 5)
    for (int iz = 0; iz < b.nz; iz += 2)
      for (int iy = 0; iy < b.floors; iy++) Set(b, ix, iy, iz);
}

void CarveShip(Building &b) {
  for (int iz = 0; iz < b.nz; iz++)
    for (int ix = 0; ix < b.nx; ix++) {
      // e is 5, 3, 1, 1, 3, 5 across the six columns, so the bow rows iz 0, 1 and 2 are 2, 4 and 6
      // cells wide.
      int e = std::abs(2 * ix - 5);
      bool stern = iz >= 16 && ix >= 1 && ix <= 4;
      for (int iy = 0; iy <= 2; iy++)
        if (iz >= 3 || e <= 2 * iz + 1) Set(b, ix, iy, iz);
      // Rows 5, 8, 11 and 14 stay empty and split the cargo into blocks.
      for (int iy = 3; iy <= 4; iy++)
        if ((iz >= 3 && iz <= 15 && iz % 3 != 2) || stern) Set(b, ix, iy, iz);
      for (int iy = 5; iy <= 6; iy++)
        if (stern) Set(b, ix, iy, iz);
    }
}

void CarveStadium(Building &b) {
  for (int iz = 0; iz < b.nz; iz++)
    for (int ix = 0; ix < b.nx; ix++) {
      // e counts cells to the nearest outer edge. The ring is 3 cells thick in layers 0 and 1, 2
      // in layers 2 and 3, and 1 above; the tunnels cut just the lowest two layers.
      int e = std::min(std::min(ix, 33 - ix), std::min(iz, 21 - iz));
      bool tunnel = ix >= 15 && ix <= 18 && (iz <= 2 || iz >= 19);
      for (int iy = 0; iy < b.floors; iy++) {
        bool on = iy <= 1 ? (e <= 2 && !tunnel) : iy <= 3 ? e <= 1 : e == 0;
        if (on) Set(b, ix, iy, iz);
      }
    }
}

void CarveFort(Building &b) {
  for (int iz = 0; iz < b.nz; iz++)
    for (int ix = 0; ix < b.nx; ix++) {
      if (!(ix == 0 || ix == 29 || iz == 0 || iz == 29)) continue;
      for (int iy = 0; iy < b.floors; iy++) {
        // The opening is four cells wide and two high; layer 2 still spans it.
        bool gate = ix == 29 && iz >= 13 && iz <= 16 && iy <= 1;
        if (!gate) Set(b, ix, iy, iz);
      }
    }
}

void CarveBarracks(Building &b) {
  for (int iz = 0; iz < b.nz; iz++)
    for (int ix = 0; ix < b.nx; ix++) {
      // The roof covers the whole footprint while the walls below follow the rim, which leaves a
      // hollow room.
      Set(b, ix, 3, iz);
      bool wall = ix == 0 || ix == 6 || iz == 0 || iz == 3;
      bool door = ix == 6 && (iz == 1 || iz == 2);
      if (wall && !door)
        for (int iy = 0; iy <= 2; iy++) Set(b, ix, iy, iz);
    }
}

void CarveMountain(Building &b) {
  for (int iz = 0; iz < b.nz; iz++)
    for (int ix = 0; ix < b.nx; ix++) {
      float fx = ix - 12.5f, fz = iz - 12.5f;
      float r = std::sqrt(fx * fx + fz * fz);
      float m = 1.02f - r / 13.0f;
      if (m < 0) continue;
      float k = std::max(1.0f - r / 13.0f, 0.0f);
      float base = (float)(26.0 * Pow((double)std::min(m, 1.0f), 1.25));
      // The noise is scaled by k, which falls to 0 at radius 13, so the bumps fade out towards the
      // foot.
      float noise = Sin(0.9f * ix) * Cos(0.7f * iz) * 1.6f + Sin(0.31f * ix + 0.47f * iz) * 1.3f;
      int h = (int)(noise * k + base);
      if (h <= 0) continue;
      int top = std::min(h, b.floors);
      for (int iy = 0; iy < top; iy++) Set(b, ix, iy, iz);
    }
  // Clearing has to follow the column fill above, which would otherwise close the passages again.
  auto clear = [&](int ix, int iy, int iz) { b.cells[CellIndex(b, ix, iy, iz)] = 0; };
  for (int iz = 13; iz <= 25; iz++)
    for (int ix = 12; ix <= 13; ix++)
      for (int iy = 0; iy <= 1; iy++) clear(ix, iy, iz); // tunnel from the city side
  for (int iz = 11; iz <= 14; iz++)
    for (int ix = 10; ix <= 15; ix++)
      for (int iy = 0; iy <= 2; iy++) clear(ix, iy, iz); // the chamber
}

void CarveDome(Building &b) {
  int n = b.nx, h = b.floors;
  float c = (n - 1) / 2.0f;
  for (int iz = 0; iz < b.nz; iz++)
    for (int ix = 0; ix < b.nx; ix++) {
      float dist = std::sqrt((ix - c) * (ix - c) + (iz - c) * (iz - c));
      // For n = 5 and h = 3 the centre gives 4.095, cut to 3; at distance 1 it gives 2.5, so 2
      // cells; at distance 2 it gives 0.975, so none.
      int k = (int)((1.05f - dist / (n / 2.0f)) * h * 1.3f);
      k = std::min(k, h);
      for (int iy = 0; iy < k; iy++) Set(b, ix, iy, iz);
    }
}

struct LandmarkDef {
  float x, z;
  int nx, nz, floors;
  float cell;
  Color col;
  int type;
  bool noCollapse;
  float cellValue;
  void (*carve)(Building &);
};

// The carve functions hold literal sizes, such as 33 and 21 in CarveStadium for a 34 by 22 grid,
// so a change of nx or nz here needs the same change there.
const LandmarkDef LANDMARKS[8] = {
    {400, -26, 13, 13, 27, 4, {92, 172, 142, 255}, 2, false, 300000, CarveStatue},
    {262, -9, 17, 3, 8, 6, {196, 72, 50, 255}, 0, true, 200000, CarveBridge},
    {326, 100, 6, 20, 7, 5, {150, 40, 40, 255}, 3, false, 180000, CarveShip},
    {-102, 340, 34, 22, 6, 6, {170, 164, 156, 255}, 4, false, 90000, CarveStadium},
    {-496, -90, 30, 30, 3, 6, {120, 124, 110, 255}, 0, true, 30000, CarveFort},
    {-468, -56, 7, 4, 4, 6, {104, 114, 92, 255}, 0, false, 400000, CarveBarracks},
    {-468, 30, 7, 4, 4, 6, {104, 114, 92, 255}, 0, false, 400000, CarveBarracks},
    {40, -556, 26, 26, 24, 10, {122, 106, 98, 255}, 1, true, 2000, CarveMountain},
};

// The last entry falls in cell (13, 0, 13) of the mountain, inside the chamber that CarveMountain
// clears; moving either one alone could put the hub in rock.
const Vector3 FIXED_HUBS[12] = {{446, 111, 0},     {474, 2.5f, -30},   {341, 38, 185},  {313, 19, 0},
                                {0, 2.5f, 406},    {96, 27, 466},      {-446, 19, 44},  {-336, 2.5f, -70},
                                {-154, 2.5f, -410}, {-120, 9, -376},   {170, 100, -426}, {170, 2.5f, -426}};
const Vector3 MOON_HUBS[6] = {{6088, 82.5f, -92}, {5820, 2.5f, 120}, {6210, 2.5f, 120},
                              {6020, 2.5f, -220}, {6000, 150, 0},    {5870, 2.5f, -140}};

struct JobDef { const char *name; float x, z; int goal, count; float time; };
// The goal number 4 is the one ToyHit compares with before it raises gJobTally.
const JobDef JOBS[6] = {
    {"TOTAL 8 CARS", -16, -16, 0, 8, 22},
    {"CONDEMN 2 BUILDINGS", 24, 32, 1, 2, 45},
    {"FLATTEN 10 SOLDIERS", -346, 0, 2, 10, 35},
    {"STAY AIRBORNE 10 SECONDS", -40, 376, 3, 10, 30},
    {"SCRAP 12 CARS", -84, -340, 0, 12, 28},
    {"PUNT THE DUCK 3 TIMES", 374, -20, 4, 3, 40},
};

} // namespace

void GenLandmarks() {
  // These lists are emptied here because ResetWorld leaves them alone; GenIslands appends its hubs
  // afterwards, so clearing later would lose them.
  gToys.clear();
  gHubs.clear();
  gJobs.clear();

  for (const LandmarkDef &d : LANDMARKS) {
    Building &b = NewShaped(d.x, d.z, d.nx, d.nz, d.floors, d.cell, d.col, d.type, d.noCollapse, d.cellValue);
    d.carve(b);
    FinishShaped(b);
  }

  for (int i = 0; i <= 6; i++) {
    // Angle and distance grow together, so the domes spiral out from (6000, 0), from 90 to 222
    // units. The point is the corner of the footprint, not its middle.
    float a = 0.9f * i + 0.4f, d = 22.0f * i + 90;
    int n = i % 3 + 5, h = i % 5 + 3;
    Building &b = NewShaped(6000 + Sin(a) * d, Cos(a) * d, n, n, h, 8, Color{150, 150, 156, 255}, 5,
                            false, 60000);
    CarveDome(b);
    FinishShaped(b);
  }

  // The moon tower is an ordinary window-textured block, found through gExtra like the rest.
  Building t{};
  t.x = 6070;
  t.z = -110;
  t.nx = t.nz = 6;
  t.floors = 20;
  t.cell = 6;
  t.floorH = 4;
  // 720 is 6 * 6 * 20 and base 36 is one floor; these literals must change along with nx, nz and
  // floors, since cells are indexed by those.
  t.cells.assign(720, 1);
  t.col = Color{226, 226, 236, 255};
  t.winA = 0.25f;
  t.winB = 0.5f;
  t.pristine = true;
  t.left = t.total = 720;
  t.base = 36;
  t.cellValue = 500000;
  gExtra.push_back((int)gB.size());
  gB.push_back(std::move(t));

  // The four toys, at rest at their homes.
  const struct { int kind; Vector3 pos; float r; } TOYS[4] = {
      {0, {0, 5, 406}, 5}, {1, {326, 7, -110}, 7}, {2, {386, 3, 40}, 3}, {3, {5950, 6, -30}, 6}};
  for (const auto &d : TOYS) {
    Toy t{};
    t.kind = d.kind;
    t.pos = t.home = d.pos;
    t.r = d.r;
    gToys.push_back(t);
  }

  for (int i = 0; i <= 9; i++) {
    Prop p{};
    p.alive = true;
    p.kind = 3;
    // Ten steps of 0.63 radians nearly close a circle. Its radius of 58 keeps the trees within the
    // 72 units that ToySurface treats as land.
    p.pos = V3(426 + 58 * Sin(0.63f * i), 0, 58 * Cos(0.63f * i));
    p.col = Color{70, 140, 80, 255};
    gProps.push_back(p);
  }

  for (const Vector3 &p : FIXED_HUBS) gHubs.push_back(Hub{p, false});

  for (int q = 0; q <= 3; q++) {
    int bx = 2 * q;
    // Alternate columns start at row 0 or 1, giving a staggered pattern of 16 blocks. Block (4, 4)
    // is always a park and has no buildings, so at most 15 roofs get a hub.
    for (int bz = q % 2; bz <= 7; bz += 2) {
      const std::vector<int> &list = gBlockB[bx][bz];
      if (list.empty()) continue;
      int best = list[0];
      for (int i : list)
        if (gB[i].floors > gB[best].floors) best = i;
      const Building &b = gB[best];
      gHubs.push_back(Hub{V3(b.x + b.nx * b.cell * 0.5f, b.floors * b.floorH + 2.5f, b.z + b.nz * b.cell * 0.5f), false});
    }
  }

  for (int k = 0; k <= 2; k++) gHubs.push_back(Hub{V3((2 * k + 1.5f) * 64 - 256, 2.5f, -264.0f - 3 * k), false});
  for (const Vector3 &p : MOON_HUBS) gHubs.push_back(Hub{p, false});

  for (const JobDef &j : JOBS) gJobs.push_back(Job{V3(j.x, 0, j.z), j.name, j.goal, j.count, j.time, false});
}
