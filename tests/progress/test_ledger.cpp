/*
 * Checks how damages are booked and shown. AddMoney raises money, XP and the hero's rage, and may
 * add a feed line that UpdateFeed later ages out. Combo counts hits and shouts words at
 * thresholds, while UpdateCombo runs its window down and books the payout into the same money and
 * feed. The last tests cover comma grouping and the eased money counter.
 */
#include "progress_fixture.h"
#include "support/sim_step.h"
#include <string>
#include <vector>

using Ledger = ProgressTest;

TEST_F(Ledger, FeedLineFormatAndThreshold) {
  struct Case { double amount; const char *label; const char *line; };
  const Case cases[] = {
      {29999, "SEDAN", nullptr},                 // below 30000: totals only
      {30000, "SEDAN", "SEDAN  -$30K"},
      {999999, "OFFICE SPACE", "OFFICE SPACE  -$1000K"}, // thousands, rounded up, no M
      {1000000, "BUILDING", "BUILDING  -$1.0M"},  // exactly a million goes to millions
      {16000000, "ATTACK CHOPPER", "ATTACK CHOPPER  -$16.0M"},
      {5000000, nullptr, nullptr},               // no label, no line
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.amount);
    gFeed.clear();
    // The totals build up from case to case, so each booking is checked as a difference from the
    // values just before it.
    const double money = gMoney, xp = gXP;
    AddMoney(c.amount, c.label);
    EXPECT_DOUBLE_EQ(gMoney, money + c.amount);
    EXPECT_DOUBLE_EQ(gXP, xp + c.amount);
    if (c.line) {
      ASSERT_EQ(gFeed.size(), 1u);
      EXPECT_STREQ(gFeed[0].text, c.line);
      EXPECT_EQ(gFeed[0].age, 0.0f);
    } else {
      EXPECT_TRUE(gFeed.empty());
    }
  }
}

TEST_F(Ledger, LongLabelIsCutAt95Characters) {
  std::string label(300, 'X');
  AddMoney(2000000, label.c_str());
  ASSERT_EQ(gFeed.size(), 1u);
  EXPECT_EQ(std::strlen(gFeed[0].text), 95u);
}

// The address is taken after the first line and must still hold after the seventh, so dropping L1
// has to make room without moving the buffer.
TEST_F(Ledger, SeventhLinePushesOutTheOldestAndNoReallocation) {
  const Feed *storage = nullptr;
  for (int i = 1; i <= 7; i++) {
    char label[16];
    std::snprintf(label, sizeof label, "L%d", i);
    AddMoney(50000, label);
    if (i == 1) storage = gFeed.data();
  }
  ASSERT_EQ(gFeed.size(), 6u);
  EXPECT_STREQ(gFeed.front().text, "L2  -$50K");
  EXPECT_STREQ(gFeed.back().text, "L7  -$50K");
  EXPECT_EQ(gFeed.data(), storage); // the reserved buffer is reused
}

TEST_F(Ledger, FeedLinesAgeOutAfterFourAndAHalfSeconds) {
  AddMoney(50000, "A");
  // 2.0 and 2.5 add up to 4.5 without float rounding, so the limit itself can be tested: A stays
  // at 4.5 and goes at 4.51, when B is only 2.51 s old.
  UpdateFeed(2.0f);
  AddMoney(50000, "B");
  UpdateFeed(2.5f); // A is exactly 4.5 s old: still up
  ASSERT_EQ(gFeed.size(), 2u);
  UpdateFeed(0.01f);
  ASSERT_EQ(gFeed.size(), 1u);
  EXPECT_STREQ(gFeed[0].text, "B  -$50K");
}

// The booking is capped before the meter is: 1e9 would be worth over 16000 points but gives 14,
// and 95 + 14 then stops at 100. The 29999 case shows that an amount too small for a feed line
// still charges rage.
TEST_F(Ledger, RageChargeIsCappedPerBookingAndOffWhileRaging) {
  struct Case { float rage, rageT; double amount; float after; };
  const Case cases[] = {
      {0, 0, 60000, 1},          // 60000 per point
      {0, 0, 1e9, 14},           // at most 14 a booking
      {95, 0, 1e9, 100},         // the meter tops out at 100
      {50, 3, 1e9, 50},          // raging: no charge
      {0, 0, 29999, 29999 / 60000.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.amount);
    H.rage = c.rage;
    H.rageT = c.rageT;
    AddMoney(c.amount, nullptr);
    EXPECT_NEAR(H.rage, c.after, 1e-4);
  }
}

