// Solid-geometry and road queries.
#include <gtest/gtest.h>
#include "world_fixture.h"
#include "hero/hero.h"
#include "support/sim_step.h"
#include <cmath>

namespace {

class Queries : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearWorld();
    // City building in block (4,4) (x 0..64): corner (10, 20), 3 x 2 cells, 5 floors.
    TestBuilding(10, 20, 3, 2, 5).Add();
    // Landmark outside the city square.
    TestBuilding(300, 300, 2, 2, 2).Cell(10).Shaped().Add();
  }
};

TEST_F(Queries, PointSolidEdges) {
  struct Case { Vector3 p; bool solid; const char *what; };
  const Case cases[] = {
      {{10, 1, 20}, true, "min corner plane is inside"},
      {{10 + 18, 1, 21}, false, "max x plane is outside"},
      {{11, 1, 20 + 12}, false, "max z plane is outside"},
      {{27.999f, 19.99f, 31.999f}, true, "just inside the far top corner"},
      {{15, 20, 25}, false, "roof height is not solid"},
      {{15, -0.001f, 25}, false, "below the ground never solid"},
      {{9.999f, 1, 25}, false, "just outside min x"},
      {{305, 5, 305}, true, "landmark found outside the city"},
      {{319.9f, 7.9f, 319.9f}, true, "landmark far corner"},
      {{305, 8, 305}, false, "landmark roof"},
  };
  for (const Case &c : cases) EXPECT_EQ(PointSolid(c.p), c.solid) << c.what;
}

TEST_F(Queries, DestroyedCellsAndCollapsingBuildingsAreOpen) {
  Building &b = gB[0];
  // Cell (1, 2, 0) has standing neighbours on every side.
  b.cells[CellIndex(b, 1, 2, 0)] = 0;
  EXPECT_FALSE(PointSolid(V3(10 + 9, 10, 20 + 3)));
  EXPECT_TRUE(PointSolid(V3(10 + 3, 10, 20 + 3)));
  b.state = 1;
  EXPECT_FALSE(PointSolid(V3(10 + 3, 10, 20 + 3)));
  b.state = 2;
  EXPECT_FALSE(PointSolid(V3(10 + 3, 10, 20 + 3)));
}

TEST_F(Queries, CityBuildingsOnlyInTheirBlockLandmarksOnlyOutside) {
  // A landmark record placed inside the city square is never found there...
  TestBuilding(-100, -100, 2, 2, 2).Landmark().Add();
  EXPECT_FALSE(PointSolid(V3(-95, 1, -95)));
  // ...and a city building spilling over its block edge is found only from its own block.
  ClearWorld();
  TestBuilding(60, 10, 2, 1, 1).Add(); // block (4,4) spans x 0..64; cells reach x 72
  EXPECT_TRUE(PointSolid(V3(62, 1, 12)));
  EXPECT_FALSE(PointSolid(V3(66, 1, 12)));
}

// Every block of the generated city, the edge rows and columns too, finds its own buildings.
TEST(CityBlocks, EveryBuildingIsSolidFromItsBlock) {
  gSeed = CITY_SEED;
  ResetGame();
  for (int bx = 0; bx < 8; bx++)
    for (int bz = 0; bz < 8; bz++)
      for (int i : gBlockB[bx][bz]) {
        const Building &b = gB[i];
        EXPECT_TRUE(PointSolid(V3(b.x + 1, 1, b.z + 1))) << "block " << bx << "," << bz;
        EXPECT_TRUE(PointSolid(V3(b.x + b.nx * b.cell - 1, 1, b.z + b.nz * b.cell - 1))) << "block " << bx << "," << bz;
      }
}

TEST_F(Queries, HeroBlockedProbes) {
  H.scale = 1;
  // Feet beside the wall at x = 10: the half width 1.3 reaches inside.
  EXPECT_TRUE(HeroBlocked(V3(9, 0, 25)));
  EXPECT_FALSE(HeroBlocked(V3(8.6f, 0, 25)));
  // Standing on the roof is not blocked; sunk into it, he is.
  EXPECT_FALSE(HeroBlocked(V3(15, 20, 25)));
  EXPECT_TRUE(HeroBlocked(V3(15, 19.4f, 25)));
  // The body grows with the scale.
  H.scale = 3;
  EXPECT_TRUE(HeroBlocked(V3(7, 0, 25)));
  // Only the top probe (4.3 above the feet) reaches the ground floor.
  H.scale = 1;
  EXPECT_TRUE(HeroBlocked(V3(15, -4.2f, 25)));
  EXPECT_FALSE(HeroBlocked(V3(15, -4.4f, 25)));
  // So small that 4.6 s <= 0.5: never blocked, even inside a wall.
  H.scale = 0.1f;
  EXPECT_FALSE(HeroBlocked(V3(15, 0, 25)));
  H.scale = 1;
}

TEST(OnIsland, ExactBounds) {
  ClearWorld();
  gIslands = {Island{-150, 95, 150, 18, true}};
  float top = -1;
  EXPECT_TRUE(OnIsland(V3(-150, 95.25f, 150), &top));
  EXPECT_EQ(top, 95);
  top = -1;
  EXPECT_FALSE(OnIsland(V3(-150, 95.26f, 150), &top));
  EXPECT_FALSE(OnIsland(V3(-150 + 18, 95, 150), &top)) << "at exactly r";
  EXPECT_EQ(top, -1);
  EXPECT_TRUE(OnIsland(V3(-150 + 17.99f, 95, 150), nullptr));
  EXPECT_FALSE(OnIsland(V3(-150, 90, 150), nullptr)) << "exactly top - 5";
  EXPECT_TRUE(OnIsland(V3(-150, 90.01f, 150), nullptr));
  // Overlapping islands: the first in list order wins.
  gIslands.push_back(Island{-150, 100, 150, 18, true});
  EXPECT_TRUE(OnIsland(V3(-150, 95.2f, 150), &top));
  EXPECT_EQ(top, 95);
  EXPECT_TRUE(OnIsland(V3(-150, 96, 150), &top));
  EXPECT_EQ(top, 100);
}

TEST(RoadPoint, LanesHeadingsAndDraws) {
  const float PI = 3.14159265f;
  gSeed = 2024;
  int alongX = 0, alongZ = 0;
  for (int i = 0; i < 4000; i++) {
    uint32_t before = gSeed;
    Vector3 p;
    float yaw;
    RoadPoint(p, yaw);
    // Four generator steps.
    uint32_t s = before;
    for (int k = 0; k < 4; k++) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
    }
    ASSERT_EQ(gSeed, s);
    EXPECT_EQ(p.y, 0);
    float lane = (std::fabs(yaw) == PI / 2) ? p.z : p.x;
    float along = (std::fabs(yaw) == PI / 2) ? p.x : p.z;
    float o = std::fmod(lane + 256 + 640, 64.0f);
    bool plus = std::fabs(o - 4.5f) < 1e-3f, minus = std::fabs(o - 59.5f) < 1e-3f;
    ASSERT_TRUE(plus || minus) << lane;
    EXPECT_GE(along, -256);
    EXPECT_LE(along, 256);
    if (std::fabs(yaw) == PI / 2) {
      alongX++;
      EXPECT_EQ(yaw, plus ? PI / 2 : -PI / 2);
    } else {
      alongZ++;
      EXPECT_EQ(yaw, plus ? 0.0f : PI);
    }
  }
  EXPECT_GT(alongX, 1000);
  EXPECT_GT(alongZ, 1000);
}

} // namespace
