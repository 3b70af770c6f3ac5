// Lighting rule, transforms and the primitive tables. Pure: the simulation and tests use them too.
#include "render/render.h"
#include "app/app.h"
#include <cmath>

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
      float lon = 2 * PI * (j % 12) / 12;
      gSph[i][j] = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    }
  }
}


Color Lit(Color col, Vector3 n) {
  if (gInk) return Color{16, 10, 24, 255};
  // Thousands of faces a frame with normals all round the sphere: the band and the rim are
  // picked without branches, which the processor could not predict.
  static const float BAND[3][3] = {
      {0.58f, 0.52f, 0.72f},  // shadow, cool
      {0.9f, 0.82f, 0.86f},   // side
      {1.16f, 1.03f, 0.92f},  // sunlit, warm
  };
  float k = V3Dot(n, gSun);
  const float *band = BAND[(k > -0.05f) + (k > 0.45f)];
  float sky = n.y > 0 ? 0.08f * n.y : 0.0f;
  float fr = band[0] + sky, fg = band[1] + sky, fb = band[2] + sky;
  float rim = 1.0f - std::fabs(V3Dot(n, gCamFwd)) > 0.72f ? 1.0f : 0.0f;  // edge-on rim
  float rr = 14.4f * rim, rg = 9.6f * rim, rb = 7.2f * rim;
  auto ch = [](unsigned char c, float f, float add) {
    int v = (int)(c * f + add);
    return (unsigned char)(v > 255 ? 255 : (v < 0 ? 0 : v));
  };
  return Color{ch(col.r, fr, rr), ch(col.g, fg, rg), ch(col.b, fb, rb), col.a};
}

Matrix MAt(Vector3 pos, Vector3 rot) {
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
  sCull.on = V3Len(f) > 0.5f && V3Len(r) > 0.5f && cam.fovy > 0 && cam.fovy < 170;
  if (!sCull.on) return;
  const float PI = 3.14159265358979f;
  float tv = std::tan((cam.fovy + 4) * 0.5f * PI / 180);
  float th = std::tan(std::atan(std::tan(cam.fovy * 0.5f * PI / 180) * 16 / 9) + 2 * PI / 180);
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
  if (std::fabs(V3Dot(d, sCull.right)) > z * sCull.tanH + r * sCull.secH) return false;
  return std::fabs(V3Dot(d, sCull.up)) <= z * sCull.tanV + r * sCull.secV;
}
