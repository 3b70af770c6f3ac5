// Replay files: the frame encoding, the file layout with its checksum, the reader that refuses
// anything it cannot play before allocating for it, and the checksum of the game's state.
//
// A file: the tag, the format version, the rules revision, the game version, the number of
// attempts; per attempt its header (start state, frame count, the state checksum after its last
// frame) and its zlib-packed frames; last, a CRC-32 of every byte before it.
#include "app/replay_file.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include <zlib.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char MAGIC[8] = {'G', 'R', 'O', 'M', 'B', 'Y', 'R', 'P'};
// Upper bounds the reader holds a file's claims against. The count of attempts, the unpacked size
// and the frame count are all read from the file, so each is compared with a limit before memory
// is sized from it.
constexpr uint32_t MAX_SEGMENTS = 4096;
constexpr uint32_t MAX_RAW = 32u << 20;           // unpacked frame bytes of one segment
constexpr size_t MAX_FILE = 64u << 20;
// 8 + 4 + 4 + 16 + 4 bytes. PackFile writes these fields and ParseReplay returns to this offset
// for its second pass, so a new field means changing all three together.
constexpr size_t FILE_HEAD = 36;                  // tag, version, rules, game version, attempts
// PutHead writes 105 bytes: 73 up to and including finalSum, then 32 for the eight effect levels.
// PackSegment adds the unpacked and packed sizes, 4 bytes each. A field added to PutHead and
// GetHead must be counted here too.
constexpr size_t SEG_HEAD = 113;                  // an attempt's header with its two sizes

// Frame byte stream: a flag byte, then the parts it announces.
enum : uint8_t {
  // These bits belong to the file and differ from ReplayFrameFlag: paused is 32 here but 1 in
  // memory. EncodeFrame and DecodeFrames translate between the two. All eight bits are taken, so
  // another kind of part needs a new layout.
  F_DT = 1,        // a new dt (4 bytes); else the previous one
  F_IN = 2,        // a new snapshot (2 + 4 + 4 bytes); else the previous one
  F_LOOK = 4,      // look change (2 floats)
  F_LOOK_ABS = 8,  // with F_LOOK: the look is the new yaw and pitch
  F_EV = 16,       // events: a count byte and the events
  F_PAUSED = 32,
  F_SUM = 64,      // a checksum (4 bytes)
  F_MAP = 128,
};

// Copies the bit pattern instead of converting the value, so a float comes back from the file
// exactly as it was, which playback needs to repeat the same arithmetic.
uint32_t FloatBits(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; }
float BitsFloat(uint32_t u) { float f; std::memcpy(&f, &u, 4); return f; }

// ---- little-endian writing and bounded reading
struct Out {
  std::vector<unsigned char> &v;
  void u8(uint8_t x) { v.push_back(x); }
  void u16(uint16_t x) { u8((uint8_t)x); u8((uint8_t)(x >> 8)); }
  void u32(uint32_t x) { for (int i = 0; i < 4; i++) u8((uint8_t)(x >> (8 * i))); }
  void u64(uint64_t x) { for (int i = 0; i < 8; i++) u8((uint8_t)(x >> (8 * i))); }
  void f32(float f) { u32(FloatBits(f)); }
  void f64(double d) { uint64_t u; std::memcpy(&u, &d, 8); u64(u); }
  void bytes(const void *p, size_t n) { v.insert(v.end(), (const unsigned char *)p, (const unsigned char *)p + n); }
};
// Reads within n bytes. The first read past the end clears ok for good, and later reads return 0
// without moving, so a caller can read a run of fields and test ok once afterwards.
struct In8 {
  const unsigned char *p;
  size_t n, at = 0;
  bool ok = true;
  // Subtracting cannot wrap because at never passes n, whereas at + k could overflow for a large
  // k. Code that moves at or n by hand must keep at <= n.
  bool need(size_t k) { if (!ok || n - at < k) ok = false; return ok; }
  uint8_t u8() { return need(1) ? p[at++] : 0; }
  // The low byte is read in its own statement because the operands of | have no fixed order of
  // evaluation; two u8() calls in one expression could swap the bytes.
  uint16_t u16() { uint16_t a = u8(); return (uint16_t)(a | (u8() << 8)); }
  uint32_t u32() { uint32_t r = 0; for (int i = 0; i < 4; i++) r |= (uint32_t)u8() << (8 * i); return r; }
  uint64_t u64() { uint64_t r = 0; for (int i = 0; i < 8; i++) r |= (uint64_t)u8() << (8 * i); return r; }
  float f32() { return BitsFloat(u32()); }
  double f64() { uint64_t u = u64(); double d; std::memcpy(&d, &u, 8); return d; }
};

