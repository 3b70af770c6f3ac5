// Replays: recording every normal attempt, the file format, and playback.
//
// A replay holds what a run needs to be played again exactly: the generator and clock at the
// attempt's start, the career and settings that change play, and per frame the raw dt, the merged
// control snapshot, the look change and the screen events. Every second of play a checksum of the
// state goes with the frame, so a playback that drifts says where.
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <zlib.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

// Records attempts into a compact frame stream, packs them to files on a worker thread, and feeds
// them back in place of live input. While recording, ReplayFrameBegin clears the current frame,
// ReplayNote and ReplayNoteInput fill it, and ReplayFrameEnd encodes it, until ReplayFinish hands
// the bytes to WriteJob. In playback ReplayScreenEvents, ReplayInput and ReplayFrameEnd run in
// that order for each frame, and ReplayStop puts the player's own state back. The two sides keep
// their state in rec and play, and MayRecord keeps a playback from being recorded.
bool gReplayPlaying = false;

namespace {

// Exactly eight bytes with no terminator, so it is compared with memcmp and never as a string.
const char MAGIC[8] = {'G', 'R', 'O', 'M', 'B', 'Y', 'R', 'P'};
// Bounds a file may claim; anything above is refused before a byte is allocated for it.
constexpr uint32_t MAX_SEGMENTS = 4096;
constexpr uint32_t MAX_RAW = 32u << 20;           // unpacked frame bytes of one segment
constexpr uint32_t MAX_FRAMES = 1500000;          // about seven hours at 60 frames a second
constexpr size_t MAX_FILE = 64u << 20;
// Kept below MAX_RAW, so an attempt that fills the whole pool still passes the size check when it
// is loaded.
constexpr size_t RECORD_POOL = 12u << 20;         // unpacked frame bytes one attempt may fill

// Frame byte stream: a flag byte, then the parts it announces.
enum : uint8_t {
  F_DT = 1,        // a new dt (4 bytes); else the previous one
  F_IN = 2,        // a new snapshot (2 + 4 + 4 bytes); else the previous one
  F_LOOK = 4,      // look change (2 floats)
  F_LOOK_ABS = 8,  // with F_LOOK: the look is the new yaw and pitch
  F_EV = 16,       // events: a count byte and the events
  F_PAUSED = 32,
  F_SUM = 64,      // a checksum (4 bytes)
  // All eight bits of the flag byte are now taken; another flag needs a wider field and a new
  // format version.
  F_MAP = 128,
};

// Floats are compared and stored as bits, so 0 and -0 stay distinct and playback gets exactly the
// recorded value.
uint32_t FloatBits(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; }
float BitsFloat(uint32_t u) { float f; std::memcpy(&f, &u, 4); return f; }

// ---- little-endian writing and bounded reading
struct Out {
  // A reference, not a copy: the writer must not outlive the vector it appends to.
  std::vector<unsigned char> &v;
  void u8(uint8_t x) { v.push_back(x); }
  void u16(uint16_t x) { u8((uint8_t)x); u8((uint8_t)(x >> 8)); }
  // Low byte first on any machine: 0x01020304 is written as 04 03 02 01.
  void u32(uint32_t x) { for (int i = 0; i < 4; i++) u8((uint8_t)(x >> (8 * i))); }
  void u64(uint64_t x) { for (int i = 0; i < 8; i++) u8((uint8_t)(x >> (8 * i))); }
  void f32(float f) { u32(FloatBits(f)); }
  void f64(double d) { uint64_t u; std::memcpy(&u, &d, 8); u64(u); }
  void bytes(const void *p, size_t n) { v.insert(v.end(), (const unsigned char *)p, (const unsigned char *)p + n); }
};
// A bounded reader whose failure sticks: after one short read, ok stays false and later reads give
// 0. Callers can therefore read a whole group of fields and test ok once at the end.
struct In8 {
  const unsigned char *p;
  size_t n, at = 0;
  bool ok = true;
  // Comparing with n - at instead of at + k cannot overflow, as long as at never passes n; code
  // that moves at by hand must check the length first.
  bool need(size_t k) { if (!ok || n - at < k) ok = false; return ok; }
  uint8_t u8() { return need(1) ? p[at++] : 0; }
  // The low byte is read in its own statement because the order of two reads inside one expression
  // is not fixed.
  uint16_t u16() { uint16_t a = u8(); return (uint16_t)(a | (u8() << 8)); }
  uint32_t u32() { uint32_t r = 0; for (int i = 0; i < 4; i++) r |= (uint32_t)u8() << (8 * i); return r; }
  uint64_t u64() { uint64_t r = 0; for (int i = 0; i < 8; i++) r |= (uint64_t)u8() << (8 * i); return r; }
  float f32() { return BitsFloat(u32()); }
  double f64() { uint64_t u = u64(); double d; std::memcpy(&d, &u, 8); return d; }
};

// A control's bit number is its place in this table, which makes the order part of the file
// format. EncodeFrame passes false for map, since the map travels as F_MAP.
uint16_t Buttons(const Input &in, bool map) {
  bool b[12] = {in.sprint, in.jumpHeld, in.jumpPressed, in.jumpReleased, in.punch, in.clap,
                in.grab,   in.rip,      in.rage,        in.beam,         map,      false};
  uint16_t r = 0;
  for (int i = 0; i < 12; i++) r |= (uint16_t)(b[i] ? 1u << i : 0u);
  return r;
}
void SetButtons(Input &in, uint16_t r) {
  // The same order as the first ten entries in Buttons; changing one without the other would swap
  // controls in playback.
  bool *b[10] = {&in.sprint, &in.jumpHeld, &in.jumpPressed, &in.jumpReleased, &in.punch,
                 &in.clap,   &in.grab,     &in.rip,         &in.rage,        &in.beam};
  for (int i = 0; i < 10; i++) *b[i] = (r >> i) & 1u;
}

// A caller that wants no reason may pass null or size 0.
void Say(char *why, size_t size, const char *text) {
  if (why && size) std::snprintf(why, size, "%s", text);
}

// ---- the frame stream of one attempt
struct Writer {
  // Borrowed memory: the recorder's pool, or the local buffer in EncodeReplay.
  unsigned char *p = nullptr;
  size_t cap = 0, n = 0;
  bool full = false;
  float lastDt = 0;
  uint16_t lastButtons = 0;
  float lastX = 0, lastZ = 0;
  // Makes the first frame carry its dt and controls, since there is no earlier frame to repeat.
  bool first = true;
  void put(const void *src, size_t k) {
    // A piece goes in whole or not at all, and full then stays set, so a smaller piece after it
    // cannot slip in and leave a gap.
    if (full || cap - n < k) { full = true; return; }
    std::memcpy(p + n, src, k);
    n += k;
  }
  void u32(uint32_t x) { unsigned char b[4] = {(unsigned char)x, (unsigned char)(x >> 8), (unsigned char)(x >> 16), (unsigned char)(x >> 24)}; put(b, 4); }
};

// Appends one frame; false when the pool is full (the frame is not kept).
bool EncodeFrame(Writer &w, const ReplayFrame &f) {
  uint8_t flags = 0;
  bool map = (f.flags & RF_MAP) != 0;
  uint16_t buttons = Buttons(f.in, false);
  // dt and controls are written when they differ from the previous frame. A frame that repeats
  // both, with no look, events or checksum, costs one byte; a first frame with just these parts
  // costs 1 + 4 + 10 = 15.
  bool dtNew = w.first || FloatBits(f.dt) != FloatBits(w.lastDt);
  bool inNew = w.first || buttons != w.lastButtons || FloatBits(f.in.moveX) != FloatBits(w.lastX) ||
               FloatBits(f.in.moveZ) != FloatBits(w.lastZ);
  // An absolute look is written even when both angles are 0, because there 0 is a direction and
  // not "no change".
  bool look = f.lookAbs || FloatBits(f.yaw) != 0 || FloatBits(f.pitch) != 0;
  if (dtNew) flags |= F_DT;
  if (inNew) flags |= F_IN;
  if (look) flags |= F_LOOK | (f.lookAbs ? F_LOOK_ABS : 0);
  if (f.evN) flags |= F_EV;
  if (f.flags & RF_PAUSED) flags |= F_PAUSED;
  if (f.flags & RF_SUM) flags |= F_SUM;
  if (map) flags |= F_MAP;
  size_t before = w.n;
  // The parts follow in a fixed order (dt, controls, look, events, checksum) that DecodeFrames
  // reads back; nothing in the stream names them apart from the flags.
  w.put(&flags, 1);
  if (dtNew) w.u32(FloatBits(f.dt));
  if (inNew) {
    unsigned char b[2] = {(unsigned char)buttons, (unsigned char)(buttons >> 8)};
    w.put(b, 2);
    w.u32(FloatBits(f.in.moveX));
    w.u32(FloatBits(f.in.moveZ));
  }
  if (look) { w.u32(FloatBits(f.yaw)); w.u32(FloatBits(f.pitch)); }
  if (f.evN) { w.put(&f.evN, 1); w.put(f.ev, f.evN); }
  if (f.flags & RF_SUM) w.u32(f.sum);
  // Drops the half-written frame, so the stream ends on a frame boundary and what was recorded
  // before still decodes.
  if (w.full) { w.n = before; return false; }
  // The "previous" values move on after the frame is safely in. Otherwise the next frame would be
  // compared with one the reader never sees.
  w.first = false;
  w.lastDt = f.dt;
  w.lastButtons = buttons;
  w.lastX = f.in.moveX;
  w.lastZ = f.in.moveZ;
  return true;
}

bool DecodeFrames(const unsigned char *p, size_t n, uint32_t count, std::vector<ReplayFrame> &out, char *why, size_t ws) {
  In8 r{p, n};
  ReplayFrame prev{};
  for (uint32_t k = 0; k < count; k++) {
    // Starting from the previous frame carries dt and controls over; look, events and checksum
    // belong to a single frame and are cleared.
    ReplayFrame f = prev;
    f.yaw = f.pitch = 0;
    f.lookAbs = false;
    f.evN = 0;
    f.sum = 0;
    uint8_t flags = r.u8();
    if (!r.ok) break;
    // The first frame has nothing real to inherit, just the zeroed prev.
    if (k == 0 && !(flags & F_DT && flags & F_IN)) { Say(why, ws, "the first frame does not say its step and controls"); return false; }
    if ((flags & F_LOOK_ABS) && !(flags & F_LOOK)) { Say(why, ws, "a frame has an unknown flag"); return false; }
    if (flags & F_DT) {
      f.dt = r.f32();
      // Written as a negated range so that NaN, which fails both comparisons, is refused too.
      if (!(f.dt >= 0 && f.dt <= 1)) { Say(why, ws, "a frame step is not a time step (0 to 1 s)"); return false; }
    }
    if (flags & F_IN) {
      uint16_t b = r.u16();
      // Ten controls use bits 0 to 9, so a value such as 0x0400 is refused.
      if (b >> 10) { Say(why, ws, "a frame's controls have unknown bits"); return false; }
      SetButtons(f.in, b);
      f.in.moveX = r.f32();
      f.in.moveZ = r.f32();
      if (!(std::fabs(f.in.moveX) <= 1 && std::fabs(f.in.moveZ) <= 1)) { Say(why, ws, "a frame's movement is outside -1..1"); return false; }
    }
    if (flags & F_LOOK) {
      f.yaw = r.f32();
      f.pitch = r.f32();
      f.lookAbs = (flags & F_LOOK_ABS) != 0;
      if (!std::isfinite(f.yaw) || !std::isfinite(f.pitch)) { Say(why, ws, "a frame's look is not a number"); return false; }
    }
    if (flags & F_EV) {
      f.evN = r.u8();
      // r.ok comes first so that a stream cut off here is reported as ending early and not as a
      // bad count. A zero count is refused because the encoder sets F_EV just when there are
      // events.
      if (r.ok && (f.evN == 0 || f.evN > REPLAY_MAX_EVENTS)) { Say(why, ws, "a frame has too many screen events"); return false; }
      for (int i = 0; i < f.evN && r.ok; i++) {
        f.ev[i] = r.u8();
        if (r.ok && (f.ev[i] == 0 || f.ev[i] > EV_LAST)) { Say(why, ws, "a frame has an unknown screen event"); return false; }
      }
    }
    // The file's bits and the RF_ bits in memory are separate sets, so they are translated one by
    // one.
    f.flags = (uint8_t)(((flags & F_PAUSED) ? RF_PAUSED : 0) | ((flags & F_SUM) ? RF_SUM : 0) | ((flags & F_MAP) ? RF_MAP : 0));
    if (flags & F_SUM) f.sum = r.u32();
    if (!r.ok) break;
    out.push_back(f);
    prev = f;
  }
  if (!r.ok) { Say(why, ws, "the frames end early"); return false; }
  // The declared frame count must use up the bytes exactly; leftovers mean the count and the data
  // disagree.
  if (r.at != n) { Say(why, ws, "data follows the last frame"); return false; }
  return true;
}

// The fields have no names or lengths in the file, so the order and widths here must match GetHead
// exactly. A change to either needs a change to both and to the format version.
void PutHead(Out &o, const ReplayHead &h) {
  o.u32((uint32_t)h.start);
  o.u32(h.seed);
  o.f32(h.time);
  o.f32(h.stateT);
  o.f64(h.xp);
  o.u32((uint32_t)h.tier);
  o.bytes(h.stars, 16);
  o.f32(h.shake);
  o.f32(h.speedEffects);
  // Three switches share one byte: pink and sounds without capFlashes gives 2 + 4 = 6. GetHead
  // refuses the upper five bits.
  o.u8((uint8_t)((h.capFlashes ? 1 : 0) | (h.pink ? 2 : 0) | (h.sounds ? 4 : 0)));
  o.u32((uint32_t)h.result);
  o.u32((uint32_t)h.resultStars);
  o.f32(h.resultTime);
  o.u32(h.frames);
  for (float e : h.effects) o.f32(e);
}

bool GetHead(In8 &r, ReplayHead &h, char *why, size_t ws) {
  h.start = (int32_t)r.u32();
  h.seed = r.u32();
  h.time = r.f32();
  h.stateT = r.f32();
  h.xp = r.f64();
  h.tier = (int32_t)r.u32();
  for (auto &s : h.stars) s = r.u8();
  h.shake = r.f32();
  h.speedEffects = r.f32();
  uint8_t b = r.u8();
  h.capFlashes = b & 1;
  h.pink = b & 2;
  h.sounds = b & 4;
  h.result = (int32_t)r.u32();
  h.resultStars = (int32_t)r.u32();
  h.resultTime = r.f32();
  h.frames = r.u32();
  bool finite = true;
  for (float &e : h.effects) {
    e = r.f32();
    // Collected instead of returning at once, so the loop reads all effects and a short file is
    // reported as such first.
    finite = finite && std::isfinite(e);
  }
  // Must come before the value checks: a short read yields zeros, which would otherwise be blamed
  // on the seed or the frame count.
  if (!r.ok) { Say(why, ws, "the file ends inside an attempt's header"); return false; }
  // 0 to 9 are claims; the negative values down to REPLAY_ROAM_RESTART are free roam starts.
  if (h.start < REPLAY_ROAM_RESTART || h.start >= 10) { Say(why, ws, "the attempt starts neither a claim nor free roam"); return false; }
  if (b >> 3) { Say(why, ws, "an attempt's header has unknown flags"); return false; }
  if (h.seed == 0) { Say(why, ws, "the generator state is 0"); return false; }
  if (!std::isfinite(h.time) || !std::isfinite(h.stateT) || !std::isfinite(h.xp) || h.xp < 0 ||
      !finite || !std::isfinite(h.shake) || !std::isfinite(h.speedEffects) || !std::isfinite(h.resultTime)) {
    Say(why, ws, "an attempt's header holds a number that is not finite"); return false;
  }
  if (h.tier < 0 || h.tier > 5) { Say(why, ws, "the tier is outside 0..5"); return false; }
  for (auto s : h.stars) if (s > 3) { Say(why, ws, "a star count is above 3"); return false; }
  // Zero frames is refused because playback looks up frame 0 of a segment as soon as it starts.
  if (h.frames == 0 || h.frames > MAX_FRAMES) { Say(why, ws, "an attempt's frame count is 0 or too large"); return false; }
  return true;
}

// ---- recording
struct Recorder {
  bool on = false;
  ReplayHead head;
  Writer w;
  std::vector<unsigned char> pool;   // RECORD_POOL bytes, made once at the first attempt
  // The latest frame step, kept even while nothing is recorded, for an attempt that starts in the
  // middle of a frame.
  float pendDt = 0;
  ReplayFrame cur{};
  double elapsed = 0;
  // The last whole second that has been given a checksum.
  long second = 0;
  bool warnedFull = false;
} rec;

const char *sRecordPath = nullptr;               // --record FILE
// Just WriteJob touches this, and ReplayFinish joins the previous job before starting another, so
// no two jobs use it at once.
std::vector<std::vector<unsigned char>> sRunSegs; // the packed segments of this run, for --record
// The file writer of the last attempt. Joined at exit too, so a write still running when the
// program ends finishes its file instead of aborting the program.
struct WriterThread {
  // sWriter is declared after sRunSegs and so is destroyed, and joined, before it; a job still
  // running at exit can use the list.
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
  // Clamped to 0..3 because GetHead refuses a star count above 3: -1 becomes 0 and 5 becomes 3.
  for (int i = 0; i < 16; i++) h.stars[i] = (uint8_t)(gStars[i] < 0 ? 0 : gStars[i] > 3 ? 3 : gStars[i]);
  h.shake = gSettings.shake;
  h.speedEffects = gSettings.speedEffects;
  h.capFlashes = gSettings.capFlashes;
  h.pink = H.pink;
  h.sounds = gAudio || gSfxDraws;
  // StartSegment writes these back by position, so both lists must keep the same order.
  const float fx[8] = {gShake, gBlur, gChroma, gFlash, gHitstop, gSlow, gFovKick, gCam.fovy};
  for (int i = 0; i < 8; i++) h.effects[i] = fx[i];
}

// The packed form of one segment: head, then the zlib stream of its frames.
bool PackSegment(const ReplayHead &h, const unsigned char *raw, size_t n, std::vector<unsigned char> &out) {
  Out o{out};
  PutHead(o, h);
  // compressBound gives the worst case, so compress2 cannot run out of room even on data that does
  // not shrink.
  uLongf packed = compressBound((uLong)n);
  // at marks the two size fields: the unpacked size at at, the packed size at at + 4 and the zlib
  // stream from at + 8.
  size_t at = out.size();
  o.u32((uint32_t)n);
  o.u32(0);  // packed size, below
  out.resize(out.size() + packed);
  if (compress2(out.data() + at + 8, &packed, raw, (uLong)n, 9) != Z_OK) return false;
  out.resize(at + 8 + packed);
  // The packed size is known only now, so it is written over the placeholder, low byte first.
  for (int i = 0; i < 4; i++) out[at + 4 + i] = (unsigned char)(packed >> (8 * i));
  return true;
}

void FileHeader(std::vector<unsigned char> &out, uint32_t segs) {
  Out o{out};
  o.bytes(MAGIC, 8);
  o.u32(REPLAY_VERSION);
  o.u32(RULES_REVISION);
  char game[16] = {};
  // A longer version string is cut to 15 characters and a terminator; the zeroed array makes the
  // rest of the field predictable.
  std::snprintf(game, sizeof game, "%s", GAME_VERSION);
  o.bytes(game, 16);
  o.u32(segs);
}

void Warn(const char *what, const char *path, int err) {
  // One message per run of the program: if writing fails for one attempt it would likely fail for
  // the next as well.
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
  // ReplayLoadFile also refuses another rules revision, so a best replay from older rules counts
  // as absent and the next win replaces it.
  if (!ReplayLoadFile(path, r, why, sizeof why) || r.segs.empty()) return false;
  h = r.segs.back().head;
  return true;
}

bool Better(const ReplayHead &a, const ReplayHead &b) {  // a beats b: more stars, then faster
  // Stars come before time: 3 stars in 90 s beats 2 stars in 40 s. With equal stars and equal time
  // neither beats the other, so the kept file stays.
  if (a.resultStars != b.resultStars) return a.resultStars > b.resultStars;
  return a.resultTime < b.resultTime;
}

// Off the frame loop: the kept files of a finished attempt, and the --record file.
void WriteJob(ReplayHead head, std::vector<unsigned char> raw, std::string folder, std::string record, bool keep) {
  // The arguments are the job's own copies, because the game goes on with the next attempt and
  // reuses the pool while this runs.
  std::vector<unsigned char> seg;
  if (!PackSegment(head, raw.data(), raw.size(), seg)) { Warn("packing failed", "(memory)", 0); return; }
  if (!record.empty()) {
    sRunSegs.push_back(seg);
    std::vector<unsigned char> file;
    // The --record file is rebuilt whole after each attempt, so it holds a complete replay of the
    // run so far with the right segment count.
    FileHeader(file, (uint32_t)sRunSegs.size());
    for (auto &s : sRunSegs) file.insert(file.end(), s.begin(), s.end());
    WriteWhole(record.c_str(), file);
  }
  if (!keep) return;
  std::vector<unsigned char> file;
  FileHeader(file, 1);
  file.insert(file.end(), seg.begin(), seg.end());
  std::string dir = folder + "replays/";
  if (!MakeFolder(dir.c_str())) { Warn("the folder cannot be made", dir.c_str(), errno); return; }
  char name[64];
  if (head.start >= 0) {
    // File numbers start at 1: head.start 0 writes claim01_last.rpl. KeptReplayPath builds the
    // same names.
    std::snprintf(name, sizeof name, "claim%02d_last.rpl", head.start + 1);
    WriteWhole((dir + name).c_str(), file);
    if (head.result == 1) {
      std::snprintf(name, sizeof name, "claim%02d_best.rpl", head.start + 1);
      ReplayHead old;
      // The best file is replaced when there is no readable one, when the one there is not a win,
      // or when this attempt beats it.
      if (!ReadHead((dir + name).c_str(), old) || old.result != 1 || Better(head, old)) WriteWhole((dir + name).c_str(), file);
    }
  } else {
    WriteWhole((dir + "freeroam_last.rpl").c_str(), file);
  }
}

bool MayRecord() { return !gTestMode && !gDemo && !gReplayPlaying; }

// ---- playback
struct Player {
  Replay r;
  bool verify = false;
  // The frame to be played next; ReplayFrameEnd moves both on.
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
  // Counts the checksums met in this segment, which gives the second to report when playback
  // drifts.
  int secondInSeg = 0;
  // the game as it was before a playback from the board
  double xp = 0;
  // Filled by ReplayPlay and put back by ReplayStop, because StartSegment overwrites the live
  // career and settings.
  int tier = 0;
  int stars[16] = {};
  Settings settings;
  bool pink = false, audio = false, sfxDraws = false;
} play;

// Valid only while play.done is false; callers test that first, as past the last frame seg is out
// of range.
const ReplayFrame &Cur() { return play.r.segs[play.seg].frames[play.frame]; }

void StartSegment() {
  const ReplayHead &h = play.r.segs[play.seg].head;
  // Career, settings, generator and clock go in before the mission or free roam starts, so that
  // anything the start reads or draws matches the recorded attempt.
  gXP = h.xp;
  gTier = h.tier;
  for (int i = 0; i < 16; i++) gStars[i] = h.stars[i];
  gSettings.shake = h.shake;
  gSettings.speedEffects = h.speedEffects;
  gSettings.capFlashes = h.capFlashes;
  H.pink = h.pink;
  gSfxDraws = h.sounds;
  // Sound is switched off for a silent recording but never on: on a machine without audio,
  // gSfxDraws alone follows the recording.
  if (!h.sounds) gAudio = false;
  gSeed = h.seed;
  gTime = h.time;
  gStateT = h.stateT;
  float *fx[8] = {&gShake, &gBlur, &gChroma, &gFlash, &gHitstop, &gSlow, &gFovKick, &gCam.fovy};
  for (int i = 0; i < 8; i++) *fx[i] = h.effects[i];
  if (h.start >= 0) {
    StartMission(h.start);
  } else {
    gMis = -1;
    if (h.start == REPLAY_ROAM) StartFreeRoam();
    else { ResetGame(); gGameState = GameState::Playing; }
  }
  // Runs after either kind of start, so a replayed attempt does not keep hold of the cursor.
  CursorRelease();
  play.secondInSeg = 0;
}

}  // namespace

