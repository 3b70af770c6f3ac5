#include "app/app.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include "support/text_file.h"
#include "support/sim_step.h"
#include "support/portable.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <cstdint>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Each test gets its own folder so the real files are never touched.
struct SaveFiles : ::testing::Test {
  std::string dir, save, mute;
  void SetUp() override {
    dir = MakeTempFolder("gromby_save");
    save = dir + "/gromby_save.txt";
    mute = dir + "/gromby_mute.txt";
    gSavePath = save.c_str();
    gMutePath = mute.c_str();
    gTestMode = false;
    for (int &s : gStars) s = 0;
    gXP = 0;
    gTier = 0;
  }
  void TearDown() override {
    gFileOpen = SysOpen;
    RemoveTree(dir);
    gSavePath = "gromby_save.txt";
    gMutePath = "gromby_mute.txt";
  }
  static void Put(const std::string &path, const std::string &text) { PutFile(path, text); }
  static std::string Get(const std::string &path) { return GetFile(path); }
};
} // namespace

TEST_F(SaveFiles, WritesTheExactFormat) {
  gStars[0] = 2;
  gXP = 25000000;
  WriteSave();
  EXPECT_EQ(Get(save), "2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n25000000\n");
  EXPECT_FALSE(std::ifstream(save + ".tmp").good()); // the temporary file is gone
}

TEST_F(SaveFiles, FractionalXPRoundsAndReadsBack) {
  gXP = 1000.6;
  WriteSave();
  gXP = 0;
  LoadSave();
  EXPECT_EQ(gXP, 1001.0);
}

