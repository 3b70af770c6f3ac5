// Collapse, rubble slabs and the crater ring.
#include <gtest/gtest.h>
#include <cmath>

#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "world/world.h"
#include "support/test_building.h"
#include "support/sim_step.h"

namespace {

// Drives building collapse through UpdateBuildings and checks the globals it changes: slabs, foes,
// shake, dust and debris. State 1 is falling and 2 is rubble, and fallT holds the time fallen so
// far. These stores are global, so SetUp empties them before each test, and tests that loop over
// whole collapses call it again for each case. RunToEnd plays a full fall, while tests of the
// first frame set the state and update once. The ring tests also call AddSlab and AddCrater
// directly.
struct CollapseTest : ::testing::Test {
  void SetUp() override {
    gSeed = TEST_SEED;
    gB.clear();
    gSlabs.clear();
    gSlabI = 0;
    gCraters.clear();
    gCraterI = 0;
    gGeysers.clear();
    gFoes.clear();
    gShake = 0;
    H.pos = {500, 0, 500};
  }
  // Starts b collapsing and runs play frames until it is rubble; returns the frames taken.
  int RunToEnd(int i, float dt = DT) {
    gB[i].state = 1;
    gB[i].fallT = 0;
    int frames = 0;
    // The frame cap keeps a building that never turns to rubble from hanging the run; the checks
    // after the call then fail instead.
    while (gB[i].state == 1 && frames < 100000) {
      UpdateBuildings(dt);
      frames++;
    }
    return frames;
  }
};

TEST_F(CollapseTest, RubbleSlabCountFollowsTheFootprint) {
  // Each footprint cell gives 3 slabs, up to 40 per building: 1 x 13 gives 39, while 2 x 7 would
  // give 42 and stops at 40.
  struct Case { int nx, nz, slabs; } cases[] = {{1, 1, 3}, {2, 2, 12}, {1, 13, 39}, {2, 7, 40}, {6, 6, 40}};
  for (const Case &c : cases) {
    SetUp();
    gB.push_back(TestBuilding(0, 0, c.nx, c.nz, 3).Make());
    RunToEnd(0);
    EXPECT_EQ(gB[0].state, 2);
    EXPECT_EQ((int)gSlabs.size(), c.slabs) << c.nx << "x" << c.nz;
  }
}

TEST_F(CollapseTest, RubbleLiesAroundTheFootprintInDarkerShades) {
  gB.push_back(TestBuilding(10, 20, 3, 2, 4).Make());
  RunToEnd(0);
  ASSERT_EQ((int)gSlabs.size(), 18);
  for (const Slab &s : gSlabs) {
    // Cells are 6 wide, so the footprint spans x 10 to 28 and z 20 to 32, and slabs may lie up to
    // 2 outside it. The colour checks allow 1 for rounding to a byte.
    EXPECT_GE(s.pos.x, 8);
    EXPECT_LE(s.pos.x, 10 + 18 + 2);
    EXPECT_GE(s.pos.z, 18);
    EXPECT_LE(s.pos.z, 20 + 12 + 2);
    EXPECT_LE(s.col.r, 150 * 0.85f + 1);
    EXPECT_GE(s.col.r, 150 * 0.55f - 1);
    Vector3 c = MatPoint(s.xf, {0, 0, 0});
    EXPECT_NEAR(c.x, s.pos.x, 1e-4f);
    EXPECT_NEAR(c.y, s.pos.y, 1e-4f);
  }
}

TEST_F(CollapseTest, FallLastsUntilTheSinkPassesHeightPlusTwo) {
  struct Case { int floors; float seconds; } cases[] = {{10, 3.0f}, {25, 4.6f}, {1, 1.12f}};
  for (const Case &c : cases) {
    SetUp();
    gB.push_back(TestBuilding(0, 0, 2, 2, c.floors).Make());
    // This local H is the height and hides the global H inside the loop: 10 floors give 40, so the
    // sink must pass 42.
    float H = c.floors * 4.0f;
    float expect = CollapseFallTime(H);
    EXPECT_NEAR(expect, c.seconds, 0.05f);
    int frames = RunToEnd(0);
    EXPECT_NEAR(frames / 60.0f, expect, DT + 1e-4f) << c.floors;
    EXPECT_GT(CollapseSink(gB[0].fallT), H + 2);
  }
}

TEST_F(CollapseTest, FootUnitsWithinTwoUnitsOfTheWallsAreFlung) {
  gB.push_back(TestBuilding(0, 0, 2, 2, 10).Make()); // footprint 0..12 on both axes
  // The margin is exclusive: x = -1.9 and 13.9 are flung, -2.0 and 14.0 are not.
  struct Case { Vector3 pos; bool flung; } cases[] = {
      {{-1.9f, 0, 6}, true}, {{-2.0f, 0, 6}, false}, {{13.9f, 0, 6}, true}, {{14.0f, 0, 6}, false},
      {{6, 0, -1.9f}, true}, {{6, 0, 14.0f}, false}, {{6, 0, 6}, true},
  };
  for (const Case &c : cases) {
    Foe f{};
    f.alive = true;
    f.pos = c.pos;
    gFoes.push_back(f);
  }
  gB[0].state = 1;
  UpdateBuildings(DT);
  for (size_t i = 0; i < gFoes.size(); i++)
    EXPECT_EQ(gFoes[i].ragdoll, cases[i].flung) << cases[i].pos.x << "," << cases[i].pos.z;
}

TEST_F(CollapseTest, ShakeKeepsTheLargerOfTwoCollapses) {
  gB.push_back(TestBuilding(0, 0, 2, 2, 10).Make());
  gB.push_back(TestBuilding(100, 0, 2, 2, 10).Make());
  gB[0].state = gB[1].state = 1;
  H.pos = {6, 0, 6};
  UpdateBuildings(DT);
  EXPECT_FLOAT_EQ(gShake, 0.32f); // the near one, not the sum
}

TEST_F(CollapseTest, StandingAndCollapsedBuildingsAreLeftAlone) {
  gB.push_back(TestBuilding(0, 0, 2, 2, 10).Make());
  gB.push_back(TestBuilding(50, 0, 2, 2, 10).Make());
  gB[1].state = 2;
  UpdateBuildings(DT);
  EXPECT_FLOAT_EQ(gB[0].fallT, 0);
  EXPECT_FLOAT_EQ(gB[1].fallT, 0);
  EXPECT_FLOAT_EQ(gShake, 0);
}

TEST_F(CollapseTest, CollapseMatrixSinksAndLeansAboutTheFootprintCentre) {
  Building b = TestBuilding(0, 0, 2, 2, 10).Make();
  b.state = 1;
  b.fallT = 1.0f;
  b.tiltX = 0;
  b.tiltZ = 0;
  // At fallT 1 the sideways shudder is about 0.074 in x and -0.6 times that in z. The point tested
  // is the footprint centre at ground level, so its y shows the sink alone.
  float j = 0.14f * std::sin(34.0f);
  Vector3 p = MatPoint(CollapseMatrix(b), {6, 0, 6});
  EXPECT_NEAR(p.x, 6 + j, 1e-4f);
  EXPECT_NEAR(p.y, -4.75f, 1e-4f);
  EXPECT_NEAR(p.z, 6 - 0.6f * j, 1e-4f);
  // Leaning about x tips the roof toward -z or +z but keeps the footprint centre on its axis.
  b.tiltX = 0.05f;
  Vector3 top = MatPoint(CollapseMatrix(b), {6, 40, 6});
  // 0.05 * 42 is 2.1 degrees, about 0.0367 radians, which moves a roof point 40 up by about 1.47
  // sideways. The fabs below leaves the direction of the lean open.
  float ang = 0.05f * 42 * 3.14159265f / 180;
  EXPECT_NEAR(top.y, -4.75f + 40 * std::cos(ang), 1e-3f);
  EXPECT_NEAR(std::fabs(top.z - (6 - 0.6f * j)), 40 * std::sin(ang), 1e-3f);
}

TEST_F(CollapseTest, SlabRingOverwritesInOrderOnceFull) {
  for (int i = 0; i < MAX_SLABS; i++) AddSlab({(float)i, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 255});
  EXPECT_EQ((int)gSlabs.size(), MAX_SLABS);
  EXPECT_EQ(gSlabI, 0);
  // The next collapse (a 1x1 building: 3 slabs) overwrites entries 0, 1 and 2.
  gB.push_back(TestBuilding(-100, -100, 1, 1, 2).Make());
  RunToEnd(0);
  EXPECT_EQ((int)gSlabs.size(), MAX_SLABS);
  EXPECT_EQ(gSlabI, 3);
  // The building spans -100 to -94 and slabs reach at most 2 beyond it, while the filler slabs all
  // have x of 0 or more.
  for (int i = 0; i < 3; i++) EXPECT_LT(gSlabs[i].pos.x, -90) << i;
  EXPECT_FLOAT_EQ(gSlabs[3].pos.x, 3);
  // 699 is the last slot: the slab is written there first, then the index wraps to 0.
  gSlabI = 699;
  AddSlab({-1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1, 255});
  EXPECT_EQ(gSlabI, 0);
  EXPECT_FLOAT_EQ(gSlabs[699].pos.x, -1);
}

TEST_F(CollapseTest, CraterRingOverwritesOnlyForImpactsAndBeams) {
  for (int i = 0; i < MAX_CRATERS; i++) EXPECT_TRUE(AddCrater({(float)i, 0, 0}, 3, false));
  EXPECT_EQ((int)gCraters.size(), MAX_CRATERS);
  // A landing mark or the boss: dropped when full.
  EXPECT_FALSE(AddCrater({-1, 0, 0}, 3, false));
  EXPECT_EQ(gCraterI, 0);
  EXPECT_FLOAT_EQ(gCraters[0].pos.x, 0);
  // An impact or the beam: overwrites in ring order.
  EXPECT_TRUE(AddCrater({-2, 0, 0}, 5, true));
  EXPECT_EQ((int)gCraters.size(), MAX_CRATERS);
  EXPECT_FLOAT_EQ(gCraters[0].pos.x, -2);
  EXPECT_FLOAT_EQ(gCraters[0].r, 5);
  EXPECT_EQ(gCraterI, 1);
  gCraterI = 69;
  AddCrater({-3, 0, 0}, 5, true);
  EXPECT_EQ(gCraterI, 0);
  EXPECT_FLOAT_EQ(gCraters[69].pos.x, -3);
}

} // namespace

