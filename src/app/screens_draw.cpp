// The title screen and the pause overlay.
#include "app/state.h"
#include "app/menus.h"
#include "claims/claims.h"
#include "render/render.h"
#include <cmath>
#include <cstdio>

namespace {
// Draws the title screen and the pause overlay in the 1920x1080 layout, from state that the key
// handlers change. gMenuSel and gPauseSel pick the highlighted line, and PadLastUsed chooses
// between a pause list for a pad and plain key hints. Nothing here changes that state, and later
// calls paint over earlier ones, so the order of drawing matters.
const Color OUTLINE = {14, 8, 20, 255};
const Color WHITE = {255, 255, 255, 255};
const Color YELLOW = {255, 226, 40, 255};
}  // namespace

void TitleStarTally(int *earned, int *possible) {
  // Before the claims are made up the career still has its ten.
  int claims = gMissions.empty() ? 10 : (int)gMissions.size();
  // Keeps the loop below inside gStars.
  if (claims > STAR_SLOTS) claims = STAR_SLOTS;
  *earned = 0;
  for (int i = 0; i < claims; i++) *earned += gStars[i];
  *possible = 3 * claims;  // three stars a claim at best
}

void DrawTitle() {
  // The title breathes by 2 percent, between 294 and 306.
  float big = 300 * (1 + 0.02f * Sin(3 * gTime));
  // The red copy sits 12 right and down and is drawn first, so it shows as a shadow behind the
  // blue one.
  TextO("GROMBY", 972, 232, big, Color{226, 40, 40, 255}, 10, OUTLINE, 0.5f, -3);
  TextO("GROMBY", 960, 220, big, Color{70, 140, 255, 255}, 10, OUTLINE, 0.5f, -3);
  TextO("YOUR PREMIUM IS ABOUT TO GO UP", 960, 400, 54, YELLOW, 4, OUTLINE, 0.5f, 0);

  // Both tables are indexed by menu item, the same number ActivateMenu compares with MENU_CAREER
  // and the others, so their order must follow those constants.
  static const char *ITEMS[MENU_ITEMS] = {"CAREER", "FREE ROAM", "OPTIONS", "QUIT"};
  static const char *SUBS[MENU_ITEMS] = {"10 CLAIMS TO PROCESS", "THE WHOLE CITY. NO PAPERWORK",
                                         "CONTROLS, SOUND, DISPLAY, COMFORT", "YOUR PROGRESS IS SAVED"};
  for (int i = 0; i < MENU_ITEMS; i++) {
    float y = MENU_Y0 + MENU_DY * (float)i;
    if (i == gMenuSel) {
      BarSkew(630, y - 34, 660, 68, 1, Color{226, 40, 40, 255}, Color{226, 40, 40, 255});
      TextO(ITEMS[i], 960, y - 4, 66 * (1 + 0.03f * Sin(5 * gTime)), YELLOW, 5, OUTLINE, 0.5f, 0);
      TextO(SUBS[i], 960, y + 40, 24, WHITE, 2, OUTLINE, 0.5f, 0);
    } else {
      TextO(ITEMS[i], 960, y - 4, 56.1f, Color{220, 210, 230, 255}, 5, OUTLINE, 0.5f, 0);
    }
  }

  int stars = 0, possible = 0;
  TitleStarTally(&stars, &possible);
  // The larger dark star goes first and leaves a rim of 5 round the gold one.
  DrawStar(1730, 1020, 27, OUTLINE, 0);
  DrawStar(1730, 1020, 22, Color{255, 214, 80, 255}, 0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d / %d", stars, possible);
  TextO(buf, 1760, 1020, 38, WHITE, 3, OUTLINE, 0, 0);
}

// The pause screen as a list for a pad: the highlighted line sits on a bar like the title's.
static void DrawPauseList() {
  // Indexed by the PAUSE_ value, not by the line on screen: PauseItems lists OPTIONS before TITLE,
  // while here it comes last.
  static const char *NAMES[PAUSE_KINDS] = {"RESUME", "RESTART", "CLAIMS BOARD", "TITLE", "QUIT", "OPTIONS"};
  int items[PAUSE_KINDS], n = PauseItems(items);
  for (int i = 0; i < n; i++) {
    float y = 540 + 62.0f * i;
    if (i == gPauseSel) {
      BarSkew(720, y - 27, 480, 54, 1, Color{226, 40, 40, 255}, Color{226, 40, 40, 255});
      TextO(NAMES[items[i]], 960, y - 3, 50, YELLOW, 4, OUTLINE, 0.5f, 0);
    } else {
      TextO(NAMES[items[i]], 960, y - 3, 42, Color{220, 210, 230, 255}, 3, OUTLINE, 0.5f, 0);
    }
  }
  // Follows the length of the list: with six items the last line is at 850 and this hint at 932.
  TextO("A  CHOOSE      B / START  RESUME", 960, 560 + 62.0f * n, 32, Color{255, 214, 80, 255}, 3, OUTLINE, 0.5f, 0);
}

void DrawPause() {
  FillRect(0, 0, 1920, 1080, Color{10, 6, 18, 150});
  TextO("PAUSED", 960, 400, 150, YELLOW, 8, OUTLINE, 0.5f, 0);
  // The same test as in PauseKeys, so the list shows just when its highlight can be moved.
  if (PadLastUsed()) {
    DrawPauseList();
    return;
  }
  TextO("CLICK OR ESC TO RESUME     R RESTART     X QUIT", 960, 520, 42, WHITE, 3, OUTLINE, 0.5f, 0);
  // B is offered only during a claim, as PauseKeys ignores it otherwise.
  TextO(gMis >= 0 ? "B  CLAIMS BOARD      O  OPTIONS      T  TITLE" : "O  OPTIONS      T  TITLE", 960, 580, 36, Color{255, 214, 80, 255}, 3,
        OUTLINE, 0.5f, 0);
}
