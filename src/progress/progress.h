// Progression: damages ledger, combos, tiers, power orbs, unlocks.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== damages ledger and combos (ledger.cpp)
#include <string>
#include <vector>

// One line of the damages feed. Fixed text buffer: booking never allocates.
struct Feed {
  char text[96]; // at most 95 characters
  float age;     // seconds since it was added
};

extern double gMoney;            // damages of the current game
extern double gXP;               // career damages; only grows; saved
extern double gMoneyShown;       // HUD's rolling display of gMoney
extern std::vector<Feed> gFeed;  // oldest first, at most FEED_MAX lines (capacity reserved once)
extern int gCombo;               // current combo count
extern float gComboT;            // seconds left before the combo ends
extern int gComboBest;           // best combo of the current game
extern float gComboPop;          // 1 when the combo grows, decays 4 per second

constexpr int FEED_MAX = 6;          // feed lines kept
constexpr float FEED_LIFE = 4.5f;    // seconds a feed line stays up
constexpr float COMBO_WINDOW = 3.0f; // seconds each combo event keeps the combo alive

// Books damages: raises gMoney and gXP, charges H.rage (not while raging), and for a
// label and amount >= 30000 appends a feed line. label may be null.
void AddMoney(double amount, const char *label);
// Adds n to the combo at world point `at`; shouts the word of every threshold crossed.
void Combo(int n, Vector3 at);
// Whole dollars with thousands separators: 1234567 -> "1,234,567".
std::string Commas(double v);
// Same into a caller buffer (no allocation); returns out. cap >= 2.
char *CommasTo(char *out, int cap, double v);
// Appends a raw feed line (used by AddMoney and the power orb); drops the oldest past FEED_MAX.
void PushFeed(const char *text);
// Combo timer and payout, then gComboPop decay. Called by UpdateFx each frame.
void UpdateCombo(float dt);
// Ages feed lines and removes those older than FEED_LIFE. Called by UpdateFx each frame.
void UpdateFeed(float dt);
// HUD easing: gMoneyShown += (gMoney - gMoneyShown) * 0.14, once per drawn frame (UpdateFrame).
void EaseMoneyShown();
// New game: the feed emptied; gMoney, gMoneyShown, gCombo, gComboT, gComboBest, gComboPop to 0.
void ResetLedger();

// ======================================================================== tiers, orbs and unlocks (tiers.cpp)

extern int gTier;       // 0..5, derived from gXP, only rises
extern float gTierAnim; // 1 at a tier-up, decays 0.8 per second (HUD badge)

extern const double TIER_XP[6];
extern const char *const TIER_NAME[6];
extern const char *const TIER_PERK[6];

// Collection unlocks, by HubCount(): needs 4, 8, 12, 18, 24, 36.
extern const int UNLOCK_NEED[6];
extern const char *const UNLOCK_TITLE[6];
extern const char *const UNLOCK_TEXT[6];

// Per frame, after the hero update: tier-up event, aura, power orbs.
void UpdateTier(float dt);
// Signature colour of a tier (hair, aura, flares); tier 5 cycles the rainbow with t.
Color TierColor(int tier, float t);
// Highest tier reachable from `from` by scanning upward while xp meets TIER_XP (stops at the first miss).
int TierForXP(int from, double xp);
// Start-up / save load: gTier = TierForXP(gTier, gXP); no banner, no sound.
void DeriveTier();
// Banner for every unlock whose need lies in (before, HubCount()].
void Unlocks(int before);

// Per-tier effects (pass gTier).
float TierSpeedMul(int tier);     // ground speed x (1 + 0.15 tier)
float TierLeapUpMul(int tier);    // leap vertical speed x (1 + 0.08 tier)
float TierLeapFwdMul(int tier);   // leap horizontal speed x (1 + 0.1 tier)
float TierAirAccel(int tier);     // 27 + 8 tier
float TierAirCap(int tier);       // 52 + 14 tier
bool TierCanFly(int tier);        // tier >= 3
float TierFlySpeed(int tier, bool sprint); // 26 (tier - 3) + 46, +30 sprinting
float TierScale(int tier);        // rest body scale 1 + 0.035 tier

// Per-unlock effects (read HubCount() now).
float UnlockBeamDrain();   // 14.7 per second from 4, else 21
float UnlockLeapMul();     // 1.15 from 8, else 1
float UnlockSlamMul();     // 1.25 from 12, else 1
float UnlockRegenRate();   // 80 per second from 18, else 40
float UnlockBeamRadiusMul(); // 1.35 from 24, else 1
bool UnlockGoldSuit();     // the hero is drawn in gold from 36