TEST_F(Ledger, ComboCrossingTwoThresholdsShoutsBothWords) {
  gCombo = 8;
  Combo(22, V3(10, 0, 10));
  EXPECT_EQ(gCombo, 30);
  EXPECT_EQ(gComboBest, 30);
  EXPECT_EQ(gComboT, 3.0f);
  EXPECT_EQ(gComboPop, 1.0f);
  EXPECT_TRUE(Said("NICE!"));
  EXPECT_TRUE(Said("SAVAGE!"));
  EXPECT_FALSE(Said("UNINSURABLE!"));
  ASSERT_EQ(gFlares.size(), 2u);
  EXPECT_FLOAT_EQ(gFlares[0].size, 30);
  EXPECT_FLOAT_EQ(gFlares[1].size, 36);
  EXPECT_FLOAT_EQ(gFlash, 0.15f);
  // Landing exactly on a threshold counts; staying above it does not repeat it.
  gWords.clear();
  // 30 + 20 lands on 50 and shouts; the next hit makes 51 and must stay silent. The words are
  // cleared before each call so that Said sees new ones only.
  Combo(20, V3(0, 0, 0));
  EXPECT_TRUE(Said("UNINSURABLE!"));
  gWords.clear();
  Combo(1, V3(0, 0, 0));
  EXPECT_TRUE(gWords.empty());
}

TEST_F(Ledger, ComboPayoutWhenTheWindowRunsOut) {
  struct Case { int combo; double paid; const char *line; };
  // Both paid cases equal 8000 times the square of the combo: 25 * 8000 = 200000 and 900 * 8000 =
  // 7200000. A combo of 4 ends unpaid and without a feed line.
  const Case cases[] = {{4, 0, nullptr}, {5, 200000, "COMBO x5  -$200K"}, {30, 7200000, "COMBO x30  -$7.2M"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.combo);
    ResetLedger();
    gFeed.clear();
    gCombo = 0;
    Combo(c.combo, V3(0, 0, 0));
    // 179 frames of 1/60 s make 2.98 s, just inside the 3 s window. The double step that follows
    // ends at 3.02 s, which leaves room for float rounding on both sides.
    for (int i = 0; i < 179; i++) UpdateCombo(DT);
    EXPECT_EQ(gCombo, c.combo); // not yet over
    UpdateCombo(2.0f / 60);
    EXPECT_EQ(gCombo, 0);
    EXPECT_DOUBLE_EQ(gMoney, c.paid);
    EXPECT_EQ(LastFeed(), c.line ? c.line : "");
  }
}

TEST_F(Ledger, EveryEventRestartsTheWindow) {
  Combo(1, V3(0, 0, 0));
  // The two waits add up to 5 s, more than one window, so the count reaches 2 only if the second
  // hit sets the timer back to 3.
  UpdateCombo(2.5f);
  Combo(1, V3(0, 0, 0));
  UpdateCombo(2.5f);
  EXPECT_EQ(gCombo, 2);
  EXPECT_NEAR(gComboT, 0.5f, 1e-5);
  EXPECT_EQ(gComboPop, 0.0f); // popped to 1, decays 4 per second
  UpdateCombo(0.6f);
  EXPECT_EQ(gCombo, 0);
  EXPECT_EQ(gComboBest, 2);
  // The result panel's best combo is the claim's best, not its last.
  Combo(1, V3(0, 0, 0));
  EXPECT_EQ(gComboBest, 2);
  ResetLedger();
  EXPECT_EQ(gComboBest, 0);
}

TEST(Commas, GroupsThousands) {
  struct Case { double v; const char *s; };
  // Rounding comes before grouping, so 999.6 gains a comma. The sign is not counted as a digit, so
  // -999 gets none, and 3000000000 is past what a signed 32-bit integer holds.
  const Case cases[] = {
      {0, "0"},          {999, "999"},           {1000, "1,000"},
      {1234567, "1,234,567"}, {-1234567, "-1,234,567"}, {-999, "-999"},
      {-1000, "-1,000"}, {999.6, "1,000"},        {3000000000.0, "3,000,000,000"},
  };
  for (const Case &c : cases) EXPECT_EQ(Commas(c.v), c.s) << c.v;
}

TEST(Commas, HugeValuesAndSmallBuffersStayInBounds) {
  EXPECT_EQ(Commas(1e300).size(), 301u + 100u); // 301 digits, 100 commas
  char small[6];
  std::memset(small, '#', sizeof small);
  // The size passed is one less than the array, which leaves the last byte as a guard. Five bytes
  // hold four characters and the terminator, so the text is cut from its end.
  CommasTo(small, 5, 1234567);
  EXPECT_STREQ(small, "1,23");
  EXPECT_EQ(small[5], '#');
}

// The step is a share of the remaining gap and takes no frame time, so the speed depends on how
// often it is called: 0 to 140, then 140 + 120.4 = 260.4.
TEST_F(Ledger, MoneyShownEasesFourteenPercentAFrame) {
  gMoney = 1000;
  EaseMoneyShown();
  EXPECT_DOUBLE_EQ(gMoneyShown, 140);
  EaseMoneyShown();
  EXPECT_DOUBLE_EQ(gMoneyShown, 140 + 860 * 0.14);
}
