#include "app/app.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include <gtest/gtest.h>
#include <string>

namespace {
struct Hud : ::testing::Test {
  void SetUp() override {
    H = Hero{};
    H.held = -1;
    H.onGround = true;
    H.pos = Vector3{0, 0, 0};
    for (Car &c : gCars) c.alive = false;
    gTier = 0;
    gFlying = false;
  }
  std::string Hint() {
    char buf[160];
    return HudHint(buf, sizeof buf) ? std::string(buf) : std::string();
  }
  Car &PlaceCar(int slot, CarKind kind, Vector3 pos, float hp) {
    Car &c = gCars[slot];
    c = Car{};
    c.alive = true;
    c.kind = kind;
    c.pos = pos;
    c.hp = hp;
    return c;
  }
};
} // namespace

TEST_F(Hud, HealthBlinksOnlyBelow300) {
  Color red = {255, 80, 60, 255};
  auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  // First half of every quarter second.
  EXPECT_TRUE(same(HealthColor(250, false, 0.1f), red));
  EXPECT_FALSE(same(HealthColor(250, false, 0.2f), red));
  EXPECT_FALSE(same(HealthColor(300, false, 0.1f), red));
  EXPECT_TRUE(same(HealthColor(300, true, 0.1f), Color{236, 92, 170, 255}));
}

TEST_F(Hud, GearRowsKeepTheirOrderAndSkipWhatIsMissing) {
  int rows[5];
  EXPECT_EQ(GearRows(rows), 0);
  H.moonBoots = 30;
  H.mitts = 42;
  ASSERT_EQ(GearRows(rows), 2);
  EXPECT_EQ(rows[0], GEAR_BOOTS); // bottom row, y 1040
  EXPECT_EQ(rows[1], GEAR_MITTS); // the row above, y 1000
  H.knuckle = 30;
  H.plate = 325;
  H.stompers = 5;
  ASSERT_EQ(GearRows(rows), 5);
  const int order[5] = {GEAR_KNUCKLE, GEAR_PLATE, GEAR_STOMPERS, GEAR_BOOTS, GEAR_MITTS};
  for (int i = 0; i < 5; i++) EXPECT_EQ(rows[i], order[i]);
  EXPECT_FLOAT_EQ(GearFill(GEAR_KNUCKLE), 1.0f); // 30 shots cap the bar
  EXPECT_FLOAT_EQ(GearFill(GEAR_PLATE), 0.5f);
}

TEST_F(Hud, TierBarIsFullAtTheTopAndClampedBelow) {
  EXPECT_FLOAT_EQ(TierBarFrac(5, 0), 1.0f);
  EXPECT_FLOAT_EQ(TierBarFrac(0, TIER_XP[0]), 0.0f);
  EXPECT_FLOAT_EQ(TierBarFrac(1, TIER_XP[2] * 2), 1.0f);
  EXPECT_NEAR(TierBarFrac(1, (TIER_XP[1] + TIER_XP[2]) / 2), 0.5f, 1e-6f);
  // XP behind the tier held (a career put back after the demo): an empty bar, not a negative one.
  EXPECT_FLOAT_EQ(TierBarFrac(2, TIER_XP[1]), 0.0f);
}

TEST_F(Hud, HintsFollowTheFirstRuleThatApplies) {
  EXPECT_EQ(Hint(), "");
  // A healthy tank is too heavy: no grab hint until it is down to 100.
  Car &tank = PlaceCar(3, KIND_TANK, Vector3{3, 1, 0}, 150);
  EXPECT_EQ(Hint(), "");
  tank.hp = 100;
  EXPECT_EQ(Hint(), std::string("E  GRAB ") + KIND[KIND_TANK].name);
  // Holding it on the ground: throw, rip and drop, no slam suffix.
  H.held = 3;
  EXPECT_EQ(Hint(), "LMB THROW     F RIP INTO TANK KNUCKLE     E DROP");
  H.onGround = false;
  EXPECT_EQ(Hint(), "LMB THROW     F RIP INTO TANK KNUCKLE     E DROP     RMB SLAM IT");
  H.held = -1;
  EXPECT_EQ(Hint(), "LMB  DIVE-BOMB WHERE YOU AIM");
  gTier = 3;
  EXPECT_EQ(Hint(), "HOLD SPACE  FLY     LMB  DIVE-BOMB");
  gFlying = true;
  EXPECT_EQ(Hint(), "W  FLY WHERE YOU LOOK     SHIFT  FASTER     LMB  DIVE-BOMB");
  H.diving = true;
  EXPECT_EQ(Hint(), "");
  H.diving = false;
  H.clinging = true;
  EXPECT_EQ(Hint(), "SPACE  WALL-LEAP");
  H.clinging = false;
  H.onGround = true;
  tank.alive = false;
  H.pos = Vector3{-400, 0, 5};
  EXPECT_EQ(Hint(), "E  RIDE THE ROCKET");
  H.pos = Vector3{6003, 0, 20};
  EXPECT_EQ(Hint(), "E  DROP BACK TO EARTH, HARD");
}