TEST_F(SaveFiles, LoadingToleratesShortDamagedAndHandEditedFiles) {
  const struct { const char *text; int star0, star1, star15; double xp; } rows[] = {
      {"1 2", 1, 2, 0, 0},                                          // stops early: no XP
      {"hello", 0, 0, 0, 0},                                        // text: nothing read
      {"3 1 0 0 0 0 0 0 0 0 0 0 0 0 0 2 \n777\n", 3, 1, 2, 777},    // a good file
      {"7 -2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n5\n", 3, 0, 0, 5},       // stars brought into 0..3
      {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n-40\n", 0, 0, 0, 0},      // negative XP is 0
      {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \nnan\n", 0, 0, 0, 0},      // not a number is 0
      {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \ninf\n", 0, 0, 0, 0},      // infinity is 0
      {"", 0, 0, 0, 0},                                             // empty
  };
  for (auto &r : rows) {
    for (int &s : gStars) s = 0;
    gXP = 123;
    Put(save, r.text);
    LoadSave();
    EXPECT_EQ(gStars[0], r.star0) << r.text;
    EXPECT_EQ(gStars[1], r.star1) << r.text;
    EXPECT_EQ(gStars[15], r.star15) << r.text;
    EXPECT_EQ(gXP, r.xp) << r.text;
  }
}

TEST_F(SaveFiles, MissingFileLeavesDefaults) {
  LoadSave();
  EXPECT_EQ(gXP, 0);
  EXPECT_EQ(gTier, 0);
  EXPECT_EQ(gStars[0], 0);
}

TEST_F(SaveFiles, TierFollowsTheSavedXP) {
  const struct { const char *xp; int tier; } rows[] = {
      {"120000000", 2}, {"119999999", 1}, {"3000000000", 5}, {"9000000000", 5}};
  for (auto &r : rows) {
    gTier = 0;
    Put(save, std::string("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n") + r.xp + "\n");
    LoadSave();
    EXPECT_EQ(gTier, r.tier) << r.xp;
  }
}

TEST_F(SaveFiles, AnInterruptedWriteKeepsTheOldSave) {
  Put(save, "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n500\n");
  // A crash after the temporary file was written but before the rename leaves this state.
  Put(save + ".tmp", "3 3 3");
  LoadSave();
  EXPECT_EQ(gStars[0], 1);
  EXPECT_EQ(gXP, 500);
  // A write that cannot be made (the target is a folder) leaves no temporary file behind.
  std::string folder = dir + "/asdir";
  MakeDir(folder);
  gSavePath = folder.c_str();
  WriteSave();
  EXPECT_FALSE(std::ifstream(folder + ".tmp").good());
  RemoveTree(folder);
}

TEST_F(SaveFiles, MuteFileRoundTrip) {
  EXPECT_FALSE(LoadMute()); // missing: sound on
  const struct { const char *text; bool mute; } rows[] = {{"1", true}, {"0", false}, {"abc", false}, {"5", true}, {"-1", true}};
  for (auto &r : rows) {
    Put(mute, r.text);
    EXPECT_EQ(LoadMute(), r.mute) << r.text;
  }
  WriteMute(false);
  EXPECT_EQ(Get(mute), "0");
  WriteMute(true);
  EXPECT_EQ(Get(mute), "1");
}

TEST_F(SaveFiles, TestModeTouchesNoFile) {
  gTestMode = true;
  gXP = 99;
  WriteSave();
  WriteMute(true);
  EXPECT_FALSE(std::ifstream(save).good());
  EXPECT_FALSE(std::ifstream(mute).good());
  gTestMode = false;
}

TEST_F(SaveFiles, ABadSaveUnlocksNothingItShouldNot) {
  GenMissions();
  struct Case { const char *text; bool open[10]; int first; };
  const Case cases[] = {
      // Stars far out of range: -4 is no star (claim 03 stays shut), 99 is a plain star.
      {"99 2 -4 0 0 0 0 0 0 0 0 0 0 0 0 0 \n1\n", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 2},
      // Stars for claims that do not exist open nothing past claim 10; 11 and 12 are never open.
      {"0 0 0 0 0 0 0 0 0 3 3 3 3 3 3 3 3 3 3 3\n1\n", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
  };
  for (const Case &c : cases) {
    Put(save, c.text);
    LoadSave();
    for (int i = 0; i < 10; i++) EXPECT_EQ(ClaimOpen(i), c.open[i]) << c.text << " claim " << i;
    for (int i = 0; i < STAR_SLOTS; i++) {
      EXPECT_GE(gStars[i], 0);
      EXPECT_LE(gStars[i], 3);
    }
    EXPECT_FALSE(ClaimOpen(10));
    EXPECT_FALSE(ClaimOpen(11));
    EXPECT_EQ(FirstOpenClaim(), c.first) << c.text;
  }
  gMissions.clear();
}

namespace {
// Deterministic junk: every byte value, NULs and line breaks included.
std::string Noise(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 2463534242u;
  for (char &c : s) {
    x ^= x << 13; x ^= x >> 17; x ^= x << 5;
    c = (char)(x & 0xFF);
  }
  return s;
}
const std::string GOOD = "3 2 1 0 0 0 0 0 0 0 0 0 0 0 0 1 \n777\n";
const std::string STARS16 = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ";
} // namespace

TEST_F(SaveFiles, DamagedSaveFilesNeverCrashOrInventProgress) {
  struct Row { const char *what; std::string text; int star0, star1, star15; double xp; };
  const Row rows[] = {
      {"empty", "", 0, 0, 0, 0},
      {"binary noise", Noise(4096), 0, 0, 0, 0},
      {"noise after a good save", GOOD + Noise(100000), 3, 2, 1, 777},
      {"10 MB line of digits", std::string(10 << 20, '7'), 0, 0, 0, 0},
      {"10 MB line of letters", std::string(10 << 20, 'x'), 0, 0, 0, 0},
      {"10 MB line of star pairs", [] { std::string s; while (s.size() < (10u << 20)) s += "1 "; return s; }(), 1, 1, 1, 1},
      {"good save padded to 10 MB", GOOD + std::string(10 << 20, ' '), 3, 2, 1, 777},
      {"NaN XP", STARS16 + "\nnan\n", 1, 1, 1, 0},
      {"-NaN XP", STARS16 + "\n-nan\n", 1, 1, 1, 0},
      {"infinite XP", STARS16 + "\ninf\n", 1, 1, 1, 0},
      {"overflowing XP", STARS16 + "\n1e999\n", 1, 1, 1, 0},
      {"NaN star: that slot only", "nan 1 1\n5\n", 0, 1, 0, 0},
      {"star too big for an int", "99999999999999999999 -99999999999999999999\n", 3, 0, 0, 0},
      {"fewer fields: stars only", STARS16, 1, 1, 1, 0},
      {"fewer fields: two stars", "2 3", 2, 3, 0, 0},
      {"more fields than written", GOOD + "9 9 9\n1e9\n", 3, 2, 1, 777},
  };
  for (const Row &r : rows) {
    for (int &s : gStars) s = 0;
    gXP = 0;
    gTier = 0;
    Put(save, r.text);
    LoadSave();
    EXPECT_EQ(gStars[0], r.star0) << r.what;
    EXPECT_EQ(gStars[1], r.star1) << r.what;
    EXPECT_EQ(gStars[15], r.star15) << r.what;
    EXPECT_EQ(gXP, r.xp) << r.what;
    for (int s : gStars) EXPECT_TRUE(s >= 0 && s <= 3) << r.what;
    EXPECT_TRUE(gTier >= 0 && gTier <= 5) << r.what;
  }
}

TEST_F(SaveFiles, DamagedMuteFilesLeaveTheSoundOn) {
  const struct { const char *what; std::string text; bool mute; } rows[] = {
      {"empty", "", false},
      {"binary noise", Noise(4096), false},
      {"10 MB line of digits", std::string(10 << 20, '1'), false},  // cut short: not a number
      {"1 padded to 10 MB", "1" + std::string(10 << 20, ' '), true},
      {"NaN", "nan", false},
      {"infinite", "inf", false},
      {"more than written", "1 0 0 junk", true},
      {"leading blanks", " \n 0\n", false},
  };
  for (auto &r : rows) {
    Put(mute, r.text);
    EXPECT_EQ(LoadMute(), r.mute) << r.what;
  }
}

TEST_F(SaveFiles, AFolderInPlaceOfEitherFileIsNeitherReadNorReplaced) {
  MakeDir(save);
  MakeDir(mute);
  gXP = 5;
  LoadSave();
  EXPECT_EQ(gXP, 5);  // nothing read: the run keeps its defaults
  EXPECT_FALSE(LoadMute());
  testing::internal::CaptureStderr();
  gSaveWarned = gMuteWarned = false;
  WriteSave();
  WriteMute(true);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(IsFolder(save));
  EXPECT_TRUE(IsFolder(mute));
  EXPECT_FALSE(std::ifstream(save + ".tmp").good());
  EXPECT_NE(err.find("could not save"), std::string::npos) << err;
  RemoveTree(save);
  RemoveTree(mute);
}

TEST_F(SaveFiles, AnUnwritableFolderIsReportedOnceAndTheGameGoesOn) {
  // Folders that cannot take a file even for root: one that is missing, one that is a file.
  std::string plain = dir + "/plain";
  Put(plain, "x");
  std::vector<std::string> places = {dir + "/missing/", plain + "/"};
  std::string locked = dir + "/locked";
#if !defined(_WIN32)
  if (geteuid() != 0) {  // permissions do not stop root
    mkdir(locked.c_str(), 0500);
    places.push_back(locked + "/");
  }
#endif
  for (const std::string &folder : places) {
    std::string s = folder + "gromby_save.txt", m = folder + "gromby_mute.txt";
    gSavePath = s.c_str();
    gMutePath = m.c_str();
    gSaveWarned = gMuteWarned = false;
    gStars[0] = 2;
    gXP = 1234;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; i++) {  // tier-ups, a cleared claim, shutdown: one line in all
      WriteSave();
      WriteMute(i % 2 == 0);
    }
    std::string err = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (char c : err) lines += c == '\n';
    EXPECT_EQ(lines, 2u) << folder << ": " << err;  // one for the save, one for the mute file
    EXPECT_NE(err.find("could not save the game"), std::string::npos) << err;
    EXPECT_NE(err.find("could not save the mute setting"), std::string::npos) << err;
    EXPECT_EQ(gXP, 1234);  // the game's own state is untouched
    EXPECT_EQ(gStars[0], 2);
  }
  gSavePath = save.c_str();
  gMutePath = mute.c_str();
  std::remove(plain.c_str());
  RemoveTree(locked);
}

TEST_F(SaveFiles, AGoodSaveIsNeverReplacedByAWorseOne) {
  // Progress on disk that this run does not know about (a second game, or a file it could
  // not read at start-up) is kept field by field; what this run adds is kept too.
  Put(save, "3 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 \n500000\n");
  gStars[0] = 1;
  gStars[1] = 2;
  gXP = 400000;
  WriteSave();
  EXPECT_EQ(Get(save), "3 2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 \n500000\n");
  gXP = 600000;
  WriteSave();
  EXPECT_EQ(Get(save), "3 2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 \n600000\n");
  // A damaged file on disk holds nothing better: the run's own state is written over it.
  Put(save, Noise(512));
  gStars[0] = 0;
  gXP = 10;
  WriteSave();
  EXPECT_EQ(Get(save), "0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n10\n");
}

TEST_F(SaveFiles, AMutedFileStartsSilentAndTheFirstMPressUnmutesAndWritesZero) {
  Put(mute, "1");
  RunOpts play;
  AudioSetMasterVolume(1.0f);
  ApplyMuteFile(play);
  EXPECT_EQ(AudioMasterVolume(), 0.0f);
  ToggleMute();
  EXPECT_EQ(AudioMasterVolume(), 1.0f);
  EXPECT_FALSE(muted);
  EXPECT_EQ(Get(mute), "0");
  ToggleMute();  // and back
  EXPECT_EQ(AudioMasterVolume(), 0.0f);
  EXPECT_EQ(Get(mute), "1");
  AudioSetMasterVolume(1.0f);
}

TEST_F(SaveFiles, ATestRunReadsNoMuteFileAndWritesNothingOnTierUp) {
  // A mute file holding 1 is not even read by a test run...
  Put(mute, "1");
  RunOpts run;
  run.test = true;
  run.soak = true;
  gTestMode = true;
  AudioSetMasterVolume(1.0f);
  ApplyMuteFile(run);
  EXPECT_EQ(AudioMasterVolume(), 1.0f);
  // ...and reaching a tier writes no save (outside a test run the same tier-up does).
  for (bool test : {true, false}) {
    gTestMode = test;
    gTier = 1;
    gXP = 130000000.0;
    UpdateTier(DT);
    ServeSimRequests();
    EXPECT_EQ(gTier, 2) << test;
    EXPECT_EQ(std::ifstream(save).good(), !test) << test;
    EXPECT_EQ(Get(mute), "1") << test;
  }
  gTestMode = false;
}

namespace {
std::string sDenied;  // the one path the open seam refuses, as permissions would for a player
int DenyOne(const char *path, int how) {
  if (sDenied == path) {
    errno = EACCES;
    return -1;
  }
  return SysOpen(path, how);
}

std::vector<std::string> Names(const std::string &dir) {
  std::vector<std::string> v;
  for (const std::string &n : FolderNames(dir))  // the saves' lock file belongs there
    if (n != "gromby.lock") v.push_back(n);
  return v;
}

#if !defined(_WIN32)
bool IsFifo(const std::string &p) { struct stat st; return lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode); }
#endif
size_t Lines(const std::string &s) { return (size_t)std::count(s.begin(), s.end(), '\n'); }

// A full career: ten claims at three stars.
const std::string CAREER = "3 3 3 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000000000\n";
// The same after this run cleared claim 11 once and booked 1000 more.
const std::string CAREER_PLUS = "3 3 3 3 3 3 3 3 3 3 1 0 0 0 0 0 \n5000001000\n";

#if !defined(_WIN32)
void SetFileLimit(rlim_t bytes) {
  rlimit r;
  getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &r);
}
#endif
}  // namespace

// Each row puts one fault in place, then a run loads the save, makes progress and saves twice
// (a tier-up and the shutdown). Faults keep the player's file as it was and are reported on one
// line; situations that are not faults save the progress and say nothing.
TEST_F(SaveFiles, NoFaultOnDiskCostsTheCareer) {
#if !defined(_WIN32)
  std::signal(SIGXFSZ, SIG_IGN);  // the game ignores it too, so a file-size limit fails a write
  bool root = geteuid() == 0;
#endif
  std::string other = dir + "/synced", real = other + "/real.txt", victim = dir + "/victim.txt";
  struct Row {
    const char *what;
    std::function<bool()> arrange;  // false: the row cannot be set up here
    std::function<void(const std::string &err)> check;
  };
  [[maybe_unused]] auto unchanged = [&](const std::string &path, const std::string &text) {
    return [=](const std::string &err) {
      EXPECT_EQ(Get(path), text);
      EXPECT_EQ(Lines(err), 1u) << err;
    };
  };
  const Row rows[] = {
      {"a save the player cannot open",
       [&] { Put(save, CAREER); sDenied = save; gFileOpen = DenyOne; return true; },
       [&](const std::string &err) {
         EXPECT_EQ(Get(save), CAREER);
         EXPECT_EQ(Lines(err), 1u) << err;
         EXPECT_NE(err.find("cannot read the save"), std::string::npos) << err;
         EXPECT_EQ(Names(dir), std::vector<std::string>{"gromby_save.txt"});
       }},
      {"a link planted under the old temporary name",
       [&] { Put(save, CAREER); Put(victim, "victim"); return MakeLink(victim, save + ".tmp"); },
       [&](const std::string &err) {
         EXPECT_EQ(Get(victim), "victim");
         EXPECT_FALSE(IsLink(save));
         EXPECT_EQ(Get(save), CAREER_PLUS);
         EXPECT_TRUE(IsLink(save + ".tmp"));
         EXPECT_EQ(err, "");
       }},
      {"a save linked to the player's own file in another folder",
       [&] { MakeDir(other); Put(real, CAREER); return MakeLink(real, save); },
       [&](const std::string &err) {
         EXPECT_TRUE(IsLink(save));
         EXPECT_EQ(Get(real), CAREER_PLUS);
         EXPECT_EQ(Names(other), std::vector<std::string>{"real.txt"});  // no temporary file left
         EXPECT_EQ(err, "");
       }},
#if !defined(_WIN32)
      {"a link made by someone else",
       [&] {
         mkdir(other.c_str(), 0700);
         Put(real, CAREER);
         return root && symlink(real.c_str(), save.c_str()) == 0 && lchown(save.c_str(), 65534, 65534) == 0;
       },
       unchanged(real, CAREER)},
#endif
      {"a link to a folder",
       [&] { MakeDir(other); return MakeLink(other, save); },
       [&](const std::string &err) {
         EXPECT_TRUE(IsLink(save));
         EXPECT_TRUE(Names(other).empty());
         EXPECT_EQ(Lines(err), 1u) << err;
       }},
#if !defined(_WIN32)
      {"a FIFO in place of the save",
       [&] { return mkfifo(save.c_str(), 0600) == 0; },
       [&](const std::string &err) {
         EXPECT_TRUE(IsFifo(save));
         EXPECT_EQ(Lines(err), 1u) << err;
       }},
      {"a link to a FIFO",
       [&] { std::string f = dir + "/fifo"; return mkfifo(f.c_str(), 0600) == 0 && symlink(f.c_str(), save.c_str()) == 0; },
       [&](const std::string &err) {
         EXPECT_TRUE(IsFifo(dir + "/fifo"));
         EXPECT_TRUE(IsLink(save));
         EXPECT_EQ(Lines(err), 1u) << err;
       }},
      {"a full disk",
       [&] { Put(save, CAREER); SetFileLimit(0); return true; },
       [&](const std::string &err) {
         SetFileLimit(RLIM_INFINITY);
         EXPECT_EQ(Get(save), CAREER);
         EXPECT_EQ(Names(dir), std::vector<std::string>{"gromby_save.txt"});
         EXPECT_TRUE(gSaveWarned);  // said on stderr (the captured copy is a file, cut off by the limit too)
         (void)err;
       }},
#endif
      {"a link into a neighbouring folder whose name begins with the data folder's",
       [&] {
         MakeDir(dir + "x");
         Put(dir + "x/real.txt", CAREER);
         return MakeLink(dir + "x/real.txt", save);
       },
       [&](const std::string &err) {
         EXPECT_EQ(Get(dir + "x/real.txt"), CAREER);
         EXPECT_TRUE(IsLink(save));
         EXPECT_NE(err.find("outside its folder"), std::string::npos) << err;
         RemoveTree(dir + "x");
       }},
      {"a byte-order mark, commas and a star written 3.0",
       [&] { Put(save, "\xEF\xBB\xBF" "3,3,3.0,3,3,3,3,3,3,3,0,0,0,0,0,0\n5000000000\n"); return true; },
       [&](const std::string &err) {
         EXPECT_EQ(Get(save), CAREER_PLUS);
         EXPECT_FALSE(std::ifstream(save + ".bad").good());  // nothing was unreadable
         EXPECT_EQ(err, "");
       }},
      {"one unreadable star among good ones",
       [&] { Put(save, "3 3 3.5 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000000000\n"); return true; },
       [&](const std::string &err) {
         EXPECT_EQ(Get(save), "3 3 0 3 3 3 3 3 3 3 1 0 0 0 0 0 \n5000001000\n");
         EXPECT_EQ(Get(save + ".bad"), "3 3 3.5 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000000000\n");
         EXPECT_EQ(Lines(err), 1u) << err;  // named once, though the run saved twice
         EXPECT_NE(err.find(save + ".bad"), std::string::npos) << err;
       }},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    EmptyFolder(dir);
    for (int &st : gStars) st = 0;
    gXP = 0;
    gTier = 0;
    gSaveWarned = false;
    if (!r.arrange()) {
      std::printf("[ skipped  ] %s (cannot be arranged here)\n", r.what);
      continue;
    }
    testing::internal::CaptureStderr();
    LoadSave();
    gXP += 1000;
    gStars[10] = 1;
    WriteSave();
    WriteSave();
    std::string err = testing::internal::GetCapturedStderr();
    gFileOpen = SysOpen;
    r.check(err);
  }
}

// A disk that is really full (CI mounts a small file system and names it in GROMBY_FULL_DISK; the
// Windows build meets it under Wine): the save on disk stays as it was, no temporary file is
// left, and the failure is said.
TEST_F(SaveFiles, AFullDiskKeepsTheSaveOnDisk) {
  const char *full = std::getenv("GROMBY_FULL_DISK");
  if (!full || !*full) GTEST_SKIP() << "GROMBY_FULL_DISK names no small file system";
  const std::string d = std::string(full) + "/gromby_full", s = d + "/gromby_save.txt";
  RemoveTree(d);
  ASSERT_TRUE(MakeDir(d));
  Put(s, CAREER);
  int fd = SysOpen((d + "/filler").c_str(), SYS_OPEN_CREATE_NEW);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'x');
  for (size_t n = block.size(); n > 0; n /= 2)  // to the last byte the disk takes
    while (SysWrite(fd, block.data(), n) == (long)n) {}
  SysClose(fd);
  gSavePath = s.c_str();
  LoadSave();
  gXP += 1000;
  gStars[10] = 1;
  gSaveWarned = false;
  testing::internal::CaptureStderr();
  WriteSave();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Get(s), CAREER);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"filler", "gromby_save.txt"}));
  EXPECT_TRUE(gSaveWarned) << err;
  gSavePath = save.c_str();
  RemoveTree(d);
}

