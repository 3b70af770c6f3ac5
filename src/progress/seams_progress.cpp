// Weak placeholders so other modules link before the real code lands.
#include "progress/progress.h"
#include "hero/hero.h"

__attribute__((weak)) void AddMoney(double, const char *) {}
__attribute__((weak)) void Combo(int, Vector3) {}
__attribute__((weak)) std::string Commas(double) { return std::string(); }
__attribute__((weak)) char *CommasTo(char *out, int cap, double) { if (cap > 0) out[0] = 0; return out; }
__attribute__((weak)) void PushFeed(const char *) {}
__attribute__((weak)) void UpdateCombo(float) {}
__attribute__((weak)) void UpdateFeed(float) {}
__attribute__((weak)) void EaseMoneyShown() {}
__attribute__((weak)) void ResetLedger() {}

__attribute__((weak)) void UpdateTier(float) {}
__attribute__((weak)) Color TierColor(int, float) { return Color{0, 0, 0, 0}; }
__attribute__((weak)) int TierForXP(int from, double) { return from; }
__attribute__((weak)) void DeriveTier() {}
__attribute__((weak)) void Unlocks(int) {}
__attribute__((weak)) float TierSpeedMul(int) { return 0; }
__attribute__((weak)) float TierLeapUpMul(int) { return 0; }
__attribute__((weak)) float TierLeapFwdMul(int) { return 0; }
__attribute__((weak)) float TierAirAccel(int) { return 0; }
__attribute__((weak)) float TierAirCap(int) { return 0; }
__attribute__((weak)) bool TierCanFly(int) { return false; }
__attribute__((weak)) float TierFlySpeed(int, bool) { return 0; }
__attribute__((weak)) float TierScale(int) { return 0; }
__attribute__((weak)) float UnlockBeamDrain() { return 0; }
__attribute__((weak)) float UnlockLeapMul() { return 0; }
__attribute__((weak)) float UnlockSlamMul() { return 0; }
__attribute__((weak)) float UnlockRegenRate() { return 0; }
__attribute__((weak)) float UnlockBeamRadiusMul() { return 0; }
__attribute__((weak)) bool UnlockGoldSuit() { return false; }

__attribute__((weak)) void HurtHero(float) {}
__attribute__((weak)) void HeroRegen(float) {}
__attribute__((weak)) void HeroRageTick(float) {}
__attribute__((weak)) void HeroDownTick(float) {}
__attribute__((weak)) void HeroTryRage() {}
__attribute__((weak)) Color RageColor() { return Color{0, 0, 0, 0}; }
