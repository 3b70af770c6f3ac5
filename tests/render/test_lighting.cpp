#include "app/app.h"
#include "render/render.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
struct LightFixture : ::testing::Test {
  void SetUp() override {
    gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
    gInk = false;
  }
  void TearDown() override { gInk = false; }
  static void ExpectColor(Color c, int r, int g, int b, int a) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
  }
};
}  // namespace

TEST_F(LightFixture, BandsSkyTermAndTruncation) {
  // Seen head-on (camera looks straight against the normal): no rim.
  struct Case { Vector3 n; float fr, fg, fb; };
  Vector3 side = V3Norm(V3Cross(gSun, V3(0, 1, 0)));  // horizontal, perpendicular to the sun: k = 0
  const Case cases[] = {
      {gSun, 1.16f, 1.03f, 0.92f},        // sunlit; n.y = 0.5/|(0.62,0.5,0.45)| adds the sky term
      {side, 0.9f, 0.82f, 0.86f},         // middle band, no sky term (n.y = 0)
      {-gSun, 0.58f, 0.52f, 0.72f},       // shadow, facing down: no sky term
  };
  for (const Case &c : cases) {
    gCamFwd = -c.n;
    float sky = c.n.y > 0 ? 0.08f * c.n.y : 0.0f;
    Color out = Lit(Color{200, 100, 10, 77}, c.n);
    EXPECT_EQ(out.r, (int)(200 * (c.fr + sky)));
    EXPECT_EQ(out.g, (int)(100 * (c.fg + sky)));
    EXPECT_EQ(out.b, (int)(10 * (c.fb + sky)));
    EXPECT_EQ(out.a, 77);  // alpha never changes
  }
  // Straight up: k = 0.5/|sun| > 0.45 with the full sky term 0.08.
  gCamFwd = V3(0, -1, 0);
  ExpectColor(Lit(Color{100, 100, 100, 255}, V3(0, 1, 0)), 124, 111, 100, 255);
  // Shadow truncates: 10 * 0.58 = 5.8 -> 5.
  gCamFwd = gSun;
  ExpectColor(Lit(Color{10, 10, 10, 255}, -gSun), 5, 5, 7, 255);
}

TEST_F(LightFixture, RimOnEdgeOnFacesAndClamping) {
  // Camera looking across the surface: the rim is added after scaling, even in shadow.
  Vector3 n = -gSun;
  gCamFwd = V3Norm(V3Cross(n, V3(0, 1, 0)));
  ExpectColor(Lit(Color{10, 10, 10, 200}, n), (int)(5.8f + 14.4f), (int)(5.2f + 9.6f), (int)(7.2f + 7.2f), 200);
  // Just inside the rim threshold: 1 - |n . f| = 0.7 gets no rim, 0.75 does.
  n = V3(0, 0, 1);
  gCamFwd = V3(0, std::sqrt(1 - 0.3f * 0.3f), -0.3f);
  Color noRim = Lit(Color{100, 100, 100, 255}, n);
  gCamFwd = V3(0, std::sqrt(1 - 0.25f * 0.25f), -0.25f);
  Color rim = Lit(Color{100, 100, 100, 255}, n);
  EXPECT_EQ(rim.r, noRim.r + 14);
  EXPECT_EQ(rim.b, noRim.b + 7);
  // Pure white in the sun clamps red and green at 255 (blue's factor stays below 1); alpha is untouched.
  gCamFwd = V3Norm(V3Cross(gSun, V3(0, 1, 0)));  // edge-on too, so the rim pushes further
  float sky = 0.08f * gSun.y;
  ExpectColor(Lit(Color{255, 255, 255, 9}, gSun), 255, 255, (int)(255 * (0.92f + sky) + 7.2f), 9);
  ExpectColor(Lit(Color{250, 250, 250, 9}, V3(0, 1, 0)), 255, 255, 255, 9);  // blue: 250 x 1.0 + 7.2 = 257
}

TEST_F(LightFixture, InkPassIsAlwaysInkColour) {
  gInk = true;
  ExpectColor(Lit(Color{255, 0, 0, 12}, gSun), 16, 10, 24, 255);
}

