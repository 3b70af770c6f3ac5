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
// Geysers, slabs, craters and debris gone, the collapse count cleared.
void ResetDestruction();

// Removes the cells the sphere touches, books them, drops unsupported cells and may start
// the collapse. Returns the number of cells the sphere itself destroyed.
int DamageSphere(Vector3 center, float radius, float force);
// After carving a landmark: left = total = standing cells, base = standing ground cells.
void FinishShaped(Building &b);

// ======================================================================== collapse, slabs, craters, explosions, props, debris (collapse.cpp, explode.cpp)
#include <vector>
// Index of cell (ix, iy, iz) in a building's cell bytes: x fastest, then z, then floors.
inline int CellIndex(const Building &b, int ix, int iy, int iz) { return ix + b.nx * (iz + b.nz * iy); }
struct Prop;     // street prop, world module

// --- collapse.cpp: collapsing buildings, rubble slabs, ground craters
struct Slab {
  Vector3 pos;  // centre
  Vector3 size; // half extents
  Vector3 rot;  // pitch, yaw, roll the transform was built from
  Color col;
  Matrix xf;    // MAt(pos, rot), built once
};
struct Crater {
  Vector3 pos; // centre on the ground
  float r;
};
constexpr int MAX_SLABS = 700;
constexpr int MAX_CRATERS = 70;
extern std::vector<Slab> gSlabs;  // at most MAX_SLABS, reserved once
extern int gSlabI;                // next slot overwritten once full
extern std::vector<Crater> gCraters; // at most MAX_CRATERS, reserved once
extern int gCraterI;

// The one slab writer: appends while fewer than 700, else overwrites gSlabI and advances it.
void AddSlab(Vector3 pos, Vector3 size, Vector3 rot, Color col);
// Crater writer. Appends while fewer than 70. When full: overwrite = true (ground impacts, the beam)
// writes over gCraterI and advances it; false (landing marks, the boss) drops the crater.
// Returns whether the crater was stored.
bool AddCrater(Vector3 pos, float r, bool overwrite);

// Sink depth of a collapsing building after t seconds.
inline float CollapseSink(float t) { return 4.75f * t * t; }
// Seconds a building of the given height takes to sink completely.
float CollapseFallTime(float height);
// Transform that sinks, jitters and leans a collapsing building (what PushCollapse pushes).
Matrix CollapseMatrix(const Building &b);
// Geysers, then every collapsing building; once per play frame with the scaled step.
void UpdateBuildings(float dt);

// --- collapse_draw.cpp
// Pushes CollapseMatrix(b) on the immediate-mode matrix stack; the caller pops it after drawing b.
void PushCollapse(const Building &b);

// --- explode.cpp: explosions, props, geysers, debris, glass
struct Geyser {
  Vector3 pos; // the hydrant's position
  float t;     // seconds left, 14 at creation
};
struct DebrisPiece {
  bool active;
  Vector3 pos;
  Vector3 vel;
  Vector3 rot;  // Euler angles
  Vector3 spin; // rad/s
  Vector3 size; // half extents
  Color col;
  float life;   // seconds left
  float delay;  // seconds before it starts to move and age
  bool flag;    // always false
};
constexpr int MAX_DEBRIS = 800;
constexpr float GEYSER_TIME = 14.0f;
extern std::vector<Geyser> gGeysers;
extern DebrisPiece gD[MAX_DEBRIS];
extern int gDI; // index of the last written piece

// Random unit vector: three draws of Rf(0,1)*2-1, all redrawn until 0.1 < length <= 1.
void Debris(Vector3 pos, Vector3 vel, Vector3 size, Color col, float life, float delay);
void Glass(Vector3 pos, Vector3 dir, int n);
void BreakProp(Prop &p, Vector3 from, float force);
// Advances the hydrant geysers (called first by UpdateBuildings).
void UpdateGeysers(float dt);
// s = 1 is a car-sized blast; hurtsHero for enemy blasts (else it may hurt the boss).
void Explode(Vector3 pos, float s, bool hurtsHero);