// Writes all k bytes or none. Once a write does not fit, full stays set and later writes do
// nothing, so EncodeFrame can issue all its writes and test full once at the end.
void Put(FrameWriter &w, const void *src, size_t k) {
  if (w.full || w.cap - w.n < k) { w.full = true; return; }
  std::memcpy(w.p + w.n, src, k);
  w.n += k;
}
void PutU32(FrameWriter &w, uint32_t x) {
  unsigned char b[4] = {(unsigned char)x, (unsigned char)(x >> 8), (unsigned char)(x >> 16), (unsigned char)(x >> 24)};
  Put(w, b, 4);
}

// Accepts a null or zero-sized buffer, for callers that do not want the reason.
void Say(char *why, size_t size, const char *text) {
  if (why && size) std::snprintf(why, size, "%s", text);
}

// Text from a file goes to a terminal: anything but printable ASCII becomes '?'.
void Printable(char *s) {
  for (; *s; s++)
    if ((unsigned char)*s < 0x20 || (unsigned char)*s > 0x7e) *s = '?';
}

// The running value is passed back into crc32, so splitting the data into pieces of 1 GiB gives
// the same result as one call over the whole.
uint32_t Crc(const unsigned char *p, size_t n) {
  uLong c = crc32(0L, Z_NULL, 0);
  while (n > 0) {  // zlib takes at most a uInt at a time
    uInt k = n > (1u << 30) ? (1u << 30) : (uInt)n;
    c = crc32(c, p, k);
    p += k;
    n -= k;
  }
  return (uint32_t)c;
}

// Bit i stands for b[i], so the order of this list is part of the file format: sprint with punch
// is bits 0 and 4, value 17. SetButtons must list the same ten in the same order.
uint16_t Buttons(const Input &in, bool map) {
  bool b[12] = {in.sprint, in.jumpHeld, in.jumpPressed, in.jumpReleased, in.punch, in.clap,
                in.grab,   in.rip,      in.rage,        in.beam,         map,      false};
  uint16_t r = 0;
  for (int i = 0; i < 12; i++) r |= (uint16_t)(b[i] ? 1u << i : 0u);
  return r;
}
// Assigns all ten buttons, including those whose bit is 0, so a button held in the previous frame
// is released here.
void SetButtons(Input &in, uint16_t r) {
  bool *b[10] = {&in.sprint, &in.jumpHeld, &in.jumpPressed, &in.jumpReleased, &in.punch,
                 &in.clap,   &in.grab,     &in.rip,         &in.rage,        &in.beam};
  for (int i = 0; i < 10; i++) *b[i] = (r >> i) & 1u;
}

}  // namespace

