// Building and world drawing on the CPU side of the batch (no GL context: flushes are dropped).
#include <gtest/gtest.h>
#include "world_fixture.h"
#include "app/app.h"
#include "render/render.h"
#include "support/sim_step.h"

namespace {

bool SameRgba(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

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
  Building &small = TestBuilding(0, 0, 2, 2, 3).Add();
  small.style = 0;
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 4 * 4);
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), 4 + 4 * 24); // roof + parapet
  ClearWorld();
  Building &big = TestBuilding(0, 0, 3, 3, 28).Add();
  big.style = 2;
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 4 * 4);
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), 4 + 6 * 24); // and two roof boxes
}

TEST_F(BuildingDraw, DamagedBuildingShowsOnlyExposedFaces) {
  // Two cells side by side; remove the +x one.
  TestBuilding(0, 0, 2, 1, 1).Add();
  gB[0].cells[1] = 0;
  gB[0].left = 1;
  gB[0].pristine = false;
  // Window pass: the remaining cell's outer faces +z, -z and -x (its +x side is inside the grid).
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 3 * 4);
  // Plain pass: its top (roof) and the +x side facing the hole; no bottom on the ground floor.
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), 2 * 4);

  // A cube of 3 x 3 x 3 with its centre removed shows nothing of the hole from outside.
  ClearWorld();
  TestBuilding(0, 0, 3, 3, 3).Add();
  gB[0].cells[CellIndex(gB[0], 1, 1, 1)] = 0;
  gB[0].left = 26;
  gB[0].pristine = false;
  // Plain: 9 roof tops + the 6 faces around the hole. Walls: 4 sides x 9 boundary cells.
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), (9 + 6) * 4);
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 4 * 9 * 4);
}

TEST_F(BuildingDraw, ShapedBuildingsUsePlainFacesOnlyAndFollowDamage) {
  TestBuilding(300, 300, 3, 1, 2).Shaped().Add();
  EXPECT_EQ(Vertices(DrawBuildingWalls, gB[0]), 0);
  // 6 cells in a 3 x 2 wall: tops 3, sides: +z 6, -z 6, +x 2, -x 2.
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), (3 + 6 + 6 + 2 + 2) * 4);
  // Knock out the upper middle cell: the faces change with it.
  gB[0].noCollapse = true;
  ASSERT_EQ(DamageSphere(V3(309, 6, 303), 0.1f, 1), 1);
  // tops 3 (middle ground cell now exposed), +z 5, -z 5, +x 2, -x 2, plus the two sides facing the gap.
  EXPECT_EQ(Vertices(DrawBuildingPlain, gB[0]), (3 + 5 + 5 + 2 + 2 + 2) * 4);
}

// One captured quad of the plain pass: its outward normal, centre and colour.
struct Face { Vector3 n, c; Color col; };

std::vector<Face> PlainFaces(Building &b) {
  BatchFlush();
  int before = BatchPending();
  DrawBuildingPlain(b);
  std::vector<Face> out;
  const Vertex *v = BatchPendingData();
  for (int i = before; i + 3 < BatchPending(); i += 4) {
    Vector3 p[4];
    for (int k = 0; k < 4; k++) p[k] = V3(v[i + k].x, v[i + k].y, v[i + k].z);
    Vector3 n = V3Norm(V3Cross(p[1] - p[0], p[2] - p[0]));
    out.push_back(Face{V3(std::round(n.x), std::round(n.y), std::round(n.z)), (p[0] + p[1] + p[2] + p[3]) * 0.25f,
                       v[i].c});
    for (int k = 1; k < 4; k++) EXPECT_TRUE(SameRgba(v[i + k].c, v[i].c)) << "one colour per face";
  }
  BatchFlush();
  return out;
}

