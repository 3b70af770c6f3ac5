// Claims board, mission HUD and world markers, checked on the CPU side of the batch (no GL:
// flushes are dropped, so what a draw call sends is still pending afterwards).
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world_fixture.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct V {
  float x, y, z;
  Color c;
};

// Runs a draw call and returns every vertex it sent (asserting nothing was flushed away).
template <class F> std::vector<V> Capture(F draw) {
  BatchFlush();
  ResetBatchStats();
  draw();
  EXPECT_EQ(GetBatchStats().flushes, 0) << "capture incomplete";
  std::vector<V> out;
  const Vertex *v = BatchPendingData();
  for (int i = 0; i < BatchPending(); i++) out.push_back(V{v[i].x, v[i].y, v[i].z, v[i].c});
  BatchFlush();
  return out;
}

// Vertices of this colour inside the box.
int CountIn(const std::vector<V> &vs, Color c, float x0, float y0, float x1, float y1) {
  int n = 0;
  for (const V &v : vs)
    if (Same(v.c, c) && v.x >= x0 && v.x <= x1 && v.y >= y0 && v.y <= y1) n++;
  return n;
}

class ClaimsDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FontValid(gFont)) gFont = FontLoadBuiltin();  // glyph quads without a GL atlas
  }
  void SetUp() override {
    GenMissions();
    for (int &s : gStars) s = 0;
    gTestMode = false;
    gGameState = GameState::Playing;
    gInk = false;
    gTime = 0;
    H = Hero{};
    H.held = -1;
    B = Boss{};
    for (Car &c : gCars) c.alive = false;
    for (Heli &h : gHelis) h = Heli{};
    gMis = 0;
    gStep = 0;
    gMisT = 0;
    gMisEnd = 0;
    gMisEndT = 0;
    gMisTally = 0;
    gStepFlash = 0;
    gMoney = 0;
    gHoops.clear();
    gTargets.clear();
    gCam.position = V3(0, 10, -30);
    gCam.target = V3(0, 5, 0);
    gCam.up = V3(0, 1, 0);
    gCam.fovy = 62;
    gCamPos = gCam.position;
  }
  void TearDown() override {
    gMis = -1;
    gMisEnd = 0;
  }
};

// ---------------------------------------------------------------- board

