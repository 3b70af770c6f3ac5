// The OPTIONS screen as a player drives it: in from the title and the pause screen and back,
// values changed with keys, mouse and pad and stopped at their ends, key capture with swaps and
// cancel, reset per page, and the settings kept when the screen is left. Events go through a
// hidden 1920x1080 window so the mouse maps 1:1 onto the virtual screen.
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "world/random.h"
#include "platform/virtual_pad.h"
#include "sound/sound.h"
#include "support/sim_step.h"
#include <SDL.h>
#include "support/portable.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int gSaves = 0, gApplies = 0;
bool CountSave() { return ++gSaves, true; }
void CountApply() { ++gApplies; }

class OptionsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    DrawOffscreenWhereItHasGl();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ok = WindowOpen(1920, 1080, "options", WINDOW_HIDDEN);
  }
  static void TearDownTestSuite() {
    if (ok) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no window: " << PlatformError();
    if (WindowWidth() != 1920 || WindowHeight() != 1080) GTEST_SKIP() << "window was not made 1920x1080";
    mutePath = ::testing::TempDir() + "options_mute.txt";
    savedMutePath = gMutePath;
    gMutePath = mutePath.c_str();
    savedMuted = muted;
    muted = false;
    AudioSetMasterVolume(1);
    gOptionsSave = CountSave;
    gOptionsApply = CountApply;
    gSaves = gApplies = 0;
    gSettings = Settings{};
    DefaultBindings(gBind);
    gTestMode = false;  // screens only read keys outside scripted runs
    gMis = -1;
    gMisEnd = 0;
    gGameState = GameState::Title;
    gMenuSel = 0;
    gOptPage = PAGE_CONTROLS;
    Settle();
  }
  void TearDown() override {
    if (!ok) return;
    gOptionsSave = SaveSettings;
    gOptionsApply = ApplySettings;
    gSettings = Settings{};
    DefaultBindings(gBind);
    gMutePath = savedMutePath;
    muted = savedMuted;
    AudioSetMasterVolume(1);
    std::remove(mutePath.c_str());
    gOptCapture = false;
    gGameState = GameState::Title;
  }

  // One frame of the screens after the events queued so far.
  static void Frame() {
    PollInput();
    PadBeforeScreens();
    ScreenKeys();
    PadAfterScreens();
  }
  static void Settle() {  // nothing pressed, nothing moving
    PollInput();
    PollInput();
  }
  static void Tap(Key k, int times = 1) {
    for (int i = 0; i < times; i++) {
      PushKeyEvent(k, true);
      Frame();
      PushKeyEvent(k, false);
      PollInput();
    }
  }
  static void MoveTo(float x, float y) {
    PushMouseMotionEvent(x, y, 1, 0);
    Frame();
  }
  static void Button(MouseButton b, bool down, float x, float y) {
    PushMouseButtonEvent(b, down, x, y);
    Frame();
  }
  static void Click(float x, float y) {
    MoveTo(x, y);
    Button(MouseButton::Left, true, x, y);
    Button(MouseButton::Left, false, x, y);
  }
  // The settings row with this label (key rows are found by their action).
  static int RowOf(int page, const char *label) {
    const OptRow *rows;
    int n = OptionRows(page, &rows);
    for (int i = 0; i < n; i++)
      if (std::strcmp(rows[i].label, label) == 0 && rows[i].kind != ROW_BIND) return i;
    ADD_FAILURE() << "no row " << label;
    return 0;
  }
  static int KeyRow(int action) {
    const OptRow *rows;
    int n = OptionRows(PAGE_CONTROLS, &rows);
    for (int i = 0; i < n; i++)
      if (rows[i].kind == ROW_BIND && rows[i].action == action) return i;
    ADD_FAILURE() << "no key row for action " << action;
    return 0;
  }
  // Opens OPTIONS on a page with a row highlighted, by keys.
  static void OpenAt(int page, int row) {
    OpenOptions();
    while (gOptPage != page) Tap(Key::E);
    Tap(Key::S, row);
  }
  static float RowY(int row) { return OPT_ROW_Y0 + OPT_ROW_H * (float)(row - gOptScroll); }
  static float SlotX(int slot) { return OPT_SLOT_X0 + OPT_SLOT_DX * (float)slot + OPT_SLOT_W / 2; }
  static bool Is(Binding b, int device, int code) { return b.device == device && b.code == code; }

  static bool ok;
  std::string mutePath;
  const char *savedMutePath = nullptr;
  bool savedMuted = false;
};
bool OptionsTest::ok = false;

}  // namespace