// FIFOs, file-size limits and other users' links are POSIX's.
#if !defined(_WIN32)
TEST_F(SaveFiles, TheMuteFileIsNeverTruncatedWaitedOnOrWrittenThroughAStrangersLink) {
  std::signal(SIGXFSZ, SIG_IGN);
  // A FIFO is neither waited on nor replaced.
  ASSERT_EQ(mkfifo(mute.c_str(), 0600), 0);
  EXPECT_FALSE(LoadMute());
  gMuteWarned = false;
  testing::internal::CaptureStderr();
  WriteMute(true);
  EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()), 1u);
  EXPECT_TRUE(IsFifo(mute));
  unlink(mute.c_str());
  // A full disk keeps the old choice instead of leaving an empty file.
  Put(mute, "1");
  SetFileLimit(0);
  testing::internal::CaptureStderr();
  WriteMute(false);
  testing::internal::GetCapturedStderr();
  SetFileLimit(RLIM_INFINITY);
  EXPECT_EQ(Get(mute), "1");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"gromby_mute.txt"});
  // A link someone else planted toward another file of the player's is not written through.
  if (geteuid() == 0) {
    unlink(mute.c_str());
    std::string victim = dir + "/victim.txt";
    Put(victim, "victim");
    ASSERT_EQ(symlink(victim.c_str(), mute.c_str()), 0);
    ASSERT_EQ(lchown(mute.c_str(), 65534, 65534), 0);
    testing::internal::CaptureStderr();
    WriteMute(true);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Get(victim), "victim");
    EXPECT_TRUE(IsLink(mute));
  }
}
#endif

