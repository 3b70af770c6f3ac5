// The result panel of a finished claim: each claim's medals against its own par, when the
// medals pop (with their chime) and when the key line comes up and blinks. Checked on the
// vertices the panel leaves in the batch (no GL) and on the voices it plays.
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <vector>

namespace {


class ResultPanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FontValid(gFont)) gFont = FontLoadBuiltin();  // glyph quads without a GL atlas
  }
  void SetUp() override {
    GenMissions();
    gGameState = GameState::Playing;
    gInk = false;
    gTime = 0;
    B = Boss{};
    gMis = 0;
    gMisT = 0;
    gMisEnd = 1;
    gMisEndT = 0;
    gMoney = 0;
    gFailWhy = "OUT OF TIME. THE CLAIM HAS LAPSED.";
  }
  void TearDown() override {
    gAudio = false;
    gMis = -1;
    gMisEnd = 0;
    gMisEndT = 0;
    gShake = 0;
  }
  // Vertices of colour c that the panel sends inside the band y0..y1.
  static int DrawnIn(Color c, float y0, float y1) {
    BatchFlush();
    DrawMissionHUD();
    int n = 0;
    const Vertex *v = BatchPendingData();
    for (int i = 0; i < BatchPending(); i++)
      n += v[i].c.r == c.r && v[i].c.g == c.g && v[i].c.b == c.b && v[i].c.a == c.a && v[i].y >= y0 && v[i].y <= y1;
    BatchFlush();
    return n;
  }
};

}  // namespace

// Medal 1 is earned at or under par time, medal 2 at or over par damages, each claim against
// its own pars: RUSH HOUR 0:55 and $1M, FORT PREMIUM 2:30 and $150M, THE ADJUSTER 3:20 and $1.2B.
TEST_F(ResultPanelTest, MedalsMeasureEachClaimAgainstItsOwnPar) {
  struct Case { int mis; float t; double money; bool time, damages; };
  const Case cases[] = {
      {1, 55, 1e6, true, true},          {1, 55.01f, 999999, false, false},
      {6, 150, 150e6, true, true},       {6, 150.01f, 149999999, false, false},
      {6, 60, 2e6, true, false},         {9, 200, 1.2e9, true, true},
      {9, 200.01f, 1199999999, false, false}, {9, 300, 5e9, false, true},
  };
  for (const Case &c : cases) {
    gMis = c.mis;
    gMisT = c.t;
    gMoney = c.money;
    EXPECT_TRUE(MedalEarned(0)) << c.mis;
    EXPECT_EQ(MedalEarned(1), c.time) << "claim " << c.mis + 1 << " at " << c.t << " s";
    EXPECT_EQ(MedalEarned(2), c.damages) << "claim " << c.mis + 1 << " with $" << c.money;
  }
}

// Medals pop one by one from 1.2 s, 0.35 s apart; each earned one chimes once as it shows.
TEST_F(ResultPanelTest, EarnedMedalsChimeOnceEachAsTheyPopInTurn) {
  for (auto &row : gSnd)
    for (Sound &s : row) s.voice = -1;  // a silent device: plays still take their voice turn
  gAudio = true;
  struct Case { float t; double money; std::vector<float> chimes; };
  const Case cases[] = {
      {70, 7e6, {1.2f, 1.55f, 1.9f}},
      {80, 7e6, {1.2f, 1.9f}},  // over par time: the middle medal shows grey and silent
      {80, 0, {1.2f}},
  };
  for (const Case &c : cases) {
    SetUp();
    gAudio = true;
    gMisT = c.t;
    gMoney = c.money;
    std::vector<float> heard;
    for (int f = 1; f <= 4 * 60; f++) {
      gMisEndT = f * DT;
      const int before = gSndI[18];
      DrawnIn(Color{255, 214, 80, 255}, 0, 1080);
      if (gSndI[18] != before) heard.push_back(gMisEndT);
    }
    ASSERT_EQ(heard.size(), c.chimes.size()) << c.t << " s, $" << c.money;
    for (size_t k = 0; k < heard.size(); k++) EXPECT_NEAR(heard[k], c.chimes[k], DT) << "chime " << k;
  }
}

// The gold of an earned medal appears only once its turn has come.
TEST_F(ResultPanelTest, NoMedalBeforeOnePointTwoSeconds) {
  gMisT = 70;
  gMoney = 7e6;
  const Color gold{255, 214, 80, 255};
  gMisEndT = 1.19f;
  EXPECT_EQ(DrawnIn(gold, 600, 800), 0);
  gMisEndT = 1.21f;
  EXPECT_GT(DrawnIn(gold, 600, 800), 0);
}

// The key line comes up after 1.8 s at the bottom, white for the first 0.7 of every second and
// pale grey for the rest, on a paid and a denied panel alike.
TEST_F(ResultPanelTest, KeyLineComesUpAfterOnePointEightAndBlinks) {
  const Color white{255, 255, 255, 255}, grey{200, 200, 220, 255};
  struct Case { int end; float e, time; bool white, grey; };
  const Case cases[] = {
      {1, 1.79f, 0.3f, false, false}, {1, 1.81f, 0.3f, true, false}, {1, 5, 0.69f, true, false},
      {1, 5, 0.71f, false, true},     {1, 5, 7.99f, false, true},    {1, 5, 8.1f, true, false},
      {-1, 1.79f, 0.3f, false, false}, {-1, 1.81f, 0.3f, true, false}, {-1, 5, 0.9f, false, true},
  };
  for (const Case &c : cases) {
    gMisEnd = c.end;
    gMisEndT = c.e;
    gTime = c.time;
    EXPECT_EQ(DrawnIn(white, 895, 945) > 0, c.white) << c.end << " at " << c.e << ", clock " << c.time;
    EXPECT_EQ(DrawnIn(grey, 895, 945) > 0, c.grey) << c.end << " at " << c.e << ", clock " << c.time;
  }
}
