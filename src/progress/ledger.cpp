// Damages ledger, feed lines and combos.
#include "progress/progress.h"

double gMoney = 0;
double gXP = 0;
double gMoneyShown = 0;
// Capacity reserved once so pushing and dropping lines never reallocates.
static std::vector<Feed> MakeFeed() {
  std::vector<Feed> v;
  v.reserve(FEED_MAX + 1);
  return v;
}
std::vector<Feed> gFeed = MakeFeed();
int gCombo = 0;
float gComboT = 0;
int gComboBest = 0;
float gComboPop = 0;
