// The attract mode on screen: the title fading to black, the demo fading in under a DEMO tag
// with the claim's name, and how to get back.
#include "app/state.h"
#include "app/menus.h"
#include "claims/claims.h"
#include "render/render.h"
#include <cmath>

namespace {
const Color OUTLINE = {14, 8, 20, 255};
const Color YELLOW = {255, 226, 40, 255};

void Black(float k) {
  if (k <= 0) return;
  if (k > 1) k = 1;
  FillRect(0, 0, 1920, 1080, Color{0, 0, 0, (unsigned char)(255 * k)});
}
}  // namespace

void DrawAttract() {
  const Attract &a = gAttract;
  if (!gDemo) {
    if (gGameState == GameState::Title && a.fadeOut > 0) Black(a.fadeOut / ATTRACT_FADE);
    return;
  }
  // Under the hero's panel at the left, clear of the claim's objective, the damages and the hints.
  Black(a.fadeIn / ATTRACT_FADE);
  float pulse = 1 + 0.04f * Sin(4 * gTime);
  BarSkew(40, 298, 330, 84, 1, Color{226, 40, 40, 235}, Color{226, 40, 40, 235});
  TextO("DEMO", 205, 338, 80 * pulse, YELLOW, 6, OUTLINE, 0.5f, 0);
  if (a.claim >= 0 && a.claim < (int)gMissions.size())
    TextO(gMissions[a.claim].title.c_str(), 44, 420, 46, Color{255, 255, 255, 255}, 4, OUTLINE, 0, 0);
  TextO("PRESS ANY KEY", 44, 468, 30, Color{220, 210, 230, 255}, 3, OUTLINE, 0, 0);
}
