// The vertical light shaft that marks beacons, hubcaps and claim targets.
#include "claims/claims.h"
#include "app/camera.h"
#include "render/render.h"

// One camera-facing quad standing on pos; it fades out toward its top.
void MisShaft(Vector3 pos, float halfWidth, float height, Color col) {
  // Turned about the vertical only, so the shaft stays upright from any view;
  // from straight above it has no width and draws nothing visible.
  Vector3 side = V3Norm(V3(gCamPos.z - pos.z, 0, pos.x - gCamPos.x)) * halfWidth;
  Vector3 up = V3(0, height, 0);
  Color top = col;
  top.a = 0;
  const Vertex q[4] = {
      {pos.x - side.x, pos.y - side.y, pos.z - side.z, 0.5f, 0.5f, col},
      {pos.x + side.x, pos.y + side.y, pos.z + side.z, 0.5f, 0.5f, col},
      {pos.x + side.x + up.x, pos.y + side.y + up.y, pos.z + side.z + up.z, 0.5f, 0.5f, top},
      {pos.x - side.x + up.x, pos.y - side.y + up.y, pos.z - side.z + up.z, 0.5f, 0.5f, top},
  };
  BatchTexture(gWhite);
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4);
  BatchQuad(q);
  BatchEnd();
}
