// Hero health, the bus plate, rage and getting back up.
#include "hero/hero.h"

float gRespawn = 0;
