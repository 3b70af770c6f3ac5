// The world: generator, city, landmarks, queries, shockwaves and toys, world drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== generator, city, landmarks, queries, world and building drawing (gen.cpp, landmarks.cpp, queries.cpp, world_draw.cpp, building_draw.cpp)

// (end of section)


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

// (end of section)