TEST_F(OptionsTest, OpensFromTheTitleAndThePauseAndGoesBackSaving) {
  // Title by keys: OPTIONS is the item below FREE ROAM.
  Tap(Key::S, 2);
  EXPECT_EQ(gMenuSel, MENU_OPTIONS);
  Tap(Key::Enter);
  ASSERT_EQ(gGameState, GameState::Options);
  EXPECT_EQ(gOptionsFrom, GameState::Title);
  EXPECT_EQ(gSaves, 0);
  Tap(Key::Escape);
  EXPECT_EQ(gGameState, GameState::Title);
  EXPECT_EQ(gSaves, 1);

  // Title by mouse, out through the BACK row.
  Click(960, MENU_Y0 + 2 * MENU_DY);
  ASSERT_EQ(gGameState, GameState::Options);
  const OptRow *rows;
  int back = OptionRows(gOptPage, &rows) - 1;
  ASSERT_EQ(rows[back].kind, ROW_BACK);
  Tap(Key::W);  // up from the first row wraps round to BACK
  EXPECT_EQ(gOptSel, back);
  Tap(Key::Enter);
  EXPECT_EQ(gGameState, GameState::Title);
  EXPECT_EQ(gSaves, 2);

  // Pause: O opens it; the game stays paused under it and after it.
  gGameState = GameState::Playing;
  Tap(Key::Escape);
  ASSERT_EQ(gGameState, GameState::Paused);
  Tap(Key::O);
  ASSERT_EQ(gGameState, GameState::Options);
  EXPECT_EQ(gOptionsFrom, GameState::Paused);
  double clock = gSimClock;
  camYaw = 1;
  FrameStep(DT);
  EXPECT_EQ(gSimClock, clock);  // nothing moved: not the world, not the title's orbit
  EXPECT_EQ(camYaw, 1);
  EXPECT_EQ(gGameState, GameState::Options);
  Tap(Key::Escape);
  EXPECT_EQ(gGameState, GameState::Paused);
  EXPECT_EQ(gSaves, 3);

  // The pause list (pad in hand) has an OPTIONS line before TITLE.
  int items[PAUSE_KINDS], n = PauseItems(items);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(items[2], PAUSE_OPTIONS);
  EXPECT_EQ(items[3], PAUSE_TITLE);
  gMis = 0;
  n = PauseItems(items);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(items[3], PAUSE_OPTIONS);
  gMis = -1;
  PauseChoose(PAUSE_OPTIONS);
  EXPECT_EQ(gGameState, GameState::Options);
  EXPECT_EQ(gOptionsFrom, GameState::Paused);
}

