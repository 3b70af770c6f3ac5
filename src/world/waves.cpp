// Shockwave rings and the physics toys.
#include "world/world.h"

std::vector<Wave> gWaves = [] {
  std::vector<Wave> v;
  v.reserve(MAX_WAVES);
  return v;
}();
int gWaveId = 1;
std::vector<Toy> gToys = [] {
  std::vector<Toy> v;
  v.reserve(8);
  return v;
}();
int gGoals = 0;
int gDuckHits = 0;
