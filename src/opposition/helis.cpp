// Attack helicopters.
#include "opposition/opposition.h"

Heli gHelis[MAX_HELIS] = {
    {false, {0, 0, 0}, {0, 0, 0}, 0, 3, 0, false, 0, 0, 0},
    {false, {0, 0, 0}, {0, 0, 0}, 0, 3, 0, false, 0, 0, 0},
    {false, {0, 0, 0}, {0, 0, 0}, 0, 3, 0, false, 0, 0, 0},
    {false, {0, 0, 0}, {0, 0, 0}, 0, 3, 0, false, 0, 0, 0},
};
int gHeliDone = 0;
