// Which particles and flares reach the batch, and in which pass.
#include <gtest/gtest.h>

#include "app/app.h"
#include "feedback/feedback.h"
#include "world/world.h"
#include "support/sim_step.h"

namespace {

// Counts the vertices that the draw calls send to the batch, as a measure of what was drawn. SetUp
// flushes leftovers and clears the statistics, and Submitted flushes, reads and clears them again,
// so each reading covers only the draws since the last one.
struct FxDrawTest : ::testing::Test {
  void SetUp() override {
    gSeed = TEST_SEED;
    for (Particle &p : gP) p = Particle{};
    gPI = 0;
    gFlares.clear();
    gCamPos = {0, 0, -20};
    gCamFwd = {0, 0, 1};
    gCamRight = {-1, 0, 0};
    gCamUp = {0, 1, 0};
    BatchFlush();
    ResetBatchStats();
  }
  static long long Submitted() {
    BatchFlush();
    long long v = GetBatchStats().vertices;
    ResetBatchStats();
    return v;
  }
};

TEST_F(FxDrawTest, NormalAndAdditivePassesSplitTheLivingParticles) {
  for (int i = 0; i < 3; i++) Emit({0, 1, 0}, {0, 0, 0}, 1, 1, 0, 0, 0, {255, 255, 255, 255}, false);
  for (int i = 0; i < 2; i++) Emit({0, 1, 0}, {0, 0, 0}, 1, 1, 0, 0, 0, {255, 255, 255, 255}, true);
  Emit({0, 1, 0}, {0, 0, 0}, 0, 1, 0, 0, 0, {255, 255, 255, 255}, false); // already dead
  DrawParticlesNormal();
  // Each particle is one quad of 4 vertices, so 3 living normal ones give 12 and the dead one adds
  // nothing.
  EXPECT_EQ(Submitted(), 3 * 4);
  DrawParticlesAdditive();
  EXPECT_EQ(Submitted(), 2 * 4);
}

TEST_F(FxDrawTest, FlaresDrawGlowCoreAndOneTrianglePerRay) {
  AddFlare({0, 2, 0}, 10, {255, 200, 100, 255}, 1, 0);
  DrawFlares();
  EXPECT_EQ(Submitted(), 2 * 4);
  AddFlare({0, 2, 0}, 10, {255, 200, 100, 255}, 1, 8);
  DrawFlares();
  // The first flare is still listed and is drawn again: two flares with two quads each give 16
  // vertices, and 8 rays add 32.
  EXPECT_EQ(Submitted(), 4 * 4 + 8 * 4); // triangles are stored as quads
}

} // namespace
