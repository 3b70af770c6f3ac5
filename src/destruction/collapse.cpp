// Collapsing buildings, rubble slabs and ground craters.
#include "destruction/destruction.h"

static std::vector<Slab> ReservedSlabs() { std::vector<Slab> v; v.reserve(MAX_SLABS); return v; }
static std::vector<Crater> ReservedCraters() { std::vector<Crater> v; v.reserve(MAX_CRATERS); return v; }

std::vector<Slab> gSlabs = ReservedSlabs();
int gSlabI = 0;
std::vector<Crater> gCraters = ReservedCraters();
int gCraterI = 0;
