// The world: generator, city, landmarks, queries, shockwaves and toys, world drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== generator, city, landmarks, queries, world and building drawing (gen.cpp, landmarks.cpp, queries.cpp, world_draw.cpp, building_draw.cpp)
#include <vector>
#include "destruction/destruction.h"

#include "world/random.h"

// The moon: everything east of x = MOON_X (the rocket flies there, the pod brings the hero home).
constexpr float MOON_X = 3000;
inline bool OnMoon(Vector3 p) { return p.x > MOON_X; }

// --- gen.cpp: the city

// A street prop: lamp post (0), hydrant (1), anything else a tree (3).
struct Prop {
  bool alive;
  int kind;
  Vector3 pos;
  int waveId; // last shockwave; -1 = break at the end of the wave update
  Color col;  // tree foliage
};
// One lane-marking quad: four corners in drawing order.
struct Dash { Vector3 p[4]; };
// One far skyline box: base centre, (width, height, depth), colour.
struct Tower { Vector3 pos; Vector3 size; Color col; };
// A floating sky island; orb = its power orb is still there.
struct Island { float x, top, z, r; bool orb; };

extern std::vector<Building> gB;     // every building, city first, then landmarks
extern std::vector<int> gBlockB[8][8]; // city buildings of block [bx][bz]
extern bool gPark[8][8];
extern std::vector<int> gExtra;      // landmark buildings
extern std::vector<Prop> gProps;
extern std::vector<Dash> gDashes;
extern std::vector<Tower> gSkyline;
extern std::vector<Island> gIslands;
extern const Color PALETTE[8];       // city building colours
extern const Island ISLANDS[5];
// Bumped by every ResetGame: lets caches keyed on buildings know the world was rebuilt.
extern int gWorldGen;

void ResetGame();
// The world's own per-run state: shockwaves, buildings and their block lists, props, landmark
// list, islands, goal and duck counts.
void ResetWorld();

// --- landmarks.cpp
void GenLandmarks();
// New empty shaped landmark at the end of gB (index also appended to gExtra).
Building &NewShaped(float x, float z, int nx, int nz, int floors, float cell, Color col, int type,
                    bool noCollapse, float cellValue);

// --- queries.cpp
bool PointSolid(Vector3 p);
bool HeroBlocked(Vector3 p);
bool OnIsland(Vector3 p, float *top);
void RoadPoint(Vector3 &pos, float &yaw);

// --- world_draw.cpp
void DrawWorld3D();
// Drawing only: whether a sphere stands between the eye and the hero's body (a hero of `scale`
// standing at `hero`), or holds the eye. Such things are left out of the picture so that the
// camera, which keeps its place and aim, always shows him.
bool StandsBetween(Vector3 eye, Vector3 hero, float scale, Vector3 c, float r);
void DrawSky();
void DrawGround();
void DrawIslands();

// --- building_draw.cpp
void DrawBuildingWalls(Building &b);
void DrawBuildingPlain(Building &b);

// --- cell_color.cpp
Color CellColor(const Building &b, int ix, int iy, int iz);

// ======================================================================== shockwaves and toys (waves.cpp)

// ---- waves.cpp: expanding ground shockwaves, physics toys
#include <vector>

struct Wave {
  Vector3 pos;     // ground point of the event
  float r;         // current radius, 1 at creation
  float range;     // final radius and falloff scale
  float speed;     // growth per second
  float power;
  float age;
  int id;          // from gWaveId
  bool friendly;   // made by the hero
};

struct Toy {
  int kind;        // 0 ball, 1 rubber duck, 2 light ball, 3 moon ball
  Vector3 pos, vel;
  Vector3 rot;     // drawing angles about x, y, z
  Vector3 spin;    // rate of rot
  Vector3 home;    // starting position (the ball returns above it after a goal)
  float r;         // radius
  int waveId;      // last wave that touched it
  float hitCd;     // seconds before the next kick is accepted
};

constexpr int MAX_WAVES = 256;
extern std::vector<Wave> gWaves;  // capacity reserved once; the oldest is dropped when full
extern int gWaveId;               // next wave id; starts at 1, never reset
extern std::vector<Toy> gToys;    // filled by GenLandmarks
extern int gGoals;                // goals scored this run
extern int gDuckHits;             // accepted kicks of the duck this run

void AddWave(Vector3 pos, float range, float speed, float power, bool friendly);
void UpdateWaves(float dt);
void UpdateToys(float dt);
void ToyHit(Toy &toy, Vector3 kick);

// ---- waves_draw.cpp
void DrawWaveRings();     // world pass, shockwave step (caller turns back-face culling off)
