// DamageSphere: cell hits, bookings, collapse thresholds and the support check.
#include <gtest/gtest.h>
#include "world/world_fixture.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "feedback/feedback.h"
#include "support/sim_step.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

class Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearWorld();
    gMoney = 0;
    gFeed.clear();
    gBldDone = 0;
    gSeed = TEST_SEED;
  }
  // Feed lines that start with the label.
  int FeedWith(const char *label) {
    int n = 0;
    for (const Feed &f : gFeed) n += std::strncmp(f.text, label, std::strlen(label)) == 0;
    return n;
  }
};

// Cell (ix, iy, iz) centre of building b.
Vector3 Centre(const Building &b, int ix, int iy, int iz) {
  return V3(b.x + (ix + 0.5f) * b.cell, (iy + 0.5f) * b.floorH, b.z + (iz + 0.5f) * b.cell);
}

TEST_F(Damage, TouchingTheSideHitsAboveTheRoofDoesNothing) {
  TestBuilding(10, 20, 3, 3, 4).Add(); // x 10..28
  // Sphere centred 1.5 outside the -x wall at ground-floor height, radius exactly 1.5.
  int n = DamageSphere(V3(8.5f, 2, 23), 1.5f, 10);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(CellOn(gB[0], 0, 0, 0));
  EXPECT_EQ(gB[0].left, 35);
  EXPECT_FALSE(gB[0].pristine);
  EXPECT_EQ(gMoney, 40000);
  // A hair further away misses.
  EXPECT_EQ(DamageSphere(V3(8.49f, 6, 23), 1.5f, 10), 0);
  // Entirely above the roof (y 16): nothing, no booking.
  double before = gMoney;
  EXPECT_EQ(DamageSphere(V3(19, 16 + 3.01f, 29), 3, 10), 0);
  EXPECT_EQ(DamageSphere(V3(19, 19.1f, 25), 3, 10), 0);
  EXPECT_EQ(gMoney, before);
  EXPECT_EQ(gB[0].left, 35);
}

TEST_F(Damage, OfficeSpaceLabelOnlyForTenCityCells) {
  // One-floor 5 x 5 blocks: a sphere on the middle cell takes the 3 x 3 around it (r 5)
  // or that plus the four edge middles (r 9.1), without reaching the collapse thresholds.
  TestBuilding(0, 0, 5, 5, 1).Add();
  ASSERT_EQ(DamageSphere(V3(15, 2, 15), 5, 10), 9);
  EXPECT_EQ(gMoney, 9 * 40000.0);
  EXPECT_EQ(FeedWith("OFFICE SPACE"), 0);
  EXPECT_EQ(gB[0].state, 0);

  ClearWorld();
  TestBuilding(0, 0, 5, 5, 1).Add();
  ASSERT_EQ(DamageSphere(V3(15, 2, 15), 9.1f, 10), 13);
  EXPECT_EQ(FeedWith("OFFICE SPACE"), 1);
  EXPECT_EQ(gB[0].state, 0);

  // A landmark's cells are never labelled, however many.
  ClearWorld();
  gFeed.clear();
  Building &lm = TestBuilding(300, 300, 4, 4, 8).Shaped().Add();
  lm.noCollapse = true;
  lm.cellValue = 300000;
  int n = DamageSphere(Centre(gB[0], 2, 4, 2), 7, 10);
  ASSERT_GT(n, 9);
  EXPECT_EQ(FeedWith("OFFICE SPACE"), 0);
}

