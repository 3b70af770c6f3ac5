// Game shell: entry and frame loop, screens, chase camera, save files, scripted scenes.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== frame loop, screens, command line, test mode
#include <cstdio>

// ---- loop.cpp: globals of the frame loop
// The four screens (gGameState).
enum GameState : int { STATE_TITLE, STATE_PLAYING, STATE_PAUSED, STATE_BOARD };
extern int gGameState;    // GameState
extern float gStateT;     // seconds in the current screen
extern float gTime;       // seconds since start, never reset
extern bool gTestMode;    // scripted run (--shot / --soak)
extern char gScene[64];   // scene name of a scripted run
extern float gHelpT;      // seconds the controls panel stays up (initial 16)
extern int gZone;         // code of the zone last announced (initial -1)
extern Vector3 gSun;      // unit sun direction
extern bool muted;        // last state chosen with M
extern float G;           // gravity: 40, 14 on the moon (set before the hero update)
extern int gFrame;        // frame counter (first drawn frame is 1)
extern double gSimClock;  // sum of the scaled play steps that advanced the world

// Command line of one run.
struct RunOpts {
  int monitor = -1;
  bool monitorSet = false;   // --monitor given with a number
  bool test = false;         // --shot or --soak
  bool soak = false;         // --soak: bot log
  char scene[64] = "";
  char prefix[200] = "shot";
  int shots[64] = {};        // screenshot frames in the order given
  int shotCount = 0;
  int frameLimit = 0;        // 0: no limit
  bool audio = false;
  bool noComic = false;
};
RunOpts ParseArgs(int argc, char **argv);
void StartUpState(const RunOpts &o); // test mode, scene, comic, seed and sun from the options
bool HeadlessSoak(const RunOpts &o);  // a --soak run with GROMBY_HEADLESS=1: no window, no GL
bool SoakTargetSize(const RunOpts &o, int *w, int *h); // GROMBY_SOAK_TARGET=WxH in a --soak run
int ChooseMonitor(const RunOpts &o, int count); // monitor to centre the window on, -1 to leave it
MonitorRect WindowOnMonitor(MonitorRect mon);   // window position and size on that monitor

// Zones announced with a banner when the hero enters them.
struct Zone { int code; const char *title; const char *sub; };
void ResetPlayState();       // a new game: no zone announced yet, the controls panel up again
int GameMain(int argc, char **argv); // game.cpp: start-up, the frame loop, shutdown

// ---- frame.cpp: one frame
Zone ZoneAt(Vector3 p);     // the zone row for a hero position (code 0: none; the moon is 0)
bool UpdateZone();          // banner on a zone change; true when one was shown
float ScaledStep(float dt); // slow-motion step, counts gSlow down
void PlayUpdate(float dt);  // the play update after the input snapshot (hit-stop .. effect decay)
void AttractUpdate(float dt); // title and board screens: orbit, menu pose, cars and effects
// Where the play update's input comes from: the player (the soak bot in scripted runs), or the
// snapshot In as the caller filled it (the frame benchmark, tests that script the hero).
enum class FrameInput { Live, Given };
extern FILE *gBotLog;       // the soak log while a --soak run writes one, else null
// Clocks, music, screen keys, then the update of the current screen.
void FrameStep(float dt, FrameInput input = FrameInput::Live);
// The update half of a frame: FrameStep, comic easing, the frame counter, the camera, the
// soak log line and the HUD's rolling money total. False when the player quit on this frame (nothing more happens in it).
bool UpdateFrame(float dt, FrameInput input = FrameInput::Live);
// One whole frame: UpdateFrame, then DrawFrame. False when the player quit.
bool RunFrame(float dt, FrameInput input = FrameInput::Live);

// ---- screens.cpp: keys of the four screens
extern int gMenuSel;       // title menu selection: 0 CAREER, 1 FREE ROAM
extern int gBoardSel;      // claims board selection
extern bool gQuit;         // leave the frame loop (X on the pause screen)
extern bool gShowMap;      // map overlay shown this frame (TAB held while playing)
Vector2 MouseVirtual();    // mouse position in the 1920x1080 target
void ScreenKeys();         // global toggles and the keys of the current screen
void StartFreeRoam();
void OpenBoard();
void PauseGame();
void ResumeGame();
void ToggleMute();
int FirstOpenClaim();      // the board selection CAREER starts on
void PlayInput();           // input snapshot and mouse look while playing
// The pause screen as a list (shown while a pad is in use).
enum { PAUSE_RESUME, PAUSE_RESTART, PAUSE_BOARD, PAUSE_TITLE, PAUSE_QUIT };
extern int gPauseSel;      // highlighted line of that list (index into PauseItems)
int PauseItems(int items[5]); // the lines shown: the board only during a claim
void PauseChoose(int item);   // what ESC/click, R, B, T and X do on the pause screen

// ---- pad_play.cpp: the gamepad layout (never used in scripted runs)
constexpr float kLookPixels = 1100.0f; // a full right stick turns like the mouse moving this many px/s
constexpr float kRumbleCap = 0.8f;     // strongest motor level rumble asks for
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

// ---- scenes.cpp: scripted scenes and the soak bot
extern float sceneT, acT, chargeT, beamFor;
void SceneSetup(const char *name);
void BotInput(float dt);
void WriteBotLog(FILE *f, float fps);   // one status line

// ---- screens_draw.cpp
void DrawTitle();
void DrawPause();

// ---- frame_draw.cpp: the two 1920x1080 passes and the letterbox
void DrawFrame();

// ======================================================================== chase camera (camera.cpp)

extern Camera3D gCam;
extern float camYaw;    // heading; 0 looks along +z
extern float camPitch;  // look elevation, negative looks down
extern float camDist;   // current distance from the pivot
extern Vector3 gCamPos;
extern Vector3 gCamFwd, gCamRight, gCamUp; // unit view basis of this frame
extern Vector3 gListen; // listener position for positional sound
extern bool gAimHit;    // the centre ray hit something
extern Vector3 gAimPt;  // where it hit
extern int gAimHeli;    // helicopter under the crosshair, -1 none

void MouseLook(float dx, float dy); // mouse delta in pixels (while playing)
void UpdateCamera(float dt);        // once per frame, raw dt, after the world update
void ResetCamera();                 // a new game: behind the hero, looking slightly down

// ======================================================================== save and mute files (save.cpp)

// The save file keeps the best stars per claim and the career XP; the mute file keeps the
// last M choice. Both live in the working directory (see README). Nothing is written in test mode.
extern const char *gSavePath;  // "gromby_save.txt"
extern const char *gMutePath;  // "gromby_mute.txt"
// A failed write says so once per run on standard error (per file); the game goes on.
extern bool gSaveWarned;
extern bool gMuteWarned;
// Writes the save through a temporary file and a rename, so a crash or a full disk never
// leaves a truncated save in place of the last good one. Stars and XP on disk that are ahead
// of the game's are kept; a save that exists but cannot be read is not replaced. Does
// nothing in test mode.
void WriteSave();
// Reads the save (missing, short or damaged files leave defaults; at most 64 KiB is read),
// then derives gTier from gXP.
void LoadSave();
// True when the mute file holds a non-zero integer (the game then starts silent).
bool LoadMute();
// Start-up: outside test runs, a mute file holding a non-zero integer starts the game silent.
// Test runs never read it.
void ApplyMuteFile(const RunOpts &o);
// Writes the mute choice ("%d", no line break). Does nothing in test mode.
void WriteMute(bool isMuted);