TEST(SaveText, FormatSaveNeverWritesPastItsBuffer) {
  SaveData d;
  for (int &s : d.stars) s = 3;
  d.xp = 1e300;  // 301 digits: the longest kind of save
  char full[512];
  size_t whole = FormatSave(d, full, sizeof full);
  ASSERT_LT(whole, sizeof full - 1);
  for (size_t cap : {(size_t)0, (size_t)1, (size_t)5, (size_t)33, whole, whole + 1}) {
    char buf[600];
    std::memset(buf, '#', sizeof buf);
    size_t n = FormatSave(d, buf, cap);
    for (size_t i = cap; i < sizeof buf; i++) ASSERT_EQ(buf[i], '#') << "cap " << cap << " byte " << i;
    if (cap == 0) continue;
    EXPECT_LT(n, cap) << cap;
    EXPECT_EQ(buf[n], 0) << cap;
    EXPECT_EQ(std::string(buf, n), std::string(full, n)) << cap;  // the start of the whole text
  }
}

// A save the reader cannot take whole (a NUL byte, more than it reads) keeps every byte as .bad,
// named in one line, and what could be read still counts.
TEST_F(SaveFiles, ASaveReadOnlyInPartIsKeptWholeAsBad) {
  const std::string NUL(1, '\0');
  const struct { const char *what; std::string text; double xp; int star9; } rows[] = {
      {"a NUL byte after the first star", "3" + NUL + " 3 3 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000000000\n", 5e9, 3},
      {"a NUL byte inside the XP", "3 3 3 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000" + NUL + "000000\n", 5000, 3},
      {"64 KiB of blanks before the items", std::string(KEPT_FILE_MAX, ' ') + CAREER, 0, 0},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    EmptyFolder(dir);
    Put(save, r.text);
    for (int &st : gStars) st = 0;
    gXP = 0;
    gSaveWarned = false;
    testing::internal::CaptureStderr();
    LoadSave();
    EXPECT_EQ(gXP, r.xp);
    EXPECT_EQ(gStars[9], r.star9);
    gXP += 1000;
    WriteSave();
    WriteSave();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Get(save + ".bad"), r.text);  // every byte, the ones past what was read included
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_NE(err.find(save + ".bad"), std::string::npos) << err;
    SaveData back = ParseSave(Get(save).c_str());
    EXPECT_FALSE(back.damaged);
    EXPECT_EQ(back.xp, r.xp + 1000);
  }
}

