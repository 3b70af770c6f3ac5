#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {
const float PI = 3.14159265358979f;

void ExpectV3(Vector3 a, Vector3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, MatMulAppliesRightOperandFirst) {
  Matrix t = MatTranslate(10, 0, 0), r = MatRotateY(PI / 2);
  // Rotate (1,0,0) about Y to (0,0,-1), then move: (10,0,-1). The other order differs.
  ExpectV3(MatPoint(MatMul(t, r), V3(1, 0, 0)), V3(10, 0, -1));
  ExpectV3(MatPoint(MatMul(r, t), V3(1, 0, 0)), V3(0, 0, -11));
  ExpectV3(MatPoint(MatMul(MatIdentity(), t), V3(1, 2, 3)), V3(11, 2, 3));
}

TEST(Math, RotationsAreRightHanded) {
  struct Case { Matrix m; Vector3 in, out; } cases[] = {
      {MatRotateX(PI / 2), V3(0, 1, 0), V3(0, 0, 1)},
      {MatRotateY(PI / 2), V3(0, 0, 1), V3(1, 0, 0)},
      {MatRotateZ(PI / 2), V3(1, 0, 0), V3(0, 1, 0)},
      {MatRotateAxis(V3(0, 0, 2), PI / 2), V3(1, 0, 0), V3(0, 1, 0)},
      {MatRotateAxis(V3(1, 1, 1), 2 * PI / 3), V3(1, 0, 0), V3(0, 1, 0)},
      {MatRotateAxis(V3(0, 0, 0), 1.0f), V3(1, 2, 3), V3(1, 2, 3)},
  };
  for (const Case &c : cases) ExpectV3(MatPoint(c.m, c.in), c.out);
  // The general axis form agrees with the fixed-axis ones.
  Matrix a = MatRotateAxis(V3(0, 1, 0), 0.7f), b = MatRotateY(0.7f);
  for (int i = 0; i < 16; i++) EXPECT_NEAR(a.m[i], b.m[i], 1e-6f);
}

TEST(Math, PointAndDirectionDifferInTranslation) {
  Matrix m = MatMul(MatTranslate(1, 2, 3), MatScale(2, 2, 2));
  ExpectV3(MatPoint(m, V3(1, 1, 1)), V3(3, 4, 5));
  ExpectV3(MatDir(m, V3(1, 1, 1)), V3(2, 2, 2));
}

TEST(Math, LookAtPutsEyeAtOriginLookingDownMinusZ) {
  Matrix v = MatLookAt(V3(5, 5, 5), V3(5, 5, 0), V3(0, 1, 0));
  ExpectV3(MatPoint(v, V3(5, 5, 5)), V3(0, 0, 0));
  ExpectV3(MatPoint(v, V3(5, 5, 0)), V3(0, 0, -5));
  ExpectV3(MatPoint(v, V3(6, 5, 5)), V3(1, 0, 0));  // world +x is screen right here
}

TEST(Math, WorldToScreen) {
  Camera3D cam = {V3(0, 10, 50), V3(0, 10, 0), V3(0, 1, 0), 62};
  Vector2 p;
  ASSERT_TRUE(WorldToScreen(cam, V3(0, 10, 0), &p));
  EXPECT_NEAR(p.x, 960, 1e-3f);
  EXPECT_NEAR(p.y, 540, 1e-3f);
  // A point on the top edge of the field of view lands on row 0; right of centre is x > 960.
  float half = 50 * std::tan(31 * PI / 180);
  ASSERT_TRUE(WorldToScreen(cam, V3(0, 10 + half, 0), &p));
  EXPECT_NEAR(p.y, 0, 1e-2f);
  ASSERT_TRUE(WorldToScreen(cam, V3(half, 10, 0), &p));
  EXPECT_NEAR(p.x, 960 + 540, 1e-2f);  // square pixels: the same angle spans 540 px sideways
  // Behind the camera, and beside it in the camera plane, there is no projection.
  EXPECT_FALSE(WorldToScreen(cam, V3(0, 10, 60), &p));
  EXPECT_FALSE(WorldToScreen(cam, V3(3, 10, 50), &p));
}

}  // namespace
