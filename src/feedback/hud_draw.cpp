// The player's instruments, drawn in 1920x1080 virtual pixels after the post pass.
#include "app/state.h"
#include "app/camera.h"
#include "app/menus.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include <cmath>
#include <cstdio>

namespace {
// Draws the instruments from current state, keeping nothing between calls. DrawHUD sets the layer
// order: words first, then bars, progress, feed, gear, aim, boss, job, controls and banner, with
// the map on top. Most choices of text, fill and colour come from helpers such as HudHint,
// GearRows and RageLabel, while this code sets positions and blinking. Blinks are derived from
// gTime, so they need no timers of their own.
const Color DARK = {14, 8, 20, 255};
const Color BACK = {36, 28, 50, 255};
const Color WHITE = {255, 255, 255, 255};
const Color YELLOW = {255, 226, 40, 255};
const Color GOLD = {255, 214, 80, 255};

float Frac(float x) { return x - std::floor(x); }
Color WithAlpha(Color c, int a) { c.a = (unsigned char)a; return c; }
// Alpha is kept as it was. Just the upper end is clamped, so k must not be negative.
Color Scale(Color c, float k) {
  auto ch = [k](unsigned char v) { float f = v * k; return (unsigned char)(f > 255 ? 255 : f); };
  return Color{ch(c.r), ch(c.g), ch(c.b), c.a};
}

void DrawBars() {
  TextO(H.pink ? "BLUSH" : "GROMBY", 34, 44, 54, H.pink ? Color{255, 170, 215, 255} : Color{120, 180, 255, 255}, 4, DARK);
  // 1000 hp is a full bar.
  BarSkew(34, 76, 470, 28, H.hp / 1000.0f, HealthColor(H.hp, H.pink, gTime), BACK);

  Color rageCol = {255, 196, 40, 255};
  if (H.rageT > 0) {
    rageCol = {150, 235, 255, 255};
  } else if (H.rage >= 100) {
    rageCol = Frac(6 * gTime) < 0.5f ? WHITE : Color{255, 196, 40, 255};
  }
  BarSkew(34, 112, 350, 16, H.rage / 100.0f, rageCol, BACK);
  if (const char *label = RageLabel())
    TextO(label, 402, 121, 30, H.rageT > 0 ? Color{150, 235, 255, 255} : YELLOW, 3, DARK);

  // Cases are in order of priority: firing beats low energy, which beats the pink tint. The limit
  // of 15 also picks the label below, so change both together.
  Color beamCol = H.beamOn ? WHITE
                  : H.beamE < 15 ? Color{120, 110, 150, 255}
                  : H.pink ? Color{255, 140, 215, 255}
                           : Color{90, 200, 255, 255};
  BarSkew(34, 136, 280, 12, H.beamE / 100.0f, beamCol, BACK);
  if (H.beamE >= 15) TextO(PadLastUsed() ? "RT  -  BEAM" : KeyText("{BEAM}  -  BEAM"), 332, 142, 24, Color{190, 235, 255, 255}, 2, DARK);
  else TextO("RECHARGING", 332, 142, 24, Color{150, 140, 170, 255}, 2, DARK);
}

void DrawProgress() {
  char buf[160];
  // buf is reused for each line here, so a text has to be handed to TextO before the next one is
  // formatted.
  std::snprintf(buf, sizeof buf, "HUBCAPS %d/%d", HubsTaken(false), HubsTotal(false));
  TextO(buf, 34, 176, 28, GOLD, 2, DARK);

  // Limits the tier to 0 to 5 before it indexes TIER_NAME and goes to TierBarFrac.
  int t = gTier < 0 ? 0 : (gTier > 5 ? 5 : gTier);
  Color tc = TierColor(t > 1 ? t : 1, gTime);
  std::snprintf(buf, sizeof buf, "TIER %d  %s", t, TIER_NAME[t]);
  // The label swells with gTierAnim: at 1 the size is 39.2, and at 0 it is back to 28.
  TextO(buf, 34, 214, 28 * (1 + 0.4f * gTierAnim), tc, 2, DARK);
  BarSkew(34, 236, 300, 10, TierBarFrac(t, gXP), tc, BACK);
  if (NextTierText(buf, sizeof buf)) TextO(buf, 350, 241, 20, Color{200, 190, 220, 255}, 2, DARK);

  char num[48];
  TextO("DAMAGES", 1886, 34, 28, YELLOW, 3, DARK, 1);
  std::snprintf(buf, sizeof buf, "$%s", CommasTo(num, sizeof num, gMoneyShown));
  TextO(buf, 1886, 76, 58, WHITE, 4, DARK, 1);

  for (int i = 0; i < 5; i++) {
    Vector2 c = {1702.0f + 44 * i, 128};
    FillCircle(c, 18, DARK);
    Color in = {50, 44, 60, 255};
    // The first gHeat lamps blink, each 0.3 of a cycle ahead of the one before. At gTime 0 with
    // heat 3 the phases are 0, 0.3 and 0.6, so two are red and the third blue.
    if (i < gHeat) in = Frac(3 * gTime + 0.3f * i) < 0.5f ? Color{255, 60, 40, 255} : Color{60, 110, 255, 255};
    FillCircle(c, 14, in);
  }
}

void DrawGear() {
  int rows[5];
  int n = GearRows(rows);
  for (int k = 0; k < n; k++) {
    // Rows stack upwards from the bottom by slot, not by gear id, so when one piece runs out those
    // above it move down.
    float y = 1040.0f - 40 * k;
    int row = rows[k];
    Color col = row == GEAR_KNUCKLE    ? Color{120, 140, 90, 255}
                : row == GEAR_PLATE    ? H.plateCol
                : row == GEAR_STOMPERS ? H.stompersCol
                : row == GEAR_BOOTS    ? Color{214, 218, 230, 255}
                                       : H.mittsCol;
    // Forces the swatch and bar opaque, whatever alpha the stored gear colour carries.
    col.a = 255;
    FillRect(32, y - 12, 20, 24, DARK); // 2-pixel frame around the 16x20 swatch
    FillRect(34, y - 10, 16, 20, col);
    TextO(GEAR_NAME[row], 60, y, 28, WHITE, 2, DARK);
    BarSkew(250, y - 8, 170, 15, GearFill(row), col, BACK);
    // The knuckle's bar stops growing at 14, so the number tells how much is really left: 18 shows
    // a full bar and "18".
    if (row == GEAR_KNUCKLE) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%d", H.knuckle);
      TextO(buf, 438, y, 24, Color{240, 230, 210, 255}, 2, DARK);
    }
  }
}

