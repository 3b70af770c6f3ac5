// Comic words, the banner and the damages feed in the 2D pass.
#include "feedback/feedback.h"

#include "claims/claims.h"
#include "progress/progress.h"
#include "render/render.h"

// Paints comic words, the banner and the damages feed as outlined text, reading shared lists and
// timers without changing them. Visibility, placement and fading come from helpers such as
// WordPlace and FeedAlpha, and the results go straight into TextO calls.
static Color A(Color c, int a) { return Color{c.r, c.g, c.b, (unsigned char)a}; }

void DrawWords() {
  for (const Word &w : gWords) {
    float x, y, s;
    int a;
    if (!WordPlace(w, &x, &y, &s, &a)) continue;
    float deg = w.tilt * 57.29578f;
    Color ink = {16, 8, 20, (unsigned char)a};
    // The red copy goes down first, 5 units off on both axes, so the word painted over it in its
    // own colour gets a drop shadow.
    TextO(w.text, x + 5, y + 5, s, Color{226, 40, 40, (unsigned char)a}, 0.05f * s, ink, 0.5f, deg);
    TextO(w.text, x, y, s, A(w.col, a), 0.05f * s, ink, 0.5f, deg);
  }
}

void DrawBanner() {
  if (!BannerShown()) return;
  int a = BannerAlpha(gBannerT);
  Color ink = {14, 8, 20, (unsigned char)a};
  TextO(gBanner.c_str(), 966, 312, 108, Color{226, 40, 40, (unsigned char)a}, 5, ink, 0.5f, -2);
  TextO(gBanner.c_str(), 960, 306, 108, Color{255, 226, 40, (unsigned char)a}, 5, ink, 0.5f, -2);
  TextO(gBannerSub.c_str(), 960, 388, 36, Color{255, 255, 255, (unsigned char)a}, 3, ink, 0.5f, 0);
}

void DrawFeed() {
  if (!FeedShown()) return;
  float y = gMis < 0 ? 170 : 300;
  for (const Feed &f : gFeed) {
    int a = FeedAlpha(f.age);
    TextO(f.text, 1886, y, 26, Color{255, 215, 170, (unsigned char)a}, 2, Color{14, 8, 20, (unsigned char)a}, 1, 0);
    y += 30;
  }
}