// A damaged city building: the top under a removed cell is concrete, only top-floor cells take
// the roof colour, and every inner side is the lit interior colour, the same rule as everything
// else that is lit. The sun and view are set so the four sides fall into different light bands
// and the x sides get the rim.
TEST_F(BuildingDraw, PlainPassColoursFollowTheLightingRule) {
  gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
  gCamFwd = V3(0, 0, 1);
  Building &b = TestBuilding(0, 0, 3, 3, 3).Add();
  b.col = Color{150, 84, 72, 255};
  b.cells[CellIndex(b, 1, 2, 1)] = 0;  // top floor, middle
  b.cells[CellIndex(b, 1, 1, 1)] = 0;  // and the one below: a shaft two floors deep
  b.left -= 2;
  b.pristine = false;
  const Color roof = Lit(Color{(unsigned char)(150 * 0.62f), (unsigned char)(84 * 0.62f), (unsigned char)(72 * 0.62f), 255},
                         V3(0, 1, 0));
  const Color concrete{120, 112, 112, 255};

  std::vector<Face> faces = PlainFaces(b);
  int roofs = 0, concretes = 0, sides = 0;
  for (const Face &f : faces) {
    if (f.n.y > 0.5f) {
      bool topFloor = std::fabs(f.c.y - 12) < 1e-3f;
      EXPECT_TRUE(SameRgba(f.col, topFloor ? roof : concrete)) << "top at y " << f.c.y;
      (topFloor ? roofs : concretes)++;
    } else {
      ASSERT_LT(f.n.y, 0.5f);
      ASSERT_GT(f.n.y, -0.5f) << "no bottom faces here";
      EXPECT_TRUE(SameRgba(f.col, Lit(Color{84, 76, 86, 255}, f.n))) << f.n.x << " " << f.n.z;
      sides++;
    }
  }
  EXPECT_EQ(roofs, 8);      // the top floor minus the hole
  EXPECT_EQ(concretes, 1);  // the ground-floor cell at the bottom of the shaft
  EXPECT_EQ(sides, 8);      // four walls of the shaft, two floors

  // The four side bands differ, so a face lit with the wrong normal shows.
  std::vector<Color> bands;
  for (int f = 0; f < 4; f++) bands.push_back(Lit(Color{84, 76, 86, 255}, FN[f]));
  EXPECT_FALSE(SameRgba(bands[0], bands[1]));
  EXPECT_FALSE(SameRgba(bands[2], bands[3]));
  EXPECT_FALSE(SameRgba(bands[0], bands[2]));

  // The outline pass draws every face in the ink colour.
  gInk = true;
  for (const Face &f : PlainFaces(b)) EXPECT_TRUE(SameRgba(f.col, Color{16, 10, 24, 255}));
  gInk = false;
}

// A shaped building takes the cell colour through the same rule: lit tops and sides, and a
// darkened unlit underside.
TEST_F(BuildingDraw, ShapedFacesAreLitCellColours) {
  gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
  Building &b = TestBuilding(300, 300, 1, 1, 3).Shaped().Add();
  b.type = 5;  // moon rock: a plain grey per cell
  b.cells[CellIndex(b, 0, 1, 0)] = 0;
  b.left -= 1;
  int bottoms = 0;
  for (const Face &f : PlainFaces(b)) {
    int iy = (int)(f.c.y / 4 - 0.5f * f.n.y);
    Color k = CellColor(b, 0, iy, 0);
    if (f.n.y < -0.5f) {
      EXPECT_TRUE(SameRgba(f.col, Color{(unsigned char)(k.r * 0.45f), (unsigned char)(k.g * 0.45f),
                                       (unsigned char)(k.b * 0.45f), k.a}));
      bottoms++;
    } else {
      EXPECT_TRUE(SameRgba(f.col, Lit(k, f.n))) << "cell " << iy << " normal " << f.n.x << f.n.y << f.n.z;
    }
  }
  EXPECT_EQ(bottoms, 1);  // the top cell over the gap
}

TEST(WorldDraw, MoonFrameLeavesTheGeneratorAlone) {
  InitSphere();
  gSeed = CITY_SEED;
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

// What the drawing leaves out so the camera shows the hero: spheres in front of his body or
// holding the eye; nothing behind him, level with him, off to the side or behind the camera. A
// bigger hero is a wider body to keep clear.
TEST(WorldDraw, WhatStandsBetweenTheEyeAndTheHero) {
  const Vector3 eye = V3(0, 5, -20), hero = V3(0, 0, 0);
  struct Case {
    const char *what;
    Vector3 c;
    float r, scale;
    bool hides;
  } cases[] = {
      {"a crown halfway", V3(0, 4, -10), 2, 1, true},
      {"a crown grazing the line", V3(3.4f, 3.5f, -10), 2, 1, true},
      {"a crown clear of the line", V3(4.0f, 3.5f, -10), 0.5f, 1, false},
      {"behind the hero", V3(0, 4, 10), 2, 1, false},
      {"level with the hero", V3(3, 2, 0), 1, 1, false},
      {"holding the eye", V3(0, 5, -20.5f), 1, 1, true},
      {"behind the camera", V3(0, 5, -30), 2, 1, false},
      {"beside a normal hero", V3(2.5f, 4, -8), 0.5f, 1, false},
      {"beside a doubled hero", V3(2.5f, 4, -8), 0.5f, 2, true},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StandsBetween(eye, hero, c.scale, c.c, c.r), c.hides) << c.what;
}
