// Weak stand-ins for world functions not written yet.
#include "world/world.h"
#include "claims/claims.h"

__attribute__((weak)) void DrawWorld3D() {}
__attribute__((weak)) void DrawSky() {}
__attribute__((weak)) void DrawGround() {}
__attribute__((weak)) void DrawIslands() {}
__attribute__((weak)) void DrawBuildingWalls(Building &) {}
__attribute__((weak)) void DrawBuildingPlain(Building &) {}

// owned by claims
__attribute__((weak)) void MisShaft(Vector3, float, float, Color) {}
// owned by hero
__attribute__((weak)) void DrawHeroOverlays() {}
