// The OPTIONS screen: its pages of rows and what keys, mouse and pad do to them. Every change
// goes into force at once; the file is written once, when the screen is left.
#include "app/state.h"
#include "app/files.h"
#include "app/menus.h"
#include "app/replay.h"
#include "hero/hero.h"
#include "render/render.h"
#include "sound/sound.h"
#include <cmath>
#include <cstdio>

// Menu sounds draw from the shared generator like every sound: a recorded attempt notes them.
static void OptionsSfx(SfxId id, float vol, float pitch) {
  Sfx(id, vol, pitch);
  ReplayNote(EV_POP);
}

GameState gOptionsFrom = GameState::Title;
int gOptPage = PAGE_CONTROLS;
int gOptSel = 0;
int gOptSlot = 0;
int gOptScroll = 0;
bool gOptCapture = false;
bool (*gOptionsSave)() = SaveSettings;
void (*gOptionsApply)() = ApplySettings;

namespace {

// Indexed by the flag itself: the first name is shown for false, the second for true.
const char *const OFF_ON[2] = {"OFF", "ON"};
const char *const SPRINT_NAMES[2] = {"HOLD", "TOGGLE"};
const char *const FLASH_NAMES[2] = {"FULL", "CAPPED"};
const char *const MODE_NAMES[2] = {"WINDOWED", "BORDERLESS"};
// The position in this list is the value stored in gSettings.renderScale, so reordering the names
// would change what a saved choice means.
const char *const SCALE_NAMES[4] = {"1920x1080", "WINDOW SIZE", "75 %", "50 %"};

// These builders fill OptRow by position and leave null what the kind does not use; a field added
// to the struct has to be matched in each of them.
constexpr OptRow Slider(const char *label, float *v) { return {ROW_SLIDER, label, v, nullptr, nullptr, nullptr, 0, 0}; }
constexpr OptRow Sens(const char *label, float *v) { return {ROW_SENS, label, v, nullptr, nullptr, nullptr, 0, 0}; }
constexpr OptRow Toggle(const char *label, bool *b, const char *const *names) {
  return {ROW_TOGGLE, label, nullptr, b, nullptr, names, 2, 0};
}
constexpr OptRow Choice(const char *label, int *c, const char *const *names, int count) {
  return {ROW_CHOICE, label, nullptr, nullptr, c, names, count, 0};
}
constexpr OptRow Bind(const char *label, int action) {
  return {ROW_BIND, label, nullptr, nullptr, nullptr, nullptr, 0, action};
}
constexpr OptRow Plain(int kind, const char *label) { return {kind, label, nullptr, nullptr, nullptr, nullptr, 0, 0}; }

// Rows point straight into gSettings, so changing a row writes the setting itself. The order here
// is the order on screen, and gOptSel indexes it. With 26 rows and 11 shown, this page scrolls by
// up to 15.
const OptRow CONTROLS_ROWS[] = {
    Sens("MOUSE SENSITIVITY", &gSettings.mouseSens),
    Toggle("INVERT MOUSE Y", &gSettings.invertMouseY, OFF_ON),
    Sens("PAD LOOK SENSITIVITY", &gSettings.padSens),
    Toggle("INVERT PAD Y", &gSettings.invertPadY, OFF_ON),
    Toggle("VIBRATION", &gSettings.vibration, OFF_ON),
    Slider("VIBRATION STRENGTH", &gSettings.vibrationStrength),
    Toggle("SPRINT", &gSettings.sprintToggle, SPRINT_NAMES),
    Bind("MOVE FORWARD", ACTION_FORWARD),
    Bind("MOVE BACK", ACTION_BACK),
    Bind("MOVE LEFT", ACTION_LEFT),
    Bind("MOVE RIGHT", ACTION_RIGHT),
    Bind("SPRINT", ACTION_SPRINT),
    Bind("JUMP / LEAP / FLY", ACTION_JUMP),
    Bind("PUNCH / THROW", ACTION_PUNCH),
    Bind("THUNDER-CLAP", ACTION_CLAP),
    Bind("GRAB / RIDE", ACTION_GRAB),
    Bind("RIP INTO GEAR", ACTION_RIP),
    Bind("RAGE", ACTION_RAGE),
    Bind("BEAM", ACTION_BEAM),
    Bind("MAP", ACTION_MAP),
    Bind("MUTE", ACTION_MUTE),
    Bind("PINK SUIT", ACTION_PINK),
    Bind("CONTROLS LIST", ACTION_HELP),
    Bind("COMIC FILTER", ACTION_COMIC),
    Plain(ROW_RESET, "RESET TO DEFAULTS"),
    Plain(ROW_BACK, "BACK"),
};
const OptRow SOUND_ROWS[] = {
    Slider("MASTER VOLUME", &gSettings.masterVolume),
    Slider("MUSIC VOLUME", &gSettings.musicVolume),
    Slider("EFFECTS VOLUME", &gSettings.effectsVolume),
    Plain(ROW_MUTE, "SOUND"),
    Plain(ROW_RESET, "RESET TO DEFAULTS"),
    Plain(ROW_BACK, "BACK"),
};
// The monitor row carries no names and a count of 0, because its range is asked for from
// MonitorsShown whenever it is needed.
const OptRow DISPLAY_ROWS[] = {
    Choice("DISPLAY MODE", &gSettings.displayMode, MODE_NAMES, 2),
    {ROW_MONITOR, "MONITOR", nullptr, nullptr, &gSettings.monitor, nullptr, 0, 0},
    Toggle("VERTICAL SYNC", &gSettings.vsync, OFF_ON),
    Choice("RENDER RESOLUTION", &gSettings.renderScale, SCALE_NAMES, 4),
    Plain(ROW_RESET, "RESET TO DEFAULTS"),
    Plain(ROW_BACK, "BACK"),
};
const OptRow COMFORT_ROWS[] = {
    Slider("SCREEN SHAKE", &gSettings.shake),
    Toggle("FLASHES", &gSettings.capFlashes, FLASH_NAMES),
    Slider("SPEED BLUR AND ZOOM", &gSettings.speedEffects),
    Toggle("COMIC FILTER", &gSettings.comic, OFF_ON),
    Plain(ROW_RESET, "RESET TO DEFAULTS"),
    Plain(ROW_BACK, "BACK"),
};
static_assert(sizeof CONTROLS_ROWS / sizeof CONTROLS_ROWS[0] <= (size_t)OPT_MAX_ROWS, "room for every row");

// N is deduced from the array, so the count follows the table when rows are added or removed.
template <int N> int Rows(const OptRow (&r)[N], const OptRow **out) {
  *out = r;
  return N;
}

int sHoldDir = 0;       // left (-1) or right (1) held down, 0 neither
float sHoldT = 0;       // gTime of the last step while it is held
bool sDrag = false;     // the left button went down on the highlighted slider and is still held
float sChangeSoundT = -1; // gTime of the last volume sound, so a drag does not rattle

bool MouseMoved() {
  Vector2 d = MouseDelta();
  return d.x != 0 || d.y != 0;
}

// At least 1, since Change takes a remainder by this number.
int MonitorsShown() {
  int n = MonitorCount();
  return n < 1 ? 1 : n;
}

// Recognised by the setting's address, so labels and row order can change freely.
bool IsVolume(const OptRow &r) { return r.value == &gSettings.masterVolume || r.value == &gSettings.musicVolume || r.value == &gSettings.effectsVolume; }

// A changed value is in force at once; a volume is heard at its new level.
void Changed(const OptRow &r) {
  // Applied before the sound, so the chime plays at the new level. During a drag the early return
  // below skips only the chime, never the change.
  gOptionsApply();
  if (IsVolume(r)) {
    if (sDrag && std::fabs(gTime - sChangeSoundT) < 0.15f) return;
    sChangeSoundT = gTime;
    OptionsSfx(SFX_CHIME, 0.8f, 1);
  } else {
    OptionsSfx(SFX_POP, 0.6f, 1);
  }
}

// Keys move 5 % (sensitivity 0.1) at a time, on the grid, stopping at the ends.
void NudgeRow(const OptRow &r, int dir) {
  float *v = r.value;
  float old = *v;
  // Rounding after the step brings an off-grid value back to the grid: 0.37 is 7.4 twentieths, one
  // step right makes 8.4, which rounds to 8 and gives 0.40.
  if (r.kind == ROW_SLIDER) *v = Clamp(std::round(*v * 20 + (float)dir) / 20, 0, 1);
  else *v = Clamp(std::round(*v * 10 + (float)dir) / 10, SENS_MIN, SENS_MAX);
  // At either end the value stays the same, so nothing is applied and no sound plays.
  if (*v != old) Changed(r);
}

// The slider under the mouse follows its x on the track.
void SlideTo(const OptRow &r, float x) {
  // Clamped, so a pointer past the track holds the end value. At x 1170 t is 130 / 520 = 0.25: a
  // slider becomes 0.25, while a sensitivity becomes 0.1 + 0.25 * 3.9 = 1.075, rounded to 1.1.
  float t = Clamp01((x - OPT_TRACK_X) / OPT_TRACK_W);
  float *v = r.value;
  float old = *v;
  if (r.kind == ROW_SLIDER) *v = std::round(t * 100) / 100;
  else *v = Clamp(std::round((SENS_MIN + t * (SENS_MAX - SENS_MIN)) * 10) / 10, SENS_MIN, SENS_MAX);
  if (*v != old) Changed(r);
}

// Left/right (dir -1/+1) or ENTER/click (dir 0: the next value, round to the first).
void Change(const OptRow &r, int dir) {
  switch (r.kind) {
    case ROW_SLIDER:
    case ROW_SENS:
      // ENTER arrives as dir 0 and leaves a slider alone.
      if (dir != 0) NudgeRow(r, dir);
      break;
    case ROW_TOGGLE:
      *r.flag = !*r.flag;
      Changed(r);
      break;
    case ROW_CHOICE:
    case ROW_MONITOR: {
      int n = r.kind == ROW_MONITOR ? MonitorsShown() : r.count;
      // A stored value outside the list is treated as the nearest end before stepping, so a
      // monitor that is gone still leads to a valid choice.
      int cur = *r.choice < 0 ? 0 : (*r.choice >= n ? n - 1 : *r.choice);
      // With four names and the last one shown, ENTER wraps from 3 to 0, while a step right gives
      // 4 and is refused below.
      int next = dir == 0 ? (cur + 1) % n : cur + dir;
      if (next < 0 || next >= n || next == *r.choice) break;
      *r.choice = next;
      Changed(r);
      break;
    }
    case ROW_MUTE: ToggleMute(); break;
    case ROW_BIND:
      // Left picks slot 0 and right slot 1; no binding changes until the row is chosen.
      if (dir != 0 && gOptSlot != (dir > 0 ? 1 : 0)) {
        gOptSlot = dir > 0 ? 1 : 0;
        OptionsSfx(SFX_POP, 0.6f, 1);
      }
      break;
    default: break;
  }
}

void SetPage(int page) {
  // Choosing the page already shown keeps its selection and scroll position.
  if (page == gOptPage) return;
  gOptPage = page;
  gOptSel = gOptScroll = gOptSlot = 0;
  // A drag acts on the row at gOptSel, which now belongs to another page.
  sDrag = false;
  OptionsSfx(SFX_POP, 0.6f, 1);
}

// Scrolls only as far as needed to bring the selected row into view. Moving to row 25 of 26 gives
// 25 - 11 + 1 = 15, which is also the furthest scroll allowed.
void ShowSelection(int n) {
  if (gOptSel < gOptScroll) gOptScroll = gOptSel;
  if (gOptSel >= gOptScroll + OPT_ROWS_SHOWN) gOptScroll = gOptSel - OPT_ROWS_SHOWN + 1;
  int most = n > OPT_ROWS_SHOWN ? n - OPT_ROWS_SHOWN : 0;
  gOptScroll = gOptScroll < 0 ? 0 : (gOptScroll > most ? most : gOptScroll);
}

void Choose(const OptRow &r) {
  switch (r.kind) {
    case ROW_BIND:
      gOptCapture = true;
      OptionsSfx(SFX_POP, 0.8f, 1);
      break;
    case ROW_RESET:
      // Only the page being shown is reset, and the result is applied at once like any other
      // change.
      ResetSettingsPage(gOptPage);
      gOptionsApply();
      OptionsSfx(SFX_CHIME, 0.8f, 1);
      break;
    case ROW_BACK: CloseOptions(); break;
    default: Change(r, 0); break;
  }
}

// Waiting for the key or mouse button to bind: ESC gives up, anything else is bound (an
// action that had it gets this slot's old binding).
void CaptureKeys(const OptRow &r) {
  // Tested before the scan below, which would otherwise bind ESC like any other key.
  if (KeyPressed(Key::Escape)) {
    gOptCapture = false;
    OptionsSfx(SFX_POP, 0.5f, 1);
    return;
  }
  Binding b = {BIND_NONE, 0};
  // The first hit ends both loops, so with several presses in one frame the lowest key index wins,
  // and a key wins over a mouse button.
  for (int k = 0; k < (int)Key::Count && b.device == BIND_NONE; k++)
    if (KeyPressed((Key)k)) b = {BIND_KEY, k};
  for (int m = 0; m < (int)MouseButton::Count && b.device == BIND_NONE; m++)
    if (MousePressed((MouseButton)m)) b = {BIND_MOUSE, m};
  if (b.device == BIND_NONE) return;
  // Capture ends here even if Rebind refuses the binding; then nothing is applied and no chime
  // plays.
  gOptCapture = false;
  if (Rebind(r.action, gOptSlot, b)) {
    gOptionsApply();
    OptionsSfx(SFX_CHIME, 0.8f, 1);
  }
}

int TabAt(Vector2 m) {
  for (int i = 0; i < PAGE_COUNT; i++) {
    // Tabs are 300 wide and 330 apart, so the second covers 430 to 730 and the 30 pixel gaps
    // belong to no tab.
    float x = OPT_TAB_X0 + OPT_TAB_DX * (float)i;
    if (m.x > x && m.x < x + OPT_TAB_W && std::fabs(m.y - OPT_TAB_Y) < OPT_TAB_H / 2) return i;
  }
  return -1;
}

int RowAt(Vector2 m, int n) {
  if (m.x < OPT_LEFT || m.x > OPT_RIGHT) return -1;
  // The first row is centred on 326 and so starts at 297: a pointer at y 400 gives 103 / 58,
  // floored to 1, the second row shown. The scroll offset then turns that into a table index.
  float k = std::floor((m.y - (OPT_ROW_Y0 - OPT_ROW_H / 2)) / OPT_ROW_H);
  if (!(k >= 0 && k < (float)OPT_ROWS_SHOWN)) return -1;
  int row = gOptScroll + (int)k;
  return row < n ? row : -1;
}

int SlotAt(float x) {
  for (int s = 0; s < BIND_SLOTS; s++) {
    // The slots cover 1040 to 1380 and 1420 to 1760; the gap between them gives -1.
    float x0 = OPT_SLOT_X0 + OPT_SLOT_DX * (float)s;
    if (x > x0 && x < x0 + OPT_SLOT_W) return s;
  }
  return -1;
}

// The 24 pixels past each end make 0 and the maximum easy to hit, as SlideTo clamps the excess.
bool OnTrack(float x) { return x > OPT_TRACK_X - 24 && x < OPT_TRACK_X + OPT_TRACK_W + 24; }

}  // namespace