TEST_F(ClaimsDraw, WrapKeepsLinesInsideTheWidthAndGivesAnOverlongWordItsOwnLine) {
  const std::string huge(60, 'W');  // far wider than 880 at size 32
  struct Case {
    const char *name;
    std::string text;
    std::vector<std::string> want;  // empty: only the width and the words are checked
  };
  const Case cases[] = {
      {"long word mid-brief", "A " + huge + " B", {"A", huge, "B"}},
      {"long word first", huge + " END", {huge, "END"}},
      {"spaces collapse", "  ONE   TWO  ", {"ONE TWO"}},
      {"empty", "", {}},
      {"claim 3 brief", gMissions[2].blurb, {}},
      {"claim 9 brief", gMissions[8].blurb, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Wrapped w;
    WrapText(c.text.c_str(), 32, 880, w);
    std::string joined;
    for (int i = 0; i < w.n; i++) {
      if (std::string(w.line[i]) != huge) {
        EXPECT_LE(TextMeasure(gFont, w.line[i], 32, 1).x, 880) << w.line[i];
      }
      joined += (i ? " " : "") + std::string(w.line[i]);
    }
    if (!c.want.empty() || c.text.empty()) {
      ASSERT_EQ(w.n, (int)c.want.size());
      for (int i = 0; i < w.n; i++) EXPECT_EQ(w.line[i], c.want[i]);
    } else {
      EXPECT_GE(w.n, 2);  // these briefs do not fit one line
      EXPECT_EQ(joined, c.text);  // every word kept, in order
    }
  }
}

TEST_F(ClaimsDraw, BoardParLinesReadAsClockAndCommas) {
  struct Case { int claim; const char *time, *damages, *limit; };
  const Case cases[] = {
      {0, "PAR TIME 1:15", "PAR DAMAGES $6,000,000", "LIMIT 2:30"},
      {9, "PAR TIME 3:20", "PAR DAMAGES $1,200,000,000", "LIMIT 6:00"},
  };
  for (const Case &c : cases) {
    BoardPar p;
    BoardParTexts(gMissions[c.claim], p);
    EXPECT_STREQ(p.time, c.time);
    EXPECT_STREQ(p.damages, c.damages);
    EXPECT_STREQ(p.limit, c.limit);
  }
}

TEST_F(ClaimsDraw, NewCareerBoardOpensOnlyClaimOneAndShowsNoStars) {
  gGameState = GameState::Board;
  gBoardSel = 4;  // a locked claim selected
  const Color gold{255, 214, 80, 255}, lockedNum{90, 80, 110, 255}, white{255, 255, 255, 255},
      lockedTitle{110, 100, 130, 255}, emptyStar{60, 52, 78, 255};
  std::vector<V> vs = Capture(DrawBoard);
  for (int i = 0; i < 10; i++) {
    SCOPED_TRACE(i + 1);
    const float y = 250.0f + 66 * i;
    const bool open = i == 0;
    EXPECT_GT(CountIn(vs, open ? gold : lockedNum, 100, y - 25, 180, y + 25), 0);
    EXPECT_EQ(CountIn(vs, open ? lockedNum : gold, 100, y - 25, 180, y + 25), 0);
    EXPECT_GT(CountIn(vs, open ? white : lockedTitle, 190, y - 25, 600, y + 25), 0);
    EXPECT_EQ(CountIn(vs, open ? lockedTitle : white, 190, y - 25, 600, y + 25), 0);
    EXPECT_EQ(CountIn(vs, gold, 620, y - 25, 720, y + 25), 0);  // no star earned
    EXPECT_GT(CountIn(vs, emptyStar, 620, y - 25, 720, y + 25), 0);
  }
  // The panel of a locked claim: the notice, no brief or objectives.
  EXPECT_GT(CountIn(vs, Color{255, 226, 40, 255}, 890, 230, 1300, 310), 0);
  EXPECT_EQ(CountIn(vs, gold, 890, 550, 1830, 900), 0);

  // Paying claim 3 opens claim 4 on its own; its row shows the earned star.
  gStars[2] = 1;
  vs = Capture(DrawBoard);
  EXPECT_GT(CountIn(vs, white, 190, 250 + 66 * 3 - 25, 600, 250 + 66 * 3 + 25), 0);
  EXPECT_GT(CountIn(vs, gold, 628, 250 + 66 * 2 - 20, 672, 250 + 66 * 2 + 20), 0);   // first star of claim 3
  EXPECT_EQ(CountIn(vs, gold, 672, 250 + 66 * 2 - 20, 720, 250 + 66 * 2 + 20), 0);   // not the others
  EXPECT_GT(CountIn(vs, lockedTitle, 190, 250 + 66 * 1 - 25, 600, 250 + 66 * 1 + 25), 0); // claim 2 still shut
}

// ---------------------------------------------------------------- running HUD

TEST_F(ClaimsDraw, ClockTurnsRedUnderTwentySecondsAndParLineSwitchesPastPar) {
  EXPECT_TRUE(Same(ClockStyle(20.5f, 0).col, Color{255, 255, 255, 255}));
  EXPECT_FLOAT_EQ(ClockStyle(20.5f, 0.3f).size, 64);
  EXPECT_TRUE(Same(ClockStyle(20.0f, 0).col, Color{255, 255, 255, 255}));
  EXPECT_TRUE(Same(ClockStyle(19.9f, 0).col, Color{255, 80, 60, 255}));
  EXPECT_NE(ClockStyle(19.9f, 0.1f).size, 64);  // pulses

  struct Case { float misT; const char *want; bool gold; };
  const Case cases[] = {
      {0, "PAR 1:15", true}, {70.2f, "PAR 0:05", true}, {75, "PAR 0:00", true},
      {75.0001f, "OVER PAR", false}, {140, "OVER PAR", false},
  };
  for (const Case &c : cases) {
    char buf[32];
    Color col;
    EXPECT_STREQ(ParLine(buf, sizeof buf, c.misT, 75, &col), c.want) << c.misT;
    EXPECT_EQ(Same(col, Color{255, 214, 80, 255}), c.gold) << c.misT;
  }

  // In place: the clock at the top right takes its colour from limit minus elapsed time.
  const Color red{255, 80, 60, 255}, white{255, 255, 255, 255};
  gMis = 0;  // limit 150
  for (float left : {20.5f, 19.9f}) {
    gMisT = 150 - left;
    std::vector<V> vs = Capture(DrawMissionHUD);
    SCOPED_TRACE(left);
    EXPECT_EQ(CountIn(vs, red, 1600, 180, 1900, 250) > 0, left < 20);
    EXPECT_EQ(CountIn(vs, white, 1600, 180, 1900, 250) > 0, left >= 20);
  }
}

TEST_F(ClaimsDraw, HudStaysOffTheTitleAndTheBoardAndOutsideClaims) {
  using S = GameState;
  struct Case { GameState state; int mis; bool drawn; };
  const Case cases[] = {{S::Title, 0, false}, {S::Board, 0, false}, {S::Playing, -1, false}, {S::Playing, 42, false},
                        {S::Playing, 0, true}, {S::Paused, 0, true}};
  for (const Case &c : cases) {
    gGameState = c.state;
    gMis = c.mis;
    EXPECT_EQ(!Capture(DrawMissionHUD).empty(), c.drawn) << (int)c.state << " " << c.mis;
  }
}

// ---------------------------------------------------------------- objective marker

TEST_F(ClaimsDraw, MarkerSitsOverVisibleTargetsHidesUpCloseAndPointsAcrossTheEdgeOtherwise) {
  // The camera at (0, 10, -30) looks along +z: screen right is world -x.
  struct Case {
    const char *name;
    Vector3 hero, target;
    int mode;
    int side;  // edge arrows: +1 right half, -1 left half, 0 either
    bool low;  // edge arrow in the bottom part of the screen
  };
  const Case cases[] = {
      {"ahead", V3(0, 0, 0), V3(0, 0, 60), 1, 0, false},
      {"ahead, 13 away", V3(0, 0, 47), V3(0, 0, 60), 0, 0, false},
      {"behind, 13 away", V3(0, 0, -40), V3(0, 0, -53), 0, 0, false},
      {"far left in front", V3(0, 0, 0), V3(300, 0, 40), 2, -1, false},
      {"far right in front", V3(0, 0, 0), V3(-300, 0, 40), 2, +1, false},
      {"behind, right", V3(0, 0, 0), V3(-60, 10, -200), 2, +1, false},
      {"behind, left", V3(0, 0, 0), V3(60, 10, -200), 2, -1, false},
      {"behind, low", V3(0, 0, 0), V3(0, -60, -200), 2, 0, true},
      {"other body", V3(0, 0, 0), V3(6000, 0, 40), 0, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    MarkerPlace m = PlaceMarker(c.target, c.hero, gCam);
    ASSERT_EQ(m.mode, c.mode);
    if (m.mode == 1) {
      EXPECT_NEAR(m.x, 960, 1);
      EXPECT_NEAR(m.dist, V3Dist(c.hero, c.target), 1e-3f);
    }
    if (m.mode != 2) continue;
    if (c.side) {
      EXPECT_GT(c.side * (m.x - 960), 600);  // pinned to that edge
    }
    if (c.low) {
      EXPECT_GT(m.y, 900);
    }
    EXPECT_GE(m.y, 250);
    EXPECT_LE(m.y, 990.01f);
    EXPECT_GE(m.x, 89.99f);
    EXPECT_LE(m.x, 1830.01f);
    // The arrow points outward from the centre.
    EXPECT_GT(std::cos(m.angle) * (m.x - 960) + std::sin(m.angle) * (m.y - 540), 0);
  }
}

TEST_F(ClaimsDraw, MarkerTargetFollowsTheStep) {
  Step boots{StepKind::Boots, 1, V3(0, 0, 0), 0, "BOOTS"};
  Vector3 t;
  H.pos = V3(10, 0, 10);
  ASSERT_TRUE(MarkerTarget(boots, &t));  // on Earth: the rocket
  EXPECT_FLOAT_EQ(t.x, -406);
  EXPECT_FLOAT_EQ(t.z, 0);
  H.pos = V3(6000, 0, 0);
  EXPECT_FALSE(MarkerTarget(boots, &t));  // on the moon with no buggy left
  gCars[3].alive = true;
  gCars[3].kind = KIND_BUGGY;
  gCars[3].pos = V3(6080, 1, 0);
  gCars[7].alive = true;
  gCars[7].kind = KIND_BUGGY;
  gCars[7].pos = V3(5970, 1, 10);
  gCars[9].alive = true;  // a nearer car that is no buggy
  gCars[9].kind = KIND_SEDAN;
  gCars[9].pos = V3(6001, 1, 0);
  ASSERT_TRUE(MarkerTarget(boots, &t));
  EXPECT_FLOAT_EQ(t.x, 5970);

  // Hoops: the next one in order, none once all are passed.
  Step hoops{StepKind::Hoops, 2, V3(0, 0, 0), 0, "HOOPS"};
  gHoops = {V3(1, 20, 1), V3(2, 30, 2)};
  gMisTally = 1;
  ASSERT_TRUE(MarkerTarget(hoops, &t));
  EXPECT_FLOAT_EQ(t.y, 30);
  gMisTally = 2;
  EXPECT_FALSE(MarkerTarget(hoops, &t));

  // Condemned: the nearest target still standing, at half its height; bad indices ignored.
  ClearWorld();
  TestBuilding(0, 0, 2, 2, 10).Add();     // centre (6, 6), 40 high
  TestBuilding(100, 0, 2, 2, 8).Add();    // centre (106, 6)
  gTargets = {0, 1, 57, -3};
  Step cond{StepKind::Condemned, 2, V3(0, 0, 0), 0, "CONDEMNED"};
  H.pos = V3(0, 0, 0);
  ASSERT_TRUE(MarkerTarget(cond, &t));
  EXPECT_FLOAT_EQ(t.x, 6);
  EXPECT_FLOAT_EQ(t.y, 20);
  gB[0].state = 1;  // collapsing: no longer a target
  ASSERT_TRUE(MarkerTarget(cond, &t));
  EXPECT_FLOAT_EQ(t.x, 106);
  gB[1].state = 2;
  EXPECT_FALSE(MarkerTarget(cond, &t));
  ClearWorld();
}

// ---------------------------------------------------------------- result panel

TEST_F(ClaimsDraw, MedalsAndKeysDependOnTheOutcome) {
  struct Medals { float t; double money; bool want[3]; };
  const Medals medals[] = {
      {75.0f, 6000000, {true, true, true}},
      {75.1f, 6000000, {true, false, true}},
      {75.0f, 5999999, {true, true, false}},
  };
  gMis = 0;
  for (const Medals &m : medals) {
    gMisT = m.t;
    gMoney = m.money;
    for (int k = 0; k < 3; k++) EXPECT_EQ(MedalEarned(k), m.want[k]) << m.t << " " << m.money << " medal " << k;
  }

  struct Keys { int mis, end; const char *want; };
  const Keys keys[] = {
      {0, 1, "ENTER  NEXT CLAIM      R  RETRY      ESC  CLAIMS BOARD"},
      {9, 1, "ENTER  CLAIMS BOARD      R  RETRY"},
      {0, -1, "ENTER  CLAIMS BOARD      R  RETRY"},
  };
  for (const Keys &k : keys) {
    gMis = k.mis;
    gMisEnd = k.end;
    EXPECT_STREQ(ResultKeys(), k.want) << k.mis << " " << k.end;
  }
}

TEST_F(ClaimsDraw, DeniedPanelShowsNoMedalsOrTotals) {
  gMis = 0;
  gMisT = 60;
  gMoney = 9000000;
  gFailWhy = "OUT OF TIME. THE CLAIM HAS LAPSED.";
  gMisEndT = 3;  // everything has revealed
  struct Case { int end; bool medals; Color stamp; };
  const Case cases[] = {{1, true, Color{80, 230, 120, 255}}, {-1, false, Color{240, 50, 40, 255}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.end);
    gMisEnd = c.end;
    std::vector<V> vs = Capture(DrawMissionHUD);
    // Medal stars and labels live between the totals and the key line.
    int band = 0;
    for (const V &v : vs)
      if (v.y > 610 && v.y < 850) band++;
    EXPECT_EQ(band > 0, c.medals);
    EXPECT_EQ(CountIn(vs, Color{255, 214, 80, 255}, 600, 600, 1300, 850) > 0, c.medals);  // gold stars
    EXPECT_EQ(CountIn(vs, Color{255, 255, 255, 255}, 0, 520, 1920, 560) > 0, c.medals);   // TIME and DAMAGES
    EXPECT_EQ(CountIn(vs, Color{255, 200, 190, 255}, 0, 530, 1920, 590) > 0, !c.medals);  // the reason
    EXPECT_GT(CountIn(vs, c.stamp, 0, 0, 1920, 600), 0);
  }
}

TEST_F(ClaimsDraw, StampShakeFiresOncePerResultEvenAfterAnEarlierOne) {
  gMis = 0;
  gMisEnd = 1;
  gShake = 0;
  for (float e : {0.5f, 0.61f, 0.63f, 0.7f, 2.0f}) {
    gMisEndT = e;
    Capture(DrawMissionHUD);
  }
  EXPECT_FLOAT_EQ(gShake, 0.9f);
  // The next claim ends: its panel starts again from zero and slams again.
  gMis = 1;
  gMisEnd = -1;
  for (float e : {0.02f, 0.4f, 0.64f, 0.9f}) {
    gMisEndT = e;
    Capture(DrawMissionHUD);
  }
  EXPECT_FLOAT_EQ(gShake, 1.8f);
  gShake = 0;
}

// ---------------------------------------------------------------- world markers

TEST_F(ClaimsDraw, WorldMarkersFollowTheStepAndStayOutOfTheInkPass) {
  // Claim 2 is hoops: the next hoop with its halo and shaft, and the one after it.
  gMis = 1;
  gHoops = {V3(0, 20, 0), V3(30, 25, 0), V3(30, 30, 40)};
  const int hoop = 36 * 4;
  struct Case { int tally; bool ink; int end; int verts; };
  const Case cases[] = {
      {0, false, 0, 2 * hoop + 4 + hoop}, {2, false, 0, 2 * hoop + 4}, {3, false, 0, 0},
      {0, true, 0, 0}, {0, false, 1, 0},
  };
  for (const Case &c : cases) {
    gMisTally = c.tally;
    gInk = c.ink;
    gMisEnd = c.end;
    EXPECT_EQ((int)Capture(DrawMission3D).size(), c.verts) << c.tally << " " << c.ink << " " << c.end;
  }
  gInk = false;
  gMisEnd = 0;

  // Each hoop faces along the path: toward the next hoop, the last one along the line before it.
  struct Axis { int tally; Vector3 centre, axis; };
  const Axis axes[] = {{0, gHoops[0], V3Norm(gHoops[1] - gHoops[0])},
                       {2, gHoops[2], V3Norm(gHoops[2] - gHoops[1])}};
  for (const Axis &a : axes) {
    gMisTally = a.tally;
    std::vector<V> vs = Capture(DrawMission3D);
    for (int i = 0; i < hoop; i++) {
      Vector3 p = V3(vs[i].x, vs[i].y, vs[i].z) - a.centre;
      EXPECT_NEAR(V3Dot(p, a.axis), 0, 1e-3f) << "hoop " << a.tally << " vertex " << i;
      EXPECT_NEAR(V3Len(p), 10, 1.0f);
    }
  }

  // Claim 3 is condemned: a shaft, two rings and four strips per standing target.
  ClearWorld();
  gMis = 2;
  TestBuilding(0, 0, 2, 2, 10).Add();
  TestBuilding(60, 0, 3, 2, 7).Add();
  gTargets = {0, 1, 99};
  const int perTarget = 4 + 2 * 40 * 4 + 4 * 4;
  EXPECT_EQ((int)Capture(DrawMission3D).size(), 2 * perTarget);
  gB[1].state = 1;
  std::vector<V> vs = Capture(DrawMission3D);
  ASSERT_EQ((int)vs.size(), perTarget);
  EXPECT_NEAR(vs[0].y, 10 * 4 + 1, 1e-3f);  // the shaft stands on the roof
  ClearWorld();

  // Target rings: two rings and a shaft; the pod's only while the camera is on the moon; the
  // boss's ring only while it stands.
  const int rings = 2 * 48 * 4 + 4;
  struct RingCase { const char *name; int mis, step; float camX; bool bossAlive, bossDying; int verts; };
  const RingCase cases3[] = {
      {"reach", 0, 0, 0, false, false, rings},        {"crusher", 3, 0, 0, false, false, rings},
      {"pod from Earth", 8, 2, 0, false, false, 0},   {"pod on the moon", 8, 2, 6010, false, false, rings},
      {"boss", 9, 1, 0, true, false, 48 * 4},         {"boss dying", 9, 1, 0, true, true, 0},
      {"boss gone", 9, 1, 0, false, false, 0},        {"cars", 0, 1, 0, false, false, 0},
  };
  for (const RingCase &c : cases3) {
    gMis = c.mis;
    gStep = c.step;
    gCamPos = V3(c.camX, 10, -30);
    B.alive = c.bossAlive;
    B.dying = c.bossDying;
    EXPECT_EQ((int)Capture(DrawMission3D).size(), c.verts) << c.name;
  }
}

}  // namespace
