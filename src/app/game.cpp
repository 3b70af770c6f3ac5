// The program: start-up, the desktop frame loop around GameFrame, screenshots and shutdown.
#include "app/state.h"
#include "app/camera.h"
#include "app/shell.h"
#include "app/files.h"
#include "app/menus.h"
#include "app/bots.h"
#include "app/replay.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// False (after saying which file) when the screenshot could not be written.
static bool SaveShot(const char *prefix, int frame) {
  char name[256];
  std::snprintf(name, sizeof name, "%s_%d.png", prefix, frame);
  Image img = TargetRead(gPostRT);
  if (!img.pixels) {
    std::fprintf(stderr, "gromby: could not read back the screenshot %s\n", name);
    return false;
  }
  ImageFlipVertical(img);
  bool ok = ImageSavePng(img, name);
  int err = errno;
  ImageFree(img);
  if (!ok) std::fprintf(stderr, "gromby: could not write the screenshot %s: %s\n", name, OutputError(err));
  return ok;
}

extern const unsigned char WINDOW_ICON[];  // the 128 px icon, compiled in (window_icon.cpp)
extern const size_t WINDOW_ICON_SIZE;

// A soak's log does not depend on pixels, so GROMBY_HEADLESS=1 runs it without GL; shots need pixels.
bool HeadlessSoak(const RunOpts &o) {
  const char *e = std::getenv("GROMBY_HEADLESS");
  return o.test && o.soak && e && std::strcmp(e, "1") == 0;
}

// A rendered soak whose pixels nobody looks at (the test that compares its log with a GL-free
// run) may draw into small targets and a small hidden window: GROMBY_SOAK_TARGET=WxH, each side
// 16..1920. The frames still go through GL; only fewer pixels are filled. Shots ignore it.
bool SoakTargetSize(const RunOpts &o, int *w, int *h) {
  // Played runs (and replays) take GROMBY_TARGET the same way: sessions recorded under a virtual
  // display with a software renderer need frames far cheaper than 1920x1080.
  const char *e = std::getenv(o.test ? "GROMBY_SOAK_TARGET" : "GROMBY_TARGET");
  int tw = 0, th = 0;
  char end = 0;
  if ((o.test && !o.soak) || !e || std::sscanf(e, "%dx%d%c", &tw, &th, &end) != 2) return false;
  if (tw < 16 || th < 16 || tw > 1920 || th > 1080) return false;
  *w = tw;
  *h = th;
  return true;
}

// One shown frame of a replay: the frames its speed asks for (each one whole, drawing included,
// since drawing draws from the generator too). -1 to go on, else the run's exit status.
int PlayReplayFrames(const RunOpts &o) {
  if (!o.verify) EachPressInTurn(ReplayKeys, false);
  bool over = ReplayQuitAsked() || (ReplayDone() && (o.verify || !o.replay));
  if (over) {
    if (o.replay) return 0;
    // Watched from the claims board: back to it, with the career as it was.
    ReplayStop();
    gMis = -1;
    ResetGame();
    OpenBoard();
    return -1;
  }
  int n = o.verify ? 1 : ReplaySpeed();
  if (n == 0 || ReplayDone()) {
    // Paused, or the end shown until ESC: the frame drawn again so its tag says so. The draws
    // this takes from the generator are not the replay's: they are given back.
    uint32_t seed = gSeed;
    DrawFrame();
    gSeed = seed;
    return -1;
  }
  for (int k = 0; k < n && !ReplayDone(); k++) {
    UpdateFrame(ReplayDt(), FrameInput::Replay);
    DrawFrame();
    ServeSimRequests();
    if (o.verify && ReplayDiverged(nullptr, nullptr)) return 3;
  }
  return -1;
}

// The sound of a run: a replay's as it was recorded, normal play's with the player's volumes
// and the mute file, a scripted run's only with --audio (built, but silent).
static void StartSound(const RunOpts &o) {
  if (o.replay) {
    // The replay says whether its sounds existed; verifying needs no device for that.
    if (!o.verify) InitAudio();
    if (gAudio) SoundSetVolume(gMusic, 0.3f);
    ApplyMuteFile(o);
  } else if (!o.test) {
    PadInit();  // scripted runs read no input, controllers included
    InitAudio();
    SetMusicVolume(gMusicVolume);  // the music voice exists now
    ApplyMuteFile(o);
  } else if (o.audio) {
    InitAudio();
    AudioSetMasterVolume(0);
  }
}

