// Foot units: police officers, soldiers and rocket soldiers.
#include "opposition/opposition.h"

const float FOE_KEEP[3] = {34, 34, 58};

static std::vector<Foe> MakeFoeList() {
  std::vector<Foe> v;
  v.reserve(MAX_FOES);
  return v;
}
std::vector<Foe> gFoes = MakeFoeList();
int gKills = 0;
