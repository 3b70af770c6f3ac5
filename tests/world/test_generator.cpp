// The shared generator and the city generator.
#include <gtest/gtest.h>
#include "world_fixture.h"
#include "support/sim_step.h"
#include <cmath>
#include <cstring>

namespace {

// Inverse of one xorshift step: the state that makes the next step return `out`.
uint32_t Before(uint32_t y) {
  uint32_t x = y;
  // Each undo is the shift's own series, x ^ (x << 5) ^ (x << 10) and so on, cut off where the
  // shift would pass 31. The undos run in the reverse order of the step, so the last shift applied
  // comes off first.
  x = x ^ (x << 5) ^ (x << 10) ^ (x << 15) ^ (x << 20) ^ (x << 25) ^ (x << 30); // undo x ^= x << 5
  // One term is enough here, since the next shift would be 34 and leave nothing of a 32-bit value.
  x = x ^ (x >> 17);                                                            // undo x ^= x >> 17
  x = x ^ (x << 13) ^ (x << 26);                                                // undo x ^= x << 13
  return x;
}

TEST(Generator, XorshiftSteps) {
  gSeed = 1;
  // By hand: 1 ^ (1 << 13) = 0x2001, the right shift adds nothing, and 0x2001 ^ 0x40020 = 0x42021
  // = 270369.
  EXPECT_EQ(Rnd(), 270369u);
  EXPECT_EQ(gSeed, 270369u);
  // Against a plain re-statement over several steps from the test-mode seed.
  uint32_t ref = 0x3ADE68B1u;
  gSeed = ref;
  for (int i = 0; i < 1000; i++) {
    ref ^= ref << 13;
    ref ^= ref >> 17;
    ref ^= ref << 5;
    ASSERT_EQ(Rnd(), ref) << "step " << i;
  }
  // Rf consumes exactly one step.
  uint32_t s = gSeed;
  Rf(0, 1);
  // Both calls start from the same state s, so equal end states mean Rf moved the generator as far
  // as a single Rnd.
  gSeed = s;
  Rnd();
  uint32_t afterInt = gSeed;
  gSeed = s;
  Rf(3, 9);
  EXPECT_EQ(gSeed, afterInt);
}

TEST(Generator, RfReachesBothEndsAndStaysInside) {
  // Two different top bytes must give the same ends, because only the low 24 bits of a draw reach
  // the float.
  for (uint32_t hi : {0u, 0xAB000000u}) {
    gSeed = Before(hi | 0u);
    EXPECT_EQ(Rf(-2.5f, 7.0f), -2.5f);
    // Low bits all ones make the fraction 16777215 / 16777215 = 1, so the result is -2.5 + 9.5 = 7
    // exactly.
    gSeed = Before(hi | 0xFFFFFFu);
    EXPECT_EQ(Rf(-2.5f, 7.0f), 7.0f);
  }
  // 0x800000 is 8388608, and 8388608 / 16777215 lies a hair above one half, hence the tolerance.
  gSeed = Before(0x00800000u);
  EXPECT_NEAR(Rf(0, 1), 0.5f, 1e-6f);
  gSeed = 99;
  for (int i = 0; i < 20000; i++) {
    float v = Rf(10, 20);
    ASSERT_GE(v, 10.0f);
    ASSERT_LE(v, 20.0f);
  }
}

// Everything the reset builds, in a comparable form.
struct Snapshot {
  // One flat list in a fixed order, so two worlds can be compared by size and then byte by byte.
  std::vector<float> nums;
  void F(float v) { nums.push_back(v); }
  void V(Vector3 v) { F(v.x); F(v.y); F(v.z); }
  void C(Color c) { F(c.r); F(c.g); F(c.b); F(c.a); }
};

Snapshot Take() {
  Snapshot s;
  s.F((float)gB.size());
  for (const Building &b : gB) {
    s.F(b.x); s.F(b.z); s.F(b.nx); s.F(b.nz); s.F(b.floors); s.F(b.cell); s.C(b.col);
    s.F(b.winA); s.F(b.winB); s.F(b.style); s.F(b.left); s.F(b.total); s.F(b.state); s.F(b.pristine);
    s.F(b.base); s.F(b.cellValue); s.F(b.type); s.F(b.shaped); s.F(b.noCollapse);
    for (uint8_t c : b.cells) s.F(c);
  }
  for (auto &row : gBlockB)
    for (auto &l : row) {
      // Building indices are never negative, so -1 marks where a block's list starts; an index
      // that moved to the neighbouring block would shift the marker and show up.
      s.F(-1);
      for (int i : l) s.F(i);
    }
  for (auto &row : gPark)
    for (bool p : row) s.F(p);
  s.F(-2);
  for (int i : gExtra) s.F(i);
  s.F(-3);
  for (const Prop &p : gProps) { s.F(p.alive); s.F(p.kind); s.V(p.pos); s.F(p.waveId); s.C(p.col); }
  s.F(-4);
  for (const Dash &d : gDashes)
    for (const Vector3 &v : d.p) s.V(v);
  s.F(-5);
  for (const Tower &t : gSkyline) { s.V(t.pos); s.V(t.size); s.C(t.col); }
  s.F(-6);
  for (const Island &i : gIslands) { s.F(i.x); s.F(i.top); s.F(i.z); s.F(i.r); s.F(i.orb); }
  s.F(-7);
  for (const Hub &h : gHubs) { s.V(h.pos); s.F(h.taken); }
  s.F(-8);
  for (const Job &j : gJobs) { s.V(j.pos); s.F(j.goal); s.F(j.count); s.F(j.time); s.F(j.done); }
  // A float holds whole numbers exactly only up to 24 bits, so the 32-bit state goes in as two
  // 16-bit halves.
  s.F((float)(gSeed & 0xFFFF));
  s.F((float)(gSeed >> 16));
  return s;
}

TEST(ResetGame, SameSeedSameWorld) {
  gSeed = CITY_SEED;
  ResetGame();
  Snapshot a = Take();
  gSeed = CITY_SEED;
  ResetGame();
  Snapshot b = Take();
  // The sizes must match first, because the memcmp below reads a's length from both lists.
  ASSERT_EQ(a.nums.size(), b.nums.size());
  EXPECT_TRUE(std::memcmp(a.nums.data(), b.nums.data(), a.nums.size() * sizeof(float)) == 0);
  // A different seed gives a different city.
  gSeed = 424242u;
  ResetGame();
  Snapshot c = Take();
  EXPECT_FALSE(c.nums.size() == a.nums.size() &&
               std::memcmp(a.nums.data(), c.nums.data(), a.nums.size() * sizeof(float)) == 0);
}

TEST(ResetGame, SecondResetLeavesNoTraceOfTheFirst) {
  gSeed = 777u;
  ResetGame();
  // The second reset starts from this state; it is kept so the last reset can start from the same
  // one.
  uint32_t s = gSeed;
  ResetGame();
  Snapshot fresh = Take();

  // Play with the world: damage, take hubcaps, break props, finish jobs.
  gSeed = 31337u;
  ResetGame();
  gB[0].cells[0] = 0;
  gB[0].left--;
  gB[0].pristine = false;
  gB[1].state = 2;
  gProps[0].alive = false;
  gHubs[0].taken = true;
  gJobs[2].done = true;
  gIslands[1].orb = false;
  // Extra records catch a reset that rewrites entries in place without emptying the lists first.
  gB.push_back(gB[0]);
  gProps.push_back(gProps[1]);
  gGoals = 2;
  gDuckHits = 5;

  gSeed = s;
  ResetGame();
  Snapshot again = Take();
  EXPECT_EQ(gGoals, 0) << "the next goal is the first";
  EXPECT_EQ(gDuckHits, 0);
  ASSERT_EQ(fresh.nums.size(), again.nums.size());
  EXPECT_TRUE(std::memcmp(fresh.nums.data(), again.nums.data(), fresh.nums.size() * sizeof(float)) == 0);
}

TEST(City, ParksFloorsAndSlots) {
  for (uint32_t seed : {1u, 2u, 0x3ADE68B1u, 5555u, 123456789u, 99u}) {
    gSeed = seed;
    ResetGame();
    EXPECT_TRUE(gPark[3][3]);
    EXPECT_TRUE(gPark[4][4]);
    for (int bx = 0; bx < 8; bx++)
      for (int bz = 0; bz < 8; bz++) {
        // Blocks are 64 wide and the city runs from -256 to 256, so bx = 0 has its centre at -224
        // and bx = 7 at 224.
        float cx = (bx + 0.5f) * 64 - 256, cz = (bz + 0.5f) * 64 - 256;
        const auto &list = gBlockB[bx][bz];
        if (gPark[bx][bz]) {
          EXPECT_TRUE(list.empty());
          continue;
        }
        EXPECT_LE(list.size(), 4u);
        // The distance is taken from the block's centre, not the building's: block (5,5) at (96,
        // 96) is about 136 out and near, block (6,6) at (160, 160) about 226 and far.
        bool far = std::sqrt(cx * cx + cz * cz) >= 170;
        for (int i : list) {
          const Building &b = gB[i];
          EXPECT_EQ(b.cell, 6);
          EXPECT_EQ(b.floorH, 4);
          EXPECT_EQ(b.state, 0);
          EXPECT_TRUE(b.pristine);
          EXPECT_EQ(b.left, b.nx * b.nz * b.floors);
          EXPECT_EQ(b.base, b.nx * b.nz);
          EXPECT_EQ(b.cellValue, 40000);
          if (far) {
            EXPECT_GE(b.floors, 3);
            EXPECT_LE(b.floors, 10);
          } else if (b.nx <= 3) {
            // Lone buildings are at least 5 cells wide and start at 4 floors, so the width test
            // above keeps them out of this range.
            EXPECT_GE(b.floors, 6);
            EXPECT_LE(b.floors, 28);
          }
          // Inside its own block, clear of the roads.
          EXPECT_GE(b.x, cx - 27);
          EXPECT_LE(b.x + b.nx * b.cell, cx + 27);
          EXPECT_GE(b.z, cz - 27);
          EXPECT_LE(b.z + b.nz * b.cell, cz + 27);
        }
      }
  }
}

TEST(City, TowersOnlyNearTheCentre) {
  int towers = 0;
  for (uint32_t seed = 1; seed <= 40; seed++) {
    // The odd multiplier wraps modulo 2^32, giving 40 distinct, nonzero states that lie far apart.
    gSeed = seed * 2654435761u;
    ResetGame();
    for (int bx = 0; bx < 8; bx++)
      for (int bz = 0; bz < 8; bz++)
        for (int i : gBlockB[bx][bz])
          if (gB[i].floors >= 20) {
            towers++;
            float cx = (bx + 0.5f) * 64 - 256, cz = (bz + 0.5f) * 64 - 256;
            EXPECT_LT(std::sqrt(cx * cx + cz * cz), 170);
          }
  }
  EXPECT_GT(towers, 0);
}

TEST(City, DashesSkipFourteenUnitsAfterEveryCrossing) {
  gSeed = 5;
  ResetGame();
  // Each line: 74 steps, 16 of which (2 per 64-unit stretch, t mod 64 in [0,14)) stay clear.
  int clear = 0;
  for (int k = 0; k <= 73; k++) {
    float t = -256.0f + 7 * k;
    // Adding 320, five whole stretches, keeps fmod's argument positive without changing the
    // remainder; for a negative t it would return a negative one.
    if (std::fmod(t + 320, 64.0f) < 14) clear++;
  }
  // Nine lines in each of two directions with 74 - 16 = 58 dashes each, 1044 in all.
  ASSERT_EQ(gDashes.size(), (size_t)(9 * 2 * (74 - clear)));
  for (const Dash &d : gDashes) {
    bool alongZ = d.p[0].x == d.p[1].x;
    float t = alongZ ? d.p[0].z : d.p[0].x;
    // A dash's first corner sits 0.14 to one side of its line, so this takes the offset back to
    // get the line itself.
    float line = alongZ ? d.p[0].x + 0.14f : d.p[0].z - 0.14f;
    EXPECT_GE(std::fmod(t + 320, 64.0f), 14.0f);
    EXPECT_GE(t, -256.0f);
    EXPECT_LE(t, 255.0f);
    EXPECT_NEAR(std::fmod(line + 256 + 640, 64.0f), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(d.p[0].y, 0.03f);
    float len = alongZ ? d.p[1].z - d.p[0].z : d.p[1].x - d.p[0].x;
    EXPECT_FLOAT_EQ(len, 3.5f);
  }
  // Just after the crossing at -256 nothing, at -256 + 14 = -242 (k = 2) a dash.
  bool at242 = false, at249 = false;
  for (const Dash &d : gDashes)
    if (d.p[0].x == d.p[1].x && d.p[0].x == -256 - 0.14f) {
      if (d.p[0].z == -242) at242 = true;
      if (d.p[0].z == -249) at249 = true;
    }
  EXPECT_TRUE(at242);
  EXPECT_FALSE(at249);
}

TEST(City, SkylineIslandsAndStreetProps) {
  gSeed = 8;
  ResetGame();
  ASSERT_EQ(gSkyline.size(), 90u);
  for (const Tower &t : gSkyline) {
    float d = std::sqrt(t.pos.x * t.pos.x + t.pos.z * t.pos.z);
    // The distance is drawn from 860 to 1100; the extra 0.1 allows for rounding in the sine,
    // cosine and root.
    EXPECT_GE(d, 859.9f);
    EXPECT_LE(d, 1100.1f);
    EXPECT_EQ(t.size.x, t.size.z);
  }
  ASSERT_EQ(gIslands.size(), 5u);
  EXPECT_EQ(gIslands[4].top, 240);
  for (const Island &i : gIslands) EXPECT_TRUE(i.orb);
  // The five island hubcaps close the hubcap list, over each island's lawn.
  ASSERT_GE(gHubs.size(), 5u);
  // Counted from the end, because the number of hubcaps before these five can vary with the city.
  for (int i = 0; i < 5; i++) {
    const Hub &h = gHubs[gHubs.size() - 5 + i];
    EXPECT_EQ(h.pos.x, gIslands[i].x);
    EXPECT_FLOAT_EQ(h.pos.y, gIslands[i].top + 2.6f);
    EXPECT_FALSE(h.taken);
  }
  int lamps = 0, hydrants = 0;
  for (const Prop &p : gProps) {
    EXPECT_TRUE(p.alive);
    if (p.kind == 0) lamps++;
    if (p.kind == 1) hydrants++;
    if (p.kind <= 1) {
      EXPECT_EQ(p.col.a, 0);
    }
  }
  EXPECT_GT(lamps, hydrants);
  // 64 blocks with four sides of three spots each; a spot may stay bare, so 768 is only the upper
  // limit.
  EXPECT_LE(lamps + hydrants, 64 * 12);
}

} // namespace

TEST(RandDir, UnitLengthFromRejectedDrawsOfTheSharedGenerator) {
  gSeed = TEST_SEED;
  for (int i = 0; i < 200; i++) EXPECT_NEAR(V3Len(RandDir()), 1, 1e-5f);
  // Three draws per try: the generator moved on by a multiple of three steps.
  gSeed = 777;
  RandDir();
  uint32_t after = gSeed;
  gSeed = 777;
  int steps = 0;
  // The cap ends the walk if the state is never met.
  while (gSeed != after && steps < 300) {
    Rnd();
    steps++;
  }
  // Needed beside the next check: a walk stopped by the cap has 300 steps, which also divides by
  // three.
  EXPECT_EQ(gSeed, after);
  EXPECT_EQ(steps % 3, 0);
}

// Debris, sparks and blasts fly every way alike: over many directions the fourth power of a
// component averages 1/5, as on a uniform sphere (directions stretched out of a cube lean
// toward its corners and average about 0.18).
TEST(RandDir, EveryDirectionAlike) {
  gSeed = TEST_SEED;
  const int n = 20000;
  double fourth = 0;
  for (int i = 0; i < n; i++) {
    Vector3 d = RandDir();
    // Averaging the three axes steadies the sample: a direction along an axis gives 1/3, one
    // toward a cube corner 1/9.
    fourth += (std::pow(d.x, 4) + std::pow(d.y, 4) + std::pow(d.z, 4)) / 3;
  }
  // The margin of 0.006 is well under the 0.02 or so that separates a uniform sphere from a
  // stretched cube.
  EXPECT_NEAR(fourth / n, 0.2, 0.006);
}
