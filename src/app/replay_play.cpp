// Playback: a replay's attempts fed back into the frame loop from their recorded start, each
// frame's checksums compared, with the career the player had put aside until it ends.
#include "app/files.h"
#include "app/replay_file.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cstdio>

// True from ReplayPlay until ReplayStop, so it stays set after the last frame has played. While it
// is set, ReplayFrameEnd goes to PlaybackFrameEnd instead of the recorder, and MayRecord refuses
// new recordings. Within a replayed frame, ReplayScreenEvents must come first, since it restores
// an attempt's start and arms the end-of-frame step; ReplayInput then supplies the recorded input.
bool gReplayPlaying = false;

namespace {

struct Player {
  Replay r;
  bool verify = false;
  size_t seg = 0, frame = 0;
  bool segStart = true;     // the next frame starts segment `seg`
  bool stepping = false;    // a replayed frame is running (not the frame that asked for the replay)
  bool done = false;
  bool paused = false;
  int speed = 1;
  bool quit = false;
  bool diverged = false;
  int divSecond = 0;
  long divFrame = 0;
  long played = 0;
  long compared = 0;        // checksums compared so far
  // Flagged checksums met in this attempt; the recorder flags at most one per frame, when a new
  // whole second is reached.
  int secondInSeg = 0;
  // the game as it was before a playback from the board
  Career career;
  Settings settings;
  bool audio = false, sfxDraws = false;
  // Resealing (a maintainer's tool for a change of rules): the recorded inputs are played under
  // this game's rules and their checksums and results written into a new file instead of compared.
  const char *reseal = nullptr;
  bool resealFailed = false;
} play;

// Valid only while `done` is false: after the last attempt `seg` equals the number of attempts, so
// callers test `done` first.
const ReplayFrame &Cur() { return play.r.segs[play.seg].frames[play.frame]; }

void StartSegment() {
  const ReplayHead &h = play.r.segs[play.seg].head;
  gXP = h.xp;
  gTier = h.tier;
  for (int i = 0; i < STAR_SLOTS; i++) gStars[i] = h.stars[i];
  gSettings.shake = h.shake;
  gSettings.speedEffects = h.speedEffects;
  gSettings.capFlashes = h.capFlashes;
  H.pink = h.pink;
  gSfxDraws = h.sounds;
  // Sound is only ever switched off here, so a player who muted the game stays muted; gSfxDraws
  // carries the recorded state instead.
  if (!h.sounds) gAudio = false;
  gSeed = h.seed;
  gTime = h.time;
  gStateT = h.stateT;
  // The order must match the array in HeadFromGame, because the head stores these as eight unnamed
  // floats.
  float *fx[8] = {&gShake, &gBlur, &gChroma, &gFlash, &gHitstop, &gSlow, &gFovKick, &gCam.fovy};
  for (int i = 0; i < 8; i++) *fx[i] = h.effects[i];
  if (h.start >= 0) {
    StartMission(h.start);
  } else {
    gMis = -1;
    if (h.start == REPLAY_ROAM) StartFreeRoam();
    else { ResetGame(); gGameState = GameState::Playing; }
  }
  CursorRelease();
  play.secondInSeg = 0;
}

// One checksum compared; the first that differs says where.
void Compare(uint32_t want, int second) {
  // Counted before the early return, so the total goes on growing after a divergence.
  play.compared++;
  if (play.diverged || ReplayChecksum() == want) return;
  play.diverged = true;
  play.divSecond = second;
  // Counted from 1 within the current attempt, not across the file: index 119 of the second
  // attempt is reported as frame 120.
  play.divFrame = (long)play.frame + 1;
}

}  // namespace

