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

#include <string>
#include <vector>

// The career claims (missions.cpp): ten fixed claims of ordered steps, each paid with one to
// three stars against its par time and par damages.
enum class StepKind : int {
  Reach = 0, Cars = 1, Buildings = 2, Kills = 3, AirTime = 4, Duck = 5, Goals = 6, Hoops = 7,
  Condemned = 8, Crusher = 9, Choppers = 10, Tanks = 11, Damages = 12, Boss = 13, Boots = 14,
  Home = 15, Time = 16
};

struct Step {
  int kind;
  int count;
  Vector3 pos;
  float radius;
  std::string label;
};

struct Mission {
  std::string title;
  std::string client;
  std::string blurb;
  Vector3 start;
  float startYaw;
  int heat;
  float limit;
  float parTime;
  double parDamages;
  std::vector<Step> steps;
};

extern std::vector<Mission> gMissions; // the ten claims
extern int gMis;                       // running claim, -1 in free roam
extern int gStep;
extern float gMisT;
extern float gStepT;
extern int gStepBase;
extern double gStepMoney;
extern int gMisTally;
extern float gStepFlash;
extern int gMisEnd;                    // 0 running, 1 paid, -1 denied
extern float gMisEndT;
extern std::string gFailWhy;
extern int gStars[16];                 // best stars per claim; saved
extern std::vector<Vector3> gHoops;
extern std::vector<int> gTargets;

void GenMissions();             // the ten claims, replacing any previous list
void StartMission(int i);       // resets the world; an index outside the list starts nothing
void StartStep();               // initialise step gStep of the running claim
int StepProg(const Step &step); // progress of a step of the running claim
void UpdateMission(float dt);
void ClearMission();
void FailMission(const char *why);
// Claim 0 is always open; claim i is open once claim i-1 has a star (every claim in test mode).
bool ClaimOpen(int i);
// Seconds as "m:ss", rounded up and never negative (par times, limits, time left).
void ClockText(char *out, int size, float seconds);
void DrawBoard();       // claims board screen
void DrawMissionHUD();  // mission HUD in the 2D pass
void DrawMission3D();   // world markers, inside the world pass

// Side jobs and hubcaps at play time.
extern int gJob;        // running job, -1 none
extern float gJobT;
extern int gJobBase;
extern int gJobTally;
extern int gJobFailed;
void UpdateExplore(float dt);
int HubCount();         // hubcaps taken plus side jobs done

// (end of section)