void DrawAim() {
  Vector2 c = {960, 540};
  FillRing(c, 7, 10, 0, 360, 24, Color{14, 8, 20, 200});
  FillRing(c, 8, 9.2f, 0, 360, 24, H.onGround ? Color{255, 255, 255, 210} : YELLOW);
  if (H.charging) {
    FillRing(c, 28, 40, -90, 270, 48, Color{14, 8, 20, 160});
    bool full = H.charge >= 1;
    // The arc starts at -90 degrees and sweeps with the charge: 0.25 ends at 0 degrees, and 1
    // closes the ring at 270.
    FillRing(c, 30, 38, -90, 360 * H.charge - 90, 48, full ? WHITE : Color{255, 180, 40, 255});
  }
  char hint[160];
  // HudTextOver repeats this condition to reserve the hint's area, so the two must stay alike.
  if (H.act != HeroAct::Down && HudHint(hint, sizeof hint)) TextO(hint, 960, 954, 38, WHITE, 3, DARK, 0.5f);
}

void DrawBossAndJob() {
  bool boss = B.alive;
  if (boss) {
    TextO("THE ADJUSTER", 960, 40, 40, Color{255, 90, 70, 255}, 3, DARK, 0.5f);
    // The test on maxHp avoids a division by zero.
    BarSkew(560, 66, 800, 22, B.maxHp > 0 ? B.hp / B.maxHp : 0,
            B.hurtFlash > 0 ? WHITE : Color{226, 44, 44, 255}, BACK);
  }
  // Checks both ends, since a negative gJob means no job is running and gJob indexes the list
  // directly.
  if (gJob >= 0 && gJob < (int)gJobs.size()) {
    char buf[160];
    const Job &j = gJobs[gJob];
    std::snprintf(buf, sizeof buf, "%s   %d/%d   %.1fs", j.name, JobProgress(gJob), j.count, gJobT);
    Color c = (gJobT < 5 && Frac(4 * gTime) < 0.5f) ? Color{255, 90, 70, 255} : Color{255, 170, 70, 255};
    // Moves down from 56 to 118 while the boss is alive, which leaves room for the boss's name and
    // bar.
    TextO(buf, 960, boss ? 118 : 56, 40, c, 3, DARK, 0.5f);
  }
}

