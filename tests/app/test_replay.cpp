// Replays: a run played with real window events is recorded and plays back to the same state;
// a one-frame change in the input or a one-bit change in a dt is found at its second; damaged
// and hostile files are refused with a reason.
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "sound/sound.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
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

// Byte offsets of the layout: file header (36 bytes), then the attempt's header.
constexpr size_t AT_VERSION = 8, AT_SEGS = 32, AT_FRAMES = 101, AT_RAW = 137, AT_PACKED = 141;

TEST(ParseReplay, DamagedOrHostileFilesAreRefusedWithAReason) {
  std::vector<unsigned char> good;
  ASSERT_TRUE(EncodeReplay(Tiny(), good));
  struct Case { const char *name; std::vector<unsigned char> bytes; };
  auto patched = [&](size_t at, uint32_t v) { auto b = good; PutU32(b, at, v); return b; };
  std::vector<Case> cases = {
      {"empty", {}},
      {"wrong tag", [&] { auto b = good; b[0] = 'X'; return b; }()},
      {"cut in the header", std::vector<unsigned char>(good.begin(), good.begin() + 20)},
      {"cut in the attempt", std::vector<unsigned char>(good.begin(), good.begin() + 120)},
      {"cut in the frames", std::vector<unsigned char>(good.begin(), good.end() - 3)},
      {"newer version", patched(AT_VERSION, REPLAY_VERSION + 1)},
      {"no attempts", patched(AT_SEGS, 0)},
      {"a million attempts", patched(AT_SEGS, 1000000)},
      {"huge frame count", patched(AT_FRAMES, 0xFFFFFFFFu)},
      {"more frames than data", patched(AT_FRAMES, 1000)},
      {"frame data larger than zlib can give", patched(AT_RAW, 30u << 20)},
      {"packed size beyond the file", patched(AT_PACKED, 1u << 30)},
      {"garbage after the end", [&] { auto b = good; b.push_back(0); b.push_back(7); return b; }()},
      {"damaged packed frames", [&] { auto b = good; b[b.size() - 6] ^= 0x55; return b; }()},
  };
  for (const Case &c : cases) {
    Replay r;
    char why[160] = "";
    EXPECT_FALSE(ParseReplay(c.bytes.data(), c.bytes.size(), r, why, sizeof why)) << c.name;
    EXPECT_STRNE(why, "") << c.name;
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

TEST(ParseReplay, AnotherRulesRevisionIsRefusedNamingBoth) {
  Replay r = Tiny();
  r.rules = RULES_REVISION + 1;
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(EncodeReplay(r, bytes));
  PutU32(bytes, 12, RULES_REVISION + 1);
  std::string path = ::testing::TempDir() + "other_rules.rpl";
  FILE *f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  Replay back;
  char why[400];
  EXPECT_FALSE(ReplayLoadFile(path.c_str(), back, why, sizeof why));
  EXPECT_NE(std::strstr(why, ("revision " + std::to_string(RULES_REVISION + 1)).c_str()), nullptr) << why;
  EXPECT_NE(std::strstr(why, ("revision " + std::to_string(RULES_REVISION)).c_str()), nullptr) << why;
  std::remove(path.c_str());
}

// A free-roam session played through window events on a hidden window, as the game loop runs it.
class ReplayRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ok = WindowOpen(1920, 1080, "replay", WINDOW_HIDDEN);
  }
  static void TearDownTestSuite() {
    if (ok) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no window: " << PlatformError();
    char tmpl[] = "/tmp/gromby_replay_XXXXXX";
    dir = std::string(mkdtemp(tmpl)) + "/";
    gDataFolder = dir.c_str();
    gTestMode = false;
    GenMissions();
    gSeed = TEST_SEED;
    gTime = 3;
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
    gGameState = GameState::Title;
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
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
  std::string dir;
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

  struct Change { const char *name; size_t frame; void (*apply)(ReplayFrame &); };
  // A dt's lowest bits can vanish in rounding (the game then truly plays the same), so the bit
  // flipped is one that moves the hero measurably.
  const Change changes[] = {
      {"steered for one frame", 40, [](ReplayFrame &f) { f.in.moveX = 1; }},
      {"one bit of a dt", 100, [](ReplayFrame &f) { uint32_t u; std::memcpy(&u, &f.dt, 4); u ^= 1u << 12; std::memcpy(&f.dt, &u, 4); }},
  };
  for (const Change &c : changes) {
    Replay bad = r;
    auto &frames = bad.segs[0].frames;
    ASSERT_LT(c.frame, frames.size());
    c.apply(frames[c.frame]);
    // Expected: the first checksum taken after the changed frame.
    int wantSecond = 0;
    long want = -1;
    for (size_t k = 0; k < frames.size() && want < 0; k++) {
      if (frames[k].flags & RF_SUM) wantSecond++;
      if (k >= c.frame && (frames[k].flags & RF_SUM)) want = (long)k + 1;
    }
    ASSERT_GT(want, 0) << c.name;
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
  ASSERT_EQ(std::system(("cp '" + dir + "replays/freeroam_last.rpl' '" + kept + "'").c_str()), 0);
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
