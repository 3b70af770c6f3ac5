// Progression: damages ledger, combos, tiers, power orbs, unlocks.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== damages ledger and combos (ledger.cpp)

// (end of section)


// ======================================================================== tiers, orbs and unlocks (tiers.cpp, tiers_draw.cpp)

// (end of section)


