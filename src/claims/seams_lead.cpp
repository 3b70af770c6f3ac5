// Seams for the career claims and the side jobs: weak so the real code overrides them.
#include "claims/claims.h"

int gJob = -1;
float gJobT = 0;
int gJobBase = 0;
int gJobTally = 0;
int gJobFailed = -1;

__attribute__((weak)) void StartMission(int) {}
__attribute__((weak)) void StartStep() {}
__attribute__((weak)) void UpdateMission(float) {}
__attribute__((weak)) void ClearMission() {}
__attribute__((weak)) void FailMission(const char *) {}
__attribute__((weak)) int StepProg(const Step &) { return 0; }
