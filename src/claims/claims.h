// Claims: the career claims and their steps, hubcaps and side jobs, board, mission HUD.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== hubcap and side-job records (filled by the world generator)
#include <vector>

// A hubcap collectible.
struct Hub { Vector3 pos; bool taken; };
// A side job offered at a beacon in free roam. goal: 0 cars, 1 buildings, 2 foot units,
// 3 airborne seconds, 4 duck punts.
struct Job {
  Vector3 pos;
  const char *name;
  int goal;
  int count;
  float time;
  bool done;
};
extern std::vector<Hub> gHubs;
extern std::vector<Job> gJobs;

// (end of section)


// ======================================================================== claims, board, mission HUD (later)

// (end of section)


