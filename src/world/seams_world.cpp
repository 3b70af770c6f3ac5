// Weak stand-ins for world functions not written yet.
#include "world/world.h"
#include "claims/claims.h"

__attribute__((weak)) void DrawWorld3D() {}
__attribute__((weak)) void DrawSky() {}
__attribute__((weak)) void DrawGround() {}
__attribute__((weak)) void DrawIslands() {}
__attribute__((weak)) void DrawBuildingWalls(Building &) {}
__attribute__((weak)) void DrawBuildingPlain(Building &) {}

// owned by hero
__attribute__((weak)) void DrawHeroOverlays() {}
