// Heat: the escalation ladder of the opposition.
#include "opposition/opposition.h"

int gHeat = 0;
int gHeatFloor = 0;
float gSpawnT = 2;
bool gMisNoBoss = false;
bool gWon = false;

const double HEAT_MONEY[6] = {0, 800000, 15000000, 80000000, 200000000, 420000000};
