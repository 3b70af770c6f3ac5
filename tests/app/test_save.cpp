#include "app/app.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Each test gets its own folder so the real files are never touched.
struct SaveFiles : ::testing::Test {
  std::string dir, save, mute;
  void SetUp() override {
    char tmpl[] = "/tmp/gromby_save_XXXXXX";
    dir = mkdtemp(tmpl);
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
    std::remove(save.c_str());
    std::remove((save + ".tmp").c_str());
    std::remove(mute.c_str());
    rmdir(dir.c_str());
    gSavePath = "gromby_save.txt";
    gMutePath = "gromby_mute.txt";
  }
  void Put(const std::string &path, const std::string &text) { std::ofstream(path) << text; }
  std::string Get(const std::string &path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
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
  mkdir(folder.c_str(), 0700);
  gSavePath = folder.c_str();
  WriteSave();
  EXPECT_FALSE(std::ifstream(folder + ".tmp").good());
  rmdir(folder.c_str());
}

TEST_F(SaveFiles, MuteFileRoundTrip) {
  EXPECT_FALSE(LoadMute()); // missing: sound on
  const struct { const char *text; bool mute; } rows[] = {{"1", true}, {"0", false}, {"abc", false}, {"5", true}};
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
    for (int i = 0; i < 16; i++) {
      EXPECT_GE(gStars[i], 0);
      EXPECT_LE(gStars[i], 3);
    }
    EXPECT_FALSE(ClaimOpen(10));
    EXPECT_FALSE(ClaimOpen(11));
    EXPECT_EQ(FirstOpenClaim(), c.first) << c.text;
  }
  gMissions.clear();
}
