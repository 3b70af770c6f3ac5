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
  StepKind kind;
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
// Best stars per claim, 0..3; the save keeps STAR_SLOTS of them, room for more claims than the ten.
constexpr int STAR_SLOTS = 16;
extern int gStars[STAR_SLOTS];
extern std::vector<Vector3> gHoops;
extern std::vector<int> gTargets;

void GenMissions();             // the ten claims, replacing any previous list
void RelabelMissions();          // the claim texts that name keys, again for the keys bound now
void StartMission(int i);       // resets the world; an index outside the list starts nothing
void StartStep();               // initialise step gStep of the running claim
int StepProg(const Step &step); // progress of a step of the running claim
void UpdateMission(float dt);
void ClearMission();
// Stars a claim pays: one for clearing it, one within its par time, one at its par damages.
int ClaimStars(const Mission &m, float misT, double money);
void FailMission(const char *why);
// Claim 0 is always open; claim i is open once claim i-1 has a star (every claim in test mode).
bool ClaimOpen(int i);
// Seconds as "m:ss", rounded up and never negative (par times, limits, time left).
void ClockText(char *out, int size, float seconds);
void DrawBoard();       // claims board screen
void DrawMissionHUD();  // mission HUD in the 2D pass; the result panel's shake and sounds are the
                        // one place it changes game state, as the claim result asks
void DrawMission3D();   // world markers, inside the world pass
void MisShaft(Vector3 pos, float halfWidth, float height, Color col); // shaft_draw.cpp: a beacon's light shaft

// Side jobs and hubcaps at play time.
extern int gJob;        // running job, -1 none
extern float gJobT;
extern int gJobBase;
extern int gJobTally;
extern int gJobFailed;
void UpdateExplore(float dt);
int HubCount();         // hubcaps taken plus side jobs done
// No claim running, no job, no hubcaps, hoops or targets (the landmarks add the hubcaps again).
void ResetClaims();

// ======================================================================== board and mission HUD helpers (board_draw.cpp, mission_draw.cpp)

// A brief broken into lines no wider than `width` at `size` with gFont (letter spacing 1). A word
// wider than the whole line still gets a line of its own; lines past WRAP_LINES are dropped.
constexpr int WRAP_LINES = 12, WRAP_COLS = 256;
struct Wrapped {
  int n;
  char line[WRAP_LINES][WRAP_COLS];
};
void WrapText(const char *text, float size, float width, Wrapped &out);
// The board's par and limit lines of a claim: "PAR TIME 1:15", "PAR DAMAGES $6,000,000", "LIMIT 2:30".
struct BoardPar { char time[48], damages[80], limit[48]; };
void BoardParTexts(const Mission &m, BoardPar &out);

// Look of the claim clock for `left` seconds remaining: red and pulsing under 20 s.
struct ClockLook { Color col; float size; };
ClockLook ClockStyle(float left, float time);
// The par line under the clock ("PAR 0:42" or "OVER PAR") and its colour.
const char *ParLine(char *out, int cap, float misT, float parTime, Color *col);

// Top of the running mission HUD: lower while the boss's health bar is up.
float MissionHudTop();
// The progress line under the objective ("3 / 6", "$12M / $30M", "4s / 10s") and the bar's fill;
// false for steps shown without one (reach, boss, boots, home, or a count below 2).
bool ProgressText(const Step &st, char *out, int cap, float *fill);

// Where the objective marker of the current step points, if anywhere.
bool MarkerTarget(const Step &s, Vector3 *out);
Color MarkerColor(StepKind kind);
// The 2D marker for a target: nothing, a triangle over it, or an arrow at the screen edge.
struct MarkerPlace {
  int mode;       // 0 none, 1 over the target, 2 edge arrow
  float x, y;     // triangle centre or arrow point
  float angle;    // edge arrow direction, radians (screen, y down)
  float dist;     // hero to target
};
MarkerPlace PlaceMarker(Vector3 target, Vector3 hero, const Camera3D &cam);

// Result panel: medal k (0 paid, 1 under par time, 2 damages over par) earned; the key line.
bool MedalEarned(int k);
const char *ResultKeys();
