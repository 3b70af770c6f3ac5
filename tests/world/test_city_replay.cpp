// The city is pinned to the order of its random draws: a plain xorshift written here replays the
// generation rules and must give the same city, field by field. Swapping any two draws (the
// window offsets, the two building sizes, a tree's colour channels ...) changes the city.
#include "destruction/destruction.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// The generator written out from its rules: xorshift32 (13, 17, 5), and a float pick that uses
// the low 24 bits with the division done first.
struct Xorshift {
  uint32_t x;
  uint32_t Next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
  float F(float a, float b) {
    float t = (float)(Next() & 0xFFFFFFu) / 16777215.0f;
    return a + t * (b - a);
  }
};

const Color CITY_PALETTE[8] = {{190, 158, 126, 255}, {150, 84, 72, 255},  {120, 142, 158, 255}, {176, 176, 160, 255},
                           {116, 104, 140, 255}, {210, 174, 120, 255}, {92, 118, 122, 255},  {166, 110, 88, 255}};

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct Seen {
  int parks = 0, trees = 0, singles = 0, emptySlots = 0, towers = 0, midRise = 0, lowRise = 0, lamps = 0,
      hydrants = 0, bare = 0;
};

// Replays block (bx, bz) from the generator, checking the buildings and props it makes against
// the generated ones from positions *bi and *pi on.
void ReplayBlock(Xorshift &g, int bx, int bz, size_t *bi, size_t *pi, Seen *seen) {
  SCOPED_TRACE(testing::Message() << "block " << bx << "," << bz);
  float cx = (bx + 0.5f) * 64 - 256, cz = (bz + 0.5f) * 64 - 256;
  bool park = (bx == 3 && bz == 3) || (bx == 4 && bz == 4);
  if (!park) park = g.F(0, 1) < 0.07f;
  EXPECT_EQ(gPark[bx][bz], park);
  std::vector<int> want;
  if (park) {
    seen->parks++;
    for (int t = 0; t < 12; t++) {
      float dx = g.F(0, 1) * 36 - 18;
      float dz = g.F(0, 1) * 36 - 18;
      int b = (int)(g.F(0, 1) * 20 + 60);
      int gr = (int)(g.F(0, 1) * 40 + 110);
      int r = (int)(g.F(0, 1) * 60 + 60);
      ASSERT_LT(*pi, gProps.size());
      const Prop &p = gProps[(*pi)++];
      EXPECT_TRUE(p.alive);
      EXPECT_EQ(p.kind, 3);
      EXPECT_EQ(p.pos.x, cx + dx);
      EXPECT_EQ(p.pos.y, 0);
      EXPECT_EQ(p.pos.z, cz + dz);
      EXPECT_EQ(p.waveId, 0);
      EXPECT_TRUE(SameColor(p.col, Color{(unsigned char)r, (unsigned char)gr, (unsigned char)b, 255})) << "tree " << t;
      seen->trees++;
    }
  } else {
    bool single = g.F(0, 1) < 0.28f;
    bool near = std::sqrt(cx * cx + cz * cz) < 170;
    for (int j = 0; j < (single ? 1 : 4); j++) {
      int nx, nz, floors;
      float x, z;
      if (single) {
        nx = (int)(g.Next() % 3) + 5;
        nz = (int)(g.Next() % 3) + 5;
        floors = (int)(g.Next() % 6) + 4;
        x = cx - 3 * nx;
        z = cz - 3 * nz;
        seen->singles++;
      } else {
        if (g.F(0, 1) < 0.12f) {
          seen->emptySlots++;
          continue;
        }
        nx = (int)(g.Next() & 1) + 2;
        nz = (int)(g.Next() & 1) + 2;
        x = cx + ((j & 1) ? 11.5f : -11.5f) - 3 * nx;
        z = cz + ((j & 2) ? 11.5f : -11.5f) - 3 * nz;
        uint32_t k = g.Next();
        if (near) {
          if (g.F(0, 1) < 0.2f) {
            floors = (int)(g.Next() % 9) + 20;
            seen->towers++;
          } else {
            floors = (int)(k % 17) + 6;
            seen->midRise++;
          }
        } else {
          floors = (int)(k & 7) + 3;
          seen->lowRise++;
        }
      }
      Color col = CITY_PALETTE[g.Next() & 7];
      float winA = (float)(g.Next() & 7) * 0.25f;
      float winB = (float)(g.Next() & 7) * 0.125f;
      int style = (int)(g.Next() & 3);

      SCOPED_TRACE(testing::Message() << "slot " << j);
      ASSERT_LT(*bi, gB.size());
      want.push_back((int)*bi);
      const Building &b = gB[(*bi)++];
      EXPECT_EQ(b.x, x);
      EXPECT_EQ(b.z, z);
      EXPECT_EQ(b.nx, nx);
      EXPECT_EQ(b.nz, nz);
      EXPECT_EQ(b.floors, floors);
      EXPECT_EQ(b.cell, 6);
      EXPECT_EQ(b.floorH, 4);
      EXPECT_TRUE(SameColor(b.col, col));
      EXPECT_EQ(b.winA, winA);
      EXPECT_EQ(b.winB, winB);
      EXPECT_EQ(b.style, style);
      int n = nx * nz * floors;
      ASSERT_EQ(b.cells.size(), (size_t)n);
      for (uint8_t c : b.cells) ASSERT_EQ(c, 1);
      EXPECT_TRUE(b.pristine);
      EXPECT_EQ(b.left, n);
      EXPECT_EQ(b.total, n);
      EXPECT_EQ(b.base, nx * nz);
      EXPECT_EQ(b.cellValue, 40000);
      EXPECT_EQ(b.waveId, 0);
      EXPECT_EQ(b.state, 0);
      EXPECT_EQ(b.fallT, 0);
      EXPECT_EQ(b.tiltX, 0);
      EXPECT_EQ(b.tiltZ, 0);
      EXPECT_FALSE(b.shaped);
      EXPECT_FALSE(b.noCollapse);
      EXPECT_EQ(b.type, 0);
    }
  }
  EXPECT_EQ(gBlockB[bx][bz], want);

  for (int s = 0; s < 4; s++) {
    for (int k = -1; k <= 1; k++) {
      float x = s == 0 || s == 1 ? cx + 16 * k : s == 2 ? cx - 25 : cx + 25;
      float z = s == 0 ? cz - 25 : s == 1 ? cz + 25 : cz + 16 * k;
      float r = g.F(0, 1);
      if (r >= 0.8f) {
        seen->bare++;
        continue;
      }
      int kind = r < 0.55f ? 0 : 1;
      (kind == 0 ? seen->lamps : seen->hydrants)++;
      ASSERT_LT(*pi, gProps.size());
      const Prop &p = gProps[(*pi)++];
      EXPECT_TRUE(p.alive);
      EXPECT_EQ(p.kind, kind) << "side " << s << " spot " << k;
      EXPECT_EQ(p.pos.x, x);
      EXPECT_EQ(p.pos.y, 0);
      EXPECT_EQ(p.pos.z, z);
      EXPECT_EQ(p.waveId, 0);
      EXPECT_TRUE(SameColor(p.col, Color{0, 0, 0, 0}));
    }
  }
}

