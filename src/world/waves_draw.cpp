// The expanding shockwave rings on the ground.
#include "render/render.h"
#include "world/world.h"
#include <algorithm>

// Each ring fades out linearly as its radius nears its range, and powers below 1 dim it further.
void DrawWaveRings() {
  for (const Wave &w : gWaves) {
    float fade = std::min(std::max(1 - w.r / w.range, 0.0f), 1.0f) * std::min(std::max(w.power, 0.0f), 1.0f);
    int a = int(130 * fade);
    if (a <= 0) continue;
    // Range 20 makes the band 3.96 wide; at r = 1 the inner radius stops at 0.1.
    float inner = std::max(w.r - 2.2f * std::max(0.09f * w.range, 0.5f), 0.1f);
    Ring(Vector3{w.pos.x, w.pos.y + 0.28f, w.pos.z}, inner, w.r, Color{255, 240, 210, (unsigned char)a}, 48);
  }
}