// Each damaged save gets a .bad of its own, up to BAD_COPIES; after that the oldest gives way.
TEST_F(SaveFiles, EachDamagedSaveKeepsItsOwnBadCopy) {
  std::vector<std::string> damaged;
  for (int i = 0; i < BAD_COPIES + 2; i++) {
    damaged.push_back("3 x" + std::to_string(i) + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n" + std::to_string(i) + "\n");
    Put(save, damaged.back());
    testing::internal::CaptureStderr();
    LoadSave();
    WriteSave();
    testing::internal::GetCapturedStderr();
    SysSleepMs(20);  // distinct times, so "oldest" is well defined
  }
  std::vector<std::string> kept;
  for (int i = 0; i < BAD_COPIES; i++) kept.push_back(Get(save + ".bad" + (i ? "." + std::to_string(i) : "")));
  // The first two gave way to the last two; the others are where they were put.
  EXPECT_EQ(kept[0], damaged[5]);
  EXPECT_EQ(kept[1], damaged[6]);
  for (int i = 2; i < BAD_COPIES; i++) EXPECT_EQ(kept[i], damaged[i]) << i;
  EXPECT_FALSE(std::ifstream(save + ".bad." + std::to_string(BAD_COPIES)).good());
  std::vector<std::string> names = Names(dir);
  EXPECT_EQ(names.size(), (size_t)BAD_COPIES + 1) << "no temporary file is left";
}

// A save damaged on disk after this run read it (an editor, a disk fault) is kept as .bad
// before the next save replaces it, like one found damaged at start-up.
TEST_F(SaveFiles, ASaveDamagedWhileTheGameRunsIsKeptBeforeItIsReplaced) {
  Put(save, CAREER);
  LoadSave();
  const std::string damaged = "3 3 3 3 3 3 3 3 3 3 0 0 0 0 0 0 \n50x0\n";
  Put(save, damaged);
  gXP += 1000;
  gStars[10] = 1;
  gSaveWarned = false;
  testing::internal::CaptureStderr();
  WriteSave();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Get(save + ".bad"), damaged);
  EXPECT_EQ(Get(save), CAREER_PLUS);
  EXPECT_NE(err.find(save + ".bad"), std::string::npos) << err;
}