TEST_F(OptionsTest, KeysChangeValuesInForceAtOnceAndStopAtTheEnds) {
  struct Case {
    int page;
    const char *label;
    Key key;
    int presses;
    float want;     // the value afterwards (bools and choices as 0/1/index)
    int applies;    // changes put into force: none once an end is reached
  };
  Settings &s = gSettings;
  const Case cases[] = {
      {PAGE_CONTROLS, "MOUSE SENSITIVITY", Key::D, 50, 4.0f, 30},
      {PAGE_CONTROLS, "MOUSE SENSITIVITY", Key::Left, 50, 0.1f, 9},
      {PAGE_CONTROLS, "PAD LOOK SENSITIVITY", Key::Right, 3, 1.3f, 3},
      {PAGE_CONTROLS, "INVERT MOUSE Y", Key::D, 1, 1, 1},
      {PAGE_CONTROLS, "SPRINT", Key::A, 2, 0, 2},  // a toggle flips each way
      {PAGE_SOUND, "MUSIC VOLUME", Key::Right, 1, 1, 0},
      {PAGE_SOUND, "MUSIC VOLUME", Key::A, 3, 0.85f, 3},
      {PAGE_SOUND, "EFFECTS VOLUME", Key::Left, 30, 0, 20},
      {PAGE_DISPLAY, "RENDER RESOLUTION", Key::D, 5, RENDER_50, 3},
      {PAGE_DISPLAY, "RENDER RESOLUTION", Key::A, 1, RENDER_1080, 0},
      {PAGE_DISPLAY, "DISPLAY MODE", Key::D, 1, DISPLAY_BORDERLESS, 1},
      {PAGE_COMFORT, "SCREEN SHAKE", Key::A, 4, 0.8f, 4},
      {PAGE_COMFORT, "FLASHES", Key::Right, 1, 1, 1},
  };
  for (const Case &c : cases) {
    gSettings = Settings{};
    gGameState = GameState::Title;
    OpenAt(c.page, RowOf(c.page, c.label));
    gApplies = 0;
    Tap(c.key, c.presses);
    const OptRow *rows;
    OptionRows(c.page, &rows);
    const OptRow &r = rows[gOptSel];
    float got = r.value ? *r.value : r.flag ? (float)*r.flag : (float)*r.choice;
    EXPECT_NEAR(got, c.want, 1e-5) << c.label << " x" << c.presses;
    EXPECT_EQ(gApplies, c.applies) << c.label << " x" << c.presses;
  }
  // Held down, a slider key repeats after a pause, a step per frame at most.
  gSettings = Settings{};
  OpenAt(PAGE_CONTROLS, RowOf(PAGE_CONTROLS, "MOUSE SENSITIVITY"));
  PushKeyEvent(Key::D, true);
  Frame();
  EXPECT_NEAR(gSettings.mouseSens, 1.1f, 1e-5);
  gTime += 0.2f;
  Frame();
  EXPECT_NEAR(gSettings.mouseSens, 1.1f, 1e-5);  // still waiting
  for (int i = 0; i < 10; i++) {
    gTime += 0.1f;
    Frame();
  }
  EXPECT_NEAR(gSettings.mouseSens, 1.9f, 1e-5);  // repeats from 0.5 s after the press on
  PushKeyEvent(Key::D, false);
  gTime += 0.1f;
  Frame();
  EXPECT_NEAR(gSettings.mouseSens, 1.9f, 1e-5);

  // The texts the rows show.
  char buf[32];
  const OptRow *rows;
  s.effectsVolume = 0.59f;  // in floats a hair under 59: rounded, not cut to 58
  OptionRows(PAGE_SOUND, &rows);
  EXPECT_STREQ(OptionValueText(rows[RowOf(PAGE_SOUND, "EFFECTS VOLUME")], buf, sizeof buf), "59 %");
  s.musicVolume = 0.85f;
  s.mouseSens = 0.1f;
  s.renderScale = RENDER_WINDOW;
  s.capFlashes = true;
  OptionRows(PAGE_SOUND, &rows);
  EXPECT_STREQ(OptionValueText(rows[RowOf(PAGE_SOUND, "MUSIC VOLUME")], buf, sizeof buf), "85 %");
  OptionRows(PAGE_CONTROLS, &rows);
  EXPECT_STREQ(OptionValueText(rows[RowOf(PAGE_CONTROLS, "MOUSE SENSITIVITY")], buf, sizeof buf), "0.1");
  EXPECT_EQ(OptionSliderFrac(rows[RowOf(PAGE_CONTROLS, "MOUSE SENSITIVITY")]), 0);
  OptionRows(PAGE_DISPLAY, &rows);
  EXPECT_STREQ(OptionValueText(rows[RowOf(PAGE_DISPLAY, "RENDER RESOLUTION")], buf, sizeof buf), "WINDOW SIZE");
  OptionRows(PAGE_COMFORT, &rows);
  EXPECT_STREQ(OptionValueText(rows[RowOf(PAGE_COMFORT, "FLASHES")], buf, sizeof buf), "CAPPED");
}