// ======================================================================== file format

bool EncodeReplay(const Replay &r, std::vector<unsigned char> &out) {
  // Any previous content of out is dropped; after a false return it may hold a header and some
  // segments and must not be used.
  out.clear();
  FileHeader(out, (uint32_t)r.segs.size());
  for (const ReplaySegment &s : r.segs) {
    std::vector<unsigned char> raw(RECORD_POOL);
    Writer w;
    w.p = raw.data();
    w.cap = raw.size();
    for (const ReplayFrame &f : s.frames)
      if (!EncodeFrame(w, f)) return false;
    ReplayHead h = s.head;
    // The count comes from the frames really encoded and not from the head, since the reader
    // checks it against the data.
    h.frames = (uint32_t)s.frames.size();
    std::vector<unsigned char> seg;
    if (!PackSegment(h, raw.data(), w.n, seg)) return false;
    out.insert(out.end(), seg.begin(), seg.end());
  }
  return true;
}

bool ParseReplay(const unsigned char *data, size_t len, Replay &out, char *why, size_t whySize) {
  out = Replay{};
  Say(why, whySize, "");
  // Null data is treated as an empty file, so the length test below fails before memcmp looks at
  // the pointer.
  if (!data) len = 0;
  In8 r{data, len};
  if (len < 8 || std::memcmp(data, MAGIC, 8) != 0) { Say(why, whySize, "not a GROMBY replay (wrong tag)"); return false; }
  r.at = 8;
  out.version = r.u32();
  out.rules = r.u32();
  for (int i = 0; i < 16; i++) out.game[i] = (char)r.u8();
  uint32_t segs = r.u32();
  if (!r.ok) { Say(why, whySize, "the file ends inside its header"); return false; }
  // The text comes from the file and may lack a terminator; it is printed later with %s.
  out.game[15] = 0;
  if (out.version > REPLAY_VERSION) {
    std::snprintf(why, whySize, "replay format %u is newer than this game's (%d)", out.version, REPLAY_VERSION);
    return false;
  }
  if (out.version < 1) { Say(why, whySize, "replay format 0 does not exist"); return false; }
  if (segs == 0 || segs > MAX_SEGMENTS) { Say(why, whySize, "the number of attempts is 0 or too large"); return false; }
  // Each segment takes at least its header and sizes; a count the file cannot hold is refused first.
  if (segs > len / 100) { Say(why, whySize, "the header claims more attempts than the file holds"); return false; }
  out.segs.reserve(segs);
  std::vector<unsigned char> raw;
  for (uint32_t s = 0; s < segs; s++) {
    ReplaySegment seg;
    if (!GetHead(r, seg.head, why, whySize)) return false;
    // Two separate initialisers run left to right, so the unpacked size is read first, as
    // PackSegment wrote it.
    uint32_t rawN = r.u32(), packedN = r.u32();
    if (!r.ok) { Say(why, whySize, "the file ends inside an attempt's header"); return false; }
    // Checked before uncompress is given the pointer and length; r.at is never past len, so the
    // subtraction cannot wrap.
    if (packedN > len - r.at) { Say(why, whySize, "an attempt claims more data than the file holds"); return false; }
    // zlib cannot expand more than about 1032 to 1: a larger claim is a lie about the data.
    if (rawN == 0 || rawN > MAX_RAW || rawN / 1032 > packedN) { Say(why, whySize, "an attempt's frame data has an impossible size"); return false; }
    // Each frame takes at least its flag byte, so 100 bytes can hold no more than 100 frames. This
    // also limits the reserve below.
    if (seg.head.frames > rawN) { Say(why, whySize, "an attempt claims more frames than its data holds"); return false; }
    raw.resize(rawN);
    // zlib takes the room available in got and leaves the size produced there; a stream that
    // unpacks to less than claimed is refused.
    uLongf got = rawN;
    int z = uncompress(raw.data(), &got, data + r.at, packedN);
    if (z != Z_OK || got != rawN) { Say(why, whySize, "an attempt's frame data is damaged"); return false; }
    // In8 did not read these bytes itself, so its position is moved past them to the next
    // segment's head.
    r.at += packedN;
    seg.frames.reserve(seg.head.frames);
    if (!DecodeFrames(raw.data(), rawN, seg.head.frames, seg.frames, why, whySize)) return false;
    out.segs.push_back(std::move(seg));
  }
  if (r.at != len) { Say(why, whySize, "data follows the end of the replay"); return false; }
  return true;
}

