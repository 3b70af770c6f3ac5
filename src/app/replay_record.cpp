// Recording: every normal claim attempt and free-roam session into a pool made once, packed
// and written off the frame loop (the kept files of the data folder, and the --record file).
#include "app/replay_file.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

uint32_t FloatBits(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; }

struct Recorder {
  bool on = false;
  ReplayHead head;
  FrameWriter w;
  std::vector<unsigned char> pool;   // REPLAY_RECORD_POOL bytes, made once at the first attempt
  float pendDt = 0;
  ReplayFrame cur{};
  double elapsed = 0;
  long second = 0;
  uint32_t lastSum = 0;              // the state after the last frame kept
  bool warnedFull = false;
} rec;

const char *sRecordPath = nullptr;               // --record FILE
std::vector<std::vector<unsigned char>> sRunSegs; // the packed segments of this run, for --record
uint64_t sRunFrames = 0;                          // their frames
// The file writer of the last attempt. Joined at exit too, so a write still running when the
// program ends finishes its file instead of aborting the program.
struct WriterThread {
  std::thread t;
  ~WriterThread() {
    if (t.joinable()) t.join();
  }
} sWriter;
bool sWarned = false;

void HeadFromGame(ReplayHead &h, int start) {
  h = ReplayHead{};
  h.start = start;
  h.seed = gSeed;
  h.time = gTime;
  h.stateT = gStateT;
  h.xp = gXP;
  h.tier = gTier;
  for (int i = 0; i < STAR_SLOTS; i++) h.stars[i] = (uint8_t)(gStars[i] < 0 ? 0 : gStars[i] > 3 ? 3 : gStars[i]);
  h.shake = gSettings.shake;
  h.speedEffects = gSettings.speedEffects;
  h.capFlashes = gSettings.capFlashes;
  h.pink = H.pink;
  h.sounds = gAudio || gSfxDraws;
  const float fx[8] = {gShake, gBlur, gChroma, gFlash, gHitstop, gSlow, gFovKick, gCam.fovy};
  for (int i = 0; i < 8; i++) h.effects[i] = fx[i];
}

void Warn(const char *what, const char *path, int err) {
  if (sWarned) return;
  sWarned = true;
  std::fprintf(stderr, "gromby: could not write the replay %s (%s); the game goes on without it\n", path,
               err ? std::strerror(err) : what);
}

bool WriteWhole(const char *path, const std::vector<unsigned char> &bytes) {
  const char *why = nullptr;
  int err = 0;
  if (WriteFileSafely(path, (const char *)bytes.data(), bytes.size(), &why, &err)) return true;
  Warn(why ? why : "cannot be written", path, err);
  return false;
}

// The head of a kept replay, or false when there is none (or it cannot be read).
bool ReadHead(const char *path, ReplayHead &h) {
  Replay r;
  char why[120];
  if (!ReplayLoadFile(path, r, why, sizeof why) || r.segs.empty()) return false;
  h = r.segs.back().head;
  return true;
}

bool Better(const ReplayHead &a, const ReplayHead &b) {  // a beats b: more stars, then faster
  if (a.resultStars != b.resultStars) return a.resultStars > b.resultStars;
  return a.resultTime < b.resultTime;
}

// Off the frame loop: the kept files of a finished attempt, and the --record file.
void WriteJob(ReplayHead head, std::vector<unsigned char> raw, std::string folder, std::string record, bool keep) {
  std::vector<unsigned char> seg;
  if (!PackSegment(head, raw.data(), raw.size(), seg)) { Warn("packing failed", "(memory)", 0); return; }
  std::vector<unsigned char> file;
  // A run past what one file may hold keeps what it has.
  if (!record.empty() && sRunFrames + head.frames <= REPLAY_MAX_FRAMES) {
    sRunSegs.push_back(seg);
    sRunFrames += head.frames;
    PackFile(sRunSegs, file);
    WriteWhole(record.c_str(), file);
  }
  if (!keep) return;
  PackFile({seg}, file);
  std::string dir = folder + "replays/";
  if (!MakeFolder(dir.c_str())) { Warn("the folder cannot be made", dir.c_str(), errno); return; }
  char name[64];
  if (head.start >= 0) {
    std::snprintf(name, sizeof name, "claim%02d_last.rpl", head.start + 1);
    WriteWhole((dir + name).c_str(), file);
    if (head.result == 1) {
      std::snprintf(name, sizeof name, "claim%02d_best.rpl", head.start + 1);
      ReplayHead old;
      if (!ReadHead((dir + name).c_str(), old) || old.result != 1 || Better(head, old)) WriteWhole((dir + name).c_str(), file);
    }
  } else {
    WriteWhole((dir + "freeroam_last.rpl").c_str(), file);
  }
}

bool MayRecord() { return !gTestMode && !gDemo && !gReplayPlaying; }

