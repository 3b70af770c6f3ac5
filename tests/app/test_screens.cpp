// Screen transitions that need no key presses: board selection, pause, mute.
#include "app/app.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "render/render.h"
#include <gtest/gtest.h>

namespace {
struct ScreenFixture : ::testing::Test {
  void SetUp() override {
    gTestMode = false;
    gMissions.assign(10, Mission{});
    for (int &s : gStars) s = 0;
    gMis = -1;
    gMisEnd = 0;
    gGameState = GameState::Playing;
    gStateT = 5;
  }
  void TearDown() override {
    gMissions.clear();
    gTestMode = false;
  }
};
}  // namespace

TEST_F(ScreenFixture, CareerStartsOnTheFirstOpenUnstarredClaim) {
  struct Case { std::vector<int> stars; bool test; int want; };
  const Case cases[] = {
      {{}, false, 0},
      {{2, 1}, false, 2},
      {{0, 2}, false, 0},                          // claim 0 is still unstarred
      {{3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, false, 0},  // everything starred
      {{1, 0, 0}, false, 1},
  };
  for (const Case &c : cases) {
    for (int &s : gStars) s = 0;
    for (size_t i = 0; i < c.stars.size(); i++) gStars[i] = c.stars[i];
    gTestMode = c.test;
    EXPECT_EQ(FirstOpenClaim(), c.want);
  }
  // A claim that is not open is passed over until the one before it has a star.
  for (int &s : gStars) s = 0;
  gStars[0] = 1;
  gStars[1] = 0;
  EXPECT_EQ(FirstOpenClaim(), 1);
}

// The title's tally is stars earned over stars possible: ten claims at three stars read 30 / 30.
TEST_F(ScreenFixture, TheTitleTallyIsStarsEarnedOverStarsPossible) {
  struct Case { const char *what; int claims; std::vector<int> stars; int earned, possible; };
  const Case cases[] = {
      {"every claim at three stars", 10, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 30, 30},
      {"a new career", 10, {}, 0, 30},
      {"some claims starred", 10, {3, 2, 1}, 6, 30},
      {"before the claims are made", 0, {2}, 2, 30},
      {"a slot past the claims", 4, {1, 0, 0, 0, 3}, 1, 12},  // a save from a longer career
  };
  for (const Case &c : cases) {
    gMissions.assign(c.claims, Mission{});
    for (int &s : gStars) s = 0;
    for (size_t i = 0; i < c.stars.size(); i++) gStars[i] = c.stars[i];
    int earned = -1, possible = -1;
    TitleStarTally(&earned, &possible);
    EXPECT_EQ(earned, c.earned) << c.what;
    EXPECT_EQ(possible, c.possible) << c.what;
  }
}

TEST_F(ScreenFixture, BoardOpensOnTheNextClaimAfterAClear) {
  struct Case { int mis, end, want; };
  const Case cases[] = {{4, 1, 5}, {4, -1, 4}, {9, 1, 9}, {0, 0, 0}};
  for (const Case &c : cases) {
    gGameState = GameState::Playing;
    gStateT = 5;
    gBoardSel = 7;
    gMis = c.mis;
    gMisEnd = c.end;
    OpenBoard();
    EXPECT_EQ(gGameState, GameState::Board);
    EXPECT_EQ(gStateT, 0);
    EXPECT_EQ(gBoardSel, c.want) << c.mis << " " << c.end;
  }
  // From free roam the selection stays where it was.
  gMis = -1;
  gBoardSel = 6;
  OpenBoard();
  EXPECT_EQ(gBoardSel, 6);
}

TEST_F(ScreenFixture, PauseResumeAndMuteToggle) {
  PauseGame();
  EXPECT_EQ(gGameState, GameState::Paused);
  ResumeGame();
  EXPECT_EQ(gGameState, GameState::Playing);

  gTestMode = true;  // no mute file from a test
  AudioSetMasterVolume(1);
  ToggleMute();
  EXPECT_TRUE(muted);
  EXPECT_EQ(AudioMasterVolume(), 0);
  ToggleMute();
  EXPECT_FALSE(muted);
  EXPECT_EQ(AudioMasterVolume(), 1);
}