bool ReplayLoadFile(const char *path, Replay &out, char *why, size_t whySize) {
  std::FILE *f = std::fopen(path, "rb");
  if (!f) { std::snprintf(why, whySize, "cannot open %s: %s", path, std::strerror(errno)); return false; }
  std::vector<unsigned char> data;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before each block is appended, so the vector never holds more than MAX_FILE bytes
    // whatever the file's length.
    if (data.size() + n > MAX_FILE) { std::fclose(f); std::snprintf(why, whySize, "%s is too large for a replay", path); return false; }
    data.insert(data.end(), buf, buf + n);
  }
  // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
  // before the file is closed.
  bool err = std::ferror(f);
  std::fclose(f);
  if (err) { std::snprintf(why, whySize, "cannot read %s", path); return false; }
  // A buffer of its own, because snprintf may not read its arguments from the buffer it is writing
  // to.
  char inner[160];
  if (!ParseReplay(data.data(), data.size(), out, inner, sizeof inner)) {
    std::snprintf(why, whySize, "%s is not a readable replay: %s", path, inner);
    return false;
  }
  // The format may be older, but the rules revision must match exactly: the same inputs under
  // other rules would give a different run.
  if (out.rules != (uint32_t)RULES_REVISION) {
    std::snprintf(why, whySize, "%s was recorded under rules revision %u (game %s); this game plays rules revision %d (game %s)",
                  path, out.rules, out.game, RULES_REVISION, GAME_VERSION);
    return false;
  }
  return true;
}