TEST_F(OptionsTest, PagesTurnAndTheKeyListScrollsWithTheSelection) {
  OpenOptions();
  const int pages[] = {PAGE_SOUND, PAGE_DISPLAY, PAGE_COMFORT, PAGE_CONTROLS};
  for (int p : pages) {
    Tap(Key::E);
    EXPECT_EQ(gOptPage, p);
  }
  Tap(Key::S, 3);
  Tap(Key::Q);
  EXPECT_EQ(gOptPage, PAGE_COMFORT);
  EXPECT_EQ(gOptSel, 0);  // each page opens on its first row
  Click(OPT_TAB_X0 + OPT_TAB_DX * PAGE_SOUND + OPT_TAB_W / 2, OPT_TAB_Y);
  EXPECT_EQ(gOptPage, PAGE_SOUND);
  EXPECT_EQ(gOptSel, 0);

  // CONTROLS is longer than the panel: the selection stays in view both ways round.
  Click(OPT_TAB_X0 + OPT_TAB_W / 2, OPT_TAB_Y);
  const OptRow *rows;
  int n = OptionRows(PAGE_CONTROLS, &rows);
  ASSERT_GT(n, OPT_ROWS_SHOWN);
  Tap(Key::Up);
  EXPECT_EQ(gOptSel, n - 1);
  EXPECT_EQ(gOptScroll, n - OPT_ROWS_SHOWN);
  Tap(Key::Down);
  EXPECT_EQ(gOptSel, 0);
  EXPECT_EQ(gOptScroll, 0);
  Tap(Key::S, OPT_ROWS_SHOWN);
  EXPECT_EQ(gOptScroll, 1);
  // The wheel scrolls, never past either end.
  for (float wheel : {-100.0f, 100.0f}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = (int)wheel;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_EQ(gOptScroll, wheel < 0 ? n - OPT_ROWS_SHOWN : 0);
  }
  // Hovering picks the row under the mouse, counting the scroll.
  Tap(Key::W);
  MoveTo(400, RowY(gOptScroll + 3));
  EXPECT_EQ(gOptSel, gOptScroll + 3);
}

