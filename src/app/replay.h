// Replays: recording, the file, playback.
#pragma once
#include "hero/hero.h"  // the input snapshot a frame keeps
#include "app/shell.h"  // RunOpts
#include "platform/platform.h"
#include <cstdint>
#include <vector>

// ======================================================================== replays (replay_file.cpp, replay_record.cpp, replay_play.cpp)

// Every normal claim attempt and free-roam session is recorded: its start (generator, clock,
// the career and settings that change play) and per frame exactly what the simulation consumed,
// with a checksum of the game state every second and after the last frame. Playback feeds the
// same frames back.
constexpr int REPLAY_VERSION = 2;   // the file layout (2: the last frame's checksum, the file's CRC-32)
// Raised by hand whenever a change alters how the game plays from the same input: replays of
// another revision are refused instead of silently diverging.
constexpr int RULES_REVISION = 2;
constexpr int REPLAY_ROAM = -1;          // ReplayHead::start: free roam from the title
constexpr int REPLAY_ROAM_RESTART = -2;  // free roam restarted from the pause screen
// Screen-level input during an attempt that changes the simulation or draws from the generator.
enum ReplayEvent : uint8_t {
  EV_PAUSE = 1, EV_RESUME, EV_POP, EV_PINK, EV_HELP_ON, EV_HELP_OFF,
  EV_COMIC_ON, EV_COMIC_OFF, EV_MUTE_ON, EV_MUTE_OFF, EV_LAST = EV_MUTE_OFF
};
constexpr int REPLAY_MAX_EVENTS = 8;     // per frame
constexpr float HELP_SECONDS = 20;       // the controls panel called up again stays this long
// screens.cpp: what such an input changes, noted in the recording; the screens and playback
// both apply it through here.
void ApplyScreenEvent(ReplayEvent ev);
struct ReplayHead {
  int32_t start = REPLAY_ROAM; // claim index 0..9, or REPLAY_ROAM / REPLAY_ROAM_RESTART
  uint32_t seed = 0;           // gSeed just before the attempt's ResetGame
  float time = 0, stateT = 0;  // gTime and gStateT at that moment
  double xp = 0;
  int32_t tier = 0;
  uint8_t stars[16] = {};
  float shake = 1, speedEffects = 1;
  bool capFlashes = false, pink = false;
  bool sounds = false;         // the sounds existed: every Sfx took its draw
  // How it ended: 1 paid, -1 denied, 0 left before the result; stars and claim time when paid.
  int32_t result = 0, resultStars = 0;
  float resultTime = 0;
  uint32_t frames = 0;
  uint32_t finalSum = 0;       // ReplayChecksum after the last frame
  // The screen-effect levels a reset leaves alone (shake, blur, chroma, flash, hit-stop, slow
  // motion, field-of-view kick) and the camera's field of view: a new attempt inherits them.
  float effects[8] = {};
};
enum ReplayFrameFlag : uint8_t { RF_PAUSED = 1, RF_SUM = 2, RF_MAP = 4 };
struct ReplayFrame {
  float dt;
  Input in;              // the merged snapshot (playing frames)
  float yaw, pitch;      // look: subtracted from camYaw/camPitch, or set when lookAbs
  bool lookAbs;
  uint8_t flags;         // ReplayFrameFlag
  uint8_t evN;
  uint8_t ev[REPLAY_MAX_EVENTS];
  uint32_t sum;          // checksum of the state after the frame (RF_SUM)
};
struct ReplaySegment { ReplayHead head; std::vector<ReplayFrame> frames; };
struct Replay {
  uint32_t version = REPLAY_VERSION;
  uint32_t rules = RULES_REVISION;
  char game[16] = "";    // GAME_VERSION of the recording build
  std::vector<ReplaySegment> segs;
};
// Reads a whole replay file. Never crashes, never allocates more than the data justifies; false
// with a reason in `why` for anything that is not a complete replay of a known version.
bool ParseReplay(const unsigned char *data, size_t len, Replay &out, char *why, size_t whySize);
// The file bytes of a replay (zlib-packed frames). False only when packing failed.
bool EncodeReplay(const Replay &r, std::vector<unsigned char> &out);
uint32_t ReplayChecksum();   // hero, money, generator, live cars, foes, shots, standing buildings, boss

extern bool gReplayPlaying;  // a replay drives the frames: no screen keys, saves or recording
// Recording hooks of the frame loop and the screens.
void ReplayAttemptStart(int start);   // just before the attempt's ResetGame (StartMission, ...)
void ReplayNote(int ev);              // a ReplayEvent during an attempt
void ReplayFrameBegin(float dt);
void ReplayNoteInput(float yaw0, float pitch0); // after the snapshot: In, look, map
void ReplayFrameEnd();                // after the camera: commits the frame / checks the checksum
void ReplayFinish();                  // the attempt ended (also at shutdown)
void ReplayShutdown();                // finishes and waits for pending writes
void ReplayWaitForWrites();           // the last attempt's files are written
void ReplayRecordTo(const char *path); // --record FILE
// Playback.
// Also checks the rules revision, unless anyRules (--reseal, which plays it under these rules).
bool ReplayLoadFile(const char *path, Replay &out, char *why, size_t whySize, bool anyRules = false);
void ReplayPlay(const Replay &r, bool verify);  // from its start
float ReplayDt();                     // dt of the next frame
bool ReplayStartFrame();              // the next frame starts a segment (no clock advance)
void ReplayScreenEvents();            // starts a segment when due, then the frame's screen events
void ReplayInput();                   // In and the look of a playing frame
bool ReplayDone();                    // every frame played
int ReplaySpeed();                    // frames per shown frame (1, 2, 4, 8); 0 while paused
void ReplayKeys();                    // SPACE pause, F fast-forward, ESC quit (windowed playback)
bool ReplayQuitAsked();
bool ReplayPaused();
void ReplayStop();                    // playback over: back to the game as it was
bool ReplayDiverged(int *second, long *frame);
long ReplayFramesPlayed();
long ReplayChecksumsCompared();
// The last line of a --verify run (`seconds` it took) and its exit status: 0 only when every
// frame was played and at least one checksum compared, all matching; never 0 after a signal.
int ReplayVerdict(int signal, double seconds, char *line, size_t size);
const char *ReplayTagText(char *buf, size_t size); // "REPLAY", "REPLAY  x4", "... PAUSED", "... END"
// Kept replays of the claims board.
bool KeptReplayPath(int claim, char *out, size_t size); // best, else last; false when none
bool WatchKeptReplay(int claim);      // from the board; false when it cannot be read
bool DownloadKeptReplay(int claim);   // from the board, where the platform offers downloads
// One shown frame of a replay (game.cpp): the frames its speed asks for, or the frame drawn
// again while paused or over. -1 to go on, else the run's exit status.
int PlayReplayFrames(const RunOpts &o);
// --reseal FILE: the replay's inputs played under this game's rules, written to FILE with
// their checksums and results (for kept sessions after a change of rules). Failed: not written.
void ReplayResealTo(const char *path);
bool ReplayResealFailed();
// replay_draw.cpp
void DrawReplayTag();                 // the tag and the keys, clear of the HUD, in the post pass