// The window, the player's settings and files, the sound, the renderer and the first game of
// a run. -1 when the run goes on, else its exit status (nothing was started that needs ending).
static int StartRun(const RunOpts &o, const Replay &replay) {
  InstallSignalHandlers();
  StartUpState(o);

  int targetW = 1920, targetH = 1080, winW = 1600, winH = 900;
  if (SoakTargetSize(o, &targetW, &targetH)) {
    winW = targetW;
    winH = targetH;
  }
  unsigned flags = o.test ? WINDOW_HIDDEN : (WINDOW_VSYNC | WINDOW_RESIZABLE);
  if (HeadlessSoak(o) || o.verify) {
    WindowOpenWithoutGl(1600, 900);  // the size a hidden test window gets
  } else if (!WindowOpen(winW, winH, "GROMBY", flags)) {
    std::fprintf(stderr, "gromby: cannot open the game window: %s\n", PlatformError());
    return 1;
  }
  WindowSetIconPng(WINDOW_ICON, WINDOW_ICON_SIZE);
  if (!o.test && !o.verify && WindowHeadless()) {
    std::fprintf(stderr, "gromby: no display to show the game on (set DISPLAY, or use --shot/--soak for headless runs)\n");
    WindowClose();
    return 1;
  }
  // Only once the game really starts: a failed start creates nothing. A replay run keeps nothing
  // and plays with the default settings.
  if (!o.replay) UseDataFolder(o);
  if (!o.test && !o.replay) {
    // Scripted runs keep the defaults and the window as opened; they never read the settings.
    LoadSettings();
    if (o.noComic) gComic = gComicK = 0;  // the command line wins over the settings file
  }
  if (!o.test && !o.verify) {
    PlaceStartWindow(o);
    if (!TargetSizeFor(gSettings.renderScale, WindowWidth(), WindowHeight(), &targetW, &targetH))
      targetW = 1920, targetH = 1080;
  }
  StartSound(o);
  SetTargetFrameRate(o.test || o.verify ? 0 : 60);
  SetClipPlanes(0.8f, 2600.0f);
  if (!InitRender(targetW, targetH)) {
    std::fprintf(stderr, "gromby: cannot set up rendering: %s\n", PlatformError());
    WindowClose();
    return 1;
  }
  gCam.up = V3(0, 1, 0);
  gCam.fovy = 62;
  if (!o.replay) LoadSave();
  GenMissions();
  ResetGame();
  if (o.test) {
    gGameState = std::strcmp(gScene, "title") == 0 ? GameState::Title : GameState::Playing;
    SceneSetup(gScene);
    gHelpT = 0;
  } else {
    gGameState = GameState::Title;
  }
  if (o.replay && o.reseal) ReplayResealTo(o.reseal);
  if (o.replay) ReplayPlay(replay, o.verify);
  if (o.record && !o.replay) ReplayRecordTo(o.record);
  gBotLog = (o.test && o.soak) ? OpenOutput("bot_log.txt") : nullptr;
  if (o.test && o.soak && !gBotLog) {
    std::fprintf(stderr, "gromby: cannot write the soak log bot_log.txt: %s\n", OutputError(errno));
    PadShutdown();
    WindowClose();
    return 1;
  }
  return -1;
}

bool GameFrame(const RunOpts &o, int *rc) {
  PollInput();
  Heartbeat();
  KeepSaveReady();
  if (WindowCloseRequested() || CaughtSignal()) return false;
  if (gReplayPlaying) {
    int r = PlayReplayFrames(o);
    if (r >= 0) {
      *rc = r;
      return false;
    }
    PresentFrame();
    return true;
  }
  float dt = o.test ? 1.0f / 60.0f : std::fmin(FrameTime(), 0.04f);
  if (!RunFrame(dt)) return false;
  if (gBotLog && std::ferror(gBotLog)) {
    std::fprintf(stderr, "gromby: could not write the soak log bot_log.txt\n");
    *rc = 1;
    return false;
  }
  PresentFrame();
  TrackWindow();
  if (o.test) {
    for (int k = 0; k < o.shotCount && *rc == 0; k++)
      if (o.shots[k] == gFrame && !SaveShot(o.prefix, gFrame)) *rc = 1;
    if (*rc != 0 || gFrame >= o.frameLimit) return false;
    // An autopilot soak is over once its claim is settled.
    if (gAutopilot && gMisEnd != 0 && gMisEndT > 2) return false;
  }
  return true;
}