uint32_t ReplayChecksum() {
  // 32-bit FNV-1a, carried through all the mix calls. The order and the types are part of the
  // result, so changing any of them makes the checksums in existing replays disagree.
  uint32_t h = 2166136261u;
  auto mix = [&h](const void *p, size_t n) {
    const unsigned char *b = (const unsigned char *)p;
    for (size_t i = 0; i < n; i++) { h ^= b[i]; h *= 16777619u; }
  };
  // Copied to a plain float array so that no padding bytes, whose values are not fixed, enter the
  // hash.
  float hero[8] = {H.pos.x, H.pos.y, H.pos.z, H.vel.x, H.vel.y, H.vel.z, H.hp, H.rage};
  mix(hero, sizeof hero);
  mix(&gMoney, sizeof gMoney);
  mix(&gSeed, sizeof gSeed);
  // Cars, foes, shots and buildings enter as counts, so a drift in one car's position shows here
  // when it changes a count, the generator or one of the hashed values.
  int32_t counts[5] = {};
  for (const Car &c : gCars) counts[0] += c.alive;
  for (const Foe &f : gFoes) counts[1] += f.alive;
  for (const Shot &s : gShots) counts[2] += s.alive;
  for (const Building &b : gB) counts[3] += b.state == 0;
  counts[4] = B.alive;
  mix(counts, sizeof counts);
  float boss[4] = {B.hp, B.pos.x, B.pos.y, B.pos.z};
  mix(boss, sizeof boss);
  return h;
}

