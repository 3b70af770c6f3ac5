// Comic words, the banner and the feed rules.
#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "world/world.h"
#include "support/sim_step.h"

namespace {

// Checks comic words, the banner and the feed through the globals the game itself uses. The word
// tests push entries with Say, then ask WordPlace where one lands, how large it is and whether it
// is drawn at all, ageing words by hand or through UpdateFx. The fixed camera makes screen
// positions predictable: a point straight ahead lands at 960, 540. Banner and feed fades are
// checked by passing times straight to their alpha functions.
struct WordsTest : ::testing::Test {
  void SetUp() override {
    gSeed = TEST_SEED;
    gWords.clear();
    // The result screen and banner tests leave these three set, and leftovers could hide words in
    // the next test.
    gMis = -1;
    gMisEnd = 0;
    gMisEndT = 0;
    // Camera at the origin looking down +z.
    gCamPos = {0, 0, 0};
    gCamFwd = {0, 0, 1};
    gCam.position = {0, 0, 0};
    gCam.target = {0, 0, 1};
    gCam.up = {0, 1, 0};
    gCam.fovy = 60;
  }
};

TEST_F(WordsTest, NinthWordErasesTheOldest) {
  for (int i = 0; i < 9; i++) {
    char t[8];
    std::snprintf(t, sizeof t, "W%d", i);
    Say(t, {0, 0, 10}, 100, {255, 255, 255, 255});
  }
  ASSERT_EQ((int)gWords.size(), 8);
  EXPECT_STREQ(gWords.front().text, "W1");
  EXPECT_STREQ(gWords.back().text, "W8");
  EXPECT_FLOAT_EQ(gWords.back().life, 0.95f);
}

TEST_F(WordsTest, LongWordsAreCutNotOverrun) {
  std::string longWord(200, 'A');
  Say(longWord.c_str(), {0, 0, 10}, 100, {255, 255, 255, 255});
  EXPECT_EQ(std::strlen(gWords[0].text), sizeof(gWords[0].text) - 1);
  // A null text still takes a slot, as an empty word.
  Say(nullptr, {0, 0, 10}, 100, {255, 255, 255, 255});
  EXPECT_STREQ(gWords[1].text, "");
}

TEST_F(WordsTest, CrowdingWithin035Seconds) {
  Say("ONE", {0, 0, 10}, 100, {255, 255, 255, 255});
  EXPECT_FLOAT_EQ(gWords[0].offset.x, 0);
  EXPECT_FLOAT_EQ(gWords[0].offset.y, 0);
  EXPECT_GE(gWords[0].tilt, -0.2f);
  EXPECT_LE(gWords[0].tilt, 0.2f);
  Say("TWO", {0, 0, 10}, 100, {255, 255, 255, 255});
  const Word &two = gWords[1];
  EXPECT_TRUE(two.offset.x != 0 || two.offset.y != 0);
  EXPECT_LE(std::fabs(two.offset.x), 300);
  EXPECT_LE(std::fabs(two.offset.y), 300);
  // Both earlier words are now at least 0.4 s old, past the 0.35 s window, so THREE is centred
  // although they are still listed.
  for (Word &w : gWords) w.age += 0.4f;
  Say("THREE", {0, 0, 10}, 100, {255, 255, 255, 255});
  EXPECT_FLOAT_EQ(gWords[2].offset.x, 0);
  EXPECT_FLOAT_EQ(gWords[2].offset.y, 0);
}

TEST_F(WordsTest, PopFadeAndDrift) {
  EXPECT_FLOAT_EQ(WordPop(0), 1.9f);
  EXPECT_NEAR(WordPop(0.065f), 1.45f, 1e-5f);  // halfway down the pop
  EXPECT_NEAR(WordPop(0.13f), 1.0f, 1e-5f);
  EXPECT_NEAR(WordPop(1), 1.087f, 1e-5f);
  EXPECT_EQ(WordAlpha(0), 255);
  EXPECT_EQ(WordAlpha(0.7f), 255);
  // Half of 255 is 127.5, cut to 127.
  EXPECT_EQ(WordAlpha(0.9f), 127);
  EXPECT_EQ(WordAlpha(1.2f), 0);

  Say("POW", {0, 0, 10}, 100, {255, 255, 255, 255});
  float x, y, s;
  int a;
  ASSERT_TRUE(WordPlace(gWords[0], &x, &y, &s, &a));
  EXPECT_NEAR(x, 960, 0.5f);
  EXPECT_NEAR(y, 540, 0.5f);
  EXPECT_NEAR(s, 1.9f * 100 * 0.8f, 1e-3f); // near words are capped at 0.8
  // Half the 0.95 s life gives half the 40 px drift. WordPop takes this fraction of life, not
  // seconds, hence WordPop(0.5f) below.
  gWords[0].age = 0.95f * 0.5f;
  ASSERT_TRUE(WordPlace(gWords[0], &x, &y, &s, &a));
  EXPECT_NEAR(y, 540 - 20, 0.5f); // drifts up 40 px over its life
  // At distance 200 the factor is 22 / 200 + 0.42 = 0.53, under the 0.8 cap; at 10 it would be
  // 2.62.
  gWords[0].pos = {0, 0, 200};
  ASSERT_TRUE(WordPlace(gWords[0], &x, &y, &s, &a));
  EXPECT_NEAR(s, WordPop(0.5f) * 100 * (22 / 200.0f + 0.42f), 1e-3f);
}

TEST_F(WordsTest, BehindCameraWordsAreNotPlacedButStillAge) {
  Say("BEHIND", {0, 0, -10}, 100, {255, 255, 255, 255});
  Say("EDGE", {0, 0, 0.5f}, 100, {255, 255, 255, 255}); // in front but closer than 1
  float x, y, s;
  int a;
  EXPECT_FALSE(WordPlace(gWords[0], &x, &y, &s, &a));
  EXPECT_FALSE(WordPlace(gWords[1], &x, &y, &s, &a));
  UpdateFx(0.5f);
  EXPECT_FLOAT_EQ(gWords[0].age, 0.5f);
}

TEST_F(WordsTest, WordsStayInsideTheSafeArea) {
  struct Case { Vector3 pos; float x, y; } cases[] = {
      {{-100, 0, 10}, 1720, 540}, // far left of the view (world +x is screen left for a camera down +z)
      {{100, 0, 10}, 200, 540},
      {{0, 100, 10}, 960, 150},
      {{0, -100, 10}, 960, 910},
  };
  for (const Case &c : cases) {
    // Keeps index 0 on this case's word and stops the previous one from crowding it off its exact
    // position.
    gWords.clear();
    Say("EDGE", c.pos, 100, {255, 255, 255, 255});
    float x, y, s;
    int a;
    ASSERT_TRUE(WordPlace(gWords[0], &x, &y, &s, &a));
    EXPECT_FLOAT_EQ(x, c.x) << c.pos.x << "," << c.pos.y;
    EXPECT_FLOAT_EQ(y, c.y) << c.pos.x << "," << c.pos.y;
  }
}

TEST_F(WordsTest, ResultScreenHidesWordsAfterPointFourSeconds) {
  Say("POW", {0, 0, 10}, 100, {255, 255, 255, 255});
  float x, y, s;
  int a;
  gMis = 2;
  gMisEnd = 1;
  gMisEndT = 0.3f;
  EXPECT_TRUE(WordPlace(gWords[0], &x, &y, &s, &a));
  gMisEndT = 0.5f;
  EXPECT_FALSE(WordPlace(gWords[0], &x, &y, &s, &a));
  // With no current claim the old end state and timer no longer hide words.
  gMis = -1;
  EXPECT_TRUE(WordPlace(gWords[0], &x, &y, &s, &a));
}

TEST_F(WordsTest, BannerReplacesAndFades) {
  Banner("FIRST", "one", 3);
  Banner("SECOND", "two", 1.5f);
  EXPECT_EQ(gBanner, "SECOND");
  EXPECT_EQ(gBannerSub, "two");
  EXPECT_FLOAT_EQ(gBannerT, 1.5f);
  EXPECT_EQ(BannerAlpha(1), 255);
  EXPECT_EQ(BannerAlpha(0.4f), 255);
  // The argument is time left, so 0.2 is halfway through the last 0.4 s.
  EXPECT_EQ(BannerAlpha(0.2f), 127);
  EXPECT_EQ(BannerAlpha(0), 0);
  gGameState = GameState::Title;
  EXPECT_FALSE(BannerShown());
  gGameState = GameState::Paused;
  EXPECT_TRUE(BannerShown());
  gMis = 1;
  // Either sign of gMisEnd hides the banner while a claim is current.
  gMisEnd = -1;
  EXPECT_FALSE(BannerShown());
  gMisEnd = 1;  // a paid claim's result panel
  EXPECT_FALSE(BannerShown());
  gMisEnd = 0;
  EXPECT_TRUE(BannerShown());
  gBannerT = 0;
  EXPECT_FALSE(BannerShown());
  // SetUp doesn't reset the game state, so it is put back here.
  gGameState = GameState::Title;
}

TEST_F(WordsTest, FeedFadesOverItsLastHalfSecond) {
  EXPECT_EQ(FeedAlpha(0), 255);
  EXPECT_EQ(FeedAlpha(4.0f), 255);
  // Unlike the banner, this takes time elapsed: 4.25 is midway between 4.0 and 4.5.
  EXPECT_EQ(FeedAlpha(4.25f), 127);
  EXPECT_EQ(FeedAlpha(4.5f), 0);
}

} // namespace