Tower ReplayTower(Xorshift &g) {
  float a = g.F(0, 1) * 6.28f;
  float d = g.F(0, 1) * 240 + 860;
  float w = g.F(0, 1) * 26 + 20;
  float h = g.F(0, 1) * 52 + 18;
  float blue = g.F(0, 1) * 30 + 100;
  float green = g.F(0, 1) * 20 + 60;
  float red = g.F(0, 1) * 40 + 80;
  Tower t;
  t.pos = V3(Sin(a) * d, 0, Cos(a) * d);
  t.size = V3(w, h, w);
  t.col = Color{(unsigned char)(int)red, (unsigned char)(int)green, (unsigned char)(int)blue, 255};
  return t;
}

bool SameTower(const Tower &a, const Tower &b) {
  return a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.pos.z == b.pos.z && a.size.x == b.size.x &&
         a.size.y == b.size.y && a.size.z == b.size.z && SameColor(a.col, b.col);
}

}  // namespace

TEST(CityReplay, EveryBlockAndTheSkylineFollowTheDrawOrder) {
  const uint32_t seed = GAME_SEED;
  gSeed = seed;
  ResetGame();

  Xorshift g{seed};
  size_t bi = 0, pi = 0;
  Seen seen;
  for (int bx = 0; bx < 8; bx++)
    for (int bz = 0; bz < 8; bz++) ReplayBlock(g, bx, bz, &bi, &pi, &seen);
  ASSERT_FALSE(HasFailure());

  // The seed reaches every branch, so each rule above was actually compared.
  EXPECT_GT(seen.parks, 2);  // a random park beside the two fixed ones
  EXPECT_GT(seen.singles, 0);
  EXPECT_GT(seen.emptySlots, 0);
  EXPECT_GT(seen.towers, 0);
  EXPECT_GT(seen.midRise, 0);
  EXPECT_GT(seen.lowRise, 0);
  EXPECT_GT(seen.lamps, 0);
  EXPECT_GT(seen.hydrants, 0);
  EXPECT_GT(seen.bare, 0);

  // Landmarks draw an unknown number of values between the city and the skyline; find where
  // the first tower starts, then every tower must follow from there in order.
  ASSERT_EQ(gSkyline.size(), 90u);
  long found = -1;
  Xorshift probe = g;
  for (long n = 0; n < 4000000 && found < 0; n++) {
    Xorshift t = probe;
    if (SameTower(ReplayTower(t), gSkyline[0])) found = n;
    else probe.Next();
  }
  ASSERT_GE(found, 0) << "the first skyline tower does not follow from the generator";
  for (int i = 0; i < 90; i++) {
    Tower want = ReplayTower(probe);
    EXPECT_TRUE(SameTower(want, gSkyline[i])) << "tower " << i;
  }
}

