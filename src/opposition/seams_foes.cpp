// Weak seams: stand-ins for functions not written yet, so everything links.
// A real definition anywhere else replaces them.
#include "opposition/opposition.h"

// The boss behaviour comes later. Bringing him in is plain data, so it works already;
// the boss code may replace it.
__attribute__((weak)) void SpawnBoss(Vector3 pos) {
  B = Boss{};
  B.hp = B.maxHp = 2600;
  B.attackCd = 4;
  B.alive = true;
  B.pos = {pos.x, 0, pos.z};
}
__attribute__((weak)) void UpdateBoss(float) {}
__attribute__((weak)) void HurtBoss(float) {}
__attribute__((weak)) void DrawBoss() {}