TEST_F(Damage, GroundFloorThresholdStartsTheCollapse) {
  // 5 x 4 footprint, 10 floors: base 20. Taking 11 ground cells leaves 9 = 45 %: collapse.
  TestBuilding(0, 0, 5, 4, 10).Add();
  auto hitGround = [&](int k) { // k-th ground cell, a tiny sphere at its centre
    int ix = k % 5, iz = k / 5;
    return DamageSphere(Centre(gB[0], ix, 0, iz), 0.1f, 5);
  };
  for (int k = 0; k < 10; k++) ASSERT_EQ(hitGround(k), 1);
  EXPECT_EQ(gB[0].state, 0) << "10 standing = 50 %";
  EXPECT_EQ(gBldDone, 0);
  double before = gMoney;
  H.rage = 95;
  const int combo = gCombo;
  ASSERT_EQ(hitGround(10), 1);
  EXPECT_EQ(gCombo, combo + 5) << "a collapse weighs five in the combo";
  EXPECT_EQ(gB[0].state, 1) << "9 standing = 45 %";
  EXPECT_EQ(H.rage, 100.0f) << "a collapse fills the rage meter by 12, up to full";
  EXPECT_EQ(gB[0].fallT, 0);
  EXPECT_EQ(gBldDone, 1);
  EXPECT_EQ(gMoney - before, 40000.0 + 200 * 120000.0);
  EXPECT_EQ(FeedWith("BUILDING"), 1);
  EXPECT_LE(std::abs(gB[0].tiltX), 0.05f);
  EXPECT_LE(std::abs(gB[0].tiltZ), 0.05f);
  // Collapsing: neither solid nor damageable.
  EXPECT_EQ(DamageSphere(Centre(gB[0], 2, 5, 2), 3, 5), 0);
}

TEST_F(Damage, FortyTwoPercentOfAllCellsStartsTheCollapse) {
  // Two columns of 50 floors: base 2, total 100. Taking cells from the top never
  // unsupports anything and leaves the ground floor whole.
  TestBuilding(0, 0, 2, 1, 50).Add();
  for (int iy = 49; iy >= 1; iy--) ASSERT_EQ(DamageSphere(Centre(gB[0], 1, iy, 0), 0.1f, 5), 1);
  EXPECT_EQ(gB[0].state, 0);
  EXPECT_EQ(gB[0].left, 51);
  int iy = 49;
  while (gB[0].state == 0 && iy > 0) {
    ASSERT_EQ(DamageSphere(Centre(gB[0], 0, iy, 0), 0.1f, 5), 1);
    if (gB[0].state == 0) {
      EXPECT_GE(gB[0].left, 42);
    }
    iy--;
  }
  EXPECT_EQ(gB[0].state, 1);
  EXPECT_EQ(gB[0].left, 41); // 42 % exactly does not collapse, 41 does
  EXPECT_EQ(gBldDone, 1);
}

TEST_F(Damage, NoCollapseBuildingStillDropsUnsupportedCells) {
  Building &b = TestBuilding(300, 300, 3, 1, 6).Shaped().Add();
  b.noCollapse = true;
  // Take the whole ground floor: nothing holds the rest; all of it falls, no collapse.
  for (int ix = 0; ix < 3; ix++) ASSERT_EQ(DamageSphere(Centre(gB[0], ix, 0, 0), 0.1f, 5), 1);
  EXPECT_EQ(gB[0].state, 0);
  EXPECT_EQ(gB[0].left, 0);
  for (uint8_t c : gB[0].cells) EXPECT_EQ(c, 0);
  EXPECT_EQ(gBldDone, 0);
  EXPECT_EQ(gMoney, 3 * 40000.0);
}

// An overhang stands while a side neighbour holds it, in each of the four directions: a column
// of a 3 x 3 x 3 block loses its two lower cells, and its top cell hangs on beside the others.
TEST_F(Damage, OverhangHeldFromAnySide) {
  struct Case { const char *name; int ix, iz; };
  const Case cases[] = {{"west edge", 0, 1}, {"east edge", 2, 1}, {"south edge", 1, 0}, {"north edge", 1, 2}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ClearWorld();
    Building &b = TestBuilding(0, 0, 3, 3, 3).Add();
    b.noCollapse = true;
    // On the top floor only the middle cell is left beside it, on one side.
    for (int ix = 0; ix < 3; ix++)
      for (int iz = 0; iz < 3; iz++)
        if (!(ix == 1 && iz == 1) && !(ix == k.ix && iz == k.iz)) b.cells[CellIndex(b, ix, 2, iz)] = 0;
    for (int iy = 0; iy < 2; iy++) ASSERT_EQ(DamageSphere(Centre(gB[0], k.ix, iy, k.iz), 0.1f, 5), 1);
    EXPECT_TRUE(CellOn(gB[0], k.ix, 2, k.iz));
  }
}