// Rescue files an emergency save left beside the save join it at the next start, each star and
// the XP at their best over all of them, whatever order they are read in; then they are gone.
TEST_F(SaveFiles, RescueFilesAddTheirBestAndTakeNothingAway) {
  Put(save, "0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n5000\n");
  Put(save + ".rescue-111", "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n9000\n");
  Put(save + ".rescue-222", "0 1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 \n100\n");
  LoadSave();
  EXPECT_EQ(gStars[0], 1);
  EXPECT_EQ(gStars[1], 2);
  EXPECT_EQ(gStars[2], 3);
  EXPECT_EQ(gXP, 9000.0);
  EXPECT_EQ(Get(save), "1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 \n9000\n");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"gromby_save.txt"});
}

// Two copies saving at overlapping moments: the second waits for the first's read-merge-write
// and then keeps what it wrote.
TEST_F(SaveFiles, ASaveWaitsForAnotherCopysSaveAndKeepsItsProgress) {
  Put(save, CAREER);
  LoadSave();
  gStars[10] = 1;
  gXP += 1000;
  int fd = SysOpen((dir + "/gromby.lock").c_str(), SYS_OPEN_LOCK);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SysTryLock(fd, SYS_LOCK_EXCLUSIVE));  // the other copy is between its read and its write
  std::thread other([&] {
    SysSleepMs(300);
    Put(save, "3 3 3 3 3 3 3 3 3 3 0 3 0 0 0 0 \n9000000000\n");
    SysClose(fd);
  });
  WriteSave();
  other.join();
  EXPECT_EQ(Get(save), "3 3 3 3 3 3 3 3 3 3 1 3 0 0 0 0 \n9000000000\n");
}

