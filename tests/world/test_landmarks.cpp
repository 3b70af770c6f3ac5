// Landmark carving, the fixed hubcaps, trees, toys and side jobs.
#include <gtest/gtest.h>
#include "world_fixture.h"
#include "support/sim_step.h"
#include <cmath>

namespace {

// The landmark records in creation order, after a reset.
const Building &Landmark(int i) { return gB[gExtra[i]]; }

class Landmarks : public ::testing::Test {
 protected:
  void SetUp() override {
    gSeed = CITY_SEED;
    ResetGame();
    ASSERT_EQ(gExtra.size(), 16u);
  }
};

TEST_F(Landmarks, RecordsMatchTheirTable) {
  struct Row { float x, z; int nx, nz, floors; float cell; int type; bool noCollapse; float value; };
  const Row rows[8] = {{400, -26, 13, 13, 27, 4, 2, false, 300000}, {262, -9, 17, 3, 8, 6, 0, true, 200000},
                       {326, 100, 6, 20, 7, 5, 3, false, 180000},   {-102, 340, 34, 22, 6, 6, 4, false, 90000},
                       {-496, -90, 30, 30, 3, 6, 0, true, 30000},   {-468, -56, 7, 4, 4, 6, 0, false, 400000},
                       {-468, 30, 7, 4, 4, 6, 0, false, 400000},    {40, -556, 26, 26, 24, 10, 1, true, 2000}};
  for (int i = 0; i < 8; i++) {
    const Building &b = Landmark(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(b.x, rows[i].x);
    EXPECT_EQ(b.z, rows[i].z);
    EXPECT_EQ(b.nx, rows[i].nx);
    EXPECT_EQ(b.nz, rows[i].nz);
    EXPECT_EQ(b.floors, rows[i].floors);
    EXPECT_EQ(b.cell, rows[i].cell);
    EXPECT_EQ(b.type, rows[i].type);
    EXPECT_EQ(b.noCollapse, rows[i].noCollapse);
    EXPECT_EQ(b.cellValue, rows[i].value);
    EXPECT_TRUE(b.shaped);
    EXPECT_FALSE(b.pristine);
    int n = 0, g = 0;
    for (size_t c = 0; c < b.cells.size(); c++)
      if (b.cells[c]) {
        n++;
        if ((int)c < b.nx * b.nz) g++;
      }
    EXPECT_EQ(b.left, n);
    EXPECT_EQ(b.total, n);
    EXPECT_EQ(b.base, g);
    EXPECT_GT(n, 0);
  }
  // The city buildings come first: every landmark index lies after them.
  EXPECT_EQ(gExtra[0], (int)gB.size() - 16);
  // The moon tower is a plain window-textured block.
  const Building &t = Landmark(15);
  EXPECT_FALSE(t.shaped);
  EXPECT_TRUE(t.pristine);
  EXPECT_EQ(t.left, 720);
  EXPECT_EQ(t.base, 36);
  EXPECT_EQ(t.winB, 0.5f);
  EXPECT_EQ(t.cellValue, 500000);
}

TEST_F(Landmarks, StatueCrownRingTorchAndFlame) {
  const Building &s = Landmark(0);
  auto on = [&](int dx, int iy, int dz) { return CellOn(s, dx + 6, iy, dz + 6); };
  // Crown points: the eight ring cells with dx + dz even, nothing inside; besides them
  // only the torch column stands at this height.
  int crown = 0;
  EXPECT_TRUE(on(5, 24, 0));
  for (int dz = -6; dz <= 6; dz++)
    for (int dx = -6; dx <= 4; dx++)
      if (on(dx, 24, dz)) {
        crown++;
        EXPECT_EQ(std::max(std::abs(dx), std::abs(dz)), 2);
        EXPECT_EQ((dx + dz) % 2, 0);
      }
  EXPECT_EQ(crown, 8);
  EXPECT_FALSE(on(0, 24, 0));
  EXPECT_FALSE(on(1, 24, 1));
  // The torch column is the only cell at iy 25.
  int at25 = 0;
  for (int i = 0; i < 13 * 13; i++) at25 += s.cells[i + 13 * 13 * 25] != 0;
  EXPECT_EQ(at25, 1);
  EXPECT_TRUE(on(5, 25, 0));
  for (int iy = 18; iy <= 25; iy++) EXPECT_TRUE(on(5, iy, 0)) << iy;
  // Flame spans dx 4..6, |dz| <= 1.
  int flame = 0;
  for (int i = 0; i < 13 * 13; i++) flame += s.cells[i + 13 * 13 * 26] != 0;
  EXPECT_EQ(flame, 9);
  EXPECT_TRUE(on(4, 26, -1));
  EXPECT_TRUE(on(6, 26, 1));
  // Robe narrows from radius 4.2 to 2.5; the arm and the tablet stick out of it.
  EXPECT_TRUE(on(4, 5, 0));
  EXPECT_FALSE(on(4, 17, 0));
  EXPECT_TRUE(on(-4, 17, 1));
  EXPECT_TRUE(on(-5, 11, 2));
  EXPECT_FALSE(on(-5, 15, 0));
  // Head is the 3x3 about the axis.
  EXPECT_TRUE(on(1, 21, 1));
  EXPECT_FALSE(on(2, 21, 0));
  // Top of the flame at 108.
  EXPECT_EQ(s.floors * s.floorH, 108);
}

TEST_F(Landmarks, BridgeMiddleLaneIsClearBelowTheDeck) {
  const Building &b = Landmark(1);
  for (int ix = 0; ix < 17; ix++) {
    for (int iz = 0; iz < 3; iz++) EXPECT_TRUE(CellOn(b, ix, 3, iz));
    for (int iy = 0; iy < 8; iy++)
      if (iy != 3) {
        EXPECT_FALSE(CellOn(b, ix, iy, 1)) << ix << "," << iy;
      }
  }
  for (int ix : {0, 5, 10, 15})
    for (int iz : {0, 2})
      for (int iy = 0; iy < 8; iy++) EXPECT_TRUE(CellOn(b, ix, iy, iz));
  EXPECT_FALSE(CellOn(b, 1, 0, 0));
  EXPECT_EQ(b.total, 17 * 3 + 8 * 7);
}

TEST_F(Landmarks, MountainHeightCapAndCave) {
  const Building &m = Landmark(7);
  int tallest = 0;
  for (int iz = 0; iz < 26; iz++)
    for (int ix = 0; ix < 26; ix++) {
      int h = 0;
      while (h < 24 && CellOn(m, ix, h, iz)) h++;
      // Above the cave the column is solid from its first standing cell up.
      int top = 0;
      for (int iy = 0; iy < 24; iy++)
        if (CellOn(m, ix, iy, iz)) top = iy + 1;
      tallest = std::max(tallest, top);
      float r = std::sqrt((ix - 12.5f) * (ix - 12.5f) + (iz - 12.5f) * (iz - 12.5f));
      if (r > 13.3f) {
        EXPECT_EQ(top, 0) << ix << "," << iz;
      }
    }
  EXPECT_EQ(tallest, 24); // the noise pushes the summit past the cap
  // Tunnel from the +z side and the chamber.
  for (int iz = 13; iz <= 25; iz++)
    for (int ix = 12; ix <= 13; ix++) {
      EXPECT_FALSE(CellOn(m, ix, 0, iz));
      EXPECT_FALSE(CellOn(m, ix, 1, iz));
    }
  for (int iz = 11; iz <= 14; iz++)
    for (int ix = 10; ix <= 15; ix++)
      for (int iy = 0; iy <= 2; iy++) EXPECT_FALSE(CellOn(m, ix, iy, iz));
  EXPECT_TRUE(CellOn(m, 12, 3, 12)); // the chamber has a roof
  EXPECT_TRUE(CellOn(m, 12, 2, 20)); // the tunnel has a roof
  EXPECT_TRUE(CellOn(m, 11, 0, 20)); // and walls
}

TEST_F(Landmarks, ShipStadiumFortAndBarracksOpenings) {
  const Building &ship = Landmark(2);
  EXPECT_TRUE(CellOn(ship, 2, 0, 0));
  EXPECT_FALSE(CellOn(ship, 1, 0, 0));
  EXPECT_FALSE(CellOn(ship, 0, 0, 1));
  EXPECT_FALSE(CellOn(ship, 0, 3, 5)); // gap row
  EXPECT_TRUE(CellOn(ship, 0, 3, 4));
  EXPECT_TRUE(CellOn(ship, 1, 6, 17));
  EXPECT_FALSE(CellOn(ship, 0, 6, 17));

  const Building &st = Landmark(3);
  EXPECT_FALSE(CellOn(st, 16, 0, 0)); // player tunnel
  EXPECT_TRUE(CellOn(st, 16, 2, 0));  // stands above it
  EXPECT_FALSE(CellOn(st, 10, 0, 10)); // pitch
  EXPECT_TRUE(CellOn(st, 0, 5, 10));
  EXPECT_FALSE(CellOn(st, 1, 5, 10));

  const Building &fort = Landmark(4);
  EXPECT_FALSE(CellOn(fort, 29, 0, 14)); // gate faces the city
  EXPECT_TRUE(CellOn(fort, 29, 2, 14));  // lintel
  EXPECT_TRUE(CellOn(fort, 0, 0, 14));
  EXPECT_FALSE(CellOn(fort, 5, 0, 5));

  for (int k = 5; k <= 6; k++) {
    const Building &b = Landmark(k);
    EXPECT_FALSE(CellOn(b, 6, 0, 1)); // door
    EXPECT_TRUE(CellOn(b, 6, 3, 1));  // roof over it
    EXPECT_FALSE(CellOn(b, 3, 1, 2)); // hall
  }
}

TEST_F(Landmarks, MoonRocksAreCappedDomes) {
  for (int i = 0; i < 7; i++) {
    const Building &r = Landmark(8 + i);
    int n = i % 3 + 5, h = i % 5 + 3;
    EXPECT_EQ(r.nx, n);
    EXPECT_EQ(r.floors, h);
    EXPECT_EQ(r.type, 5);
    float a = 0.9f * i + 0.4f, d = 22.0f * i + 90;
    EXPECT_FLOAT_EQ(r.x, 6000 + std::sin(a) * d);
    int mid = (n - 1) / 2;
    EXPECT_TRUE(CellOn(r, mid, h - 1, mid));
    EXPECT_GT(r.total, 0);
  }
}

TEST_F(Landmarks, FixedContentIsTheSameInEveryWorld) {
  auto fixed = [] {
    std::vector<float> v;
    for (int i : gExtra)
      for (uint8_t c : gB[i].cells) v.push_back(c);
    for (const Toy &t : gToys) { v.push_back(t.kind); v.push_back(t.pos.x); v.push_back(t.home.z); v.push_back(t.r); }
    // The 12 fixed hubcaps come first.
    for (int i = 0; i < 12; i++) { v.push_back(gHubs[i].pos.x); v.push_back(gHubs[i].pos.y); }
    for (const Job &j : gJobs) { v.push_back(j.pos.x); v.push_back(j.count); v.push_back(j.time); }
    for (const Prop &p : gProps)
      if (p.pos.x > 300) { v.push_back(p.pos.x); v.push_back(p.pos.z); }
    return v;
  };
  std::vector<float> a = fixed();
  gSeed = 987u;
  ResetGame();
  EXPECT_EQ(a, fixed());

  ASSERT_EQ(gToys.size(), 4u);
  EXPECT_EQ(gToys[1].kind, 1);
  EXPECT_EQ(gToys[1].pos.x, 326);
  EXPECT_EQ(gToys[3].r, 6);
  ASSERT_EQ(gJobs.size(), 6u);
  EXPECT_STREQ(gJobs[3].name, "STAY AIRBORNE 10 SECONDS");
  EXPECT_EQ(gJobs[5].goal, 4);
  EXPECT_EQ(gHubs[0].pos.y, 111);
  EXPECT_EQ(gHubs[11].pos.y, 2.5f);
  // Island trees ring the statue at radius 58.
  int trees = 0;
  for (const Prop &p : gProps)
    if (p.pos.x > 300) {
      trees++;
      EXPECT_NEAR(std::sqrt((p.pos.x - 426) * (p.pos.x - 426) + p.pos.z * p.pos.z), 58, 1e-3);
    }
  EXPECT_EQ(trees, 10);
}

TEST(LandmarkHubs, RooftopHubcapGoesToTheTallestEarliestBuilding) {
  ClearWorld();
  // Block (0,0) visited, block (1,0) not (checkerboard), block (2,1) visited but empty.
  TestBuilding(-250, -250, 2, 2, 7).Add();
  TestBuilding(-220, -250, 2, 2, 9).Add();
  TestBuilding(-250, -220, 3, 2, 9).Add();
  TestBuilding(-180, -250, 2, 2, 30).Add(); // block (1,0)
  gPark[2][1] = true;
  GenLandmarks();
  // 12 fixed, then the rooftop ones, then 3 street and 6 moon hubcaps.
  ASSERT_EQ(gHubs.size(), 12u + 1 + 3 + 6);
  const Hub &h = gHubs[12];
  EXPECT_FLOAT_EQ(h.pos.x, -220 + 6);
  EXPECT_FLOAT_EQ(h.pos.y, 9 * 4 + 2.5f);
  EXPECT_FLOAT_EQ(h.pos.z, -250 + 6);
  EXPECT_EQ(gHubs[13].pos.x, -160);
  EXPECT_EQ(gHubs[15].pos.z, -270);
  EXPECT_EQ(gHubs[16].pos.x, 6088);
}

} // namespace