// ======================================================================== recording

void ReplayRecordTo(const char *path) { sRecordPath = path; }

void ReplayAttemptStart(int start) {
  // A restart comes here with the old attempt still open; it has to be finished before its pool
  // and head are reused.
  if (rec.on) ReplayFinish();
  if (!MayRecord()) return;
  if (rec.pool.empty()) rec.pool.resize(RECORD_POOL);  // once, at the first attempt
  rec.on = true;
  HeadFromGame(rec.head, start);
  // A new Writer has first set, so the attempt's first frame stands on its own and repeats nothing
  // from the last attempt.
  rec.w = Writer{};
  rec.w.p = rec.pool.data();
  rec.w.cap = rec.pool.size();
  rec.elapsed = 0;
  rec.second = 0;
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
  // Stored before the test below, as ReplayAttemptStart needs it when recording begins later in
  // this same frame.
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
  // Tests the very subtraction ReplayInput will do. From 1.0 to 0.75 the difference 0.25 gives
  // 0.75 back exactly and is stored; where rounding misses by even one bit, the new angles are
  // stored instead.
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
    // stepping is set by ReplayScreenEvents, so the frame in which the replay was asked for does
    // not use up a recorded one.
    if (play.done || !play.stepping) return;
    play.stepping = false;
    const ReplayFrame &f = Cur();
    play.played++;
    if (f.flags & RF_SUM) {
      play.secondInSeg++;
      // The first mismatch is the one kept: after it the runs differ anyway and later ones say
      // nothing about the cause.
      if (!play.diverged && ReplayChecksum() != f.sum) {
        play.diverged = true;
        play.divSecond = play.secondInSeg;
        // Counted from 1 and within the segment, like the second beside it.
        play.divFrame = (long)play.frame + 1;
      }
    }
    // At the end of a segment playback goes to frame 0 of the next and asks for a fresh start;
    // after the last one it is done.
    if (++play.frame >= play.r.segs[play.seg].frames.size()) {
      play.frame = 0;
      play.segStart = true;
      if (++play.seg >= play.r.segs.size()) play.done = true;
    }
    return;
  }
  if (!rec.on) return;
  // OPTIONS opened from the pause screen is still a paused frame: playback stays on the pause
  // screen and takes the menu's sound draws from the events.
  bool optionsOverPause = gGameState == GameState::Options && gOptionsFrom == GameState::Paused;
  // Leaving play for any other screen ends the attempt, and the frame that left is not part of it.
  if (gGameState != GameState::Playing && gGameState != GameState::Paused && !optionsOverPause) { ReplayFinish(); return; }
  // The comfort settings that steady aim are part of the recording's start; one changed on the
  // OPTIONS screen would play back differently, so the recording ends before it takes effect.
  if (gSettings.shake != rec.head.shake || gSettings.speedEffects != rec.head.speedEffects ||
      gSettings.capFlashes != rec.head.capFlashes) {
    ReplayFinish();
    return;
  }
  ReplayFrame &f = rec.cur;
  if (gGameState != GameState::Playing) f.flags |= RF_PAUSED;
  rec.elapsed += f.dt;
  // Going from 0.99 to 1.01 s crosses a whole second, so that frame carries a checksum. A frame
  // gets one at most, and paused frames count toward the time too.
  if ((long)rec.elapsed > rec.second) {
    rec.second = (long)rec.elapsed;
    f.flags |= RF_SUM;
    f.sum = ReplayChecksum();
  }
  if (!EncodeFrame(rec.w, f)) {
    // A session longer than the pool keeps its start and stops recording.
    if (!rec.warnedFull) std::fprintf(stderr, "gromby: the replay is full; the rest of this session is not recorded\n");
    rec.warnedFull = true;
    ReplayFinish();
    return;
  }
  // Raised after the frame is stored, so the count in the head matches the stream that
  // ReplayFinish packs.
  rec.head.frames++;
}