// The career and settings written at the end of a run that played as the player.
static void KeepThePlayersFiles(const RunOpts &o) {
  if (gDemo) StopDemo();  // quitting during the demo saves the career it had put aside
  if (!o.replay) ReplayStop();  // closed while watching from the board: the player's own career is saved
  if (!o.test && !o.replay) {
    WriteSave();
    SaveSettings();  // the window as the player left it, and every OPTIONS choice
  }
}

static const RunOpts *sRun = nullptr;  // this run's options, for an end that comes from outside

// The display went away under the game (the X server ended). Xlib finds it inside a window
// call, between two frames, so the career is whole: it and the settings are written as at a
// normal end, and the process ends at once without touching the window again.
[[noreturn]] static void EndNow(const char *why) {
  std::fprintf(stderr, "gromby: %s; the career and settings are saved\n", why);
  StopWatchdog();
  ReplayShutdown();
  if (gBotLog) std::fclose(gBotLog);
  if (sRun) KeepThePlayersFiles(*sRun);
  std::fflush(nullptr);
  SysExitNow(1);
}
[[noreturn]] static void DisplayLost() { EndNow("the display was lost"); }
[[noreturn]] static void SessionEnding() { EndNow("the session is ending"); }

// The end of a run: the verify report, the soak log's last lines, the player's career and
// settings written, the window closed. Returns the run's exit status.
static int EndRun(const RunOpts &o, int rc, std::chrono::steady_clock::time_point started) {
  StopWatchdog();
  ReplayShutdown();
  if (o.verify && (rc == 0 || rc == 3)) {
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[200];
    rc = ReplayVerdict(CaughtSignal(), secs, line, sizeof line);
    std::printf("%s\n", line);
  }
  if (gBotLog && gAutopilot) WriteClaimOutcome(gBotLog);
  if (gBotLog && std::fclose(gBotLog) != 0 && rc == 0) {
    std::fprintf(stderr, "gromby: could not write the soak log bot_log.txt\n");
    rc = 1;
  }
  gBotLog = nullptr;
  KeepThePlayersFiles(o);
  PadShutdown();
  WindowClose();
  if (CaughtSignal() && rc == 0) rc = 128 + CaughtSignal();  // ended from outside, not finished
  return rc;
}

// The run started by GameBegin, for the steps after it (a browser's frames come one by one).
static struct {
  RunOpts o;
  Replay replay;
  int rc = 0;
  std::chrono::steady_clock::time_point started;
} sNow;

int GameBegin(int argc, char **argv) {
  SysStartProcess(&argc, &argv);
  RunOpts &o = sNow.o;
  o = ParseArgs(argc, argv);
  int early = EarlyOptions(o, stdout, stderr);  // before SDL: works with no display
  if (early >= 0) return early;
  if (o.error[0]) {
    std::fprintf(stderr, "gromby: %s\n", o.error);
    return 2;
  }
  // A replay that cannot be played stops here, before any window.
  if (o.replay) {
    char why[600];
    if (!ReplayLoadFile(o.replay, sNow.replay, why, sizeof why, o.reseal != nullptr)) {
      std::fprintf(stderr, "gromby: %s\n", why);
      return 2;
    }
  }
  sRun = &o;
  WindowOnDisplayLost(DisplayLost);
  WindowOnSessionEnd(SessionEnding);
  int failed = StartRun(o, sNow.replay);
  if (failed >= 0) return failed;
  sNow.rc = 0;
  sNow.started = std::chrono::steady_clock::now();
  return -1;
}

bool GameStep() { return !gQuit && GameFrame(sNow.o, &sNow.rc); }

int GameFinish() { return EndRun(sNow.o, sNow.rc, sNow.started); }

int GameMain(int argc, char **argv) {
  int begun = GameBegin(argc, argv);
  if (begun >= 0) return begun;
  StartWatchdog();
  while (GameStep()) {
  }
  return GameFinish();
}