TEST_F(OptionsTest, TheMouseClicksAndDragsSliders) {
  OpenAt(PAGE_SOUND, 0);
  float y = RowY(0);
  // A click on the track sets the value under it; dragging follows; past the end is the end.
  MoveTo(OPT_TRACK_X + OPT_TRACK_W * 0.25f, y);
  Button(MouseButton::Left, true, OPT_TRACK_X + OPT_TRACK_W * 0.25f, y);
  EXPECT_NEAR(gSettings.masterVolume, 0.25f, 1e-5);
  MoveTo(OPT_TRACK_X + OPT_TRACK_W * 0.6f, y + 200);  // off the row: the drag holds on
  EXPECT_NEAR(gSettings.masterVolume, 0.6f, 1e-5);
  EXPECT_EQ(gOptSel, 0);
  MoveTo(OPT_TRACK_X + OPT_TRACK_W / 3, y);  // a third of the way: on the 1 % grid
  EXPECT_NEAR(gSettings.masterVolume, 0.33f, 0.006f);
  EXPECT_FLOAT_EQ(gSettings.masterVolume * 100, std::round(gSettings.masterVolume * 100));
  MoveTo(OPT_TRACK_X + OPT_TRACK_W + 300, y);
  EXPECT_NEAR(gSettings.masterVolume, 1.0f, 1e-5);
  Button(MouseButton::Left, false, OPT_TRACK_X + OPT_TRACK_W + 300, y);
  MoveTo(OPT_TRACK_X, y);  // button up: moving changes nothing
  EXPECT_NEAR(gSettings.masterVolume, 1.0f, 1e-5);
  // A click on the label is not on the track.
  Click(300, RowY(1));
  EXPECT_EQ(gOptSel, 1);
  EXPECT_EQ(gSettings.musicVolume, 1.0f);
  // The mute row shows and flips the M state.
  bool was = muted;
  Click(OPT_TRACK_X + OPT_TRACK_W / 2, RowY(RowOf(PAGE_SOUND, "SOUND")));
  EXPECT_NE(muted, was);

  // Clicking a toggle or a choice moves it on.
  Click(OPT_TAB_X0 + OPT_TAB_DX * PAGE_COMFORT + OPT_TAB_W / 2, OPT_TAB_Y);
  Click(OPT_TRACK_X + OPT_TRACK_W / 2, RowY(RowOf(PAGE_COMFORT, "COMIC FILTER")));
  EXPECT_FALSE(gSettings.comic);
  Click(OPT_TAB_X0 + OPT_TAB_DX * PAGE_DISPLAY + OPT_TAB_W / 2, OPT_TAB_Y);
  int row = RowOf(PAGE_DISPLAY, "RENDER RESOLUTION");
  for (int want : {RENDER_WINDOW, RENDER_75, RENDER_50, RENDER_1080}) {
    Click(OPT_TRACK_X + OPT_TRACK_W / 2, RowY(row));
    EXPECT_EQ(gSettings.renderScale, want);
  }
  EXPECT_EQ(gSaves, 0);  // saved only on leaving
}

TEST_F(OptionsTest, CapturedKeysAndButtonsSwapAndEscCancels) {
  int fwd = KeyRow(ACTION_FORWARD);
  OpenAt(PAGE_CONTROLS, fwd);
  // ENTER asks for a key; E belongs to GRAB, which gets W back.
  Tap(Key::Enter);
  ASSERT_TRUE(gOptCapture);
  EXPECT_EQ(gGameState, GameState::Options);
  Tap(Key::E);
  EXPECT_FALSE(gOptCapture);
  EXPECT_TRUE(Is(gBind[ACTION_FORWARD][0], BIND_KEY, (int)Key::E));
  EXPECT_TRUE(Is(gBind[ACTION_GRAB][0], BIND_KEY, (int)Key::W));
  EXPECT_EQ(gApplies, 1);

  // ESC gives up and stays on the screen; nothing changes.
  Tap(Key::Enter);
  ASSERT_TRUE(gOptCapture);
  Tap(Key::Escape);
  EXPECT_FALSE(gOptCapture);
  EXPECT_EQ(gGameState, GameState::Options);
  EXPECT_TRUE(Is(gBind[ACTION_FORWARD][0], BIND_KEY, (int)Key::E));

  // A captured M is bound, not taken as mute; MUTE gets FORWARD's empty second slot.
  bool was = muted;
  Tap(Key::Right);
  EXPECT_EQ(gOptSlot, 1);
  Tap(Key::Enter);
  Tap(Key::M);
  EXPECT_EQ(muted, was);
  EXPECT_TRUE(Is(gBind[ACTION_FORWARD][1], BIND_KEY, (int)Key::M));
  EXPECT_TRUE(Is(gBind[ACTION_MUTE][0], BIND_NONE, 0));

  // The chosen slot holds from key row to key row; off the key rows it is the first again.
  Tap(Key::S);
  EXPECT_EQ(gOptSlot, 1);
  Tap(Key::W, 2);
  ASSERT_EQ(gOptSel, fwd - 1);  // the last setting above the key rows
  EXPECT_EQ(gOptSlot, 0);
  Tap(Key::S);
  EXPECT_EQ(gOptSel, fwd);
  EXPECT_EQ(gOptSlot, 0);

  // Mouse: a click on PUNCH's second slot, then the middle button, which BEAM had.
  int punch = KeyRow(ACTION_PUNCH);
  Tap(Key::S, punch - gOptSel);
  EXPECT_EQ(gOptSel, punch);
  Click(SlotX(1), RowY(punch));
  ASSERT_TRUE(gOptCapture);
  EXPECT_EQ(gOptSlot, 1);
  Button(MouseButton::Middle, true, SlotX(1), RowY(punch));
  Button(MouseButton::Middle, false, SlotX(1), RowY(punch));
  EXPECT_FALSE(gOptCapture);
  EXPECT_TRUE(Is(gBind[ACTION_PUNCH][1], BIND_MOUSE, (int)MouseButton::Middle));
  EXPECT_TRUE(Is(gBind[ACTION_BEAM][1], BIND_NONE, 0));
  EXPECT_TRUE(Is(gBind[ACTION_PUNCH][0], BIND_MOUSE, (int)MouseButton::Left));
}

