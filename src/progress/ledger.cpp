// Damages ledger, feed lines and combos.
#include "progress/progress.h"
#include "hero/hero.h"
#include "feedback/feedback.h"
#include "render/render.h"
#include "sound/sound.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

// Keeps the running damage total and what is shown of it: feed lines, the combo count and an eased
// money figure. AddMoney raises money and XP, charges rage and posts large labelled sums to the
// feed. Combo adds hits and restarts a countdown; when UpdateCombo sees it run out, the bonus goes
// back through AddMoney. All of it is global state, which ResetLedger clears except for gXP.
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

// ---------------------------------------------------------------- feed

void PushFeed(const char *text) {
  Feed f;
  // Null text becomes an empty line, and long text is cut to fit.
  std::snprintf(f.text, sizeof f.text, "%s", text ? text : "");
  f.age = 0;
  if ((int)gFeed.size() >= FEED_MAX) gFeed.erase(gFeed.begin()); // oldest first
  gFeed.push_back(f);
}

void UpdateFeed(float dt) {
  for (Feed &f : gFeed) f.age += dt;
  gFeed.erase(std::remove_if(gFeed.begin(), gFeed.end(), [](const Feed &f) { return f.age > FEED_LIFE; }),
              gFeed.end());
}

// ---------------------------------------------------------------- booking

void AddMoney(double amount, const char *label) {
  gMoney += amount;
  gXP += amount;
  // Damages charge the meter only outside rage; one booking adds at most 14.
  if (H.rageT <= 0) H.rage = std::min(H.rage + (float)std::min(amount / 60000.0, 14.0), 100.0f);
  // 45,000 prints as -$45K and 2,500,000 as -$2.5M; smaller or unlabelled sums are booked
  // silently.
  if (label && amount >= 30000) {
    char line[96];
    if (amount >= 1000000)
      std::snprintf(line, sizeof line, "%s  -$%.1fM", label, amount / 1000000.0);
    else
      std::snprintf(line, sizeof line, "%s  -$%.0fK", label, amount / 1000.0);
    PushFeed(line);
  }
}

// ---------------------------------------------------------------- combos

void Combo(int n, Vector3 at) {
  static const int ms[6] = {10, 25, 50, 100, 200, 400};
  static const char *const mw[6] = {"NICE!", "SAVAGE!", "UNINSURABLE!", "ACT OF GOD!", "APOCALYPTIC!", "HEAT DEATH!"};
  const int prev = gCombo;
  gComboT = COMBO_WINDOW;
  gComboPop = 1;
  gCombo = prev + n;
  gComboBest = std::max(gComboBest, gCombo);
  const Color mint{120, 255, 200, 255};
  for (int i = 0; i < 6; i++) {
    // Fires only on crossing a mark: going from 8 to 28 passes 10 and 25 and announces both, and
    // neither repeats in this combo.
    if (prev < ms[i] && ms[i] <= gCombo) {
      Say(mw[i], at + V3(0, 10, 0), 150.0f + 20.0f * i, mint);
      Sfx(SFX_CHIME, 0.8f, 0.8f + 0.1f * i);
      AddFlare(at + V3(0, 4, 0), 30.0f + 6.0f * i, mint, 0.5f, 8);
      gFlash = std::max(gFlash, 0.15f);
    }
  }
}

void UpdateCombo(float dt) {
  if (gComboT > 0) {
    gComboT -= dt;
    if (gComboT <= 0) {
      if (gCombo >= 5) {
        char label[32];
        std::snprintf(label, sizeof label, "COMBO x%d", gCombo);
        // A combo of 5 pays 8000 * 25 = 200,000. gCombo is cleared only afterwards, as the sum and
        // label need it.
        AddMoney(8000.0 * (double)gCombo * (double)gCombo, label);
      }
      gCombo = 0;
    }
  }
  // Falls from 1 to 0 in a quarter of a second.
  gComboPop = std::max(gComboPop - 4 * dt, 0.0f);
}

// ---------------------------------------------------------------- display

char *CommasTo(char *out, int cap, double v) {
  if (cap <= 0) return out;
  char raw[400]; // %.0f of the largest double is 309 digits
  std::snprintf(raw, sizeof raw, "%.0f", v);
  int digits = 0;
  for (const char *p = raw; *p; p++)
    if (*p >= '0' && *p <= '9') digits++;
  int o = 0, seen = 0;
  for (const char *p = raw; *p && o < cap - 1; p++) {
    out[o++] = *p;
    if (*p >= '0' && *p <= '9') {
      seen++;
      int after = digits - seen;
      // For 1234567 commas follow the 1 (6 digits left) and the 4 (3 left). A minus sign is copied
      // but not counted.
      if (after > 0 && after % 3 == 0 && o < cap - 1) out[o++] = ',';
    }
  }
  out[o] = 0;
  return out;
}

std::string Commas(double v) {
  char buf[512];
  return std::string(CommasTo(buf, sizeof buf, v));
}

// Closes 14% of the gap per call, whatever the frame time.
void EaseMoneyShown() { gMoneyShown += (gMoney - gMoneyShown) * 0.14; }

void ResetLedger() {
  gFeed.clear();
  gMoney = 0;
  gMoneyShown = 0;
  gCombo = 0;
  gComboT = 0;
  gComboBest = 0;
  gComboPop = 0;
}