TEST(MAt, RotatesAboutXThenZThenYThenMoves) {
  struct Case { Vector3 rot, local, want; };
  const float h = 1.5707963f;
  const Case cases[] = {
      {{h, 0, h}, {0, 1, 0}, {0, 0, 1}},   // X first: y -> z, then Z leaves z alone
      {{0, h, h}, {1, 0, 0}, {0, 1, 0}},   // Z before Y: x -> y, then Y leaves y alone
      {{h, h, 0}, {0, 1, 0}, {1, 0, 0}},   // X: y -> z, then Y: z -> x
      {{0, h, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw: facing (sin yaw, 0, cos yaw)
  };
  for (const Case &c : cases) {
    Vector3 p = MatPoint(MAt(V3(5, 6, 7), c.rot), c.local);
    EXPECT_NEAR(p.x, 5 + c.want.x, 1e-5);
    EXPECT_NEAR(p.y, 6 + c.want.y, 1e-5);
    EXPECT_NEAR(p.z, 7 + c.want.z, 1e-5);
  }
}

TEST(Sphere, RingsAndSeam) {
  InitSphere();
  EXPECT_NEAR(gSph[0][0].y, -1, 1e-6);
  EXPECT_NEAR(gSph[8][5].y, 1, 1e-6);
  EXPECT_NEAR(gSph[4][3].x, 1, 1e-6);  // equator, longitude 90 degrees
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(gSph[i][12].x, gSph[i][0].x);
    EXPECT_EQ(gSph[i][12].z, gSph[i][0].z);
  }
}

TEST(Box, InkPassSkipsFlatAndGrowsSolid) {
  // The batch works CPU-side without a window.
  InitSphere();
  gInk = true;
  BatchFlush();
  int before = BatchPending();
  Box(MatIdentity(), V3(0, 0, 0), V3(1, 1, 1), Color{255, 0, 0, 255}, true);
  Blob(MatIdentity(), V3(0, 0, 0), V3(1, 1, 1), Color{255, 0, 0, 255}, true);
  EXPECT_EQ(BatchPending(), before);
  Box(MatIdentity(), V3(0, 0, 0), V3(1, 1, 1), Color{255, 0, 0, 255}, false);
  EXPECT_EQ(BatchPending(), before + 24);
  Blob(MatIdentity(), V3(0, 0, 0), V3(1, 1, 1), Color{255, 0, 0, 255}, false);
  EXPECT_EQ(BatchPending(), before + 24 + 384);
  gInk = false;
  BatchFlush();
}

// Every face of a turned, stretched box is lit by its own outward normal (the opposite face by
// the opposite one), and the ink pass paints all six faces ink.
TEST(Box, EachFaceLitByItsTurnedNormal) {
  InitSphere();
  gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
  gCamFwd = V3Norm(V3(0.3f, -0.2f, 1));
  const Matrix M = MatMul(MatRotateAxis(V3Norm(V3(1, 2, 0.5f)), 0.9f), MatScale(2, 0.5f, 1.5f));
  const Color col = {180, 120, 60, 200};
  for (bool ink : {false, true}) {
    gInk = ink;
    BatchFlush();
    int at = BatchPending();
    Box(M, V3(0, 0, 0), V3(1, 1, 1), col, false);
    ASSERT_EQ(BatchPending(), at + 24);
    const Vertex *v = BatchPendingData() + at;
    for (int f = 0; f < 6; f++) {
      Vector3 n = V3Norm(MatDir(M, FN[f]));
      Color want = ink ? Color{16, 10, 24, 255} : Lit(col, n);
      for (int k = 0; k < 4; k++) {
        const Color &c = v[4 * f + k].c;
        EXPECT_TRUE(c.r == want.r && c.g == want.g && c.b == want.b && c.a == want.a)
            << "face " << f << " corner " << k << (ink ? " (ink)" : "");
      }
    }
  }
  gInk = false;
  BatchFlush();
}

// The view test never drops a point that lands on screen, drops what lies clearly outside the
// frustum, and passes everything when no view is set.
TEST(ViewCull, AgreesWithTheProjection) {
  struct Cam { Vector3 pos, target, up; float fovy; };
  const Cam cams[] = {
      {{0, 10, -60}, {0, 10, 0}, {0, 1, 0}, 62},
      {{30, 4, 20}, {-10, 30, 80}, {0.2f, 1, 0}, 88},  // looking up, rolled by shake, widened by a kick
      {{-200, 120, 5}, {0, 0, 0}, {0, 1, 0}, 45},
  };
  for (const Cam &cc : cams) {
    Camera3D cam{cc.pos, cc.target, cc.up, cc.fovy};
    BeginViewCull(cam);
    uint32_t x = 12345;
    auto rnd = [&x](float a, float b) {
      x ^= x << 13; x ^= x >> 17; x ^= x << 5;
      return a + (b - a) * (float)(x & 0xFFFFFF) / 16777215.0f;
    };
    int on = 0, off = 0;
    for (int i = 0; i < 4000; i++) {
      Vector3 p = cc.pos + Vector3{rnd(-300, 300), rnd(-300, 300), rnd(-300, 300)};
      Vector2 s;
      bool front = WorldToScreen(cam, p, &s) && V3Dot(p - cc.pos, cc.target - cc.pos) > 1;
      if (front && s.x >= 0 && s.x <= 1920 && s.y >= 0 && s.y <= 1080) {
        on++;
        EXPECT_TRUE(SphereInView(p, 0)) << "on-screen point dropped at " << s.x << ", " << s.y;
      } else if (front && (s.x < -600 || s.x > 2520 || s.y < -400 || s.y > 1480)) {
        off++;
        EXPECT_FALSE(SphereInView(p, 0.5f)) << "far off-screen point kept at " << s.x << ", " << s.y;
      }
    }
    EXPECT_GT(on, 50);
    EXPECT_GT(off, 50);
    Vector3 back = cc.pos - V3Norm(cc.target - cc.pos) * 20;
    EXPECT_FALSE(SphereInView(back, 5));
    EXPECT_TRUE(SphereInView(back, 25));  // a big sphere around the eye still shows
    EndViewCull();
    EXPECT_TRUE(SphereInView(back, 5));
  }
}
