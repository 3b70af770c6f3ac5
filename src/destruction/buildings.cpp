// Voxel buildings: damage by sphere, support check, collapse start.
#include "destruction/destruction.h"

int gBldDone = 0;
