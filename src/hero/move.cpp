// Hero locomotion: walking, leaping, clinging, flying, diving and collision.
#include "hero/hero.h"

bool gFlying = false;
float gFlyWind = 0.0f;