int OptionRows(int page, const OptRow **rows) {
  switch (page) {
    case PAGE_SOUND: return Rows(SOUND_ROWS, rows);
    case PAGE_DISPLAY: return Rows(DISPLAY_ROWS, rows);
    case PAGE_COMFORT: return Rows(COMFORT_ROWS, rows);
    default: return Rows(CONTROLS_ROWS, rows);
  }
}

const char *OptionValueText(const OptRow &r, char *buf, size_t size) {
  switch (r.kind) {
    // Rounded, since cutting off the fraction could show one percent too little for a float just
    // under its value.
    case ROW_SLIDER: std::snprintf(buf, size, "%d %%", (int)std::lround(*r.value * 100)); break;
    case ROW_SENS: std::snprintf(buf, size, "%.1f", *r.value); break;
    case ROW_TOGGLE: std::snprintf(buf, size, "%s", r.names[*r.flag ? 1 : 0]); break;
    case ROW_CHOICE: {
      int c = *r.choice < 0 ? 0 : (*r.choice >= r.count ? r.count - 1 : *r.choice);
      std::snprintf(buf, size, "%s", r.names[c]);
      break;
    }
    case ROW_MONITOR: {
      // None remembered, or one that is gone: shown as the first.
      int n = MonitorsShown(), c = *r.choice < 0 || *r.choice >= n ? 0 : *r.choice;
      std::snprintf(buf, size, "%d / %d", c + 1, n);
      break;
    }
    case ROW_MUTE: std::snprintf(buf, size, "%s", gNoSoundDevice ? "NO SOUND DEVICE" : muted ? "MUTED" : "ON"); break;
    default: std::snprintf(buf, size, "%s", ""); break;
  }
  return buf;
}

