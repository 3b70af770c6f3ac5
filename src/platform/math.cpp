// Matrix helpers: column-major storage, column vectors, right-handed rotations.
#include "platform/platform.h"

Matrix MatIdentity() { Matrix r{}; r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1; return r; }

// The product applies b first, then a. MatMul(MatTranslate(5, 0, 0), MatScale(2, 2, 2)) takes x =
// 1 to 7; swapped, it gives 12.
Matrix MatMul(const Matrix &a, const Matrix &b) {
  Matrix r;
  for (int c = 0; c < 4; c++)
    for (int row = 0; row < 4; row++) {
      float s = 0;
      // Element (row, column) lives at m[column * 4 + row], so this is row of a times column c of
      // b.
      for (int k = 0; k < 4; k++) s += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Matrix MatTranslate(float x, float y, float z) {
  Matrix r = MatIdentity();
  r.m[12] = x; r.m[13] = y; r.m[14] = z;
  return r;
}

Matrix MatScale(float x, float y, float z) {
  Matrix r{};
  r.m[0] = x; r.m[5] = y; r.m[10] = z; r.m[15] = 1;
  return r;
}

Matrix MatRotateX(float a) {
  Matrix r = MatIdentity();
  float c = Cos(a), s = Sin(a);
  r.m[5] = c; r.m[6] = s; r.m[9] = -s; r.m[10] = c;
  return r;
}

Matrix MatRotateY(float a) {
  Matrix r = MatIdentity();
  float c = Cos(a), s = Sin(a);
  // A positive quarter turn takes +Z to +X, which puts the minus sign in m[2], opposite to the X
  // and Z rotations.
  r.m[0] = c; r.m[2] = -s; r.m[8] = s; r.m[10] = c;
  return r;
}

Matrix MatRotateZ(float a) {
  Matrix r = MatIdentity();
  float c = Cos(a), s = Sin(a);
  r.m[0] = c; r.m[1] = s; r.m[4] = -s; r.m[5] = c;
  return r;
}

Matrix MatRotateAxis(Vector3 axis, float a) {
  Vector3 n = V3Norm(axis);
  // An axis without direction gives no rotation.
  if (n.x == 0 && n.y == 0 && n.z == 0) return MatIdentity();
  float c = Cos(a), s = Sin(a), t = 1 - c;
  float x = n.x, y = n.y, z = n.z;
  Matrix r = MatIdentity();
  r.m[0] = t * x * x + c;     r.m[4] = t * x * y - s * z; r.m[8] = t * x * z + s * y;
  r.m[1] = t * x * y + s * z; r.m[5] = t * y * y + c;     r.m[9] = t * y * z - s * x;
  r.m[2] = t * x * z - s * y; r.m[6] = t * y * z + s * x; r.m[10] = t * z * z + c;
  return r;
}

// Needs 0 < nearZ < farZ and a non-zero aspect. The -1 in m[11] makes w = -z, so after the divide
// z = -nearZ lands on -1 and z = -farZ on 1.
Matrix MatPerspective(float fovyRad, float aspect, float nearZ, float farZ) {
  Matrix r{};
  float f = 1.0f / Tan(fovyRad * 0.5f);
  r.m[0] = f / aspect;
  r.m[5] = f;
  r.m[10] = (farZ + nearZ) / (nearZ - farZ);
  r.m[11] = -1;
  r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
  return r;
}

// Opposite bounds must differ. With left 0 and right 1920, x = 960 maps to 0; swapping bottom and
// top flips the picture.
Matrix MatOrtho(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Matrix r{};
  r.m[0] = 2 / (right - left);
  r.m[5] = 2 / (top - bottom);
  r.m[10] = -2 / (farZ - nearZ);
  r.m[12] = -(right + left) / (right - left);
  r.m[13] = -(top + bottom) / (top - bottom);
  r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
  r.m[15] = 1;
  return r;
}

// The rows are the camera's right, up and backward axes, and the last column moves eye to the
// origin. up must not be parallel to the view direction, or the cross product vanishes.
Matrix MatLookAt(Vector3 eye, Vector3 target, Vector3 up) {
  Vector3 f = V3Norm(target - eye);
  Vector3 s = V3Norm(V3Cross(f, up));
  Vector3 u = V3Cross(s, f);
  Matrix r = MatIdentity();
  r.m[0] = s.x; r.m[4] = s.y; r.m[8] = s.z;
  r.m[1] = u.x; r.m[5] = u.y; r.m[9] = u.z;
  r.m[2] = -f.x; r.m[6] = -f.y; r.m[10] = -f.z;
  r.m[12] = -V3Dot(s, eye);
  r.m[13] = -V3Dot(u, eye);
  r.m[14] = V3Dot(f, eye);
  return r;
}

Vector3 MatPoint(const Matrix &m, Vector3 p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
          m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
          m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}

// Leaves out the translation column, so directions turn and scale but do not move. The result is
// not normalised.
Vector3 MatDir(const Matrix &m, Vector3 d) {
  return {m.m[0] * d.x + m.m[4] * d.y + m.m[8] * d.z,
          m.m[1] * d.x + m.m[5] * d.y + m.m[9] * d.z,
          m.m[2] * d.x + m.m[6] * d.y + m.m[10] * d.z};
}

// True means in front of the camera, not on screen: the result may lie outside 1920 x 1080. out
// may be null.
bool WorldToScreen(const Camera3D &cam, Vector3 p, Vector2 *out) {
  const float PI = 3.14159265358979f;
  Matrix vp = MatMul(MatPerspective(cam.fovy * PI / 180.0f, 1920.0f / 1080.0f, 0.8f, 2600.0f),
                     MatLookAt(cam.position, cam.target, cam.up));
  float x = vp.m[0] * p.x + vp.m[4] * p.y + vp.m[8] * p.z + vp.m[12];
  float y = vp.m[1] * p.x + vp.m[5] * p.y + vp.m[9] * p.z + vp.m[13];
  float w = vp.m[3] * p.x + vp.m[7] * p.y + vp.m[11] * p.z + vp.m[15];
  // w is the distance along the view direction; at or behind the eye the divide would blow up or
  // mirror the point.
  if (w <= 1e-6f) {
    if (out) *out = Vector2{0, 0};
    return false;
  }
  // y is flipped because screen rows grow downwards: y / w = 1 gives 0, and -1 gives 1080.
  if (out) *out = Vector2{(x / w + 1) * 0.5f * 1920.0f, (1 - y / w) * 0.5f * 1080.0f};
  return true;
}
