// Tiers, the tier-up event, the aura, power orbs and collection unlocks.
#include "progress/progress.h"
#include "app/state.h"
#include "app/camera.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

// Turns career damages into tiers, and collection counts into unlocks. UpdateTier compares gXP
// with the next threshold, lets TierUp raise gTier and play the event, then runs the aura and the
// orb pickups. Orbs feed back into gXP after that check, so a tier they earn shows on the next
// call. DeriveTier sets the same gTier silently. The unlock effects keep no state of their own and
// ask HubCount() on every call.
int gTier = 0;
float gTierAnim = 0;

// Must stay in ascending order, because TierForXP stops at the first threshold not met. Starting
// from tier 0, 130,000,000 passes 25 and 120 million, misses 400 million and gives tier 2.
const double TIER_XP[6] = {0.0, 25000000.0, 120000000.0, 400000000.0, 1200000000.0, 3000000000.0};
const char *const TIER_NAME[6] = {"CIVIL NUISANCE", "MINOR CLAIM", "MAJOR CLAIM", "ACT OF GOD", "UNINSURABLE", "HEAT DEATH"};
const char *const TIER_PERK[6] = {"",
                                  "Faster legs, golden hair. Mild arrogance",
                                  "Even faster. Sparks. Hair goes up",
                                  "HOLD {JUMP} IN THE AIR TO FLY",  // KeyText: the bound key
                                  "Faster flight. Blinding white hair",
                                  "Rainbow. Mach speed. Nobody can insure this"};

const int UNLOCK_NEED[6] = {4, 8, 12, 18, 24, 36};
const char *const UNLOCK_TITLE[6] = {"CHEAPER DEDUCTIBLE", "BIGGER LEAPS", "WIDER CRATERS", "THICK SKIN", "FULL COVERAGE", "SOLID GOLD"};
const char *const UNLOCK_TEXT[6] = {"The beam drains slower", "+15% jump height", "+25% landing radius",
                                    "Health regen doubled", "The beam is a third fatter",
                                    "You found everything. You are now gold"};

// ---------------------------------------------------------------- colours and derivation

static unsigned char Chan(float v) { return (unsigned char)std::min(255.0f, std::max(0.0f, v * 255.0f + 0.5f)); }

// HSV (hue in degrees, s and v in 0..1) to an opaque colour.
static Color Hsv(float h, float s, float v) {
  // One formula serves all three channels, with n = 5, 3 and 1 shifting the hue for red, green and
  // blue. Hue 0 with s 0.6 and v 1 leaves red at 1 and drops the others to 0.4, giving (255, 102,
  // 102).
  auto f = [&](float n) {
    float k = std::fmod(n + h / 60.0f, 6.0f);
    float m = std::max(0.0f, std::min(std::min(k, 4.0f - k), 1.0f));
    return v - v * s * m;
  };
  return Color{Chan(f(5)), Chan(f(3)), Chan(f(1)), 255};
}

// Tiers 1 to 4 are fixed colours, and anything above them takes the rainbow, which turns 120
// degrees per unit of t and so repeats every 3.
Color TierColor(int tier, float t) {
  switch (tier) {
  case 1: return Color{255, 210, 60, 255};
  case 2: return Color{255, 236, 110, 255};
  case 3: return Color{90, 200, 255, 255};
  case 4: return Color{190, 225, 255, 255};
  default: break;
  }
  if (tier <= 0) return Color{245, 250, 255, 255};
  float h = std::fmod(120.0f * t, 360.0f);
  // fmod keeps the sign of its first argument, so a negative t needs lifting back into 0..360.
  if (h < 0) h += 360.0f;
  return Hsv(h, 0.6f, 1.0f);
}

int TierForXP(int from, double xp) {
  // The scan only climbs, so the result is never below the clamped start, even when xp alone would
  // earn less. Testing t < 5 first keeps t + 1 inside the table.
  int t = std::max(0, std::min(from, 5));
  while (t < 5 && xp >= TIER_XP[t + 1]) t++;
  return t;
}

void DeriveTier() { gTier = TierForXP(gTier, gXP); }

