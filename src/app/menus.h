// The screens the player moves through: title, board, pause, OPTIONS, the attract mode, the
// keys and the pad that drive them, and the hero's actions read through the bindings.
#pragma once
#include "app/state.h"
#include "claims/claims.h"  // STAR_SLOTS
#include "platform/platform.h"

struct Input;

// ======================================================================== screens and menus (screens.cpp, options.cpp, attract.cpp)

// ---- screens.cpp: keys of the four screens
enum { MENU_CAREER, MENU_FREE_ROAM, MENU_OPTIONS, MENU_QUIT, MENU_ITEMS };
extern int gMenuSel;       // title menu selection (MENU_*)
constexpr float MENU_Y0 = 700, MENU_DY = 90; // centre y of the first title item and the step
extern int gBoardSel;      // claims board selection
extern bool gQuit;         // leave the frame loop (X on the pause screen, QUIT or ESC on the title)
extern bool gShowMap;      // map overlay shown this frame (TAB held while playing)
Vector2 MouseVirtual();    // mouse position in the 1920x1080 target
void ScreenKeys();         // global toggles and the keys of the current screen
// Runs `keys` once per key press of this frame, in order, each seeing its own press (a slow
// frame's "S, S, ENTER" moves twice, then chooses); once when there was at most one press.
// With `menusOnly`, once while playing, and it stops after a press that starts play: play keys
// keep their per-frame rules.
void EachPressInTurn(void (*keys)(), bool menusOnly);
void StartFreeRoam();
void OpenBoard();
void PauseGame();
void ResumeGame();
void ToggleMute();
void MuteBanner(bool isMuted); // the banner M shows
void ComicBanner();          // the banner C shows, for the comic state now
int FirstOpenClaim();      // the board selection CAREER starts on
void PlayInput();           // input snapshot and mouse look while playing
// The pause screen as a list (shown while a pad is in use).
enum { PAUSE_RESUME, PAUSE_RESTART, PAUSE_BOARD, PAUSE_TITLE, PAUSE_QUIT, PAUSE_OPTIONS, PAUSE_KINDS };
extern int gPauseSel;      // highlighted line of that list (index into PauseItems)
int PauseItems(int items[PAUSE_KINDS]); // the lines shown: the board only during a claim
void PauseChoose(int item);   // what ESC/click, R, B, T and X do on the pause screen

void MouseLook(float dx, float dy); // mouse delta in pixels (while playing): sensitivity and invert Y applied

// ---- options.cpp: the OPTIONS screen (keys, mouse, pad; nothing drawn here)
// Opened from the title or the pause screen and left back to it; the pause stays paused.
// Each page is a list of rows; every change is put into force at once and the file is
// written when the screen is left.
enum OptRowKind : int { ROW_SLIDER, ROW_SENS, ROW_TOGGLE, ROW_CHOICE, ROW_MONITOR, ROW_MUTE, ROW_BIND, ROW_RESET, ROW_BACK };
struct OptRow {
  int kind;                  // OptRowKind
  const char *label;
  float *value;              // ROW_SLIDER (0..1) and ROW_SENS (0.1..4)
  bool *flag;                // ROW_TOGGLE
  int *choice;               // ROW_CHOICE, ROW_MONITOR
  const char *const *names;  // ROW_TOGGLE: off, on; ROW_CHOICE: one per value
  int count;                 // ROW_CHOICE: number of names
  int action;                // ROW_BIND: the Action
};
constexpr int OPT_MAX_ROWS = 32;
constexpr float SENS_MIN = 0.1f, SENS_MAX = 4.0f;
extern GameState gOptionsFrom; // the screen that opened OPTIONS: GameState::Title or GameState::Paused
extern int gOptPage;       // SettingsPage shown
extern int gOptSel;        // highlighted row
extern int gOptSlot;       // binding slot highlighted on a key row, 0 or 1
extern int gOptScroll;     // first row shown
extern bool gOptCapture;   // waiting for the key or mouse button to bind to the highlighted slot
extern bool (*gOptionsSave)(); // what leaving the screen calls to keep the settings (SaveSettings)
extern void (*gOptionsApply)(); // what a change calls to put it into force (ApplySettings)
int OptionRows(int page, const OptRow **rows); // the rows of a page, their count returned
// The value a row shows ("75 %", "1.5", "ON", "BORDERLESS", "MUTED", ...); "" for key rows.
const char *OptionValueText(const OptRow &r, char *buf, size_t size);
float OptionSliderFrac(const OptRow &r);  // a slider's fill, 0..1
void OpenOptions();        // from the current screen
void CloseOptions();       // writes the settings and goes back to the screen that opened it
void OptionsKeys();
// Layout in the 1920x1080 frame, shared by the drawing and the mouse.
constexpr float OPT_TAB_Y = 236, OPT_TAB_X0 = 100, OPT_TAB_DX = 330, OPT_TAB_W = 300, OPT_TAB_H = 60;
constexpr float OPT_ROW_Y0 = 326, OPT_ROW_H = 58;  // centre of the first row shown, row pitch
constexpr int OPT_ROWS_SHOWN = 11;
constexpr float OPT_LEFT = 100, OPT_RIGHT = 1800;   // rows react to the mouse between these
constexpr float OPT_TRACK_X = 1040, OPT_TRACK_W = 520; // slider track
constexpr float OPT_SLOT_X0 = 1040, OPT_SLOT_DX = 380, OPT_SLOT_W = 340; // the two binding slots

