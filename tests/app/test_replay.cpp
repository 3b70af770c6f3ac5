// Replays: a run played with real window events is recorded and plays back to the same state;
// a one-frame change in the input or a one-bit change in a dt is found at its second; damaged
// and hostile files are refused with a reason.
#include "app/app.h"
#include "app/replay_file.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "sound/sound.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <zlib.h>
#include <chrono>
#include <csignal>
#include "support/portable.h"
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The smallest well-formed replay: one free-roam attempt of three frames.
Replay Tiny() {
  Replay r;
  ReplaySegment s;
  s.head.seed = 99;
  for (int k = 0; k < 3; k++) {
    ReplayFrame f{};
    f.dt = DT;
    f.in.moveZ = 1;
    f.in.punch = k == 1;
    f.yaw = k == 2 ? 0.01f : 0;
    f.flags = k == 2 ? RF_SUM : 0;
    f.sum = 1234;
    if (k == 1) { f.evN = 1; f.ev[0] = EV_PAUSE; }
    s.frames.push_back(f);
  }
  r.segs.push_back(s);
  return r;
}

void PutU32(std::vector<unsigned char> &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (unsigned char)(v >> (8 * i));
}

// The file's last four bytes made to match the rest again, as a forger would.
std::vector<unsigned char> Sealed(std::vector<unsigned char> b) {
  uint32_t c = (uint32_t)crc32(0L, b.data(), (uInt)(b.size() - 4));
  PutU32(b, b.size() - 4, c);
  return b;
}

// Byte offsets of the layout: file header (36 bytes), then the attempt's header.
constexpr size_t AT_VERSION = 8, AT_RULES = 12, AT_GAME = 16, AT_SEGS = 32, AT_FRAMES = 101, AT_RAW = 141,
                 AT_PACKED = 145, SEG_HEAD = 113;

// A file of `segs` attempts that each claim `frames` frames over `packed` bytes of (unread) data.
std::vector<unsigned char> Forged(uint32_t segs, uint32_t frames, uint32_t raw, uint32_t packed) {
  std::vector<unsigned char> good;
  EncodeReplay(Tiny(), good);
  std::vector<unsigned char> seg(good.begin() + 36, good.begin() + 36 + SEG_HEAD);
  PutU32(seg, AT_FRAMES - 36, frames);
  PutU32(seg, AT_RAW - 36, raw);
  PutU32(seg, AT_PACKED - 36, packed);
  seg.resize(seg.size() + packed, 0x5a);
  std::vector<unsigned char> b(good.begin(), good.begin() + 36);
  PutU32(b, AT_SEGS, segs);
  for (uint32_t k = 0; k < segs; k++) b.insert(b.end(), seg.begin(), seg.end());
  b.resize(b.size() + 4);
  return Sealed(b);
}