// ---------------------------------------------------------------- per-tier and per-unlock effects

float TierSpeedMul(int tier) { return 1.0f + 0.15f * tier; }
float TierLeapUpMul(int tier) { return 1.0f + 0.08f * tier; }
float TierLeapFwdMul(int tier) { return 1.0f + 0.1f * tier; }
float TierAirAccel(int tier) { return 27.0f + 8.0f * tier; }
float TierAirCap(int tier) { return 52.0f + 14.0f * tier; }
bool TierCanFly(int tier) { return tier >= 3; }
// Only meaningful where TierCanFly is true: tier 3 gives 46 and tier 5 gives 98, or 128 sprinting,
// while tier 0 would come out at -32.
float TierFlySpeed(int tier, bool sprint) { return 26.0f * (tier - 3) + 46.0f + (sprint ? 30.0f : 0.0f); }
float TierScale(int tier) { return 1.0f + 0.035f * tier; }

// The index here must match the row of UNLOCK_TITLE and UNLOCK_TEXT that announces the effect.
float UnlockBeamDrain() { return HubCount() >= UNLOCK_NEED[0] ? 14.7f : 21.0f; }
float UnlockLeapMul() { return HubCount() >= UNLOCK_NEED[1] ? 1.15f : 1.0f; }
float UnlockSlamMul() { return HubCount() >= UNLOCK_NEED[2] ? 1.25f : 1.0f; }
float UnlockRegenRate() { return HubCount() >= UNLOCK_NEED[3] ? 80.0f : 40.0f; }
float UnlockBeamRadiusMul() { return HubCount() >= UNLOCK_NEED[4] ? 1.35f : 1.0f; }
bool UnlockGoldSuit() { return HubCount() >= UNLOCK_NEED[5]; }

// Call it after the count has risen, with the count from before. Going from 7 to 12 shows the
// banners for 8 and 12; the lower bound is excluded, so a need already met is not announced again.
void Unlocks(int before) {
  const int now = HubCount();
  for (int i = 0; i < 6; i++)
    if (before < UNLOCK_NEED[i] && UNLOCK_NEED[i] <= now) Banner(UNLOCK_TITLE[i], UNLOCK_TEXT[i], 3.6f);
}

// ---------------------------------------------------------------- tier-up, aura, orbs

static Color WithAlpha(Color c, unsigned char a) { return Color{c.r, c.g, c.b, a}; }

// Needs gTier below 5, which UpdateTier checks. The tier is raised first because the colour, the
// title and the perk below all index with the new value.
static void TierUp() {
  gTier += 1;
  gTierAnim = 1;
  gProgressChanged = true;
  const Color c = TierColor(gTier, gTime);
  char title[64];
  std::snprintf(title, sizeof title, "TIER %d: %s", gTier, TIER_NAME[gTier]);
  // The flight tip names the jump button of the device in the player's hands.
  Banner(title, gTier == 3 && PadInHand() ? "HOLD A IN THE AIR TO FLY" : KeyText(TIER_PERK[gTier]), 4.0f);
  // The larger value wins, so a longer slow-down already running is not cut short. Kick below
  // passes 0 for slow and leaves this alone.
  gSlow = std::max(gSlow, 1.4f);
  gFlash = 0.4f;
  Kick(1.4f, 0.5f, 0.12f, 0.0f);
  gFovKick = 18;
  AddWave(H.pos, 70, 60, 1.6f, true);
  AddFlare(H.pos + V3(0, 4, 0), 40, c, 0.8f, 12);
  const Vector3 from = H.pos + V3(0, 3, 0);
  for (int i = 0; i < 110; i++) {
    // Random values go into locals because C++ does not fix the order in which call arguments are
    // evaluated; this keeps the sequence of draws the same everywhere.
    Vector3 d = RandDir();
    float sp = Rf(10, 46);
    float life = Rf(0.6f, 1.4f);
    float size = Rf(0.3f, 0.9f);
    Emit(from, d * sp + V3(0, 10, 0), life, size, 0, 2, 1.4f, WithAlpha(c, 153), true);
  }
  // The ground around his feet heaves up.
  const Color asphalt{66, 62, 74, 255};
  for (int i = 0; i < 40; i++) {
    float a = Rf(0, 6.2831853f);
    Vector3 out = V3(Sin(a), 0, Cos(a));
    float sp = Rf(4, 10), up = Rf(20, 40);
    Vector3 size{Rf(0.2f, 0.5f), Rf(0.1f, 0.25f), Rf(0.2f, 0.5f)};
    Debris(H.pos + out * 4 + V3(0, 0.3f, 0), out * sp + V3(0, up, 0), size, asphalt, 3.0f, 0);
  }
  Sfx(SFX_ROAR, 1.0f, 0.9f);
  Sfx(SFX_BIG_BOOM, 0.9f, 0.7f);
  Sfx(SFX_HUGE_BOOM, 0.7f, 1.2f);
}