void ReplayFinish() {
  if (!rec.on) return;
  // Cleared first, so a second call finds nothing to do and the attempt is written once.
  rec.on = false;
  if (rec.head.frames == 0) return;
  ReplayHead h = rec.head;
  // The outcome counts if the mission now running is the one this recording started; free roam and
  // replaced missions get 0.
  h.result = gMis == h.start && h.start >= 0 ? gMisEnd : 0;
  if (h.result == 1 && gMis >= 0 && gMis < (int)gMissions.size()) {
    const Mission &m = gMissions[gMis];
    h.resultStars = ClaimStars(m, gMisT, gMoney);
    h.resultTime = gMisT;
  }
  // With a data folder the last and best files are kept; without one the attempt is written just
  // for --record, or dropped.
  bool keep = gDataFolder != nullptr;
  if (!keep && !sRecordPath) return;
  if (sWriter.t.joinable()) sWriter.t.join();  // the previous attempt's files first
  // Copies the used part alone, which leaves the pool free for the next attempt while the thread
  // packs this one.
  std::vector<unsigned char> raw(rec.pool.begin(), rec.pool.begin() + (long)rec.w.n);
  sWriter.t = std::thread(WriteJob, h, std::move(raw), std::string(gDataFolder ? gDataFolder : ""),
                        std::string(sRecordPath ? sRecordPath : ""), keep);
}