void PlaybackFrameEnd() {
  // The frame that called ReplayPlay also reaches this hook; without the `stepping` test it would
  // use up the first recorded frame unplayed.
  if (play.done || !play.stepping) return;
  play.stepping = false;
  const ReplayFrame &f = Cur();
  const ReplaySegment &s = play.r.segs[play.seg];
  play.played++;
  if (play.reseal) {
    ReplaySegment &rs = play.r.segs[play.seg];
    // Only frames already flagged get a new sum, so the spacing of the checksums stays as
    // recorded.
    if (f.flags & RF_SUM) { rs.frames[play.frame].sum = ReplayChecksum(); play.compared++; }
    if (play.frame + 1 == rs.frames.size()) {
      ReplayHead &h = rs.head;
      h.finalSum = ReplayChecksum();
      play.compared++;
      // The same rule as in ReplayFinish: a result counts only if the game is still in the claim
      // the attempt started with; free roam gets 0.
      h.result = gMis == h.start && h.start >= 0 ? gMisEnd : 0;
      h.resultStars = 0;
      h.resultTime = 0;
      if (h.result == 1 && gMis >= 0 && gMis < (int)gMissions.size()) {
        h.resultStars = ClaimStars(gMissions[gMis], gMisT, gMoney);
        h.resultTime = gMisT;
      }
    }
    // With two attempts of three frames, index 2 becomes 3, so `frame` returns to 0 and `seg`
    // becomes 1. The next time round `seg` becomes 2, and the new file is written once, after the
    // last attempt.
    if (++play.frame >= rs.frames.size()) {
      play.frame = 0;
      play.segStart = true;
      if (++play.seg >= play.r.segs.size()) {
        play.done = true;
        std::vector<unsigned char> bytes;
        const char *why = nullptr;
        int err = 0;
        play.resealFailed = !EncodeReplay(play.r, bytes) ||
                            !WriteFileSafely(play.reseal, (const char *)bytes.data(), bytes.size(), &why, &err);
        if (play.resealFailed) std::fprintf(stderr, "gromby: could not write %s\n", play.reseal);
      }
    }
    return;
  }
  if (f.flags & RF_SUM) Compare(f.sum, ++play.secondInSeg);
  // The last frame too, so the last part of a second (or an attempt shorter than one) is checked.
  if (play.frame + 1 == s.frames.size()) Compare(s.head.finalSum, play.secondInSeg + ((f.flags & RF_SUM) ? 0 : 1));
  if (++play.frame >= s.frames.size()) {
    play.frame = 0;
    play.segStart = true;
    if (++play.seg >= play.r.segs.size()) play.done = true;
  }
}

// Only the pointer is kept, so the string must outlive the playback.
void ReplayResealTo(const char *path) { play.reseal = path; }
bool ReplayResealFailed() { return play.resealFailed; }

void ReplayPlay(const Replay &r, bool verify) {
  // A replay started during another one must not save again, or the replayed state would overwrite
  // the player's own.
  if (!gReplayPlaying) {
    play.career = TakeCareer();
    play.settings = gSettings;
    play.audio = gAudio;
    play.sfxDraws = gSfxDraws;
  }
  // Closes a running recording while gMis, gMisT and gMoney still describe that attempt; its
  // result is read from them.
  ReplayFinish();
  play.r = r;
  play.verify = verify;
  play.seg = play.frame = 0;
  play.segStart = true;
  play.stepping = false;
  play.done = r.segs.empty();
  play.paused = false;
  play.speed = 1;
  play.quit = false;
  play.diverged = false;
  play.divSecond = 0;
  play.divFrame = 0;
  play.played = 0;
  play.compared = 0;
  gReplayPlaying = true;
}

// Once done there is no current frame to read, so the end screen runs at a fixed step.
float ReplayDt() { return play.done ? 1.0f / 60 : Cur().dt; }
bool ReplayStartFrame() { return gReplayPlaying && !play.done && play.segStart; }
bool ReplayDone() { return play.done; }
long ReplayFramesPlayed() { return play.played; }

void ReplayScreenEvents() {
  if (play.done) return;
  play.stepping = true;
  if (play.segStart) {
    play.segStart = false;
    StartSegment();
  }
  const ReplayFrame &f = Cur();
  for (int i = 0; i < f.evN; i++) ApplyScreenEvent((ReplayEvent)f.ev[i]);
  gShowMap = gGameState == GameState::Playing && (f.flags & RF_MAP);
}

void ReplayInput() {
  if (play.done) return;
  const ReplayFrame &f = Cur();
  In = f.in;
  if (f.lookAbs) {
    camYaw = f.yaw;
    camPitch = f.pitch;
  } else {
    // The same subtraction ReplayNoteInput tested bit for bit, so the angles come out exact: 1.5
    // less a recorded 0.25 gives 1.25.
    camYaw = camYaw - f.yaw;
    camPitch = camPitch - f.pitch;
  }
}

int ReplaySpeed() { return play.paused ? 0 : play.speed; }

