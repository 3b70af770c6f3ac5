// Particle pool, the shared spawners, star flares and the per-frame effects update.
#include "feedback/feedback.h"

static std::vector<Flare> ReservedFlares() { std::vector<Flare> v; v.reserve(MAX_FLARES + 1); return v; }

Particle gP[MAX_PARTICLES] = {};
int gPI = 0;
std::vector<Flare> gFlares = ReservedFlares();
const Color CONFETTI[5] = {{255, 80, 80, 255}, {255, 226, 40, 255}, {90, 200, 255, 255}, {120, 240, 120, 255},
                           {255, 140, 220, 255}};