// Appends one frame as its difference from the last one written through the same writer. A frame
// that repeats step and controls, with no look, events or checksum, takes 1 byte; a first frame
// without those extras takes 15 (1 + 4 + 10); the largest takes 36. DecodeFrames must read the
// parts in the order they are written here.
bool EncodeFrame(FrameWriter &w, const ReplayFrame &f) {
  uint8_t flags = 0;
  bool map = (f.flags & RF_MAP) != 0;
  uint16_t buttons = Buttons(f.in, false);
  // Bit patterns are compared, not values: 0 and -0 count as different and are both kept exactly,
  // and a NaN equals itself instead of looking new each time.
  bool dtNew = w.first || FloatBits(f.dt) != FloatBits(w.lastDt);
  bool inNew = w.first || buttons != w.lastButtons || FloatBits(f.in.moveX) != FloatBits(w.lastX) ||
               FloatBits(f.in.moveZ) != FloatBits(w.lastZ);
  // An absolute look is written even when both angles are 0, since setting the camera to 0 is not
  // the same as leaving it alone.
  bool look = f.lookAbs || FloatBits(f.yaw) != 0 || FloatBits(f.pitch) != 0;
  if (dtNew) flags |= F_DT;
  if (inNew) flags |= F_IN;
  if (look) flags |= F_LOOK | (f.lookAbs ? F_LOOK_ABS : 0);
  if (f.evN) flags |= F_EV;
  if (f.flags & RF_PAUSED) flags |= F_PAUSED;
  if (f.flags & RF_SUM) flags |= F_SUM;
  if (map) flags |= F_MAP;
  size_t before = w.n;
  Put(w, &flags, 1);
  if (dtNew) PutU32(w, FloatBits(f.dt));
  if (inNew) {
    unsigned char b[2] = {(unsigned char)buttons, (unsigned char)(buttons >> 8)};
    Put(w, b, 2);
    PutU32(w, FloatBits(f.in.moveX));
    PutU32(w, FloatBits(f.in.moveZ));
  }
  if (look) { PutU32(w, FloatBits(f.yaw)); PutU32(w, FloatBits(f.pitch)); }
  if (f.evN) { Put(w, &f.evN, 1); Put(w, f.ev, f.evN); }
  if (f.flags & RF_SUM) PutU32(w, f.sum);
  // A frame that does not fit is taken back whole, so the bytes up to n still end on a frame
  // boundary. The remembered values below are left alone for the same reason: they must describe
  // the last frame really in the stream. full stays set, so later frames are refused as well.
  if (w.full) { w.n = before; return false; }
  w.first = false;
  w.lastDt = f.dt;
  w.lastButtons = buttons;
  w.lastX = f.in.moveX;
  w.lastZ = f.in.moveZ;
  return true;
}


