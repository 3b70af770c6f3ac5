// Chase camera: occlusion probe, floor, easing, shake draws, aim ray.
#include <gtest/gtest.h>
#include <cmath>
#include "app/app.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "world/world.h"
#include "support/sim_step.h"

namespace {
constexpr float PI = 3.14159265f;

class Camera : public ::testing::Test {
protected:
  void SetUp() override {
    gSeed = CITY_SEED;
    ResetGame();
    ResetHero();
    gShake = 0;
    gFovKick = 0;
    camDist = 13;
    camPitch = -0.22f;
    camYaw = 0.6f;
    for (auto &c : gCars) c.alive = false;
  }
  // A standing city building with open street 12 units in front of its -x face.
  static int WallBehind(Vector3 *feet) {
    for (int i = 0; i < (int)gB.size(); i++) {
      const Building &b = gB[i];
      if (b.shaped || b.state != 0 || b.floors < 3 || b.nx < 2) continue;
      if (b.x < -250 || b.x > 250) continue;
      Vector3 p = V3(b.x - 1.4f, 0, b.z + b.nz * b.cell * 0.5f);
      if (!HeroBlocked(p) && HeroBlocked(p + V3(1, 0, 0)) && !PointSolid(p + V3(-8, 3, 0))) {
        *feet = p;
        return i;
      }
    }
    return -1;
  }
};
} // namespace

TEST_F(Camera, BackAgainstAWallPullsInToTheMinimumAndEasesBackOut) {
  Vector3 feet;
  ASSERT_GE(WallBehind(&feet), 0);
  H.pos = feet;
  camYaw = -PI / 2; // looking along -x: the camera would sit inside the building
  camPitch = 0;
  UpdateCamera(DT);
  EXPECT_FLOAT_EQ(camDist, 3.2f); // first sample inside at t = 2.5: max(2.5 - 1.4, 3.2)

  // In the open the goal is 13 again; the distance grows at 3.6 per second.
  H.pos = V3(-32, 0, -32);
  UpdateCamera(DT);
  float expect = 3.2f + (13 - 3.2f) * (1 - std::exp(-3.6f * DT));
  EXPECT_NEAR(camDist, expect, 1e-4);
  for (int i = 0; i < 59; i++) UpdateCamera(DT);
  EXPECT_LT(camDist, 13);
  EXPECT_GT(camDist, 12.0f); // about a second to recover
}

TEST_F(Camera, HeldAboveTheGroundWhenLookingUp) {
  H.pos = V3(-32, 0, -32);
  camYaw = 0;
  // Ground crossing just past the probe sample at 7: the probe stops at 8.5, Dc = 7.1,
  // and the base position would be below the ground.
  camPitch = std::asin(4.4f / 7.05f);
  UpdateCamera(DT);
  EXPECT_FLOAT_EQ(camDist, 7.1f);
  EXPECT_FLOAT_EQ(gCamPos.y, 0.7f);
  EXPECT_GT(gCamFwd.y, 0.5f); // the look direction is unchanged
}

TEST_F(Camera, GoalGrowsWithSpeedLoadAndScale) {
  H.pos = V3(-32, 0, -32);
  camYaw = 0;
  camPitch = -0.5f;
  camDist = 0;
  H.vel = V3(0, 0, 60);
  H.scale = 1.28f;
  UpdateCamera(DT);
  float D = 13 + 5 + 10 * 0.28f;
  EXPECT_NEAR(camDist, D * (1 - std::exp(-3.6f * DT)), 1e-3);
}

TEST_F(Camera, ShakeDrawsFourNumbersEveryFrame) {
  H.pos = V3(-32, 0, -32);
  gShake = 0;
  uint32_t before = gSeed;
  UpdateCamera(DT);
  uint32_t s = before;
  for (int i = 0; i < 4; i++) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
  }
  EXPECT_EQ(gSeed, s);
  Vector3 steady = gCamPos;
  UpdateCamera(DT);
  EXPECT_NEAR(V3Dist(gCamPos, steady), 0, 1e-3);
  gShake = 2;
  UpdateCamera(DT);
  EXPECT_GT(V3Dist(gCamPos, steady), 0.01f);
}

TEST_F(Camera, BasisAndAimRay) {
  H.pos = V3(-32, 0, -32);
  camYaw = 0.3f;
  camPitch = -0.4f;
  UpdateCamera(DT);
  EXPECT_NEAR(V3Len(gCamFwd), 1, 1e-5);
  EXPECT_NEAR(V3Dot(gCamFwd, gCamRight), 0, 1e-5);
  EXPECT_NEAR(V3Dot(gCamUp, gCamRight), 0, 1e-5);
  EXPECT_GT(gCamUp.y, 0);
  EXPECT_TRUE(gAimHit); // looking down: the ray reaches the ground
  EXPECT_LE(gAimPt.y, 0.02f);
  EXPECT_EQ(gListen.x, H.pos.x);
  camPitch = 0.6f; // into the open sky
  Vector3 last = gAimPt;
  H.pos = V3(0, 0, -540);
  camYaw = PI;
  UpdateCamera(DT);
  EXPECT_FALSE(gAimHit);
  EXPECT_EQ(gAimPt.x, last.x);
}

TEST_F(Camera, HelicopterUnderTheCrosshair) {
  H.pos = V3(-32, 0, -32);
  camYaw = 0;
  camPitch = 0;
  UpdateCamera(DT);
  for (auto &h : gHelis) h = Heli{};
  gHelis[1].alive = true;
  gHelis[1].pos = gCamPos + gCamFwd * 80.0f + gCamRight * 10.0f;
  gHelis[2].alive = true;
  gHelis[2].pos = gCamPos + gCamFwd * 80.0f + gCamRight * 3.0f;
  gHelis[3].alive = true;
  gHelis[3].pos = gCamPos - gCamFwd * 30.0f; // behind
  UpdateCamera(DT);
  EXPECT_EQ(gAimHeli, 2);
  gHelis[2].alive = false;
  UpdateCamera(DT);
  EXPECT_EQ(gAimHeli, 1);
  for (auto &h : gHelis) h = Heli{};
}

TEST(MouseLookTest, PitchClampedYawFree) {
  camYaw = 0;
  camPitch = 0;
  MouseLook(100, 0);
  EXPECT_NEAR(camYaw, -0.28f, 1e-6);
  MouseLook(0, -10000);
  EXPECT_FLOAT_EQ(camPitch, 0.72f);
  MouseLook(0, 10000);
  EXPECT_FLOAT_EQ(camPitch, -1.32f);
}
