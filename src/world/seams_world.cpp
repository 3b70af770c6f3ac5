// Weak stand-ins for world functions not written yet.
#include "world/world.h"
#include "claims/claims.h"

__attribute__((weak)) void ResetGame() {}
__attribute__((weak)) void GenLandmarks() {}
__attribute__((weak)) Building &NewShaped(float, float, int, int, int, float, Color, int, bool, float) {
  gB.emplace_back();
  return gB.back();
}
__attribute__((weak)) bool PointSolid(Vector3) { return false; }
__attribute__((weak)) bool HeroBlocked(Vector3) { return false; }
__attribute__((weak)) bool OnIsland(Vector3, float *) { return false; }
__attribute__((weak)) void RoadPoint(Vector3 &, float &) {}
__attribute__((weak)) void DrawWorld3D() {}
__attribute__((weak)) void DrawSky() {}
__attribute__((weak)) void DrawGround() {}
__attribute__((weak)) void DrawIslands() {}
__attribute__((weak)) void DrawBuildingWalls(Building &) {}
__attribute__((weak)) void DrawBuildingPlain(Building &) {}
__attribute__((weak)) Color CellColor(const Building &, int, int, int) { return Color{0, 0, 0, 0}; }
__attribute__((weak)) int DamageSphere(Vector3, float, float) { return 0; }
__attribute__((weak)) void FinishShaped(Building &) {}