// Reads and writes every kept file (save, mute, settings at `settings`) as a run does, with
// warnings shown afresh; returns what was printed. Each read must leave the run's defaults.
namespace {
std::string ReadAndWriteEveryKeptFile(const std::string &settings) {
  const char *oldSettings = gSettingsPath;
  gSettingsPath = settings.c_str();
  gSaveWarned = gMuteWarned = gSettingsWarned = false;
  gXP = 5;
  testing::internal::CaptureStderr();
  LoadSave();
  EXPECT_EQ(gXP, 5);  // nothing read
  EXPECT_FALSE(LoadMute());
  LoadSettings();
  gXP = 1000;
  WriteSave();
  WriteMute(true);
  EXPECT_FALSE(SaveSettings());
  std::string err = testing::internal::GetCapturedStderr();
  gSettingsPath = oldSettings;
  gSettings = Settings{};
  ApplySettings();
  return err;
}
}  // namespace

// A link at a kept file's name that leads out of the data folder is never followed, even to a
// file this user owns (root's system files, in CI): the file stays as it was and no .bad
// appears beside it.
TEST_F(SaveFiles, ALinkOutOfTheDataFolderIsNeverFollowed) {
  std::string outside = MakeTempFolder("gromby_elsewhere");
  std::string system = outside + "/passwd";
  const std::string text = "root:x:0:0 3 3 3\n";  // stands for a system file
  Put(system, text);
  std::string settings = dir + "/gromby_settings.txt";
  for (const std::string &p : {save, mute, settings})
    if (!MakeLink(system, p)) GTEST_SKIP() << "this system gives this user no links";
  std::string err = ReadAndWriteEveryKeptFile(settings);
  EXPECT_EQ(Get(system), text);
  EXPECT_EQ(Names(outside), std::vector<std::string>{"passwd"});
  for (const std::string &p : {save, mute, settings}) EXPECT_TRUE(IsLink(p)) << p;
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"gromby_mute.txt", "gromby_save.txt", "gromby_settings.txt"}));
  EXPECT_NE(err.find("outside its folder"), std::string::npos) << err;
  RemoveTree(outside);
}

// A link to a folder at a kept file's name (on Windows a directory link or junction, a reparse
// point; under Wine a Unix link, which it shows as one): never read, never replaced, and nothing
// is written into the folder it leads to.
TEST_F(SaveFiles, ALinkToAFolderInPlaceOfAKeptFileIsNeitherFollowedNorReplaced) {
  std::string outside = MakeTempFolder("gromby_elsewhere");
  std::string settings = dir + "/gromby_settings.txt";
  for (const std::string &p : {save, mute, settings})
    if (!MakeFolderLink(outside, p)) GTEST_SKIP() << "this system gives this user no links to folders";
  std::string err = ReadAndWriteEveryKeptFile(settings);
  EXPECT_TRUE(Names(outside).empty());
  for (const std::string &p : {save, mute, settings}) EXPECT_TRUE(IsLink(p)) << p;
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"gromby_mute.txt", "gromby_save.txt", "gromby_settings.txt"}));
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  RemoveTree(outside);
}
