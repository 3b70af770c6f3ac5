// The claims desk: the list of claims with their stars, and the selected claim's details.
#include "claims/claims.h"
#include "app/menus.h"
#include "app/replay.h"
#include "progress/progress.h"
#include "render/render.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
const Color INK{14, 8, 20, 255};
const Color GOLD{255, 214, 80, 255};
const Color WHITE{255, 255, 255, 255};
const Color LILAC{200, 190, 220, 255};

// Letter spacing 1 is part of the measured width, so the line breaks found with it hold only for
// text drawn with that spacing.
float Measure(const char *s, float size) { return TextMeasure(gFont, s, size, 1).x; }
}  // namespace

// Fills lines greedily: each word is tried on the end of the current line, and the line is emitted
// once the trial measures too wide. Only spaces separate words, and a run of them counts as one.
// Null or blank text leaves n at 0.
void WrapText(const char *text, float size, float width, Wrapped &out) {
  out.n = 0;
  char cur[WRAP_COLS] = "";
  char cand[WRAP_COLS];
  size_t curLen = 0;
  auto emit = [&](const char *s) {
    // Keeps n within the array, so a caller can loop up to n without a check of its own.
    if (out.n >= WRAP_LINES) return;
    std::snprintf(out.line[out.n++], WRAP_COLS, "%s", s);
  };
  const char *p = text ? text : "";
  while (*p) {
    while (*p == ' ') p++;
    if (!*p) break;
    const char *w = p;
    while (*p && *p != ' ') p++;
    int wl = (int)(p - w);
    // With cur "Punch the" and the word "ball", cand becomes "Punch the ball". The word is not
    // terminated inside the text, so its length wl goes along.
    if (curLen == 0)
      std::snprintf(cand, sizeof cand, "%.*s", wl, w);
    else
      std::snprintf(cand, sizeof cand, "%s %.*s", cur, wl, w);
    // Only a non-empty line is broken, so a word too long for any line still gets one.
    if (curLen > 0 && Measure(cand, size) > width) {
      // The word that did not fit opens the next line.
      emit(cur);
      std::snprintf(cur, sizeof cur, "%.*s", wl, w);
    } else {
      // Both buffers are WRAP_COLS long, so the terminator is copied too.
      std::memcpy(cur, cand, sizeof cur);
    }
    curLen = std::strlen(cur);
  }
  // The loop emits a line only when a further word overflows it, so the last one is still waiting
  // here.
  if (curLen > 0) emit(cur);
}

// The buffer t serves both clocks, so the par time must be formatted into out before the limit
// overwrites it. A parTime of 75 gives "PAR TIME 1:15".
void BoardParTexts(const Mission &m, BoardPar &out) {
  char t[24], money[48];
  ClockText(t, sizeof t, m.parTime);
  std::snprintf(out.time, sizeof out.time, "PAR TIME %s", t);
  std::snprintf(out.damages, sizeof out.damages, "PAR DAMAGES $%s", CommasTo(money, sizeof money, m.parDamages));
  ClockText(t, sizeof t, m.limit);
  std::snprintf(out.limit, sizeof out.limit, "LIMIT %s", t);
}

