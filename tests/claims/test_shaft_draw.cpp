// The light shaft: one upright quad facing the camera, opaque at its foot and clear at its top.
#include "app/app.h"
#include "claims/claims.h"
#include "world/world.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

TEST(ShaftDraw, UprightQuadFacesTheCameraAndFadesUpward) {
  struct Case { Vector3 cam; Vector3 pos; };
  const Case cases[] = {
      {V3(0, 10, -40), V3(0, 0, 0)}, {V3(30, 5, 7), V3(-4, 2, 3)}, {V3(-50, 80, -50), V3(10, 0, 10)},
  };
  const Color col{255, 110, 30, 170};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "cam " << c.cam.x << "," << c.cam.z);
    gCamPos = c.cam;
    BatchFlush();
    MisShaft(c.pos, 3.4f, 95, col);
    ASSERT_EQ(BatchPending(), 4);
    const Vertex *v = BatchPendingData();
    Vector3 p[4];
    for (int k = 0; k < 4; k++) p[k] = V3(v[k].x, v[k].y, v[k].z);
    EXPECT_NEAR(V3Dist(p[0], p[1]), 6.8f, 1e-4f);          // full width at the foot
    EXPECT_NEAR((p[0].y + p[1].y) / 2, c.pos.y, 1e-4f);     // stands on pos
    EXPECT_NEAR(p[2].y - p[1].y, 95, 1e-3f);                // straight up
    EXPECT_NEAR(p[3].y - p[0].y, 95, 1e-3f);
    EXPECT_EQ(v[0].c.a, 170);
    EXPECT_EQ(v[1].c.a, 170);
    EXPECT_EQ(v[2].c.a, 0);
    EXPECT_EQ(v[3].c.a, 0);
    EXPECT_EQ(v[2].c.r, 255);
    // Counter-clockwise seen from the camera, so culling keeps it.
    Vector3 n = V3Cross(p[1] - p[0], p[2] - p[0]);
    EXPECT_GT(V3Dot(n, c.cam - p[0]), 0);
    BatchFlush();
  }
}

TEST(ShaftDraw, CameraStraightAboveGivesNoWidthInsteadOfNaN) {
  gCamPos = V3(5, 100, 5);
  BatchFlush();
  MisShaft(V3(5, 0, 5), 2, 50, Color{255, 255, 255, 255});
  ASSERT_EQ(BatchPending(), 4);
  const Vertex *v = BatchPendingData();
  for (int k = 0; k < 4; k++) {
    EXPECT_TRUE(std::isfinite(v[k].x) && std::isfinite(v[k].z));
    EXPECT_FLOAT_EQ(v[k].x, 5);
  }
  BatchFlush();
}

}  // namespace