// The frame just ended is kept; false when the attempt cannot hold it (the recording ends).
bool RecordFrame() {
  // OPTIONS opened from the pause screen is still a paused frame: playback stays on the pause
  // screen and takes the menu's sound draws from the events.
  bool optionsOverPause = gGameState == GameState::Options && gOptionsFrom == GameState::Paused;
  if (gGameState != GameState::Playing && gGameState != GameState::Paused && !optionsOverPause) return false;
  // The comfort settings that steady aim are part of the recording's start; one changed on the
  // OPTIONS screen would play back differently, so the recording ends before it takes effect.
  if (gSettings.shake != rec.head.shake || gSettings.speedEffects != rec.head.speedEffects ||
      gSettings.capFlashes != rec.head.capFlashes)
    return false;
  ReplayFrame &f = rec.cur;
  if (gGameState != GameState::Playing) f.flags |= RF_PAUSED;
  rec.elapsed += f.dt;
  uint32_t sum = ReplayChecksum();  // after every frame: any frame may turn out to be the last
  if ((long)rec.elapsed > rec.second) {
    rec.second = (long)rec.elapsed;
    f.flags |= RF_SUM;
    f.sum = sum;
  }
  if (rec.head.frames >= REPLAY_MAX_FRAMES || !EncodeFrame(rec.w, f)) {
    // A session longer than a replay may be keeps its start and stops recording.
    if (!rec.warnedFull) std::fprintf(stderr, "gromby: the replay is full; the rest of this session is not recorded\n");
    rec.warnedFull = true;
    return false;
  }
  rec.head.frames++;
  rec.lastSum = sum;
  return true;
}

}  // namespace

void ReplayRecordTo(const char *path) { sRecordPath = path; }

void ReplayAttemptStart(int start) {
  if (rec.on) ReplayFinish();
  if (!MayRecord()) return;
  if (rec.pool.empty()) rec.pool.resize(REPLAY_RECORD_POOL);  // once, at the first attempt
  rec.on = true;
  HeadFromGame(rec.head, start);
  rec.w = FrameWriter{};
  rec.w.p = rec.pool.data();
  rec.w.cap = rec.pool.size();
  rec.elapsed = 0;
  rec.second = 0;
  rec.lastSum = 0;
  rec.cur = ReplayFrame{};
  rec.cur.dt = rec.pendDt;  // the attempt starts inside this frame
  rec.warnedFull = false;
}

void ReplayNote(int ev) {
  if (!rec.on) return;
  // More than a frame can hold would play back differently: the recording ends before this frame.
  if (rec.cur.evN >= REPLAY_MAX_EVENTS) { ReplayFinish(); return; }
  rec.cur.ev[rec.cur.evN++] = (uint8_t)ev;
}

void ReplayFrameBegin(float dt) {
  rec.pendDt = dt;
  if (!rec.on) return;
  rec.cur = ReplayFrame{};
  rec.cur.dt = dt;
}

void ReplayNoteInput(float yaw0, float pitch0) {
  if (!rec.on) return;
  rec.cur.in = In;
  if (gShowMap) rec.cur.flags |= RF_MAP;
  // The look as the amounts taken off; exact whenever subtracting them gives the new angles
  // back bit for bit (nearly always), else the new angles themselves.
  float dy = yaw0 - camYaw, dp = pitch0 - camPitch;
  if (FloatBits(yaw0 - dy) == FloatBits(camYaw) && FloatBits(pitch0 - dp) == FloatBits(camPitch)) {
    rec.cur.yaw = dy;
    rec.cur.pitch = dp;
  } else {
    rec.cur.lookAbs = true;
    rec.cur.yaw = camYaw;
    rec.cur.pitch = camPitch;
  }
}

void ReplayFrameEnd() {
  if (gReplayPlaying) {
    PlaybackFrameEnd();
    return;
  }
  if (rec.on && !RecordFrame()) ReplayFinish();
}

void ReplayFinish() {
  if (!rec.on) return;
  rec.on = false;
  if (rec.head.frames == 0) return;
  ReplayHead h = rec.head;
  h.finalSum = rec.lastSum;
  h.result = gMis == h.start && h.start >= 0 ? gMisEnd : 0;
  if (h.result == 1 && gMis >= 0 && gMis < (int)gMissions.size()) {
    const Mission &m = gMissions[gMis];
    h.resultStars = ClaimStars(m, gMisT, gMoney);
    h.resultTime = gMisT;
  }
  bool keep = gDataFolder != nullptr;
  if (!keep && !sRecordPath) return;
  ReplayWaitForWrites();  // the previous attempt's files first
  std::vector<unsigned char> raw(rec.pool.begin(), rec.pool.begin() + (long)rec.w.n);
  sWriter.t = std::thread(WriteJob, h, std::move(raw), std::string(gDataFolder ? gDataFolder : ""),
                        std::string(sRecordPath ? sRecordPath : ""), keep);
}

void ReplayWaitForWrites() {
  if (sWriter.t.joinable()) sWriter.t.join();
}

void ReplayShutdown() {
  ReplayFinish();
  ReplayWaitForWrites();
}

bool KeptReplayPath(int claim, char *out, size_t size) {
  if (!gDataFolder || claim < 0 || claim >= 99) return false;
  const char *kinds[2] = {"best", "last"};
  for (const char *k : kinds) {
    std::snprintf(out, size, "%sreplays/claim%02d_%s.rpl", gDataFolder, claim + 1, k);
    if (FileExists(out)) return true;
  }
  return false;
}
