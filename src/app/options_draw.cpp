// The OPTIONS screen: page tabs, the rows of the page, the key capture prompt.
#include "app/files.h"
#include "app/menus.h"
#include "hero/hero.h"
#include "render/render.h"
#include "sound/sound.h"
#include <cmath>
#include <cstdio>

namespace {
// Paints the OPTIONS screen back to front: a dimming layer, title, tabs, rows, foot line and,
// while a key is being captured, the prompt over it all. It reads the menu state (gOptPage,
// gOptSel, gOptScroll, gOptSlot, gOptCapture) and changes none of it, so input handling belongs
// elsewhere. DrawRows asks OptionRows for the page's rows and passes each visible one to
// DrawValue, which picks the widget from the row's kind. Full-screen layers assume a 1920 by 1080
// canvas.
const Color INK{14, 8, 20, 255};
const Color WHITE{255, 255, 255, 255};
const Color YELLOW{255, 226, 40, 255};
const Color GOLD{255, 214, 80, 255};
const Color RED{226, 40, 40, 255};
const Color BLUE{70, 120, 255, 255};
const Color LILAC{200, 190, 220, 255};
const Color DIM{60, 52, 78, 255};
const Color PANEL{20, 14, 34, 230};

const char *const PAGE_NAMES[PAGE_COUNT] = {"CONTROLS", "SOUND", "DISPLAY", "COMFORT"};

void DrawTabs() {
  for (int i = 0; i < PAGE_COUNT; i++) {
    float x = OPT_TAB_X0 + OPT_TAB_DX * (float)i;
    bool on = i == gOptPage;
    // The width passed is half the bar's height short of OPT_TAB_W, which leaves room for the
    // slant; the label is centred on the full width.
    BarSkew(x, OPT_TAB_Y - OPT_TAB_H / 2, OPT_TAB_W - OPT_TAB_H / 2, OPT_TAB_H, 1, on ? RED : DIM, on ? RED : DIM);
    TextO(PAGE_NAMES[i], x + OPT_TAB_W / 2, OPT_TAB_Y - 2, on ? 44 : 38, on ? YELLOW : LILAC, 3, INK, 0.5f);
  }
  bool pad = PadLastUsed();
  // PAGE_COUNT used as an index gives the place just after the last tab, so the hint moves along
  // when a page is added.
  TextO(pad ? "LB / RB" : "Q / E", OPT_TAB_X0 + OPT_TAB_DX * PAGE_COUNT + 20, OPT_TAB_Y - 2, 30, GOLD, 2, INK);
}

// Left and right arrows beside a value that can be changed that way.
void Arrows(float cx, float y, float half) {
  // half runs from the centre to the flat side, and the tip lies 16 further out: with half = 200
  // the pair spans cx - 216 to cx + 216.
  FillTriangle(V2(cx - half, y - 12), V2(cx - half, y + 12), V2(cx - half - 16, y), GOLD);
  FillTriangle(V2(cx + half, y - 12), V2(cx + half, y + 12), V2(cx + half + 16, y), GOLD);
}

void DrawBindSlots(const OptRow &r, float y, bool sel) {
  for (int s = 0; s < BIND_SLOTS; s++) {
    float x = OPT_SLOT_X0 + OPT_SLOT_DX * (float)s;
    // One slot at most is lit, and just on the selected row; during capture it turns red and shows
    // dots in place of its binding.
    bool here = sel && s == gOptSlot;
    Color back = here ? (gOptCapture ? RED : BLUE) : Color{34, 26, 52, 255};
    BarSkew(x, y - 21, OPT_SLOT_W - 21, 42, 1, back, back);
    const char *name = here && gOptCapture ? "..." : BindingScreenName(gBind[r.action][s]);
    // An empty name is drawn as a lilac dash, so the slot still shows as a place that can be
    // selected.
    TextO(name[0] ? name : "-", x + OPT_SLOT_W / 2, y - 1, 32, name[0] ? WHITE : LILAC, 2, INK, 0.5f);
  }
}

void DrawValue(const OptRow &r, float y, bool sel) {
  static char buf[48];
  // The text is made before the switch for all kinds; key, reset and back rows simply do not draw
  // it.
  OptionValueText(r, buf, sizeof buf);
  switch (r.kind) {
    case ROW_SLIDER:
    case ROW_SENS:
      BarSkew(OPT_TRACK_X, y - 15, OPT_TRACK_W - 15, 30, OptionSliderFrac(r), sel ? YELLOW : GOLD, Color{34, 26, 52, 255});
      TextO(buf, OPT_TRACK_X + OPT_TRACK_W + 40, y - 1, 38, sel ? YELLOW : WHITE, 3, INK);
      break;
    case ROW_BIND: DrawBindSlots(r, y, sel); break;
    case ROW_RESET:
    case ROW_BACK: break;
    default: {
      float cx = OPT_TRACK_X + OPT_TRACK_W / 2;
      TextO(buf, cx, y - 1, 38, sel ? YELLOW : WHITE, 3, INK, 0.5f);
      bool nothing = r.kind == ROW_MUTE && gNoSoundDevice;  // no device: nothing to switch
      if (sel && !nothing) Arrows(cx, y, 200);
      if (r.kind == ROW_MUTE && !nothing) {
        // Reusing buf is fine here because the value text has already been drawn. The hint names
        // the first slot of the mute binding, not the others.
        std::snprintf(buf, sizeof buf, "%s TOGGLES", BindingScreenName(gBind[ACTION_MUTE][0]));
        TextO(buf, OPT_TRACK_X + OPT_TRACK_W + 40, y - 1, 28, LILAC, 2, INK);
      }
      break;
    }
  }
}

void DrawRows() {
  const OptRow *rows;
  int n = OptionRows(gOptPage, &rows);
  // OPT_ROW_Y0 is the centre of the first row, so the panel's edge starts half a row higher.
  float top = OPT_ROW_Y0 - OPT_ROW_H / 2;
  FillRect(OPT_LEFT - 20, top - 14, OPT_RIGHT - OPT_LEFT + 40, OPT_ROW_H * OPT_ROWS_SHOWN + 28, PANEL);
  StrokeRect(OPT_LEFT - 20, top - 14, OPT_RIGHT - OPT_LEFT + 40, OPT_ROW_H * OPT_ROWS_SHOWN + 28, 4, INK);
  // k is the place on the panel and i the row in the page's list; the loop ends at whichever runs
  // out first.
  for (int k = 0; k < OPT_ROWS_SHOWN && gOptScroll + k < n; k++) {
    int i = gOptScroll + k;
    const OptRow &r = rows[i];
    float y = OPT_ROW_Y0 + OPT_ROW_H * (float)k;
    bool sel = i == gOptSel;
    if (sel) BarSkew(OPT_LEFT + 10, y - 25, 800, 50, 1, BLUE, BLUE);
    bool button = r.kind == ROW_RESET || r.kind == ROW_BACK;
    // The first key row starts the key list: a rule above it.
    if (r.kind == ROW_BIND && (i == 0 || rows[i - 1].kind != ROW_BIND) && !sel)
      FillRect(OPT_LEFT + 10, y - OPT_ROW_H / 2, OPT_RIGHT - OPT_LEFT - 20, 3, DIM);
    TextO(r.label, OPT_LEFT + 40, y - 1, sel ? 40 : 36, sel ? YELLOW : (button ? GOLD : WHITE), 3, INK);
    DrawValue(r, y, sel);
  }
  // Scroll bar when the page is longer than the panel.
  if (n > OPT_ROWS_SHOWN) {
    float h = OPT_ROW_H * OPT_ROWS_SHOWN;
    FillRect(OPT_RIGHT + 2, top, 10, h, DIM);
    float th = h * (float)OPT_ROWS_SHOWN / (float)n;
    // Scroll 0 puts the thumb at the top and n - OPT_ROWS_SHOWN puts it flush with the bottom. The
    // enclosing test keeps the divisor above zero.
    FillRect(OPT_RIGHT + 2, top + (h - th) * (float)gOptScroll / (float)(n - OPT_ROWS_SHOWN), 10, th, GOLD);
  }
}

void DrawCapture() {
  const OptRow *rows;
  int n = OptionRows(gOptPage, &rows);
  // The selection indexes rows below, so one outside the page draws no prompt at all.
  if (gOptSel < 0 || gOptSel >= n) return;
  FillRect(0, 0, 1920, 1080, Color{10, 6, 18, 120});
  // Opaque: the rows behind must not show through the prompt.
  FillRect(510, 400, 900, 260, Color{PANEL.r, PANEL.g, PANEL.b, 255});
  StrokeRect(510, 400, 900, 260, 5, INK);
  TextO(rows[gOptSel].label, 960, 452, 40, LILAC, 3, INK, 0.5f);
  TextO("PRESS A KEY OR BUTTON", 960, 530, 64, YELLOW, 5, INK, 0.5f);
  TextO(PadLastUsed() ? "B  CANCEL" : "ESC  CANCEL", 960, 606, 32, WHITE, 2, INK, 0.5f);
}
}  // namespace

void DrawOptions() {
  FillRect(0, 0, 1920, 1080, Color{10, 6, 18, 190});
  // The red copy, 6 pixels right and down, goes first so the yellow title covers it and leaves a
  // shadow.
  TextO("OPTIONS", 106, 126, 110, RED, 6, INK, 0, -2);
  TextO("OPTIONS", 100, 120, 110, YELLOW, 6, INK, 0, -2);
  DrawTabs();
  DrawRows();
  const char *foot = PadLastUsed()
                         ? "D-PAD  SELECT      LEFT / RIGHT  CHANGE      A  CHOOSE      B  BACK"
                         : "W/S  SELECT      A/D  CHANGE      ENTER / CLICK  CHOOSE      ESC  BACK";
  TextO(foot, 960, 1020, 32, WHITE, 3, INK, 0.5f);
  if (gOptCapture) DrawCapture();
}
