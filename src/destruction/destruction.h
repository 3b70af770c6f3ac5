// Destruction: voxel buildings and damage, collapse, slabs and craters, explosions, props, debris.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== buildings and damage (buildings.cpp)
#include <vector>

// A voxel building. Cell (ix, iy, iz) is cells[ix + nx * (iz + nz * iy)], nonzero = standing.
struct Building {
  float x, z;          // min-x, min-z corner
  int nx, nz, floors;  // cell counts
  float cell;          // cell width (x and z)
  float floorH;        // cell height
  std::vector<uint8_t> cells;
  Color col;
  float winA, winB;    // window texture offsets
  bool pristine;       // no cell destroyed yet
  int left, total;     // standing cells now / at generation
  int waveId;
  int state;           // 0 standing, 1 collapsing, 2 collapsed
  float fallT, tiltX, tiltZ;
  int style;           // roof furniture 0..3
  bool shaped;         // landmark shape
  bool noCollapse;
  int type;            // CellColor scheme
  int base;            // standing ground-floor cells at generation
  float cellValue;     // dollars per destroyed cell
};

extern int gBldDone; // buildings that started collapsing since the last reset

// Removes the cells the sphere touches, books them, drops unsupported cells and may start
// the collapse. Returns the number of cells the sphere itself destroyed.
int DamageSphere(Vector3 center, float radius, float force);
// After carving a landmark: left = total = standing cells, base = standing ground cells.
void FinishShaped(Building &b);

// (end of section)


// ======================================================================== collapse, slabs, craters, explosions, props, debris (collapse.cpp, explode.cpp)

// (end of section)