void DrawControls() {
  if (gHelpT <= 0) return;
  // Opaque until the last second, then fading: 0.5 left gives 127. Fill and outline share the
  // value, or a dark outline would remain.
  int a = (int)(255 * std::fmin(1.0f, gHelpT));
  for (int i = 0; i < 12; i++)
    TextO(ControlsLine(i), 34, 290.0f + 31 * i, 27, Color{255, 240, 200, (unsigned char)a}, 2, WithAlpha(DARK, a));
}

// Footprint as four strips two cells thick: hollow landmarks read as rings, not blobs.
void Frame(Vector2 a, Vector2 b, float t, Color c) {
  // MapPoint flips both axes, so corners arrive in reverse order; sorting them keeps widths and
  // heights positive.
  float x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x, b.x), y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y, b.y);
  FillRect(x0, y0, x1 - x0, t, c);
  FillRect(x0, y1 - t, x1 - x0, t, c);
  FillRect(x0, y0, t, y1 - y0, c);
  FillRect(x1 - t, y0, t, y1 - y0, c);
}
} // namespace

void DrawMap() {
  // Must equal the scale in MapPoint, because it converts strip thickness for shapes whose corners
  // come from there.
  const float k = 960.0f / 1112.0f;
  FillRect(0, 0, 1920, 1080, Color{10, 6, 18, 215});
  FillRect(480, 60, 960, 960, Color{112, 94, 82, 255});
  // Sizes on these lines are already in map pixels: the edge at 718.27 is world x = 280, the
  // radius 62.16 is 72 units, and the square spans -256 to 256. A new map scale means recomputing
  // them.
  FillRect(480, 60, 718.27f - 480, 960, Color{38, 104, 150, 255});
  FillCircle(MapPoint(426, 0), 62.16f, Color{222, 198, 140, 255});
  FillRect(738.99f, 318.99f, 442.01f, 442.01f, Color{58, 54, 66, 255});

  for (const Building &b : gB) {
    // Skips buildings whose state is not 0, and those past MOON_X, which would fall outside the
    // map.
    if (b.state != 0 || b.x > MOON_X) continue;
    Vector2 a = MapPoint(b.x, b.z), c = MapPoint(b.x + b.nx * b.cell, b.z + b.nz * b.cell);
    // A shaped building takes its colour from a cell in the middle, a third of the way up: 30 by
    // 30 cells with 9 floors samples (15, 3, 15).
    Color col = b.shaped ? CellColor(b, b.nx / 2, b.floors / 3, b.nz / 2) : Scale(b.col, 0.9f);
    col.a = 255;
    if (b.type == 4 || (b.shaped && b.nx >= 30)) {
      Frame(a, c, 2 * b.cell * k, col);
    } else {
      FillRect(std::fmin(a.x, c.x), std::fmin(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y), col);
    }
  }
  for (const Hub &h : gHubs) {
    if (OnMoon(h.pos)) continue;
    Vector2 p = MapPoint(h.pos.x, h.pos.z);
    // Taken hubs shrink to a dull dot without an outline, so the remaining ones stand out.
    if (h.taken) {
      FillCircle(p, 4, Color{120, 100, 60, 255});
    } else {
      FillCircle(p, 7, DARK);
      FillCircle(p, 5, GOLD);
    }
  }
  for (const Job &j : gJobs) {
    Vector2 p = MapPoint(j.pos.x, j.pos.z);
    if (j.done) {
      FillPolygon(p, 4, 6, 0, DARK);
      FillPolygon(p, 4, 4, 0, Color{120, 90, 60, 255});
    } else {
      FillPolygon(p, 4, 11, 0, DARK);
      FillPolygon(p, 4, 8, 0, Color{255, 130, 40, 255});
    }
  }
  FillCircle(MapPoint(-406, 0), 9, Color{120, 230, 255, 255});

  // Positions are finished pixels, not world coordinates: FORT PREMIUM's x is what MapPoint gives
  // for world x = -406. They do not follow a change of scale.
  const struct { const char *t; float x, y; } labels[] = {
      {"LIABILITY ISLAND", 592.2302f, 602},  {"STADIUM", 960, 189.49643f},
      {"FORT PREMIUM", 1310.5035f, 568},     {"SCRAPYARD", 1063.5972f, 864.6043f},
      {"MT DEDUCTIBLE", 813.2374f, 907.7698f}, {"THE CITY", 960, 540},
      {"HARBOR", 687.1942f, 332.80576f}};
  for (auto &l : labels) TextO(l.t, l.x, l.y, 25, WHITE, 2, DARK, 0.5f);

  if (!OnMoon(H.pos)) {
    Vector2 h = {Sin(camYaw), Cos(camYaw)};
    Vector2 p = MapPoint(H.pos.x, H.pos.z);
    // Subtracts the heading for the tip because the map flips both axes. At yaw 0 the heading is
    // (0, 1), so the tip sits 15 pixels above the hero's point and the base 9 below.
    Vector2 tip = {p.x - 15 * h.x, p.y - 15 * h.y}, base = {p.x + 9 * h.x, p.y + 9 * h.y};
    Vector2 across = {-h.y * 9, h.x * 9};
    FillTriangle(tip, Vector2{base.x + across.x, base.y + across.y}, Vector2{base.x - across.x, base.y - across.y},
                 Color{90, 170, 255, 255});
  }

  char buf[96];
  const Color moon = {200, 220, 255, 255};
  std::snprintf(buf, sizeof buf, "THE MOON: %d/%d HUBCAPS", HubsTaken(true), HubsTotal(true));
  TextO(buf, 34, 300, 30, moon, 2, DARK);
  TextO("RIDE THE ROCKET AT FORT PREMIUM", 34, 336, 22, moon, 2, DARK);
  int done = 0;
  for (const Job &j : gJobs) done += j.done ? 1 : 0;
  std::snprintf(buf, sizeof buf, "SIDE JOBS: %d/%d", done, (int)gJobs.size());
  TextO(buf, 34, 386, 30, Color{255, 170, 70, 255}, 2, DARK);
  std::snprintf(buf, sizeof buf, "GOALS: %d", gGoals);
  TextO(buf, 34, 426, 30, WHITE, 2, DARK);

  TextO("UNLOCKS (HUBCAPS + JOBS)", 1886, 264, 26, GOLD, 2, DARK, 1);
  static const char *const lines[6] = {"4  CHEAPER BEAM", "8  BIGGER LEAPS", "12  WIDER CRATERS",
                                       "18  THICK SKIN",  "24  FATTER BEAM", "36  SOLID GOLD"};
  // Runs parallel to lines, whose texts repeat these numbers, so edit both together. With have at
  // 18 the first four rows turn gold.
  static const int need[6] = {4, 8, 12, 18, 24, 36};
  int have = HubCount();
  for (int i = 0; i < 6; i++)
    TextO(lines[i], 1886, 300.0f + 36 * i, 28, have >= need[i] ? GOLD : Color{130, 120, 150, 255}, 2, DARK, 1);
}