// A blast centred above the roof still breaks the top floor within its reach.
TEST_F(Damage, BlastAboveTheRoofReachesDown) {
  TestBuilding(10, 20, 3, 3, 4).Add(); // roof at 16
  EXPECT_EQ(DamageSphere(V3(19, 18, 29), 3, 10), 1);
  EXPECT_FALSE(CellOn(gB[0], 1, 3, 1));
}

TEST_F(Damage, HorizontalCutDropsEverythingAboveUnbooked) {
  // 3 x 3 x 8 tower; slice floor 3 out cell by cell. The ground floor is whole and the
  // collapse is checked before the fall, so no collapse starts; floors 4..7 fall unbooked.
  TestBuilding(0, 0, 3, 3, 8).Add();
  int booked = 0;
  for (int iz = 0; iz < 3; iz++)
    for (int ix = 0; ix < 3; ix++) booked += DamageSphere(Centre(gB[0], ix, 3, iz), 0.1f, 5);
  EXPECT_EQ(booked, 9);
  EXPECT_EQ(gB[0].left, 72 - 9 - 36);
  EXPECT_EQ(gB[0].state, 0);
  EXPECT_EQ(gMoney, 9 * 40000.0);
  for (int iy = 4; iy < 8; iy++)
    for (int i = 0; i < 9; i++) EXPECT_EQ(gB[0].cells[i + 9 * iy], 0);
  for (int iy = 0; iy < 3; iy++)
    for (int i = 0; i < 9; i++) EXPECT_EQ(gB[0].cells[i + 9 * iy], 1);
}

TEST_F(Damage, LastCellDestroyedWithoutCollapse) {
  TestBuilding(0, 0, 1, 1, 1).Add();
  ASSERT_EQ(DamageSphere(V3(3, 2, 3), 1, 5), 1);
  EXPECT_EQ(gB[0].left, 0);
  EXPECT_EQ(gB[0].state, 0);
  EXPECT_EQ(gBldDone, 0);
  EXPECT_EQ(gMoney, 40000);
  EXPECT_EQ(FeedWith("BUILDING"), 0);
}

TEST_F(Damage, CollapseWordDependsOnHeight) {
  // A one-cell column loses its ground cell: 0 of 1 ground cells left starts the collapse.
  struct Case { int floors; const char *word; float size; };
  const Case cases[] = {{2, "KRASH!", 120}, {14, "KRASH!", 120}, {15, "KRRRAAASH!!", 170}};
  for (const Case &c : cases) {
    ClearWorld();
    gWords.clear();
    TestBuilding(0, 0, 1, 1, c.floors).Add();
    ASSERT_EQ(DamageSphere(V3(3, 2, 3), 1, 5), 1);
    ASSERT_EQ(gB[0].state, 1) << c.floors;
    bool found = false;
    for (const Word &w : gWords)
      if (std::strcmp(w.text, c.word) == 0) {
        found = true;
        EXPECT_EQ(w.size, c.size);
        EXPECT_FLOAT_EQ(w.pos.y, std::min(c.floors * 4.0f, 34.0f));
      }
    EXPECT_TRUE(found) << c.floors;
  }
}

TEST_F(Damage, MissEverythingDoesNothing) {
  TestBuilding(0, 0, 2, 2, 2).Add();
  uint32_t s = gSeed;
  EXPECT_EQ(DamageSphere(V3(50, 2, 50), 3, 5), 0);
  EXPECT_EQ(gSeed, s);
  EXPECT_EQ(gMoney, 0);
}

} // namespace
