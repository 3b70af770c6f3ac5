// Lighting rule, transforms and the primitive tables. Pure: the simulation and tests use them too.
#include "render/render.h"
#include <cmath>

// Supplies the shared geometry tables, the rotation-and-place matrix and the view culling test.
// InitSphere must run before gSph is read. BeginViewCull stores the camera's frustum in sCull, and
// SphereInView tests against it until EndViewCull; with culling off, every sphere counts as
// visible.
const signed char FACE[6][4][3] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     // +z
    {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}, // -z
    {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},     // +x
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, // -x
    {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     // +y
    {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, // -y
};
const Vector3 FN[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
Vector3 gSph[9][13];
bool gInk = false;
float gInkW = 0.07f;

void InitSphere() {
  const float PI = 3.14159265358979f;
  for (int i = 0; i < 9; i++) {
    float lat = -PI / 2 + i * PI / 8;
    for (int j = 0; j < 13; j++) {
      // j % 12 makes column 12 equal column 0 exactly, so the ring closes without a gap.
      float lon = 2 * PI * (j % 12) / 12;
      gSph[i][j] = {Cos(lat) * Sin(lon), Sin(lat), Cos(lat) * Cos(lon)};
    }
  }
}


Matrix MAt(Vector3 pos, Vector3 rot) {
  // The rightmost matrix acts first: x, then z, then y, then the move.
  Matrix r = MatMul(MatRotateY(rot.y), MatMul(MatRotateZ(rot.z), MatRotateX(rot.x)));
  return MatMul(MatTranslate(pos.x, pos.y, pos.z), r);
}

namespace {
struct ViewCull {
  bool on;
  Vector3 eye, fwd, right, up;
  float tanH, secH, tanV, secV;
};
ViewCull sCull = {};
}  // namespace

void BeginViewCull(const Camera3D &cam) {
  Vector3 f = V3Norm(cam.target - cam.position);
  Vector3 r = V3Norm(V3Cross(f, cam.up));
  // A view along cam.up has no usable right vector, so culling stays off.
  sCull.on = V3Len(f) > 0.5f && V3Len(r) > 0.5f && cam.fovy > 0 && cam.fovy < 170;
  if (!sCull.on) return;
  const float PI = 3.14159265358979f;
  float tv = Tan((cam.fovy + 4) * 0.5f * PI / 180);
  float th = Tan(Atan(Tan(cam.fovy * 0.5f * PI / 180) * 16 / 9) + 2 * PI / 180);
  sCull.eye = cam.position;
  sCull.fwd = f;
  sCull.right = r;
  sCull.up = V3Cross(r, f);
  sCull.tanH = th;
  sCull.secH = std::sqrt(1 + th * th);
  sCull.tanV = tv;
  sCull.secV = std::sqrt(1 + tv * tv);
}

void EndViewCull() { sCull.on = false; }

bool SphereInView(Vector3 c, float r) {
  if (!sCull.on) return true;
  Vector3 d = c - sCull.eye;
  float z = V3Dot(d, sCull.fwd);
  if (z < -r) return false;
  // The side planes slant, so the radius counts times the secant. At a 45 degree half angle,
  // radius 1 at depth 10 is kept up to 11.41 sideways.
  if (std::fabs(V3Dot(d, sCull.right)) > z * sCull.tanH + r * sCull.secH) return false;
  return std::fabs(V3Dot(d, sCull.up)) <= z * sCull.tanV + r * sCull.secV;
}