void ReplayShutdown() {
  ReplayFinish();
  if (sWriter.t.joinable()) sWriter.t.join();
}

// ======================================================================== playback

void ReplayPlay(const Replay &r, bool verify) {
  // When one replay follows another, the live values already belong to the first, so the player's
  // own state is saved just on the way in.
  if (!gReplayPlaying) {
    play.xp = gXP;
    play.tier = gTier;
    for (int i = 0; i < 16; i++) play.stars[i] = gStars[i];
    play.settings = gSettings;
    play.pink = H.pink;
    play.audio = gAudio;
    play.sfxDraws = gSfxDraws;
  }
  // Must run before gReplayPlaying is set and before the replay changes the game, so the open
  // attempt is saved with its own result.
  ReplayFinish();
  play.r = r;
  play.verify = verify;
  play.seg = play.frame = 0;
  play.segStart = true;
  play.stepping = false;
  // An empty replay is finished at once, so nothing looks up a frame in it.
  play.done = r.segs.empty();
  play.paused = false;
  play.speed = 1;
  play.quit = false;
  play.diverged = false;
  play.divSecond = 0;
  play.divFrame = 0;
  play.played = 0;
  gReplayPlaying = true;
}

// After the last frame there is no recorded step, so the game goes on at a plain 60 frames a
// second.
float ReplayDt() { return play.done ? 1.0f / 60 : Cur().dt; }
bool ReplayStartFrame() { return gReplayPlaying && !play.done && play.segStart; }
bool ReplayDone() { return play.done; }
long ReplayFramesPlayed() { return play.played; }