std::string WriteTemp(const std::string &name, const std::vector<unsigned char> &bytes) {
  std::string path = ::testing::TempDir() + name;
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

// The first frame's flag byte: a step and a control snapshot (both zero bytes after it).
constexpr unsigned char F_FIRST = 1 | 2;

TEST(ParseReplay, DamagedOrHostileFilesAreRefusedWithAReason) {
  std::vector<unsigned char> good;
  ASSERT_TRUE(EncodeReplay(Tiny(), good));
  // Each forged field with the file's checksum made to match, so the field's own check is reached.
  auto patched = [&](size_t at, uint32_t v) { auto b = good; PutU32(b, at, v); return Sealed(b); };
  std::vector<unsigned char> tinyRaw = {F_FIRST, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case { const char *name; std::vector<unsigned char> bytes; const char *reason; };
  std::vector<Case> cases = {
      {"empty", {}, "wrong tag"},
      {"wrong tag", [&] { auto b = good; b[0] = 'X'; return b; }(), "wrong tag"},
      {"cut in the header", std::vector<unsigned char>(good.begin(), good.begin() + 20), "ends inside its header"},
      {"cut in the attempt", std::vector<unsigned char>(good.begin(), good.begin() + 120), "damaged"},
      {"cut in the frames", std::vector<unsigned char>(good.begin(), good.end() - 3), "damaged"},
      {"one byte changed", [&] { auto b = good; b[60] ^= 0x10; return b; }(), "damaged"},
      {"one byte of the packed frames changed", [&] { auto b = good; b[b.size() - 10] ^= 0x01; return b; }(), "damaged"},
      {"newer version", patched(AT_VERSION, REPLAY_VERSION + 1), "newer"},
      {"older version", patched(AT_VERSION, REPLAY_VERSION - 1), "older"},
      {"no attempts", patched(AT_SEGS, 0), "attempts"},
      {"a million attempts", patched(AT_SEGS, 1000000), "attempts"},
      {"huge frame count", patched(AT_FRAMES, 0xFFFFFFFFu), "frame count"},
      {"more frames than data", patched(AT_FRAMES, 1000), "more frames"},
      {"frame data larger than zlib can give", patched(AT_RAW, 30u << 20), "impossible size"},
      {"packed size beyond the file", patched(AT_PACKED, 1u << 30), "more data than the file holds"},
      {"garbage after the end", [&] { auto b = good; b.insert(b.end() - 4, {0, 7}); return Sealed(b); }(), "follows"},
      // A short file of idle frames packs a million and a half of them into about 1.5 KB.
      {"1.5 million frames in a small file",
       [&] {
         std::vector<unsigned char> raw(1500000, 0);
         std::copy(tinyRaw.begin(), tinyRaw.end(), raw.begin());
         uLongf n = compressBound((uLong)raw.size());
         std::vector<unsigned char> packed(n);
         compress2(packed.data(), &n, raw.data(), (uLong)raw.size(), 9);
         packed.resize(n);
         std::vector<unsigned char> b(good.begin(), good.begin() + 36 + SEG_HEAD);
         PutU32(b, AT_FRAMES, 1500000);
         PutU32(b, AT_RAW, 1500000);
         PutU32(b, AT_PACKED, (uint32_t)n);
         b.insert(b.end(), packed.begin(), packed.end());
         b.resize(b.size() + 4);
         EXPECT_LT(b.size(), 4000u);
         return Sealed(b);
       }(),
       "more frames than its data holds"},
      // Each attempt within bounds, together far beyond them: refused before any is unpacked.
      {"6.5 MB of attempts claiming millions of frames", Forged(200, 1500000, 1500000, 32000), "in all"},
  };
  for (const Case &c : cases) {
    Replay r;
    char why[160] = "";
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(ParseReplay(c.bytes.data(), c.bytes.size(), r, why, sizeof why)) << c.name;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 1.0) << c.name;
    EXPECT_NE(std::strstr(why, c.reason), nullptr) << c.name << ": " << why;
    EXPECT_TRUE(r.segs.empty()) << c.name;
  }
  Replay back;
  char why[160];
  ASSERT_TRUE(ParseReplay(good.data(), good.size(), back, why, sizeof why)) << why;
  ASSERT_EQ(back.segs.size(), 1u);
  const auto &f = back.segs[0].frames;
  ASSERT_EQ(f.size(), 3u);
  EXPECT_TRUE(f[1].in.punch);
  EXPECT_FALSE(f[2].in.punch);
  EXPECT_EQ(f[1].evN, 1);
  EXPECT_EQ(f[1].ev[0], EV_PAUSE);
  EXPECT_FLOAT_EQ(f[2].yaw, 0.01f);
  EXPECT_EQ(f[2].sum, 1234u);
  EXPECT_EQ(back.segs[0].head.seed, 99u);
}

// Each field of an attempt and of a frame is refused outside its range, with the reason, and
// the values at the edge of the range are played.
TEST(ParseReplay, EveryFieldIsHeldToItsRange) {
  auto encode = [](const Replay &r) {
    std::vector<unsigned char> b;
    EncodeReplay(r, b);
    return b;
  };
  // Frames written byte by byte: `raw` holds `frames` frames of the stream.
  auto rawFile = [](std::vector<unsigned char> raw, uint32_t frames) {
    ReplayHead h = Tiny().segs[0].head;
    h.frames = frames;
    std::vector<std::vector<unsigned char>> segs(1);
    PackSegment(h, raw.data(), raw.size(), segs[0]);
    std::vector<unsigned char> b;
    PackFile(segs, b);
    return b;
  };
  auto head = [&](void (*change)(ReplayHead &)) {
    Replay r = Tiny();
    change(r.segs[0].head);
    return encode(r);
  };
  auto frame = [&](void (*change)(ReplayFrame &)) {
    Replay r = Tiny();
    change(r.segs[0].frames[1]);
    return encode(r);
  };
  // The first frame's step and controls: a step, no buttons, no movement.
  const std::vector<unsigned char> first = {F_FIRST, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  auto with = [&](std::vector<unsigned char> more) {
    std::vector<unsigned char> raw = first;
    raw.insert(raw.end(), more.begin(), more.end());
    return raw;
  };
  struct Case { const char *name; std::vector<unsigned char> bytes; const char *reason; };  // reason null: played
  const Case cases[] = {
      {"claim 10 does not exist", head([](ReplayHead &h) { h.start = 10; }), "neither a claim nor free roam"},
      {"claim 9, the last", head([](ReplayHead &h) { h.start = 9; }), nullptr},
      {"tier -1", head([](ReplayHead &h) { h.tier = -1; }), "tier"},
      {"tier 5, the top", head([](ReplayHead &h) { h.tier = 5; }), nullptr},
      {"four stars", head([](ReplayHead &h) { h.stars[3] = 4; }), "star count"},
      {"a generator state of 0", head([](ReplayHead &h) { h.seed = 0; }), "generator state"},
      {"an attempt of no frames", [&] { Replay r = Tiny(); r.segs[0].frames.clear(); return encode(r); }(), "frame count"},
      {"a step of 1.5 s", frame([](ReplayFrame &f) { f.dt = 1.5f; }), "time step"},
      {"a step of 1 s", frame([](ReplayFrame &f) { f.dt = 1; }), nullptr},
      {"forward movement of 2", frame([](ReplayFrame &f) { f.in.moveZ = 2; }), "movement"},
      {"sideways movement of -2", frame([](ReplayFrame &f) { f.in.moveX = -2; }), "movement"},
      {"the last kind of screen event", frame([](ReplayFrame &f) { f.ev[0] = EV_LAST; }), nullptr},
      {"a first frame without controls", rawFile({1, 0, 0, 0, 0}, 1), "first frame"},
      {"an eleventh control bit", rawFile({F_FIRST, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}, 1), "unknown bits"},
      {"an empty list of screen events", rawFile(with({16, 0}), 2), "screen events"},
      {"a byte after the last frame", rawFile(with({0, 0}), 2), "follows the last frame"},
      {"two frames that end as they should", rawFile(with({0}), 2), nullptr},
  };
  for (const Case &c : cases) {
    Replay r;
    char why[160] = "";
    bool ok = ParseReplay(c.bytes.data(), c.bytes.size(), r, why, sizeof why);
    EXPECT_EQ(ok, c.reason == nullptr) << c.name << ": " << why;
    if (c.reason) {
      EXPECT_NE(std::strstr(why, c.reason), nullptr) << c.name << ": " << why;
    }
  }
}

// The state checksum a replay is verified by sees every part of the game it names: a playback
// that drifts in any of them is found.
TEST(ReplayChecksum, EachPartOfTheStateChangesIt) {
  gSeed = TEST_SEED;
  ResetGame();
  ASSERT_FALSE(gB.empty());
  const uint32_t base = ReplayChecksum();
  struct Case { const char *part; std::function<void(int)> change; };  // +1 changes, -1 puts back
  const Case cases[] = {
      {"the hero's place", [](int k) { H.pos.x += 0.25f * k; }},
      {"the hero's health", [](int k) { H.hp += 1.0f * k; }},
      {"the rage meter", [](int k) { H.rage += 1.0f * k; }},
      {"the damages", [](int k) { gMoney += 1000.0 * k; }},
      {"a building come down", [](int k) { gB[0].state = k > 0 ? 2 : 0; }},
      {"a car wrecked", [](int k) { gCars[0].alive = k < 0; }},
      {"the boss's health", [](int k) { B.hp += 1.0f * k; }},
  };
  ASSERT_TRUE(gCars[0].alive);
  ASSERT_EQ(gB[0].state, 0);
  for (const Case &c : cases) {
    c.change(1);
    EXPECT_NE(ReplayChecksum(), base) << c.part;
    c.change(-1);
    EXPECT_EQ(ReplayChecksum(), base) << c.part;
  }
}

// Another rules revision is named, with the recording game's version printed safely: a header
// is the file's text, and the terminal must not take its bytes as commands.
TEST(ParseReplay, AnotherRulesRevisionIsRefusedNamingBothInPrintableText) {
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(EncodeReplay(Tiny(), bytes));
  PutU32(bytes, AT_RULES, RULES_REVISION + 1);
  const char game[16] = "1.0\x1b[2J\x07\x9b\n";
  std::memcpy(&bytes[AT_GAME], game, 16);
  std::string path = WriteTemp("other_rules.rpl", Sealed(bytes));
  Replay back;
  char why[400];
  EXPECT_FALSE(ReplayLoadFile(path.c_str(), back, why, sizeof why));
  EXPECT_NE(std::strstr(why, ("revision " + std::to_string(RULES_REVISION + 1)).c_str()), nullptr) << why;
  EXPECT_NE(std::strstr(why, ("revision " + std::to_string(RULES_REVISION)).c_str()), nullptr) << why;
  EXPECT_NE(std::strstr(why, "game 1.0?[2J??"), nullptr) << why;
  for (const char *c = why; *c; c++) EXPECT_TRUE(*c >= 0x20 && *c <= 0x7e) << "byte " << (int)(unsigned char)*c;
  std::remove(path.c_str());
}

// A replay is opened like every other input: only a regular file, never waited on.
#if !defined(_WIN32)
TEST(ReplayLoadFile, OnlyARegularFileIsReadAndNothingBlocks) {
  std::string dir = ::testing::TempDir() + "replay_inputs/";
  std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_EQ(mkfifo((dir + "fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink((dir + "fifo").c_str(), (dir + "link_to_fifo").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir + "link_to_zero").c_str()), 0);
  ASSERT_EQ(mkdir((dir + "folder").c_str(), 0700), 0);
  const char *names[] = {"fifo", "link_to_fifo", "link_to_zero", "folder", "missing"};
  for (const char *n : names) {
    Replay r;
    char why[400] = "";
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(ReplayLoadFile((dir + n).c_str(), r, why, sizeof why)) << n;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 2.0) << n;
    EXPECT_NE(std::strstr(why, "cannot open"), nullptr) << n << ": " << why;
  }
  cmd = "rm -rf '" + dir + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}
#endif

// A free-roam session played through window events on a hidden window, as the game loop runs it.
class ReplayRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    DrawOffscreenWhereItHasGl();
    ok = WindowOpen(480, 270, "replay", WINDOW_HIDDEN);
  }
  static void TearDownTestSuite() {
    if (ok) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no window: " << PlatformError();
    dir = MakeTempFolder("gromby_replay") + "/";
    gDataFolder = dir.c_str();
    // OPTIONS writes the settings: into this test's folder, not the one the tests run in.
    settings = dir + "gromby_settings.txt";
    savedSettings = gSettingsPath;
    gSettingsPath = settings.c_str();
    gTestMode = false;
    GenMissions();
    gSeed = TEST_SEED;
    gTime = 3;
    gXP = 0;  // another test's career could jump a tier mid-session and hold the controls
    gTier = 0;
    ResetGame();
    gGameState = GameState::Title;
    gMenuSel = 1;  // FREE ROAM
    Frame({}, {});
  }
  void TearDown() override {
    if (!ok) return;
    ReplayShutdown();
    ReplayStop();
    gDataFolder = "";
    gSettingsPath = savedSettings;
    gGameState = GameState::Title;
    RemoveTree(dir);
  }
  // One loop frame with these keys going down and up before it (window events, then the frame).
  static void Frame(std::initializer_list<Key> down, std::initializer_list<Key> up, float mouseDx = 0) {
    for (Key k : down) PushKeyEvent(k, true);
    for (Key k : up) PushKeyEvent(k, false);
    if (mouseDx != 0) PushMouseMotionEvent(960, 540, mouseDx, 0);
    PollInput();
    RunFrame(DT, FrameInput::Live);
  }
  // Title -> free roam, 2.5 s of running, turning and a pause, then back to the title.
  Replay Record() {
    Frame({Key::Enter}, {});
    Frame({}, {Key::Enter});
    for (int k = 0; k < 150; k++) {
      std::initializer_list<Key> none = {};
      if (k == 0) Frame({Key::W, Key::LeftShift}, none);
      else if (k == 60) Frame({Key::Escape}, none);  // pause
      else if (k == 61) Frame({}, {Key::Escape});
      else if (k == 75) Frame({Key::Escape}, none);  // resume
      else if (k == 76) Frame({}, {Key::Escape});
      else Frame(none, none, k % 7 == 0 ? 12.0f : 0.0f);
    }
    Frame({Key::Escape}, {Key::W, Key::LeftShift});
    Frame({Key::T}, {Key::Escape});  // the title ends the session
    Frame({}, {Key::T});
    ReplayShutdown();
    Replay r;
    char why[300];
    EXPECT_TRUE(ReplayLoadFile((dir + "replays/freeroam_last.rpl").c_str(), r, why, sizeof why)) << why;
    return r;
  }
  // Plays the replay as --verify does; true when every checksum matched.
  static bool Verify(const Replay &r, int *second, long *frame) {
    ReplayPlay(r, true);
    while (!ReplayDone()) RunFrame(ReplayDt(), FrameInput::Replay);
    bool diverged = ReplayDiverged(second, frame);
    ReplayStop();
    return !diverged;
  }
  static bool ok;
  std::string dir, settings;
  const char *savedSettings = nullptr;
};
bool ReplayRun::ok = false;

TEST_F(ReplayRun, ASessionPlaysBackExactlyAndAnyChangeIsFoundAtItsSecond) {
  Replay r = Record();
  ASSERT_EQ(r.segs.size(), 1u);
  const ReplaySegment &s = r.segs[0];
  EXPECT_EQ(s.head.start, REPLAY_ROAM);
  EXPECT_GE(s.frames.size(), 150u);
  int paused = 0, sums = 0, looks = 0;
  for (const ReplayFrame &f : s.frames) {
    paused += (f.flags & RF_PAUSED) != 0;
    sums += (f.flags & RF_SUM) != 0;
    looks += f.yaw != 0;
  }
  EXPECT_GE(paused, 14);  // paused frames are kept: the camera still draws while paused
  EXPECT_GE(sums, 2);
  EXPECT_GT(looks, 10);
  int second = 0;
  long frame = 0;
  EXPECT_TRUE(Verify(r, &second, &frame)) << "diverged at second " << second << " frame " << frame;
  EXPECT_EQ(ReplayFramesPlayed(), (long)s.frames.size());
  EXPECT_EQ(ReplayChecksumsCompared(), sums + 1);  // each second's, and the last frame's

  struct Change { const char *name; size_t frame; void (*apply)(ReplayFrame &); };
  // A dt's lowest bits can vanish in rounding (the game then truly plays the same), so the bit
  // flipped is one that moves the hero measurably.
  size_t lastSum = 0;
  for (size_t k = 0; k < s.frames.size(); k++)
    if (s.frames[k].flags & RF_SUM) lastSum = k;
  const Change changes[] = {
      {"steered for one frame", 40, [](ReplayFrame &f) { f.in.moveX = 1; }},
      {"one bit of a dt", 100, [](ReplayFrame &f) { uint32_t u; std::memcpy(&u, &f.dt, 4); u ^= 1u << 12; std::memcpy(&f.dt, &u, 4); }},
      // After the last whole second: only the last frame's checksum can find it.
      {"steered in the last part of a second", lastSum + 3, [](ReplayFrame &f) { f.in.moveX = 1; }},
  };
  for (const Change &c : changes) {
    Replay bad = r;
    auto &frames = bad.segs[0].frames;
    ASSERT_LT(c.frame, frames.size());
    ASSERT_FALSE(frames[c.frame].flags & RF_PAUSED) << c.name;
    c.apply(frames[c.frame]);
    // Expected: the first checksum taken after the changed frame, else the last frame's.
    int wantSecond = 0;
    long want = -1;
    for (size_t k = 0; k < frames.size() && want < 0; k++) {
      if (frames[k].flags & RF_SUM) wantSecond++;
      if (k >= c.frame && (frames[k].flags & RF_SUM)) want = (long)k + 1;
    }
    if (want < 0) want = (long)frames.size(), wantSecond++;
    // Through the file bytes, as --verify reads it.
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(EncodeReplay(bad, bytes));
    Replay back;
    char why[200];
    ASSERT_TRUE(ParseReplay(bytes.data(), bytes.size(), back, why, sizeof why)) << why;
    EXPECT_FALSE(Verify(back, &second, &frame)) << c.name;
    EXPECT_EQ(second, wantSecond) << c.name;
    EXPECT_EQ(frame, want) << c.name;
  }

  // The claims board plays a claim's kept replay with V; the career is the player's again after.
  std::string kept = dir + "replays/claim01_last.rpl";
  ASSERT_TRUE(std::filesystem::copy_file(dir + "replays/freeroam_last.rpl", kept));
  gGameState = GameState::Board;
  gBoardSel = 0;
  gXP = 12345;
  Frame({Key::V}, {});
  ASSERT_TRUE(gReplayPlaying);
  PushKeyEvent(Key::V, false);
  while (!ReplayDone()) RunFrame(ReplayDt(), FrameInput::Replay);
  EXPECT_FALSE(ReplayDiverged(&second, &frame)) << "second " << second;
  ReplayStop();
  EXPECT_FALSE(gReplayPlaying);
  EXPECT_EQ(gXP, 12345);

  // A forged kept replay claiming millions of frames: refused, and the board goes on.
  std::vector<unsigned char> forged = Forged(200, 1500000, 1500000, 32000);
  FILE *f = std::fopen(kept.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(forged.data(), 1, forged.size(), f);
  std::fclose(f);
  gGameState = GameState::Board;
  Frame({Key::V}, {});
  Frame({}, {Key::V});
  EXPECT_FALSE(gReplayPlaying);
  EXPECT_EQ(gGameState, GameState::Board);
}

// --verify's verdict: success only for a replay played to its end with checksums compared; a
// signal or an empty playback is never reported as verified.
TEST_F(ReplayRun, VerifySaysSuccessOnlyWhenEveryFrameWasPlayedAndChecked) {
  Replay r = Record();
  char line[200];
  int second;
  long frame;
  ASSERT_TRUE(Verify(r, &second, &frame));
  ReplayPlay(r, true);
  while (!ReplayDone()) RunFrame(ReplayDt(), FrameInput::Replay);
  EXPECT_EQ(ReplayVerdict(0, 1.0, line, sizeof line), 0) << line;
  EXPECT_NE(std::strstr(line, (std::to_string(ReplayChecksumsCompared()) + " checksums compared").c_str()), nullptr) << line;
  ReplayStop();

  ReplayPlay(r, true);
  for (int k = 0; k < 30; k++) RunFrame(ReplayDt(), FrameInput::Replay);
  EXPECT_EQ(ReplayVerdict(SIGTERM, 1.0, line, sizeof line), 128 + SIGTERM) << line;
  EXPECT_EQ(std::strstr(line, "matched"), nullptr) << line;
  EXPECT_EQ(ReplayVerdict(0, 1.0, line, sizeof line), 1) << line;  // stopped before its end
  ReplayStop();

  ReplayPlay(Replay{}, true);
  EXPECT_EQ(ReplayVerdict(0, 1.0, line, sizeof line), 3) << line;
  EXPECT_NE(std::strstr(line, "0 checksums: nothing verified"), nullptr) << line;
  ReplayStop();
}

// Shorter than a second: no whole second to check, the last frame's checksum still finds a change.
TEST_F(ReplayRun, ARecordingShorterThanASecondIsChecked) {
  Frame({Key::Enter}, {});
  Frame({}, {Key::Enter});
  for (int k = 0; k < 30; k++) Frame(k == 0 ? std::initializer_list<Key>{Key::W} : std::initializer_list<Key>{}, {});
  Frame({Key::Escape}, {Key::W});
  Frame({Key::T}, {Key::Escape});
  Frame({}, {Key::T});
  ReplayShutdown();
  Replay r;
  char why[300];
  ASSERT_TRUE(ReplayLoadFile((dir + "replays/freeroam_last.rpl").c_str(), r, why, sizeof why)) << why;
  ASSERT_EQ(r.segs.size(), 1u);
  auto &frames = r.segs[0].frames;
  for (const ReplayFrame &f : frames) EXPECT_FALSE(f.flags & RF_SUM);
  int second;
  long frame;
  EXPECT_TRUE(Verify(r, &second, &frame));
  EXPECT_EQ(ReplayChecksumsCompared(), 1);
  frames[10].in.moveX = 1;
  EXPECT_FALSE(Verify(r, &second, &frame));
  EXPECT_EQ(second, 1);
  EXPECT_EQ(frame, (long)frames.size());
}

// Paused and over, the frame is drawn again with its tag saying so, and the drawing leaves the
// replay exactly where it was.
TEST_F(ReplayRun, PausedAndFinishedReplaysSaySoAndPlayOnUnchanged) {
  Replay r = Record();
  RunOpts o;
  o.replay = "watched";
  char tag[48];
  ReplayPlay(r, false);
  for (int k = 0; k < 40; k++) ASSERT_EQ(PlayReplayFrames(o), -1);
  PushKeyEvent(Key::Space, true);
  PollInput();
  ASSERT_EQ(PlayReplayFrames(o), -1);
  EXPECT_STREQ(ReplayTagText(tag, sizeof tag), "REPLAY  -  PAUSED");
  PushKeyEvent(Key::Space, false);
  PollInput();
  long played = ReplayFramesPlayed();
  for (int k = 0; k < 20; k++) ASSERT_EQ(PlayReplayFrames(o), -1);
  EXPECT_EQ(ReplayFramesPlayed(), played);
  PushKeyEvent(Key::Space, true);
  PollInput();
  ASSERT_EQ(PlayReplayFrames(o), -1);  // on again
  ASSERT_EQ(ReplaySpeed(), 1);
  PushKeyEvent(Key::Space, false);
  for (long k = 0; k < 100000 && !ReplayDone(); k++) {
    PollInput();
    ASSERT_EQ(PlayReplayFrames(o), -1);
  }
  ASSERT_EQ(PlayReplayFrames(o), -1);
  EXPECT_STREQ(ReplayTagText(tag, sizeof tag), "REPLAY  -  END");
  int second;
  long frame;
  EXPECT_FALSE(ReplayDiverged(&second, &frame)) << "second " << second << " frame " << frame;
  ReplayStop();
}

// Three taps of F inside one slow frame double the speed three times (x8), not once.
TEST_F(ReplayRun, TapsWithinOneFrameEachChangeTheSpeed) {
  Replay r = Record();
  RunOpts o;
  o.replay = "watched";
  ReplayPlay(r, false);
  ASSERT_EQ(PlayReplayFrames(o), -1);
  for (int k = 0; k < 3; k++) {
    PushKeyEvent(Key::F, true);
    PushKeyEvent(Key::F, false);
  }
  PollInput();
  ASSERT_EQ(PlayReplayFrames(o), -1);
  EXPECT_EQ(ReplaySpeed(), 8);
  PushKeyEvent(Key::Space, true);
  PushKeyEvent(Key::Space, false);
  PushKeyEvent(Key::Space, true);
  PushKeyEvent(Key::Space, false);
  PollInput();
  ASSERT_EQ(PlayReplayFrames(o), -1);
  EXPECT_FALSE(ReplayPaused());  // paused and on again within the frame
  ReplayStop();
}

// OPTIONS opened from the pause screen stays a paused stretch of the recording, with its menu
// sounds' draws; a comfort setting that steadies aim, changed mid-attempt, ends the recording
// before it takes effect rather than let the replay diverge.
TEST_F(ReplayRun, OptionsOverPausePlaysBackAndAComfortChangeEndsTheRecording) {
  bool draws = gSfxDraws;
  gSfxDraws = true;  // sounds draw from the generator: the menu's pops must be in the recording
  auto tap = [](Key k) {
    Frame({k}, {});
    Frame({}, {k});
  };
  auto toTitle = [&]() {
    tap(Key::Escape);
    tap(Key::T);
    ReplayShutdown();
  };
  auto load = [&](Replay &r) {
    char why[300];
    EXPECT_TRUE(ReplayLoadFile((dir + "replays/freeroam_last.rpl").c_str(), r, why, sizeof why)) << why;
  };
  tap(Key::Enter);
  Frame({Key::W}, {});
  for (int k = 0; k < 20; k++) Frame({}, {}, k % 5 == 0 ? 9.0f : 0.0f);
  tap(Key::Escape);
  tap(Key::O);
  ASSERT_EQ(gGameState, GameState::Options);
  tap(Key::Down);  // a row down: a menu sound
  tap(Key::Down);
  tap(Key::Escape);
  ASSERT_EQ(gGameState, GameState::Paused);
  tap(Key::Escape);
  ASSERT_EQ(gGameState, GameState::Playing);
  for (int k = 0; k < 70; k++) Frame({}, {});
  Frame({}, {Key::W});
  toTitle();
  Replay r;
  load(r);
  ASSERT_EQ(r.segs.size(), 1u);
  EXPECT_GE(r.segs[0].frames.size(), 100u);  // recorded to the end, OPTIONS included
  int events = 0;
  for (const ReplayFrame &f : r.segs[0].frames) events += f.evN;
  EXPECT_GE(events, 4);  // pause, the menu's pops, resume
  int second = 0;
  long frame = 0;
  EXPECT_TRUE(Verify(r, &second, &frame)) << "diverged at second " << second << " frame " << frame;

  // Less shake mid-attempt: the recording stops at that frame and what it holds plays back.
  gGameState = GameState::Title;
  gMenuSel = 1;
  tap(Key::Enter);
  for (int k = 0; k < 30; k++) Frame({}, {});
  gSettings.shake = 0.5f;
  for (int k = 0; k < 30; k++) Frame({}, {});
  toTitle();
  gSettings.shake = 1;
  Replay cut;
  load(cut);
  ASSERT_EQ(cut.segs.size(), 1u);
  EXPECT_LE(cut.segs[0].frames.size(), 32u);
  EXPECT_GE(cut.segs[0].frames.size(), 29u);
  EXPECT_TRUE(Verify(cut, &second, &frame)) << "diverged at second " << second << " frame " << frame;
  gSfxDraws = draws;
}

}  // namespace
