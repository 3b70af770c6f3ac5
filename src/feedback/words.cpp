// Comic words popping out of the world, and the centred banner.
#include "feedback/feedback.h"

#include "app/state.h"
#include "app/camera.h"
#include "claims/claims.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Holds the comic words and the single banner, and works out their size, opacity and place from
// their age or time left. Say drops the oldest word at the cap, so the capacity reserved here is
// not exceeded. WordPlace then projects a word to the screen, or refuses it.
static std::vector<Word> ReservedWords() { std::vector<Word> v; v.reserve(MAX_WORDS + 1); return v; }

std::vector<Word> gWords = ReservedWords();
std::string gBanner;
std::string gBannerSub;
float gBannerT = 0;

void Say(const char *text, Vector3 pos, float size, Color col) {
  if ((int)gWords.size() > MAX_WORDS - 1) gWords.erase(gWords.begin());
  Word w;
  // Null becomes an empty word, and long text is cut to fit.
  std::snprintf(w.text, sizeof w.text, "%s", text ? text : "");
  w.pos = pos;
  w.age = 0;
  w.life = WORD_LIFE;
  w.size = size;
  w.col = col;
  w.tilt = -0.2f + 0.4f * Rf(0, 1);
  // Words said on top of each other are scattered so both stay readable.
  bool crowded = false;
  // Runs before the new word is added, so it cannot crowd itself. Distance is ignored: any word
  // younger than 0.35 counts.
  for (const Word &o : gWords)
    if (o.age < 0.35f) crowded = true;
  w.offset = {0, 0};
  if (crowded) {
    w.offset.x = -300 + 600 * Rf(0, 1);
    w.offset.y = -300 + 600 * Rf(0, 1);
  }
  gWords.push_back(w);
}

void Banner(const char *title, const char *sub, float seconds) {
  gBanner = title ? title : "";
  gBannerSub = sub ? sub : "";
  gBannerT = seconds;
}

// Shrinks from 1.9 to 1 over the first 13% of life, then swells slowly to 1.087.
float WordPop(float g) {
  if (g < 0.13f) return 1.9f - 0.9f * (g / 0.13f);
  return 1 + 0.1f * (g - 0.13f);
}

int WordAlpha(float g) { return (int)std::floor(255 * std::max(0.0f, std::min(1.0f, 5 * (1 - g)))); }

// t is the time left, so the fade covers the last 0.4 seconds.
int BannerAlpha(float t) { return (int)std::floor(255 * std::max(0.0f, std::min(1.0f, 2.5f * t))); }

int FeedAlpha(float age) { return (int)std::floor(255 * std::max(0.0f, std::min(1.0f, 2 * (4.5f - age)))); }

// The outputs are set just when it returns true.
bool WordPlace(const Word &w, float *x, float *y, float *size, int *alpha) {
  if (gMis >= 0 && gMisEnd != 0 && gMisEndT > 0.4f) return false;
  Vector3 rel = w.pos - gCamPos;
  if (V3Dot(rel, gCamFwd) < 1) return false;
  Vector2 sp;
  if (!WorldToScreen(gCam, w.pos, &sp)) return false;
  float g = w.age / w.life;
  float d = std::max(V3Len(rel), 1.0f);
  *size = WordPop(g) * w.size * std::min(0.8f, 22 / d + 0.42f);
  *alpha = WordAlpha(g);
  *x = std::min(1720.0f, std::max(200.0f, sp.x + w.offset.x));
  *y = std::min(910.0f, std::max(150.0f, sp.y + w.offset.y - 40 * g));
  return true;
}

bool BannerShown() {
  return (gGameState == GameState::Playing || gGameState == GameState::Paused) && gBannerT > 0 && (gMis < 0 || gMisEnd == 0);
}

bool FeedShown() { return gGameState == GameState::Playing || gGameState == GameState::Paused; }