namespace {

// Undoes EncodeFrame for exactly count frames, appending them to out, and checks values as they
// arrive. On failure out may already hold the frames before the bad one; ParseReplay then drops
// all its segments.
bool DecodeFrames(const unsigned char *p, size_t n, uint32_t count, std::vector<ReplayFrame> &out, char *why, size_t ws) {
  In8 r{p, n};
  ReplayFrame prev{};
  for (uint32_t k = 0; k < count; k++) {
    // Step and controls carry over from the previous frame unless their flags announce new ones.
    // Look, events and checksum belong to a single frame and are cleared, or an old turn of the
    // camera would be repeated.
    ReplayFrame f = prev;
    f.yaw = f.pitch = 0;
    f.lookAbs = false;
    f.evN = 0;
    f.sum = 0;
    uint8_t flags = r.u8();
    if (!r.ok) break;
    // Nothing precedes the first frame, so a missing step or snapshot would silently become the
    // zeros of prev. The encoder writes both whenever w.first is set.
    if (k == 0 && !(flags & F_DT && flags & F_IN)) { Say(why, ws, "the first frame does not say its step and controls"); return false; }
    if ((flags & F_LOOK_ABS) && !(flags & F_LOOK)) { Say(why, ws, "a frame has an unknown flag"); return false; }
    if (flags & F_DT) {
      f.dt = r.f32();
      // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
      // movement check below does the same.
      if (!(f.dt >= 0 && f.dt <= 1)) { Say(why, ws, "a frame step is not a time step (0 to 1 s)"); return false; }
    }
    if (flags & F_IN) {
      uint16_t b = r.u16();
      // Only bits 0 to 9 have a button. The map state travels as F_MAP in the flag byte, not here.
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
      // r.ok comes first so that a count byte missing at the end of the data is reported as an
      // early end, not as a bad count. The upper limit also keeps the loop below inside ev.
      if (r.ok && (f.evN == 0 || f.evN > REPLAY_MAX_EVENTS)) { Say(why, ws, "a frame has too many screen events"); return false; }
      for (int i = 0; i < f.evN && r.ok; i++) {
        f.ev[i] = r.u8();
        if (r.ok && (f.ev[i] == 0 || f.ev[i] > EV_LAST)) { Say(why, ws, "a frame has an unknown screen event"); return false; }
      }
    }
    f.flags = (uint8_t)(((flags & F_PAUSED) ? RF_PAUSED : 0) | ((flags & F_SUM) ? RF_SUM : 0) | ((flags & F_MAP) ? RF_MAP : 0));
    if (flags & F_SUM) f.sum = r.u32();
    // Catches a read that ran out anywhere in this frame. A float cut short has zeros in its high
    // bytes and so reads as a tiny number that passes the range checks above; this test is what
    // keeps such a frame out.
    if (!r.ok) break;
    out.push_back(f);
    prev = f;
  }
  if (!r.ok) { Say(why, ws, "the frames end early"); return false; }
  if (r.at != n) { Say(why, ws, "data follows the last frame"); return false; }
  return true;
}

// Writes field by field, so padding and the machine's byte order never reach the file. GetHead
// must read the same fields in the same order and widths.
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
  o.u8((uint8_t)((h.capFlashes ? 1 : 0) | (h.pink ? 2 : 0) | (h.sounds ? 4 : 0)));
  o.u32((uint32_t)h.result);
  o.u32((uint32_t)h.resultStars);
  o.f32(h.resultTime);
  o.u32(h.frames);
  o.u32(h.finalSum);
  for (float e : h.effects) o.f32(e);
}

// Reads the whole header first and validates afterwards, because failed reads yield 0 and a single
// ok test covers them all. The two sizes that follow the header are left for the caller to read.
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
  h.finalSum = r.u32();
  bool finite = true;
  for (float &e : h.effects) {
    e = r.f32();
    finite = finite && std::isfinite(e);
  }
  if (!r.ok) { Say(why, ws, "the file ends inside an attempt's header"); return false; }
  // Accepts -2 to 9: the two free-roam starts and the ten claim indexes.
  if (h.start < REPLAY_ROAM_RESTART || h.start >= 10) { Say(why, ws, "the attempt starts neither a claim nor free roam"); return false; }
  if (b >> 3) { Say(why, ws, "an attempt's header has unknown flags"); return false; }
  if (h.seed == 0) { Say(why, ws, "the generator state is 0"); return false; }
  if (!std::isfinite(h.time) || !std::isfinite(h.stateT) || !std::isfinite(h.xp) || h.xp < 0 ||
      !finite || !std::isfinite(h.shake) || !std::isfinite(h.speedEffects) || !std::isfinite(h.resultTime)) {
    Say(why, ws, "an attempt's header holds a number that is not finite"); return false;
  }
  if (h.tier < 0 || h.tier > 5) { Say(why, ws, "the tier is outside 0..5"); return false; }
  for (auto s : h.stars) if (s > 3) { Say(why, ws, "a star count is above 3"); return false; }
  if (h.frames == 0 || h.frames > REPLAY_MAX_FRAMES) { Say(why, ws, "an attempt's frame count is 0 or too large"); return false; }
  return true;
}

}  // namespace