void DrawCombo() {
  if (gCombo < 2) return;
  float s = 1 + 0.5f * gComboPop;
  // Sits lower while a claim is active.
  float y = gMis >= 0 ? 520.0f : 400.0f;
  char buf[24];
  std::snprintf(buf, sizeof buf, "x%d", gCombo);
  Color c = gCombo >= 50 ? Color{255, 120, 220, 255} : gCombo >= 25 ? Color{255, 170, 60, 255} : Color{120, 255, 200, 255};
  // The shake fades with gComboPop: at 1 a copy moves up to 6 pixels sideways, at 0 it is still.
  float j = 6 * gComboPop;
  // Each copy jitters with its own draw of the shared generator.
  float u1 = Rf(0, 1);
  TextO(buf, 1885 + (2 * u1 - 1) * j, y + 5, 86 * s, Color{226, 40, 40, 255}, 4, DARK, 1, -6);
  float u2 = Rf(0, 1);
  TextO(buf, 1880 + (2 * u2 - 1) * j, y, 86 * s, c, 4, DARK, 1, -6);
  TextO("COMBO", 1880, y + 54, 28, WHITE, 2, DARK, 1);
  // Full when gComboT is 3 and empty at 0.
  BarSkew(1700, y + 76, 180, 10, gComboT / 3.0f, c, BACK);
}

void DrawHUD() {
  // Comic words belong to play: over a menu (the title, pause, the board, OPTIONS) they would
  // sit on the menu's own text.
  if (gGameState == GameState::Playing) DrawWords();
  if (!HudPlayScreen()) return;
  DrawBars();
  DrawProgress();
  DrawFeed();
  DrawGear();
  DrawAim();
  DrawBossAndJob();
  DrawControls();
  DrawBanner();
  // Comes last so that the map's dark backdrop covers the instruments instead of lying under them.
  if (gShowMap) DrawMap();
}
