// Rockets and shells in flight, and the tracer lines of rifle shots.
#include "opposition/opposition.h"

Shot gShots[MAX_SHOTS] = {};
std::vector<Tracer> gTracers = [] {
  std::vector<Tracer> v;
  v.reserve(MAX_TRACERS);
  return v;
}();
