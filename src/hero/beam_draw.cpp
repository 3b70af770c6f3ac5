// The beam and its glows, drawn in the additive overlay step of the world pass.
#include "app/state.h"
#include "app/camera.h"
#include "hero/hero.h"
#include "render/render.h"
#include <cmath>

namespace {

// A camera-facing ribbon along a..b, soft across its width (the puff texture's middle row).
void Ribbon(Vector3 a, Vector3 b, float halfW, Color col) {
  Vector3 d = V3Norm(b - a);
  Vector3 sa = V3Norm(V3Cross(d, gCamPos - a));
  Vector3 sb = V3Norm(V3Cross(d, gCamPos - b));
  if (V3Len(sa) < 0.5f) sa = V3(0, 1, 0);
  if (V3Len(sb) < 0.5f) sb = sa;
  Vector3 p0 = a - sa * halfW, p1 = a + sa * halfW, p2 = b + sb * halfW, p3 = b - sb * halfW;
  const Vertex q[4] = {{p0.x, p0.y, p0.z, 0, 0.5f, col}, {p1.x, p1.y, p1.z, 1, 0.5f, col},
                       {p2.x, p2.y, p2.z, 1, 0.5f, col}, {p3.x, p3.y, p3.z, 0, 0.5f, col}};
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4);
  BatchQuad(q);
  BatchEnd();
}

Color Alpha(Color c, float a) {
  c.a = (unsigned char)(255 * (a < 0 ? 0 : (a > 1 ? 1 : a)));
  return c;
}

} // namespace

void DrawHeroOverlays() {
  if (gInk || H.beamHold <= 0) return;
  Color col = BeamColor();
  Vector3 f = V3(Sin(H.yaw), 0, Cos(H.yaw));
  BatchCull(CullMode::None);
  BatchDepthMask(false);
  BatchTexture(gPuff);
  if (!H.beamOn) {
    // Wind-up: a glow gathering in the hand.
    Vector3 hand = H.pos + f * (2.2f * H.scale) + V3(0, 2.5f * H.scale, 0);
    float k = H.beamHold / 0.95f;
    float pulse = 1 + 0.15f * Sin(gTime * 40);
    Billboard(hand, (0.6f + 2.2f * k) * pulse * H.scale, Alpha(col, 0.5f + 0.5f * k), gTime * 3);
    Billboard(hand, (0.3f + 1.0f * k) * pulse * H.scale, Alpha(Color{255, 255, 255, 255}, k), 0);
    return;
  }
  float w = BeamRadius();
  float flick = 1 + 0.08f * Sin(gTime * 53) + 0.05f * Sin(gTime * 31);
  Vector3 a = H.beamFrom;
  Vector3 b = a + H.beamDir * H.beamLen;
  Ribbon(a, b, 2.4f * w * flick, Alpha(col, 0.45f));
  Ribbon(a, b, 1.3f * w * flick, Alpha(col, 0.9f));
  BatchTexture(gWhite); // a hard white core reads as a beam at any distance
  Ribbon(a, b, 0.32f * w * flick, Alpha(Color{255, 255, 255, 255}, 0.95f));
  BatchTexture(gPuff);
  Billboard(a, 2.2f * w * flick, Alpha(col, 0.9f), gTime * 5);
  Billboard(a, 1.1f * w, Alpha(Color{255, 255, 255, 255}, 1), 0);
  if (H.beamLen < 519) { // it hit something: a hot splash of light where it burns
    Billboard(b, 3.2f * w * flick, Alpha(col, 0.9f), gTime * 7);
    Billboard(b, 1.6f * w * flick, Alpha(Color{255, 255, 255, 255}, 1), 0);
  }
  BatchTexture(gWhite);
}
