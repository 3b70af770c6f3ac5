// Building and world drawing on the CPU side of the batch (no GL context: flushes are dropped).
#include <gtest/gtest.h>
#include "world_fixture.h"
#include "app/app.h"
#include "render/render.h"

namespace {

long long Vertices(void (*draw)(Building &), Building &b) {
  BatchFlush();
  ResetBatchStats();
  draw(b);
  BatchFlush();
  return GetBatchStats().vertices;
}

class BuildingDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearWorld();
    gInk = false;
    gSun = V3Norm(V3(0.4f, 0.8f, 0.3f));
    gCamFwd = V3(0, 0, 1);
    gCamPos = V3(0, 10, -100);
  }
};

TEST_F(BuildingDraw, PristineCostsAConstantNumberOfQuads) {
  Building &small = AddTestBuilding(0, 0, 2, 2, 3);
  small.style = 0;
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 4 * 4);
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), 4 + 4 * 24); // roof + parapet
  ClearWorld();
  Building &big = AddTestBuilding(0, 0, 3, 3, 28);
  big.style = 2;
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 4 * 4);
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), 4 + 6 * 24); // and two roof boxes
}

TEST_F(BuildingDraw, DamagedBuildingShowsOnlyExposedFaces) {
  // Two cells side by side; remove the +x one.
  AddTestBuilding(0, 0, 2, 1, 1);
  gB[0].cells[1] = 0;
  gB[0].left = 1;
  gB[0].pristine = false;
  // Window pass: the remaining cell's outer faces +z, -z and -x (its +x side is inside the grid).
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 3 * 4);
  // Plain pass: its top (roof) and the +x side facing the hole; no bottom on the ground floor.
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), 2 * 4);

  // A cube of 3 x 3 x 3 with its centre removed shows nothing of the hole from outside.
  ClearWorld();
  AddTestBuilding(0, 0, 3, 3, 3);
  gB[0].cells[CellIndex(gB[0], 1, 1, 1)] = 0;
  gB[0].left = 26;
  gB[0].pristine = false;
  // Plain: 9 roof tops + the 6 faces around the hole. Walls: 4 sides x 9 boundary cells.
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), (9 + 6) * 4);
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 4 * 9 * 4);
}

TEST_F(BuildingDraw, ShapedBuildingsUsePlainFacesOnlyAndFollowDamage) {
  AddTestBuilding(300, 300, 3, 1, 2, 6, true, true);
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 0);
  // 6 cells in a 3 x 2 wall: tops 3, sides: +z 6, -z 6, +x 2, -x 2.
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), (3 + 6 + 6 + 2 + 2) * 4);
  // Knock out the upper middle cell: the faces change with it.
  gB[0].noCollapse = true;
  ASSERT_EQ(DamageSphere(V3(309, 6, 303), 0.1f, 1), 1);
  // tops 3 (middle ground cell now exposed), +z 5, -z 5, +x 2, -x 2, plus the two sides facing the gap.
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), (3 + 5 + 5 + 2 + 2 + 2) * 4);
}

TEST(WorldDraw, MoonFrameLeavesTheGeneratorAlone) {
  InitSphere();
  gSeed = 0x3ADE68B1u;
  ResetGame();
  gCamFwd = V3(0, 0, 1);
  gCamRight = V3(-1, 0, 0);
  gCamUp = V3(0, 1, 0);
  for (float x : {3000.5f, 3000.0f, 0.0f}) {
    gCamPos = V3(x, 20, 0);
    uint32_t s = gSeed;
    ResetBatchStats();
    DrawWorld3D();
    BatchFlush();
    EXPECT_EQ(gSeed, s) << x;
    EXPECT_GT(GetBatchStats().vertices, 1000) << x;
  }
}

} // namespace
