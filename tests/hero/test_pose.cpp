// Pose animation targets and easing.
#include "hero_fixture.h"

// The first 121 frames are not checked, which gives the eased angles time to settle. The spread
// keeps a tolerance of 0.031 because breathing goes on moving it around 0.3.
TEST(Pose, BreathingSpreadAtRestAndNoLegSwing) {
  ResetHero();
  for (int i = 0; i < 600; i++) {
    gTime = i * DT;
    PoseUpdate(DT, 0);
    if (i > 120) {
      ASSERT_NEAR(H.armLSpread, 0.3f, 0.031f);
      ASSERT_NEAR(H.armRSpread, 0.3f, 0.031f);
      ASSERT_NEAR(H.legLPitch, 0, 1e-3);
      ASSERT_NEAR(H.legRPitch, 0, 1e-3);
    }
  }
}

TEST(Pose, FullStrideFrom22) {
  // Starts each speed from a fresh hero, so no result carries over into the next. The swing grows
  // in proportion up to speed 22 and is capped there: 11 gives 0.95 * 11 / 22 = 0.475, and 60
  // gives no more than 22.
  auto settle = [](float speed) {
    ResetHero();
    H.stride = PI / 2; // sin = 1: the left leg at its forward extreme
    for (int i = 0; i < 300; i++) PoseUpdate(DT, speed);
    return H.legLPitch;
  };
  EXPECT_NEAR(settle(22), 0.95f, 1e-4);
  EXPECT_NEAR(settle(60), 0.95f, 1e-4);
  EXPECT_NEAR(settle(11), 0.475f, 1e-4);
}

TEST(Pose, PunchStepsSwingRightLeftRight) {
  struct Case { int step; bool rightArm; };
  for (Case k : {Case{0, true}, Case{1, false}, Case{2, true}}) {
    ResetHero();
    H.act = HeroAct::Punch;
    H.punchN = k.step;
    H.actT = 0.2f; // strike phase
    for (int i = 0; i < 60; i++) PoseUpdate(DT, 0);
    float r = H.armRPitch, l = H.armLPitch;
    EXPECT_EQ(r > l, k.rightArm) << "step " << k.step;
  }
}

TEST(Pose, CarriedCarKeepsArmsUpAndSquashRelaxes) {
  ResetHero();
  H.held = 3;
  H.onGround = false;
  H.vel = V3(0, -20, 0);
  H.squash = 0.6f;
  for (int i = 0; i < 120; i++) PoseUpdate(DT, 20);
  EXPECT_NEAR(H.armLPitch, 3.05f, 1e-3);
  EXPECT_NEAR(H.armRPitch, 3.05f, 1e-3);
  EXPECT_NEAR(H.squash, 1, 1e-3);
  ResetHero();
  H.squash = 0.6f;
  // One long step checks the easing formula itself: 0.4 * exp(-0.99) is about 0.149, leaving
  // squash near 0.851.
  PoseUpdate(0.11f, 0);
  EXPECT_NEAR(H.squash, 1 - 0.4f * std::exp(-9 * 0.11f), 1e-5);
}
