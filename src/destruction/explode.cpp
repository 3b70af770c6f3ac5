// Explosions, breakable props, hydrant geysers, debris pieces and glass glints.
#include "destruction/destruction.h"

static std::vector<Geyser> ReservedGeysers() { std::vector<Geyser> v; v.reserve(64); return v; }

std::vector<Geyser> gGeysers = ReservedGeysers();
DebrisPiece gD[MAX_DEBRIS] = {};
int gDI = 0;