// The hints that depend on a distance show up to their edge and not past it: the grab hint
// for a car in the hand's reach (9, less 0.6 of the car's half length), the rocket's at 15 from
// the pad and the moon pod's at 11.
TEST_F(Hud, PlaceHintsEndAtTheirReach) {
  const float sedan = 9 + 0.6f * KIND[KIND_SEDAN].halfL;
  const struct { Vector3 hero; float carX; const char *want; } rows[] = {
      {{0, 0, 0}, sedan - 0.3f, "E  GRAB "},
      {{0, 0, 0}, sedan + 0.3f, ""},
      {{-406 + 14.7f, 0, 0}, 0, "E  RIDE THE ROCKET"},
      {{-406 + 15.3f, 0, 0}, 0, ""},
      {{-406, 0, 14.7f}, 0, "E  RIDE THE ROCKET"},
      {{6000 - 10.7f, 0, 24}, 0, "E  DROP BACK TO EARTH, HARD"},
      {{6000, 0, 24 + 11.3f}, 0, ""},
  };
  for (const auto &r : rows) {
    for (Car &c : gCars) c.alive = false;
    H.pos = r.hero;
    if (r.carX > 0) PlaceCar(2, KIND_SEDAN, Vector3{r.carX, 1.4f, 0}, 50);
    std::string want = r.want;
    if (want == "E  GRAB ") want += KIND[KIND_SEDAN].name;
    EXPECT_EQ(Hint(), want) << r.hero.x << "," << r.hero.z << " car at " << r.carX;
  }
}

TEST_F(Hud, MapMirrorsWorldXAndFillsTheSquare) {
  Vector2 c = MapPoint(0, 0);
  EXPECT_FLOAT_EQ(c.x, 960);
  EXPECT_FLOAT_EQ(c.y, 540);
  Vector2 e = MapPoint(556, -556);
  EXPECT_NEAR(e.x, 480, 1e-3);
  EXPECT_NEAR(e.y, 1020, 1e-3);
}

TEST_F(Hud, RageLabelAtAFullMeterAndWhileRaging) {
  const struct { float rage, rageT; const char *want; } rows[] = {
      {99.9f, 0, nullptr}, {100, 0, "Q  -  RAGE!"}, {100, 14, "RAGING"}, {3, 0.1f, "RAGING"}, {0, 0, nullptr}};
  for (auto &r : rows) {
    H.rage = r.rage;
    H.rageT = r.rageT;
    const char *got = RageLabel();
    EXPECT_EQ(std::string(got ? got : "-"), std::string(r.want ? r.want : "-")) << r.rage << " " << r.rageT;
  }
}

TEST_F(Hud, NextTierTextShowsTheGapBelowTheTopTierOnly) {
  char buf[80];
  gTier = 0;
  gXP = TIER_XP[1] - 1234567;
  ASSERT_TRUE(NextTierText(buf, sizeof buf));
  EXPECT_STREQ(buf, "NEXT  $1,234,567");
  gTier = 4;
  gXP = TIER_XP[5] - 1;
  ASSERT_TRUE(NextTierText(buf, sizeof buf));
  EXPECT_STREQ(buf, "NEXT  $1");
  // A payout lands after the frame's tier update: for that frame XP is past the next tier.
  gTier = 0;
  gXP = TIER_XP[1] + 980000000.0;
  ASSERT_TRUE(NextTierText(buf, sizeof buf));
  EXPECT_STREQ(buf, "NEXT  $0");
  gTier = 5;
  gXP = TIER_XP[5] * 3;
  EXPECT_FALSE(NextTierText(buf, sizeof buf));
  EXPECT_FLOAT_EQ(TierBarFrac(5, gXP), 1.0f);
  gTier = 0;
}

// A world label (a marker's distance) gives way to the HUD text shown now, and only to that:
// the banner, the controls list, the hint line and a running claim's header each claim their
// place while they show; off the play screens nothing does.
TEST_F(Hud, WorldLabelsGiveWayOnlyToTextShownNow) {
  GameState state = gGameState;
  int mis = gMis, misEnd = gMisEnd;
  float banner = gBannerT, help = gHelpT;
  gGameState = GameState::Playing;
  gMis = -1;
  gMisEnd = 0;
  gBannerT = 0;
  gHelpT = 0;
  auto over = [](float x, float y) { return HudTextOver(x - 45, y - 16, x + 45, y + 16); };
  ASSERT_EQ(Hint(), "");
  const float bannerAt[2] = {960, 306}, listAt[2] = {120, 420}, hintAt[2] = {960, 954}, openAt[2] = {1500, 700};
  EXPECT_FALSE(over(bannerAt[0], bannerAt[1]));
  EXPECT_FALSE(over(listAt[0], listAt[1]));
  EXPECT_FALSE(over(hintAt[0], hintAt[1]));

  gBannerT = 2;
  EXPECT_TRUE(over(bannerAt[0], bannerAt[1]));
  gHelpT = 5;
  EXPECT_TRUE(over(listAt[0], listAt[1]));
  PlaceCar(3, KIND_SEDAN, Vector3{2, 1, 0}, 50);  // in reach: a grab hint
  ASSERT_NE(Hint(), "");
  EXPECT_TRUE(over(hintAt[0], hintAt[1]));
  EXPECT_FALSE(over(openAt[0], openAt[1]));  // open sky stays labelled
  gGameState = GameState::Paused;
  EXPECT_TRUE(over(bannerAt[0], bannerAt[1]));
  gGameState = GameState::Board;
  EXPECT_FALSE(over(bannerAt[0], bannerAt[1]));

  gGameState = GameState::Playing;
  gBannerT = 0;
  gMis = 0;
  EXPECT_TRUE(over(960, 84));  // the step's line
  gMisEnd = 1;  // the result panel replaces the header
  EXPECT_FALSE(over(960, 84));

  gGameState = state;
  gMis = mis;
  gMisEnd = misEnd;
  gBannerT = banner;
  gHelpT = help;
}
