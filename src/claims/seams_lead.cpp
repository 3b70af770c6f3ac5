// Seams for the career claims and the side jobs: weak so the real code overrides them.
#include "claims/claims.h"

std::vector<Mission> gMissions;
int gMis = -1;
int gStep = 0;
float gMisT = 0;
float gStepT = 0;
int gStepBase = 0;
double gStepMoney = 0;
int gMisTally = 0;
float gStepFlash = 0;
int gMisEnd = 0;
float gMisEndT = 0;
std::string gFailWhy;
int gStars[16] = {};
std::vector<Vector3> gHoops;
std::vector<int> gTargets;
int gJob = -1;
float gJobT = 0;
int gJobBase = 0;
int gJobTally = 0;
int gJobFailed = -1;

__attribute__((weak)) void GenMissions() {}
__attribute__((weak)) void StartMission(int) {}
__attribute__((weak)) void UpdateMission(float) {}
__attribute__((weak)) void ClearMission() {}
__attribute__((weak)) void FailMission(const char *) {}
__attribute__((weak)) float StepProg() { return 0; }