// Appends one attempt to out: header, unpacked size, packed size, packed frames. h.frames must
// already be the number of frames in raw, since it is written as given. After a false return out
// holds a partial attempt that must not be used.
bool PackSegment(const ReplayHead &h, const unsigned char *raw, size_t n, std::vector<unsigned char> &out) {
  Out o{out};
  PutHead(o, h);
  // The packed size is unknown until compress2 returns, so room is made for the worst case, the
  // vector is cut back to what was used, and the placeholder at at + 4 is then overwritten.
  uLongf packed = compressBound((uLong)n);
  size_t at = out.size();
  o.u32((uint32_t)n);
  o.u32(0);  // packed size, below
  out.resize(out.size() + packed);
  if (compress2(out.data() + at + 8, &packed, raw, (uLong)n, 9) != Z_OK) return false;
  out.resize(at + 8 + packed);
  for (int i = 0; i < 4; i++) out[at + 4 + i] = (unsigned char)(packed >> (8 * i));
  // The reader bounds the frames by the packed bytes; frames that pack tighter would be refused.
  return h.frames <= (uint64_t)REPLAY_FRAMES_PER_BYTE * packed;
}

// Wraps attempts already built by PackSegment into a complete file, replacing whatever out held.
void PackFile(const std::vector<std::vector<unsigned char>> &segs, std::vector<unsigned char> &out) {
  out.clear();
  Out o{out};
  o.bytes(MAGIC, 8);
  o.u32(REPLAY_VERSION);
  o.u32(RULES_REVISION);
  char game[16] = {};
  std::snprintf(game, sizeof game, "%s", GAME_VERSION);
  o.bytes(game, 16);
  o.u32((uint32_t)segs.size());
  for (const auto &s : segs) o.bytes(s.data(), s.size());
  // The checksum is computed as the argument, before u32 appends anything, so it covers every byte
  // up to but not including itself.
  o.u32(Crc(out.data(), out.size()));
}

bool EncodeReplay(const Replay &r, std::vector<unsigned char> &out) {
  std::vector<std::vector<unsigned char>> segs;
  // One buffer serves all attempts in turn. Each attempt gets a fresh FrameWriter, so its first
  // frame is written in full and it can be decoded without the attempts before it.
  std::vector<unsigned char> raw(REPLAY_RECORD_POOL);
  for (const ReplaySegment &s : r.segs) {
    FrameWriter w;
    w.p = raw.data();
    w.cap = raw.size();
    for (const ReplayFrame &f : s.frames)
      if (!EncodeFrame(w, f)) return false;
    // The count is taken from the frames actually present, on a copy, so a stale number in the
    // caller's header cannot reach the file.
    ReplayHead h = s.head;
    h.frames = (uint32_t)s.frames.size();
    segs.emplace_back();
    if (!PackSegment(h, raw.data(), w.n, segs.back())) return false;
  }
  PackFile(segs, out);
  return true;
}