TEST_F(OptionsTest, ResetTouchesOnlyItsOwnPage) {
  gSettings.mouseSens = 2.5f;
  gSettings.shake = 0.3f;
  gSettings.masterVolume = 0.4f;
  gSettings.renderScale = RENDER_50;
  Rebind(ACTION_JUMP, 0, Binding{BIND_KEY, (int)Key::J});
  struct Case { int page; float sens, shake, master; int scale; bool jumpDefault; };
  const Case cases[] = {
      {PAGE_COMFORT, 2.5f, 1, 0.4f, RENDER_50, false},
      {PAGE_SOUND, 2.5f, 1, 1, RENDER_50, false},
      {PAGE_DISPLAY, 2.5f, 1, 1, RENDER_1080, false},
      {PAGE_CONTROLS, 1, 1, 1, RENDER_1080, true},
  };
  for (const Case &c : cases) {
    gGameState = GameState::Title;
    OpenAt(c.page, RowOf(c.page, "RESET TO DEFAULTS"));
    gApplies = 0;
    Tap(Key::Enter);
    EXPECT_EQ(gApplies, 1);
    EXPECT_EQ(gSettings.mouseSens, c.sens) << c.page;
    EXPECT_EQ(gSettings.shake, c.shake) << c.page;
    EXPECT_EQ(gSettings.masterVolume, c.master) << c.page;
    EXPECT_EQ(gSettings.renderScale, c.scale) << c.page;
    EXPECT_EQ(Is(gBind[ACTION_JUMP][0], BIND_KEY, (int)Key::Space), c.jumpDefault) << c.page;
    Tap(Key::Escape);
  }
  EXPECT_EQ(gSaves, 4);
}