void ReplayKeys() {
  if (KeyPressed(Key::Space)) play.paused = !play.paused;
  // Goes 1, 2, 4, 8 and back to 1. Pausing leaves this value alone, so playback resumes at the
  // chosen speed.
  if (KeyPressed(Key::F) || KeyPressed(Key::Right)) play.speed = play.speed >= 8 ? 1 : play.speed * 2;
  if (KeyPressed(Key::Escape)) play.quit = true;
}

bool ReplayQuitAsked() { return play.quit; }

// A second call does nothing. The counters and divergence fields are left as they were, so
// ReplayVerdict can still be asked afterwards.
void ReplayStop() {
  if (!gReplayPlaying) return;
  gReplayPlaying = false;
  PutCareerBack(play.career);
  gSettings = play.settings;
  gAudio = play.audio;
  gSfxDraws = play.sfxDraws;
  play.r = Replay{};
}

bool ReplayDiverged(int *second, long *frame) {
  if (second) *second = play.divSecond;
  if (frame) *frame = play.divFrame;
  return play.diverged;
}

bool ReplayPaused() { return play.paused; }

long ReplayChecksumsCompared() { return play.compared; }

// Returns a code along with the line. The order matters: a divergence is conclusive even in a run
// cut short, so it comes before the signal, where signal 2 gives 130. A replay with no attempts is
// done at once, and the zero-checksum test keeps it from passing as verified.
int ReplayVerdict(int signal, double seconds, char *line, size_t size) {
  if (play.diverged) {
    std::snprintf(line, size, "replay diverged at second %d (frame %ld)", play.divSecond, play.divFrame);
    return 3;
  }
  // Cut short, what was compared proves nothing about the rest.
  if (signal) {
    std::snprintf(line, size, "replay not verified: stopped by signal %d after %ld frames", signal, play.played);
    return 128 + signal;
  }
  if (play.resealFailed) {
    std::snprintf(line, size, "replay not resealed: %s could not be written", play.reseal);
    return 1;
  }
  if (!play.done) {
    std::snprintf(line, size, "replay not verified: stopped after %ld frames", play.played);
    return 1;
  }
  if (play.compared == 0) {
    std::snprintf(line, size, "replay not verified: 0 checksums: nothing verified");
    return 3;
  }
  std::snprintf(line, size, "replay verified: %ld frames, %ld checksums compared, every one matched (%.0f frames a second)",
                play.played, play.compared, seconds > 0 ? play.played / seconds : 0.0);
  return 0;
}

const char *ReplayTagText(char *buf, size_t size) {
  int speed = ReplaySpeed();
  if (ReplayDone()) std::snprintf(buf, size, "REPLAY  -  END");
  else if (speed == 0) std::snprintf(buf, size, "REPLAY  -  PAUSED");
  else if (speed > 1) std::snprintf(buf, size, "REPLAY  x%d", speed);
  else std::snprintf(buf, size, "REPLAY");
  return buf;
}

bool DownloadKeptReplay(int claim) {
  char path[1024];
  if (!KeptReplayPath(claim, path, sizeof path)) return false;
  ReplayWaitForWrites();  // the attempt just finished may be writing this file
  const char *base = SysLastSeparator(path);
  // Room for the seven characters of the prefix and the terminator on top of the longest path.
  char name[sizeof path + 8];
  std::snprintf(name, sizeof name, "gromby_%s", base ? base + 1 : path);
  if (!WindowDownloadFile(path, name)) {
    Banner("DOWNLOAD FAILED", "The browser would not take the file", 2.0f);
    return false;
  }
  Sfx(SFX_POP, 0.6f, 1);
  return true;
}

bool WatchKeptReplay(int claim) {
  char path[1024];
  if (!KeptReplayPath(claim, path, sizeof path)) return false;
  ReplayWaitForWrites();  // the attempt just finished may be writing this file
  Replay r;
  char why[400];
  // A file that fails to load returns before ReplayPlay, so the current game and career are not
  // touched.
  if (!ReplayLoadFile(path, r, why, sizeof why)) {
    std::fprintf(stderr, "gromby: %s\n", why);
    Banner("REPLAY UNREADABLE", "Damaged, or recorded by another version of the game", 2.0f);
    return false;
  }
  ReplayPlay(r, false);
  return true;
}