// RoadPoint: line pick (whole value), lane side, position along the road, direction; the
// heading follows the lane so every lane carries traffic one way.
TEST(CityReplay, RoadPointDrawsLineSidePositionDirection) {
  const float PI = 3.14159265f;
  std::set<int> kinds;
  std::set<int> lines;
  for (uint32_t seed = 1; seed <= 200; seed++) {
    Xorshift g{seed * 2654435761u};
    gSeed = g.x;
    Vector3 pos;
    float yaw;
    RoadPoint(pos, yaw);

    uint32_t a = g.Next();
    float c = (float)(a % 9) * 64 - 256;
    float o = g.F(0, 1) >= 0.5f ? -4.5f : 4.5f;
    float s = g.F(0, 1) * 512 - 256;
    bool alongX = g.F(0, 1) >= 0.5f;
    Vector3 want = alongX ? V3(s, 0, c + o) : V3(c + o, 0, s);
    float wantYaw = alongX ? (o > 0 ? PI / 2 : -PI / 2) : (o > 0 ? 0 : PI);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    EXPECT_EQ(pos.x, want.x);
    EXPECT_EQ(pos.y, 0);
    EXPECT_EQ(pos.z, want.z);
    EXPECT_NEAR(yaw, wantYaw, 1e-6f);
    EXPECT_EQ(gSeed, g.x) << "four draws, no more";
    kinds.insert((alongX ? 2 : 0) + (o > 0 ? 1 : 0));
    lines.insert(a % 9);
  }
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_EQ(lines.size(), 9u);

  // Written out by hand for four states, one per lane kind.
  struct Case { uint32_t seed; float x, z, yaw; };
  const Case cases[] = {
      {12345u, 193.12210083007812f, -123.5f, PI / 2},       // line 2 along x, +4.5 side
      {987654321u, -5.4514617919921875f, 59.5f, -PI / 2},  // line 5 along x, -4.5 side
      {424242u, 123.5f, 41.8209228515625f, PI},            // line 6 along z, -4.5 side
      {777u, -251.5f, 165.48077392578125f, 0},             // line 0 along z, +4.5 side
  };
  for (const Case &c : cases) {
    gSeed = c.seed;
    Vector3 pos;
    float yaw;
    RoadPoint(pos, yaw);
    EXPECT_EQ(pos.x, c.x) << c.seed;
    EXPECT_EQ(pos.z, c.z) << c.seed;
    EXPECT_NEAR(yaw, c.yaw, 1e-6f) << c.seed;
  }
}