// ---- attract.cpp: the title's attract mode (never started by itself in scripted runs)
constexpr float ATTRACT_IDLE = 40;      // seconds on the title without input before the demo
constexpr float ATTRACT_FADE = 0.8f;    // the title fades out, then the demo fades in, this long each
constexpr float ATTRACT_RESULT = 4;     // seconds the demo's result stays up before the title
constexpr float ATTRACT_LONGEST = 150;  // a demo ends after this long whatever happens
struct Attract {
  float idleT;    // real seconds on the title without input
  float fadeOut;  // above 0 while the title fades out (seconds so far)
  float fadeIn;   // seconds of the demo's fade-in left
  float t;        // seconds the demo has played
  int next;       // claim the next demo plays (they take turns)
  int claim;      // claim the demo plays
  bool clocked;   // `clock` holds the real clock of the last step
  double clock;
};
extern Attract gAttract;
// The real clock the wait on the title is counted by (SecondsSinceStart); tests drive their own.
extern double (*gAttractClock)();
// One frame of the attract mode: counts idle time on the title, fades into the demo, and ends
// the demo on a press (returns true: that press must do nothing else) or when it is over. The
// wait and the fade count real time in play, the frame's dt in scripted runs; the demo plays in
// frame time.
bool AttractStep(float dt, bool activity, bool press);
bool AttractFrame(float dt);  // AttractStep with this frame's keys, mouse and pad (none in scripted runs)
void BeginAttractFade();      // the title starts fading into the demo
void StartDemo();             // the next claim, played by the autopilot; the career is put aside
void StopDemo();              // back to the title with the career exactly as it was
void DrawAttract();           // attract_draw.cpp: the fade, the DEMO tag and the claim's name

// ---- screens_draw.cpp
void DrawTitle();
void TitleStarTally(int *earned, int *possible); // the title's "earned / possible" stars
void DrawPause();
// ---- options_draw.cpp
void DrawOptions();


// ======================================================================== devices (pad_play.cpp, action_keys.cpp)

// ---- pad_play.cpp: the gamepad layout (never used in scripted runs)
constexpr float LOOK_PIXELS = 1100.0f; // a full right stick turns like the mouse moving this many px/s
constexpr float RUMBLE_CAP = 0.8f;     // strongest motor level rumble asks for
struct PadControl { bool down, pressed, released; };
struct Input;
// Radial dead zone: below `inner` nothing, from `outer` on full length 1, the length in
// between rescaled to 0..1 and raised to `power`; the direction is kept.
Vector2 ShapeStick(Vector2 raw, float inner, float outer, float power);
// One control worked from two devices: held while either holds it, pressed when one presses
// it while the other was not already holding it, released when the last one lets go.
PadControl MergeControl(PadControl a, PadControl b);
void PadBeforeScreens();   // binds the pad buttons to the keys of the current screen
void PadAfterScreens();    // pauses when the pad is unplugged; swallows a screen-changing press
void MergePad(Input &in, float dt); // adds the pad to the keyboard snapshot; right stick looks
float RumbleLevel();       // motor level from the shake level and the hurt flash
void PadRumbleUpdate();

// ---- action_keys.cpp: the hero's actions read through the player's bindings (gBind)
bool ActionDown(int action);            // any binding of the action held
bool ActionPressed(int action);         // went down this frame
bool ActionReleased(int action);        // came up this frame, none still held
// Zeroes `in`, then reads the play controls (keyboard and mouse buttons) into it. P is not read
// here (ScreenKeys flips H.pink). The frame loop calls it while playing outside test mode.
void ReadControls(Input &in);
// The sprint binding toggles the sprint instead of being held; letting go of every move key
// ends a toggled sprint. False (held) is the original behaviour.
extern bool gSprintToggle;

// ---- attract.cpp: the career put aside while someone else plays (the demo, a replay). Hubcaps
// and jobs belong to the world the player left, so their flags are kept too.
struct Career {
  double xp = 0;
  int tier = 0;
  int stars[STAR_SLOTS] = {};
  bool pink = false;
  int hubs = 0, jobs = 0;
  bool hubTaken[64] = {};
  bool jobDone[16] = {};
};
Career TakeCareer();
void PutCareerBack(const Career &c);