float OptionSliderFrac(const OptRow &r) {
  if (r.kind == ROW_SLIDER) return Clamp01(*r.value);
  if (r.kind == ROW_SENS) return Clamp01((*r.value - SENS_MIN) / (SENS_MAX - SENS_MIN));
  return 0;
}

void OpenOptions() {
  // Any state other than Paused returns to the title. The page is not reset, so the screen opens
  // on the one last viewed.
  gOptionsFrom = gGameState == GameState::Paused ? GameState::Paused : GameState::Title;
  gGameState = GameState::Options;
  gOptSel = gOptScroll = gOptSlot = 0;
  gOptCapture = false;
  sDrag = false;
  CursorRelease();
  OptionsSfx(SFX_POP, 0.8f, 1);
}

void CloseOptions() {
  gOptCapture = false;
  sDrag = false;
  gOptionsSave();
  gGameState = gOptionsFrom;
  OptionsSfx(SFX_POP, 0.6f, 1);
}

void OptionsKeys() {
  const OptRow *rows;
  int n = OptionRows(gOptPage, &rows);
  // Checked before the first use as an index, because gOptSel can be set from elsewhere.
  if (gOptSel < 0 || gOptSel >= n) gOptSel = 0;
  // Capture takes the whole frame's input, so pressing W or Q binds that key instead of moving
  // through the screen.
  if (gOptCapture) {
    CaptureKeys(rows[gOptSel]);
    return;
  }
  if (KeyPressed(Key::Escape)) {
    CloseOptions();
    return;
  }
  // Adding PAGE_COUNT - 1 steps back one page without the remainder going negative.
  if (KeyPressed(Key::Q)) SetPage((gOptPage + PAGE_COUNT - 1) % PAGE_COUNT);
  else if (KeyPressed(Key::E)) SetPage((gOptPage + 1) % PAGE_COUNT);
  // Fetched again, since Q or E may have switched to a page with a different table and length.
  n = OptionRows(gOptPage, &rows);

  bool up = KeyPressed(Key::W) || KeyPressed(Key::Up);
  bool down = KeyPressed(Key::S) || KeyPressed(Key::Down);
  if (up || down) {
    // Wraps both ways: adding n - 1 is one step up, so row 0 goes to the last row.
    gOptSel = (gOptSel + (down ? 1 : n - 1)) % n;
    // The slot column is kept while moving between key rows and dropped on any other kind.
    if (rows[gOptSel].kind != ROW_BIND) gOptSlot = 0;
    ShowSelection(n);
    OptionsSfx(SFX_POP, 0.6f, 1);
  }
  float wheel = MouseWheel();
  if (wheel != 0) {
    int most = n > OPT_ROWS_SHOWN ? n - OPT_ROWS_SHOWN : 0;
    // The wheel moves only the view; the selection stays put and may scroll out of sight.
    int s = gOptScroll - (int)std::lround(wheel);
    gOptScroll = s < 0 ? 0 : (s > most ? most : s);
  }
  if (KeyPressed(Key::A) || KeyPressed(Key::Left)) Change(rows[gOptSel], -1);
  if (KeyPressed(Key::D) || KeyPressed(Key::Right)) Change(rows[gOptSel], 1);
  // Held on a slider, left or right repeats after a moment: a long track is not forty presses.
  bool left = KeyDown(Key::A) || KeyDown(Key::Left) || PadDown(PadButton::DpadLeft) || PadDown(PadButton::LeftStickLeft);
  bool right = KeyDown(Key::D) || KeyDown(Key::Right) || PadDown(PadButton::DpadRight) || PadDown(PadButton::LeftStickRight);
  // Both directions held together cancel out.
  int held = left == right ? 0 : (left ? -1 : 1);
  const OptRow &cur = rows[gOptSel];
  // The press itself was already handled above. Putting sHoldT 0.35 s ahead delays the first
  // repeat to about 0.41 s after the press; later ones come at least 0.06 s apart.
  if (held != sHoldDir) {
    sHoldDir = held;
    sHoldT = gTime + 0.35f;  // the first repeat waits longer
  } else if (held != 0 && (cur.kind == ROW_SLIDER || cur.kind == ROW_SENS) && gTime - sHoldT >= 0.06f) {
    sHoldT = gTime;
    NudgeRow(cur, held);
  }
  if (KeyPressed(Key::Enter)) {
    // Choosing may close the screen or start a capture, so the mouse is not looked at afterwards.
    Choose(rows[gOptSel]);
    return;
  }

  // Mouse: hover highlights, a click chooses; a slider follows the button while it is held.
  Vector2 m = MouseVirtual();
  // While the button is held only x matters: the pointer may stray off the row or over a tab
  // without selecting anything.
  if (sDrag) {
    if (MouseDown(MouseButton::Left)) SlideTo(rows[gOptSel], m.x);
    else sDrag = false;
    return;
  }
  int tab = TabAt(m);
  if (tab >= 0 && MousePressed(MouseButton::Left)) {
    SetPage(tab);
    return;
  }
  int row = RowAt(m, n);
  if (row < 0) return;
  const OptRow &r = rows[row];
  int slot = r.kind == ROW_BIND ? SlotAt(m.x) : -1;
  // Hover needs real movement; otherwise a resting pointer would take the highlight back from the
  // keys each frame.
  if (MouseMoved() && (row != gOptSel || (slot >= 0 && slot != gOptSlot))) {
    if (row != gOptSel) OptionsSfx(SFX_POP, 0.4f, 1);
    gOptSel = row;
    gOptSlot = slot >= 0 ? slot : 0;
  }
  if (!MousePressed(MouseButton::Left)) return;
  // A click selects even without movement, as when the wheel has brought another row under a still
  // pointer.
  gOptSel = row;
  switch (r.kind) {
    case ROW_SLIDER:
    case ROW_SENS:
      // A click beside the track, on the label for instance, only selects the row.
      if (OnTrack(m.x)) {
        sDrag = true;
        SlideTo(r, m.x);
      }
      break;
    case ROW_BIND:
      // Outside both slots a click only selects the row; on a slot it starts the capture for that
      // slot.
      if (slot >= 0) {
        gOptSlot = slot;
        Choose(r);
      }
      break;
    default: Choose(r); break;
  }
}
