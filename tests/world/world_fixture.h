// Helpers for tests that build small worlds by hand.
#pragma once
#include "world/world.h"
#include "claims/claims.h"
#include "support/test_building.h"
#include <vector>

// An empty world: no buildings, blocks, props, islands or hubs, no claim running.
inline void ClearWorld() {
  gWorldGen++;
  ResetWorld();
  ResetClaims();
}

inline bool CellOn(const Building &b, int ix, int iy, int iz) { return b.cells[CellIndex(b, ix, iy, iz)] != 0; }
