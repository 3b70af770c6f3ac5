// Helpers for tests that build small worlds by hand.
#pragma once
#include "world/world.h"
#include "claims/claims.h"
#include <vector>

// An empty world: no buildings, blocks, props or islands.
inline void ClearWorld() {
  gWorldGen++;
  gB.clear();
  gExtra.clear();
  for (auto &row : gBlockB)
    for (auto &l : row) l.clear();
  gProps.clear();
  gIslands.clear();
  gHubs.clear();
}

// A standing building with every cell set; registered in a city block or as a landmark.
inline Building &AddTestBuilding(float x, float z, int nx, int nz, int floors, float cell = 6, bool landmark = false,
                                 bool shaped = false) {
  Building b{};
  b.x = x;
  b.z = z;
  b.nx = nx;
  b.nz = nz;
  b.floors = floors;
  b.cell = cell;
  b.floorH = 4;
  b.cells.assign((size_t)nx * nz * floors, 1);
  b.col = Color{150, 120, 100, 255};
  b.pristine = !shaped;
  b.shaped = shaped;
  b.type = shaped ? 2 : 0;
  b.left = b.total = nx * nz * floors;
  b.base = nx * nz;
  b.cellValue = 40000;
  int idx = (int)gB.size();
  if (landmark) {
    gExtra.push_back(idx);
  } else {
    int bx = (int)((x + 256) / 64), bz = (int)((z + 256) / 64);
    gBlockB[bx][bz].push_back(idx);
  }
  gB.push_back(b);
  return gB.back();
}

inline bool CellOn(const Building &b, int ix, int iy, int iz) { return b.cells[CellIndex(b, ix, iy, iz)] != 0; }
