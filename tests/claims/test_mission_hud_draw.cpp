// Where the running mission HUD puts its step dots and its objective marker (triangle, arrow and
// distance label), checked on the vertices the draw calls leave in the batch (no GL).
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {
struct Pt { float x, y; Color c; };

std::vector<Pt> CaptureHud() {
  BatchFlush();
  DrawMissionHUD();
  std::vector<Pt> out;
  const Vertex *v = BatchPendingData();
  for (int i = 0; i < BatchPending(); i++) out.push_back(Pt{v[i].x, v[i].y, v[i].c});
  BatchFlush();
  return out;
}
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
// Farthest vertex of colour c from (x, y) among those within `within`; -1 when there is none at (x, y).
float SpreadAt(const std::vector<Pt> &vs, Color c, float x, float y, float within) {
  bool centre = false;
  float far = 0;
  for (const Pt &p : vs) {
    if (!Same(p.c, c)) continue;
    const float d = std::hypot(p.x - x, p.y - y);
    if (d < 0.05f) centre = true;
    if (d < within) far = std::fmax(far, d);
  }
  return centre ? far : -1;
}
int CountNear(const std::vector<Pt> &vs, Color c, float x, float y, float half) {
  int n = 0;
  for (const Pt &p : vs) n += Same(p.c, c) && std::fabs(p.x - x) < half && std::fabs(p.y - y) < half;
  return n;
}

const Color INK{14, 8, 20, 255}, GOLD{255, 214, 80, 255}, MINT{140, 255, 200, 255}, LATER{70, 60, 90, 255},
    WHITE{255, 255, 255, 255};

class MissionHudDraw : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!FontValid(gFont)) gFont = FontLoadBuiltin();
  }
  void SetUp() override {
    GenMissions();
    gGameState = GameState::Playing;
    gTime = 0;  // the marker's bob is 0
    H = HeroInitial();
    H.pos = V3(0, 0, 0);
    B = Boss{};
    gMis = 0;
    gStep = 0;
    gMisT = 0;
    gMisEnd = 0;
    gStepFlash = 0;
    gHelpT = 0;  // no controls list for labels to give way to
    gCam.position = V3(0, 10, -30);
    gCam.target = V3(0, 5, 0);
    gCam.up = V3(0, 1, 0);
    gCam.fovy = 62;
    gCamPos = gCam.position;
  }
  void TearDown() override {
    gMis = -1;
    B = Boss{};
  }
};
}  // namespace

TEST_F(MissionHudDraw, StepDotsShowDoneCurrentAndLaterStepsAndMoveDownForTheBoss) {
  struct Case { bool boss; float top; };
  for (const Case &c : {Case{false, 40}, Case{true, 120}}) {
    SetUp();
    B.alive = c.boss;
    gStep = 1;  // FIRST CLAIM has three steps
    const std::vector<Pt> vs = CaptureHud();
    const float y = c.top + 136;
    EXPECT_NEAR(SpreadAt(vs, MINT, 930, y, 12), 6, 0.05f) << "done step, boss " << c.boss;
    EXPECT_NEAR(SpreadAt(vs, GOLD, 960, y, 12), 6, 0.05f) << "current step, boss " << c.boss;
    EXPECT_NEAR(SpreadAt(vs, LATER, 990, y, 12), 6, 0.05f) << "later step, boss " << c.boss;
    EXPECT_NEAR(SpreadAt(vs, INK, 990, y, 9.5f), 9, 0.05f) << "dot rim, boss " << c.boss;
  }
}

TEST_F(MissionHudDraw, MarkerTriangleSitsAboveTheTargetWithItsDistanceAboveThat) {
  // GET TO THE CAR PARK at (60, 0, 40): turn the camera onto it.
  gCam.target = V3(60, 0, 40);
  const MarkerPlace mp = PlaceMarker(V3(60, 0, 40), H.pos, gCam);
  ASSERT_EQ(mp.mode, 1);
  const std::vector<Pt> vs = CaptureHud();
  EXPECT_NEAR(SpreadAt(vs, GOLD, mp.x, mp.y - 40, 30), 15, 0.05f);
  EXPECT_NEAR(SpreadAt(vs, INK, mp.x, mp.y - 40, 23), 22, 0.05f);
  EXPECT_GT(CountNear(vs, WHITE, mp.x, mp.y - 80, 40), 0) << "distance label 80 above the target";
  EXPECT_EQ(CountNear(vs, WHITE, mp.x, mp.y, 12), 0) << "nothing white on the target itself";
}

TEST_F(MissionHudDraw, EdgeArrowsLabelSitsOnTheScreensSideOfTheArrow) {
  struct Case { Vector3 target; };
  for (const Case &c : {Case{V3(300, 0, 40)}, Case{V3(-300, 0, 40)}}) {
    SetUp();
    gMissions[0].steps[0].pos = c.target;
    const MarkerPlace mp = PlaceMarker(c.target, H.pos, gCam);
    ASSERT_EQ(mp.mode, 2);
    const std::vector<Pt> vs = CaptureHud();
    EXPECT_GE(SpreadAt(vs, GOLD, mp.x, mp.y, 40), 22 - 0.05f) << "arrow at the edge";
    const float lx = mp.x - std::cos(mp.angle) * 54, ly = mp.y - std::sin(mp.angle) * 54;
    const float ox = mp.x + std::cos(mp.angle) * 54, oy = mp.y + std::sin(mp.angle) * 54;
    EXPECT_GT(CountNear(vs, WHITE, lx, ly, 30), 0) << "label toward the centre, target x " << c.target.x;
    EXPECT_EQ(CountNear(vs, WHITE, ox, oy, 30), 0) << "nothing beyond the arrow, target x " << c.target.x;
    // With the controls list up on the left, the left arrow's label gives way; the arrow stays.
    gHelpT = 5;
    const std::vector<Pt> withList = CaptureHud();
    EXPECT_GE(SpreadAt(withList, GOLD, mp.x, mp.y, 40), 22 - 0.05f) << "arrow under the list";
    EXPECT_EQ(CountNear(withList, WHITE, lx, ly, 30) > 0, lx > 700) << "label beside the list, target x " << c.target.x;
  }
}