namespace {
// Dust puffs (big, 4 to 8, unlike glass) and debris pieces within `r` of (x, z) in the ground plane.
int PuffsNear(float x, float z, float r) {
  int n = 0;
  for (const Particle &p : gP) n += p.life > 0 && p.size >= 4 && std::hypot(p.pos.x - x, p.pos.z - z) < r;
  return n;
}
int ChunksNear(float x, float z, float r) {
  int n = 0;
  for (const DebrisPiece &d : gD) n += d.active && std::hypot(d.pos.x - x, d.pos.z - z) < r;
  return n;
}
}  // namespace

TEST_F(CollapseTest, TwoCollapsesInOneFrameEachThrowTheirOwnDustAndChunks) {
  // SetUp leaves these two pools alone, so particles and debris from an earlier test would be
  // counted here.
  for (Particle &p : gP) p.life = 0;
  for (DebrisPiece &d : gD) d.active = false;
  gB.push_back(TestBuilding(0, 0, 2, 2, 10).Make());    // centre (6, 6)
  gB.push_back(TestBuilding(100, 0, 2, 2, 10).Make());  // centre (106, 6)
  gB[0].state = gB[1].state = 1;
  UpdateBuildings(DT);
  // Three puffs each, at each building's own walls.
  EXPECT_EQ(PuffsNear(6, 6, 30), 3);
  EXPECT_EQ(PuffsNear(106, 6, 30), 3);
  // Chunks come at 22 a second per building: over a second both throw some of their own.
  for (int i = 0; i < 59; i++) UpdateBuildings(DT);
  // 60 frames at 22 a second make about 22 chunks per building, so asking for more than 3 leaves
  // room for those that fly out of the circle or expire.
  EXPECT_GT(ChunksNear(6, 6, 30), 3);
  EXPECT_GT(ChunksNear(106, 6, 30), 3);
}