TEST_F(OptionsTest, ThePadWorksTheScreen) {
  ASSERT_TRUE(PadInit());
  {
    testpad::VirtualPad pad;
    PollInput();
    ASSERT_TRUE(PadConnected());
    auto press = [&](SDL_GameControllerButton b) {
      pad.Button(b, true);
      Frame();
      pad.Button(b, false);
      Frame();
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(gMenuSel, MENU_OPTIONS);
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(gGameState, GameState::Options);
    EXPECT_EQ(gOptPage, PAGE_CONTROLS);  // the A that opened it did nothing inside
    EXPECT_EQ(gOptCapture, false);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(gOptPage, PAGE_SOUND);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_NEAR(gSettings.musicVolume, 0.95f, 1e-5);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_NEAR(gSettings.musicVolume, 1.0f, 1e-5);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(gOptPage, PAGE_CONTROLS);

    // On a key row A waits for a key; no pad button is bound, B cancels.
    Tap(Key::S, KeyRow(ACTION_RAGE));
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(gOptCapture);
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_TRUE(gOptCapture);
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(gOptCapture);
    EXPECT_TRUE(Is(gBind[ACTION_RAGE][0], BIND_KEY, (int)Key::Q));
    EXPECT_EQ(gGameState, GameState::Options);

    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(gGameState, GameState::Title);
    EXPECT_EQ(gSaves, 1);
  }
  PollInput();
  PadShutdown();
}

// The scripted scenes open a page as from the title, without a sound (so without a draw).
TEST(OptionsScenes, EachSceneShowsItsPage) {
  struct Case { const char *scene; int page; };
  const Case cases[] = {{"options", PAGE_CONTROLS}, {"options1", PAGE_SOUND}, {"options2", PAGE_DISPLAY},
                        {"options3", PAGE_COMFORT}, {"options4", PAGE_CONTROLS}, {"options12", PAGE_CONTROLS}};
  for (const Case &c : cases) {
    gGameState = GameState::Playing;
    gOptPage = PAGE_COMFORT;
    uint32_t seed = gSeed;
    SceneSetup(c.scene);
    EXPECT_EQ(gGameState, GameState::Options) << c.scene;
    EXPECT_EQ(gOptionsFrom, GameState::Title) << c.scene;
    EXPECT_EQ(gOptPage, c.page) << c.scene;
    EXPECT_EQ(gSeed, seed) << c.scene;
  }
  gGameState = GameState::Title;
}

// With no sound device the SOUND row says so, muted or not, and play says it once on standard
// error; a device shows the mute state; a scripted run says nothing and shows the same page on
// every machine.
TEST(OptionsSound, NoDeviceIsShownOnTheSoundPageAndSaidOnce) {
  const OptRow *rows;
  int n = OptionRows(PAGE_SOUND, &rows), row = -1;
  for (int i = 0; i < n; i++)
    if (rows[i].kind == ROW_MUTE) row = i;
  ASSERT_GE(row, 0);
  const char *env = std::getenv("SDL_AUDIODRIVER");
  std::string driver = env ? env : "";
  bool testMode = gTestMode, wasMuted = muted, audio = gAudio, draws = gSfxDraws;
  uint32_t seed = gSeed;  // building the sounds draws noise

  struct Case { const char *what, *driver; bool scripted, muted; const char *shown; int lines; };
  const Case cases[] = {
      {"no device", "no-such-driver", false, false, "NO SOUND DEVICE", 1},
      {"no device, muted", "no-such-driver", false, true, "NO SOUND DEVICE", 1},
      {"no device, scripted", "no-such-driver", true, false, "ON", 0},
      {"a device, muted", "dummy", false, true, "MUTED", 0},
  };
  for (const Case &c : cases) {
    AudioClose();
    SetEnv("SDL_AUDIODRIVER", c.driver);
    gNoSoundDevice = false;
    gTestMode = c.scripted;
    muted = c.muted;
    testing::internal::CaptureStderr();
    InitAudio();
    if (c.lines) InitAudio();  // asked again, it is not said again
    std::string err = testing::internal::GetCapturedStderr();
    char buf[48];
    EXPECT_STREQ(OptionValueText(rows[row], buf, sizeof buf), c.shown) << c.what;
    EXPECT_EQ(gNoSoundDevice, c.lines > 0) << c.what;
    if (c.lines) {
      EXPECT_EQ(err.rfind("gromby: no sound device", 0), 0u) << c.what << ": " << err;
      EXPECT_NE(err.find("playing silent\n"), std::string::npos) << c.what << ": " << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    } else {
      EXPECT_EQ(err, "") << c.what;
    }
  }
  muted = false;
  char buf[48];
  EXPECT_STREQ(OptionValueText(rows[row], buf, sizeof buf), "ON");

  AudioClose();
  driver.empty() ? (void)UnsetEnv("SDL_AUDIODRIVER") : (void)SetEnv("SDL_AUDIODRIVER", driver.c_str());
  gNoSoundDevice = false;
  gTestMode = testMode;
  muted = wasMuted;
  gAudio = audio;
  gSfxDraws = draws;
  gSeed = seed;
}