// Works in two passes over the attempts: the first only reads headers and sizes and checks them,
// the second allocates, unpacks and decodes. On failure out.segs is empty, though version, rules
// and game may be filled in. The rules revision is not judged here; ReplayLoadFile does that.
bool ParseReplay(const unsigned char *data, size_t len, Replay &out, char *why, size_t whySize) {
  out = Replay{};
  Say(why, whySize, "");
  if (!data) len = 0;
  if (len < 8 || std::memcmp(data, MAGIC, 8) != 0) { Say(why, whySize, "not a GROMBY replay (wrong tag)"); return false; }
  In8 r{data, len};
  r.at = 8;
  out.version = r.u32();
  out.rules = r.u32();
  for (int i = 0; i < 16; i++) out.game[i] = (char)r.u8();
  uint32_t segs = r.u32();
  if (!r.ok) { Say(why, whySize, "the file ends inside its header"); return false; }
  out.game[15] = 0;
  Printable(out.game);
  // The version first: another version's file may be laid out otherwise, its checksum included.
  if (out.version > REPLAY_VERSION) {
    std::snprintf(why, whySize, "replay format %u is newer than this game's (%d)", out.version, REPLAY_VERSION);
    return false;
  }
  if (out.version < REPLAY_VERSION) {
    std::snprintf(why, whySize, "replay format %u is older than this game's (%d) and cannot be played", out.version,
                  REPLAY_VERSION);
    return false;
  }
  // Then every byte, so a damaged file is called damaged rather than misread.
  if (len < FILE_HEAD + 4) { Say(why, whySize, "the file ends inside its header"); return false; }
  size_t body = len - 4;
  // From here the reader ends before the CRC, so the four checksum bytes can never be taken for
  // attempt data.
  r.n = body;
  In8 tail{data + body, 4};
  if (tail.u32() != Crc(data, body)) { Say(why, whySize, "the file is damaged (its bytes do not match their checksum)"); return false; }
  if (segs == 0 || segs > MAX_SEGMENTS) { Say(why, whySize, "the number of attempts is 0 or too large"); return false; }
  // Dividing gives the most headers that could fit: a body of 149 bytes leaves 113 after the file
  // header, room for one attempt, so a claim of two is refused.
  if (segs > (body - FILE_HEAD) / SEG_HEAD) { Say(why, whySize, "the header claims more attempts than the file holds"); return false; }
  // Every attempt's header and sizes before anything is allocated: the frames claimed must fit
  // the bytes that hold them and, in all, the most a file may hold.
  uint64_t total = 0;
  for (uint32_t s = 0; s < segs; s++) {
    ReplayHead h;
    if (!GetHead(r, h, why, whySize)) return false;
    uint32_t rawN = r.u32(), packedN = r.u32();
    if (!r.ok) { Say(why, whySize, "the file ends inside an attempt's header"); return false; }
    if (packedN > body - r.at) { Say(why, whySize, "an attempt claims more data than the file holds"); return false; }
    // zlib cannot expand more than about 1032 to 1: a larger claim is a lie about the data.
    if (rawN == 0 || rawN > MAX_RAW || rawN / 1032 > packedN) { Say(why, whySize, "an attempt's frame data has an impossible size"); return false; }
    // Each frame takes at least its flag byte, so there cannot be more frames than unpacked bytes.
    // The second limit ties the count to bytes really in the file; PackSegment applies the same
    // one when writing.
    if (h.frames > rawN || h.frames > (uint64_t)REPLAY_FRAMES_PER_BYTE * packedN) {
      Say(why, whySize, "an attempt claims more frames than its data holds");
      return false;
    }
    total += h.frames;
    // Tested after every addition, because attempts that each stay within the limit could together
    // exceed it.
    if (total > REPLAY_MAX_FRAMES) { Say(why, whySize, "the attempts claim more frames in all than a replay may hold"); return false; }
    r.at += packedN;
  }
  if (r.at != body) { Say(why, whySize, "data follows the end of the replay"); return false; }
  r.at = FILE_HEAD;
  out.segs.reserve(segs);
  std::vector<unsigned char> raw;
  for (uint32_t s = 0; s < segs; s++) {
    ReplaySegment seg;
    // The result can be ignored: the same bytes passed the same checks in the first pass.
    GetHead(r, seg.head, why, whySize);
    uint32_t rawN = r.u32(), packedN = r.u32();
    raw.resize(rawN);
    // Goes in as the room available and comes back as the bytes produced. Fewer than claimed is an
    // error too, or the decoder would read leftovers in raw, which is reused between attempts.
    uLongf got = rawN;
    int z = uncompress(raw.data(), &got, data + r.at, packedN);
    if (z != Z_OK || got != rawN) { Say(why, whySize, "an attempt's frame data is damaged"); out.segs.clear(); return false; }
    r.at += packedN;
    seg.frames.reserve(seg.head.frames);
    if (!DecodeFrames(raw.data(), rawN, seg.head.frames, seg.frames, why, whySize)) { out.segs.clear(); return false; }
    out.segs.push_back(std::move(seg));
  }
  return true;
}

