// Every header of the game's app: for the tests and tools that drive the whole game. Game code
// includes the headers it uses (the simulation only state.h and camera.h).
#pragma once
#include "app/bots.h"
#include "app/camera.h"
#include "app/files.h"
#include "app/menus.h"
#include "app/replay.h"
#include "app/shell.h"
#include "app/state.h"