void ReplayScreenEvents() {
  if (play.done) return;
  play.stepping = true;
  if (play.segStart) {
    // Starting the segment comes before this frame's events, because they were recorded inside an
    // attempt that had already begun.
    play.segStart = false;
    StartSegment();
  }
  const ReplayFrame &f = Cur();
  for (int i = 0; i < f.evN; i++) {
    switch (f.ev[i]) {
      case EV_PAUSE: PauseGame(); break;
      case EV_RESUME: gGameState = GameState::Playing; break;
      case EV_POP: Sfx(SFX_POP, 0.6f, 1); break;
      case EV_PINK: H.pink = !H.pink; break;
      case EV_HELP_ON: gHelpT = 20; break;
      case EV_HELP_OFF: gHelpT = 0; break;
      case EV_COMIC_ON: gComic = 1; ComicBanner(); break;
      case EV_COMIC_OFF: gComic = 0; ComicBanner(); break;
      case EV_MUTE_ON: MuteBanner(true); break;
      case EV_MUTE_OFF: MuteBanner(false); break;
    }
  }
  // The map flag is ignored outside play, so a paused frame never shows the map.
  gShowMap = gGameState == GameState::Playing && (f.flags & RF_MAP);
}

void ReplayInput() {
  if (play.done) return;
  const ReplayFrame &f = Cur();
  // Replaces the whole live snapshot, so real controls read earlier in the frame have no effect on
  // the replayed run.
  In = f.in;
  if (f.lookAbs) {
    camYaw = f.yaw;
    camPitch = f.pitch;
  } else {
    // Written as the same subtraction ReplayNoteInput tested; turning it into an added negative or
    // a sum over frames could lose the exact match.
    camYaw = camYaw - f.yaw;
    camPitch = camPitch - f.pitch;
  }
}

int ReplaySpeed() { return play.paused ? 0 : play.speed; }

void ReplayKeys() {
  if (KeyPressed(Key::Space)) play.paused = !play.paused;
  // Each press doubles the speed: 1, 2, 4, 8, then back to 1.
  if (KeyPressed(Key::F) || KeyPressed(Key::Right)) play.speed = play.speed >= 8 ? 1 : play.speed * 2;
  // Just a request: the caller sees it through ReplayQuitAsked and ends the playback itself.
  if (KeyPressed(Key::Escape)) play.quit = true;
}

bool ReplayQuitAsked() { return play.quit; }

void ReplayStop() {
  // Without a playback there is no saved state, and restoring would overwrite the career with old
  // values.
  if (!gReplayPlaying) return;
  gReplayPlaying = false;
  gXP = play.xp;
  gTier = play.tier;
  for (int i = 0; i < 16; i++) gStars[i] = play.stars[i];
  gSettings = play.settings;
  H.pink = play.pink;
  gAudio = play.audio;
  gSfxDraws = play.sfxDraws;
  // Frees the frames, which can take far more memory than the file did.
  play.r = Replay{};
}

bool ReplayDiverged(int *second, long *frame) {
  // Either pointer may be null. Both values are 0 until a checksum has failed.
  if (second) *second = play.divSecond;
  if (frame) *frame = play.divFrame;
  return play.diverged;
}

bool ReplayPaused() { return play.paused; }

// ======================================================================== kept replays

bool KeptReplayPath(int claim, char *out, size_t size) {
  // claim counts from 0 and the file name from 1, so the limit of 98 keeps the number at two
  // digits (claim99).
  if (!gDataFolder || claim < 0 || claim >= 99) return false;
  // In order of preference: the last attempt is offered when no best one is kept.
  const char *kinds[2] = {"best", "last"};
  for (const char *k : kinds) {
    std::snprintf(out, size, "%sreplays/claim%02d_%s.rpl", gDataFolder, claim + 1, k);
    if (FileExists(out)) return true;
  }
  return false;
}

bool WatchKeptReplay(int claim) {
  char path[1024];
  if (!KeptReplayPath(claim, path, sizeof path)) return false;
  if (sWriter.t.joinable()) sWriter.t.join();  // the attempt just finished may be writing this file
  Replay r;
  char why[400];
  if (!ReplayLoadFile(path, r, why, sizeof why)) {
    std::fprintf(stderr, "gromby: %s\n", why);
    Banner("REPLAY UNREADABLE", "It was recorded by another version of the game", 2.0f);
    return false;
  }
  // ReplayPlay keeps a copy of its own, so the local replay may go out of scope here.
  ReplayPlay(r, false);
  return true;
}