static void Aura(float dt) {
  const float s = H.scale;
  // k is the average number of particles per call. At tier 1 while flying it is 2 * (0.15 + 0.3 +
  // 0.4) = 1.7: one particle for certain and a second with a 70% chance.
  float k = 2.0f * (0.15f * gTier + 0.3f + (gFlying ? 0.4f : 0.0f) + (H.charging ? 0.8f : 0.0f));
  int n = (int)std::floor(k);
  if (Rf(0, 1) < k - (float)n) n++;
  const Color c = WithAlpha(TierColor(gTier, gTime), 81);
  for (int i = 0; i < n; i++) {
    float a = Rf(0, 6.2831853f);
    float r = Rf(1.2f, 2.6f) * s;
    float h = Rf(0, 4.5f) * s;
    float up = Rf(6, 13);
    float life = Rf(0.25f, 0.45f);
    float size = Rf(0.35f, 0.8f) * s;
    Vector3 ring = V3(Sin(a), 0, Cos(a));
    Emit(H.pos + ring * r + V3(0, h, 0), ring * 1.5f + H.vel * 0.3f + V3(0, up, 0), life, size, -1.2f, 0, 1.5f, c, true);
  }
  // Multiplying a rate by dt gives the chance for this step: tier 2 means 12 bursts per second, or
  // 0.2 at 60 steps per second.
  if (gTier >= 2 && Rf(0, 1) < dt * (3.0f * gTier + 6.0f)) {
    float x = Rf(-2, 2), y = Rf(1, 5), z = Rf(-2, 2);
    Sparks(H.pos + V3(x, y, z), 3, 10);
  }
}

static void PowerOrbs() {
  const Vector3 chest = H.pos + V3(0, 2, 0);
  const Color mint{140, 255, 220, 255};
  for (Island &is : gIslands) {
    if (!is.orb) continue;
    const Vector3 orb = V3(is.x, is.top + 5, is.z);
    if (V3Dist(chest, orb) > 5.5f) continue;
    // Cleared before the rewards, so each orb pays once.
    is.orb = false;
    gXP += 30000000.0; // career progress only: the claim's damages stay as they are
    Sfx(SFX_CHIME, 1.0f, 0.7f);
    Sfx(SFX_WHOOSH, 0.8f, 0.6f);
    gFlash = 0.4f;
    AddFlare(orb, 40, mint, 0.6f, 10);
    Say("POWER ORB!", orb + V3(0, 5, 0), 120, mint);
    PushFeed("+$30M POWER");
    Confetti(orb, 80, 20);
  }
}

void UpdateTier(float dt) {
  // Decays before the tier check, so a tier-up in this call leaves gTierAnim at a full 1.
  gTierAnim = std::max(gTierAnim - 0.8f * dt, 0.0f);
  if (gTier < 5 && gXP >= TIER_XP[gTier + 1]) TierUp(); // one step per frame
  // Aura particles would be wasted (and misplaced) when the camera is on the other world.
  const bool sameWorld = OnMoon(H.pos) == OnMoon(gCamPos);
  if (gGameState == GameState::Playing && gTier >= 1 && H.act != HeroAct::Down && sameWorld) Aura(dt);
  PowerOrbs();
}
