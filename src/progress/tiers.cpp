// Tiers, the tier-up event, the aura, power orbs and collection unlocks.
#include "progress/progress.h"

int gTier = 0;
float gTierAnim = 0;

const double TIER_XP[6] = {0.0, 25000000.0, 120000000.0, 400000000.0, 1200000000.0, 3000000000.0};
const char *const TIER_NAME[6] = {"CIVIL NUISANCE", "MINOR CLAIM", "MAJOR CLAIM", "ACT OF GOD", "UNINSURABLE", "HEAT DEATH"};
const char *const TIER_PERK[6] = {"",
                                  "Faster legs, golden hair. Mild arrogance",
                                  "Even faster. Sparks. Hair goes up",
                                  "HOLD SPACE IN THE AIR TO FLY",
                                  "Faster flight. Blinding white hair",
                                  "Rainbow. Mach speed. Nobody can insure this"};

const int UNLOCK_NEED[6] = {4, 8, 12, 18, 24, 36};
const char *const UNLOCK_TITLE[6] = {"CHEAPER DEDUCTIBLE", "BIGGER LEAPS", "WIDER CRATERS", "THICK SKIN", "FULL COVERAGE", "SOLID GOLD"};
const char *const UNLOCK_TEXT[6] = {"The beam drains slower", "+15% jump height", "+25% landing radius",
                                    "Health regen doubled", "The beam is a third fatter",
                                    "You found everything. You are now gold"};