void DrawBoard() {
  char buf[192];
  FillRect(0, 0, 1920, 1080, Color{10, 6, 18, 190});
  // The red copy lies 6 pixels right and down and is drawn first, so it shows as a shadow behind
  // the yellow one.
  TextO("CLAIMS DESK", 106, 126, 110, Color{226, 40, 40, 255}, 6, INK, 0, -2);
  TextO("CLAIMS DESK", 100, 120, 110, Color{255, 226, 40, 255}, 6, INK, 0, -2);

  // Ten rows end at y 844, and the cap also keeps i inside gStars.
  const int n = std::min((int)gMissions.size(), 10);
  for (int i = 0; i < n; i++) {
    const float y = 250.0f + 66 * i;
    const bool open = ClaimOpen(i);
    if (i == gBoardSel) BarSkew(90, y - 28, 700, 56, 1, Color{70, 120, 255, 255}, Color{70, 120, 255, 255});
    std::snprintf(buf, sizeof buf, "%02d", i + 1);
    TextO(buf, 110, y, 40, open ? GOLD : Color{90, 80, 110, 255}, 3, INK);
    if (open)
      TextO(gMissions[i].title.c_str(), 190, y, 40, WHITE, 3, INK);
    else
      TextO("LOCKED", 190, y, 40, Color{110, 100, 130, 255}, 3, INK);
    for (int j = 0; j < 3; j++) {
      // The larger dark star goes first and leaves a 5 pixel rim. With gStars[i] at 2, stars 0 and
      // 1 are gold.
      DrawStar(650.0f + 44 * j, y, 20, INK, 0);
      DrawStar(650.0f + 44 * j, y, 15, j < gStars[i] ? GOLD : Color{60, 52, 78, 255}, 0);
    }
  }

  FillRect(870, 200, 960, 720, Color{20, 14, 34, 230});
  StrokeRect(870, 200, 960, 720, 4, INK);

  // With a selection outside the list the panel stays empty.
  if (gBoardSel >= 0 && gBoardSel < n) {
    const Mission &m = gMissions[gBoardSel];
    if (!ClaimOpen(gBoardSel)) {
      TextO("LOCKED", 900, 270, 72, Color{255, 226, 40, 255}, 4, INK);
      TextO("FINISH THE PREVIOUS CLAIM FIRST", 900, 350, 34, LILAC, 2, INK);
    } else {
      TextO(m.title.c_str(), 900, 270, 72, Color{255, 226, 40, 255}, 4, INK);
      std::snprintf(buf, sizeof buf, "CLIENT: %s", m.client.c_str());
      TextO(buf, 900, 332, 30, Color{150, 210, 255, 255}, 2, INK);

      static Wrapped brief;  // kept off the stack: a dozen lines of 256 bytes
      // The size must match the 32 drawn below, or the breaks fall in the wrong places.
      WrapText(m.blurb.c_str(), 32, 880, brief);
      for (int k = 0; k < brief.n; k++)
        TextO(brief.line[k], 900, 390 + 36.8f * k, 32, Color{240, 232, 220, 255}, 2, INK);

      TextO("OBJECTIVES", 900, 570, 30, GOLD, 2, INK);
      for (size_t k = 0; k < m.steps.size(); k++) {
        // The fifth step lands at y 772; a sixth, at 812, comes within 18 pixels of the par texts
        // at 830.
        const float y = 612.0f + 40 * k;
        FillCircle(V2(910, y), 7, Color{140, 255, 200, 255});
        TextO(m.steps[k].label.c_str(), 932, y, 30, WHITE, 2, INK);
      }

      BoardPar par;
      BoardParTexts(m, par);
      TextO(par.time, 900, 830, 30, GOLD, 2, INK);
      TextO(par.damages, 1230, 830, 30, GOLD, 2, INK);
      TextO(par.limit, 900, 870, 26, LILAC, 2, INK);
    }
  }
  char kept[1024];
  bool watch = !PadLastUsed() && KeptReplayPath(gBoardSel, kept, sizeof kept);  // V plays it
  // Where the platform hands files out (the browser), K downloads that replay.
  TextO(PadLastUsed() ? "D-PAD  SELECT      A  START      B  BACK"
        : watch && WindowOffersDownloads() ? "W/S  SELECT      ENTER / CLICK  START      V  REPLAY      K  DOWNLOAD      ESC  BACK"
        : watch      ? "W/S  SELECT      ENTER / CLICK  START      V  REPLAY      ESC  BACK"
                     : "W/S  SELECT      ENTER / CLICK  START      ESC  BACK",
        960, 1020, 32, WHITE, 3, INK, 0.5f);
}
