// The boss record and the slam warning rings.
#include "opposition/opposition.h"

Boss B = {false, false, {0, 0, 0}, 0, 2600, 2600, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0}};

static std::vector<Marker> MakeMarkerList() {
  std::vector<Marker> v;
  v.reserve(16);
  return v;
}
std::vector<Marker> gMarkers = MakeMarkerList();
