// Claims: the career claims and their steps, hubcaps and side jobs, board, mission HUD.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== hubcap and side-job records (filled by the world generator)

// (end of section)


// ======================================================================== claims, board, mission HUD (later)

// (end of section)