// Opened like every other file the game reads: a regular file only (never a FIFO or a device it
// would wait on or read forever), a link only where CheckFile allows one, its size known first.
bool ReplayLoadFile(const char *path, Replay &out, char *why, size_t whySize, bool anyRules) {
  char target[SYS_PATH_MAX];
  FileCheck c = CheckFile(path, target, sizeof target);
  if (c.state != FILE_PRESENT) {
    const char *reason = c.state == FILE_MISSING ? std::strerror(ENOENT) : c.why ? c.why : std::strerror(c.err);
    std::snprintf(why, whySize, "cannot open %s: %s", path, reason);
    return false;
  }
  int fd = gFileOpen(target, SYS_OPEN_READ);
  if (fd < 0) { std::snprintf(why, whySize, "cannot open %s: %s", path, std::strerror(errno)); return false; }
  SysInfo st;
  // The check is made on the open descriptor, since the name could have come to mean something
  // else after CheckFile looked at it.
  if (!SysLookOpen(fd, &st) || st.kind != SYS_FILE) {
    SysClose(fd);
    std::snprintf(why, whySize, "cannot open %s: it is not a regular file", path);
    return false;
  }
  if (st.size < 0 || (uint64_t)st.size > MAX_FILE) {
    SysClose(fd);
    std::snprintf(why, whySize, "%s is too large for a replay", path);
    return false;
  }
  // One byte more than its size: a file that grew meanwhile is read no further than the limit.
  std::vector<unsigned char> data((size_t)st.size + 1);
  size_t len = 0;
  for (;;) {
    long n = SysRead(fd, data.data() + len, data.size() - len);
    if (n < 0) {
      // Saved before closing, because SysClose may change errno.
      int e = errno;
      SysClose(fd);
      std::snprintf(why, whySize, "cannot read %s: %s", path, std::strerror(e));
      return false;
    }
    if (n == 0) break;
    len += (size_t)n;
    if (len == data.size()) {
      if (len > MAX_FILE) {
        SysClose(fd);
        std::snprintf(why, whySize, "%s is too large for a replay", path);
        return false;
      }
      // Growth stops at MAX_FILE + 1, so filling that last byte proves the file is over the limit.
      // The buffer always has room left for the next read, so a result of 0 means the end of the
      // file and not an empty request.
      data.resize(len + 65536 < MAX_FILE + 1 ? len + 65536 : MAX_FILE + 1);
    }
  }
  SysClose(fd);
  char inner[160];
  if (!ParseReplay(data.data(), len, out, inner, sizeof inner)) {
    std::snprintf(why, whySize, "%s is not a readable replay: %s", path, inner);
    return false;
  }
  if (!anyRules && out.rules != (uint32_t)RULES_REVISION) {
    std::snprintf(why, whySize, "%s was recorded under rules revision %u (game %s); this game plays rules revision %d (game %s)",
                  path, out.rules, out.game, RULES_REVISION, GAME_VERSION);
    // The frames are dropped so they cannot be played by mistake, while out.rules and out.game
    // still say what the file was recorded under.
    out.segs.clear();
    return false;
  }
  return true;
}

// An FNV-1a hash over selected state. Recordings store its values, so changing what is mixed, or
// the order, makes existing checksums stop matching.
uint32_t ReplayChecksum() {
  uint32_t h = 2166136261u;
  auto mix = [&h](const void *p, size_t n) {
    const unsigned char *b = (const unsigned char *)p;
    for (size_t i = 0; i < n; i++) { h ^= b[i]; h *= 16777619u; }
  };
  // Raw float bytes are hashed, so the smallest difference in a position or speed shows; there is
  // no tolerance. Copying into a plain array keeps struct padding out of the hash.
  float hero[8] = {H.pos.x, H.pos.y, H.pos.z, H.vel.x, H.vel.y, H.vel.z, H.hp, H.rage};
  mix(hero, sizeof hero);
  mix(&gMoney, sizeof gMoney);
  mix(&gSeed, sizeof gSeed);
  // Only totals are mixed in: losing one car instead of another gives the same count, and such a
  // difference shows only once it affects something else hashed here.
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
