// Where the save and mute files live: the per-user folder in normal play, --data DIR, the
// working directory for scripted runs; the one-time copy of an older version's files.
#include "app/app.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include "support/text_file.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "support/portable.h"
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
RunOpts Parse(std::vector<std::string> args) {
  static std::vector<std::string> keep;  // unknown[] points into the arguments
  keep = std::move(args);
  keep.insert(keep.begin(), "gromby");
  std::vector<char *> argv;
  for (auto &a : keep) argv.push_back(&a[0]);
  return ParseArgs((int)argv.size(), argv.data());
}

// The per-user folder's rules (XDG, HOME) are Linux's; Windows has its own below.
#if !defined(_WIN32)
bool Exists(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// A scratch HOME, XDG_DATA_HOME and working directory per test; the real ones are untouched.
struct DataFolder : ::testing::Test {
  std::string root, home, xdg, cwd, oldCwd;
  std::string oldHome, oldXdg;
  bool hadHome = false, hadXdg = false;
  void SetUp() override {
    char tmpl[] = "/tmp/gromby_data_XXXXXX";
    root = mkdtemp(tmpl);
    home = root + "/home";
    xdg = root + "/xdg";
    cwd = root + "/cwd";
    mkdir(home.c_str(), 0700);
    mkdir(cwd.c_str(), 0700);
    if (const char *h = std::getenv("HOME")) { hadHome = true; oldHome = h; }
    if (const char *x = std::getenv("XDG_DATA_HOME")) { hadXdg = true; oldXdg = x; }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    char buf[4096];
    oldCwd = getcwd(buf, sizeof buf) ? buf : "/";
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    gTestMode = false;
    for (int &s : gStars) s = 0;
    gXP = 0;
    gTier = 0;
  }
  void TearDown() override {
    if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd;
    hadHome ? (void)setenv("HOME", oldHome.c_str(), 1) : (void)unsetenv("HOME");
    hadXdg ? (void)setenv("XDG_DATA_HOME", oldXdg.c_str(), 1) : (void)unsetenv("XDG_DATA_HOME");
    gSavePath = "gromby_save.txt";
    gMutePath = "gromby_mute.txt";
    gTestMode = false;
    gSaveWarned = gMuteWarned = false;
    std::string cmd = "rm -rf '" + root + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << root;
  }
  static void Put(const std::string &path, const std::string &text) { PutFile(path, text); }
  static std::string Get(const std::string &path) { return GetFile(path); }
};
#endif
}  // namespace

TEST(ParseArgs, HelpVersionDataAndUnknownOptions) {
  RunOpts o = Parse({"--help"});
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(Parse({"-h"}).help);
  EXPECT_TRUE(Parse({"--soak", "x", "5", "--version"}).version);

  o = Parse({"--data", "/some/where", "--soak", "x", "5"});
  ASSERT_NE(o.data, nullptr);
  EXPECT_STREQ(o.data, "/some/where");
  EXPECT_TRUE(o.soak);
  // A missing folder (an option is not one) stops the run: a plain game would write the
  // player's own folder instead of the one asked for.
  const std::vector<std::vector<std::string>> missing = {
      {"--data"}, {"--data", "--nocomic"}, {"--data", ""}, {"--record"}, {"--replay", "--verify"}};
  for (const std::vector<std::string> &args : missing) {
    o = Parse(args);
    EXPECT_EQ(o.data, nullptr) << args[0];
    EXPECT_NE(std::string(o.error).find(args[0] + " needs"), std::string::npos) << args[0] << ": " << o.error;
  }

  // Unknown options are still ignored, each named once however often it is given.
  o = Parse({"--fullscreen", "--nocomic", "-x", "--fullscreen", "stray"});
  EXPECT_TRUE(o.noComic);
  ASSERT_EQ(o.unknownCount, 2);
  EXPECT_STREQ(o.unknown[0], "--fullscreen");
  EXPECT_STREQ(o.unknown[1], "-x");
  EXPECT_EQ(Parse({"--soak", "x", "5", "--shot", "t", "p", "1"}).unknownCount, 0);
}

TEST(EarlyOptions, HelpAndVersionStopTheRunUnknownOptionsDoNot) {
  struct Case { std::vector<std::string> args; int status; const char *out; const char *err; };
  const std::string version = std::string("gromby ") + GAME_VERSION + "\n";
  const Case cases[] = {
      {{"--help"}, 0, "--data DIR", ""},
      {{"--version"}, 0, version.c_str(), ""},
      {{"--help", "--bogus"}, 0, "Usage: gromby", ""},       // help wins, nothing else said
      {{"--bogus", "--nocomic", "--bogus"}, -1, "", "gromby: unknown option --bogus ignored (see gromby --help)\n"},
      {{"--nocomic"}, -1, "", ""},
  };
  for (const Case &c : cases) {
    RunOpts o = Parse(c.args);
    FILE *out = ScratchFile(), *err = ScratchFile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(EarlyOptions(o, out, err), c.status) << c.args[0];
    auto text = [](FILE *f) {
      std::rewind(f);
      std::string s;
      for (int ch; (ch = std::fgetc(f)) != EOF;) s += (char)ch;
      std::fclose(f);
      return s;
    };
    std::string o1 = text(out), e1 = text(err);
    if (*c.out) EXPECT_NE(o1.find(c.out), std::string::npos) << c.args[0] << ": " << o1;
    else EXPECT_EQ(o1, "") << c.args[0];
    EXPECT_EQ(e1, c.err) << c.args[0];
  }
  EXPECT_STRNE(GAME_VERSION, "");
}

TEST(DataFolderFor, WhichFolderEachKindOfRunUses) {
  struct Case { std::vector<std::string> args; const char *user; bool ok; const char *dir; };
  const Case cases[] = {
      {{}, "/home/p/.local/share/gromby/", true, "/home/p/.local/share/gromby/"},  // normal play
      {{}, "", false, ""},                                        // no per-user folder: no saving
      {{"--data", "portable"}, "/u/", true, "portable/"},         // --data wins, gains its '/'
      {{"--data", "/abs/dir/"}, "", true, "/abs/dir/"},           // even with no per-user folder
      {{"--soak", "x", "5"}, "/u/", true, ""},                    // scripted: working directory
      {{"--shot", "title", "p", "1"}, "", true, ""},
      {{"--soak", "x", "5", "--data", "d"}, "/u/", true, "d/"},   // scripted with --data
  };
  for (const Case &c : cases) {
    RunOpts o = Parse(c.args);
    char out[256];
    EXPECT_EQ(DataFolderFor(o, c.user, out, sizeof out), c.ok) << c.dir;
    EXPECT_STREQ(out, c.dir);
  }
  // A path that does not fit is refused rather than cut short.
  RunOpts o = Parse({"--data", std::string(300, 'a')});
  char out[256];
  EXPECT_FALSE(DataFolderFor(o, "", out, sizeof out));
  EXPECT_STREQ(out, "");
}

#if !defined(_WIN32)
TEST_F(DataFolder, NormalPlayUsesThePerUserFolderAndLeavesTheWorkingDirectoryAlone) {
  UseDataFolder(Parse({}));
  EXPECT_EQ(std::string(gSavePath), xdg + "/gromby/gromby_save.txt");
  EXPECT_EQ(std::string(gMutePath), xdg + "/gromby/gromby_mute.txt");
  gXP = 5000;
  WriteSave();
  WriteMute(true);
  EXPECT_EQ(Get(xdg + "/gromby/gromby_save.txt"), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n5000\n");
  EXPECT_EQ(Get(xdg + "/gromby/gromby_mute.txt"), "1");
  EXPECT_FALSE(Exists(cwd + "/gromby_save.txt"));
  EXPECT_FALSE(Exists(cwd + "/gromby_mute.txt"));

  // Without XDG_DATA_HOME, SDL's rule gives ~/.local/share.
  unsetenv("XDG_DATA_HOME");
  UseDataFolder(Parse({}));
  EXPECT_EQ(std::string(gSavePath), home + "/.local/share/gromby/gromby_save.txt");
}

TEST_F(DataFolder, ScriptedRunsNeverCreateOrReadThePerUserFolder) {
  Put(cwd + "/gromby_save.txt", "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n700\n");
  mkdir(xdg.c_str(), 0700);
  mkdir((xdg + "/gromby").c_str(), 0700);
  Put(xdg + "/gromby/gromby_save.txt", "3 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n999999\n");
  RunOpts o = Parse({"--soak", "x", "5"});
  StartUpState(o);
  UseDataFolder(o);
  LoadSave();
  EXPECT_EQ(gStars[0], 1);  // the working directory's save, as before
  EXPECT_EQ(gXP, 700);

  // And with a fresh HOME nothing appears there at all.
  std::string cmd = "rm -rf '" + xdg + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  UseDataFolder(o);
  EXPECT_FALSE(Exists(xdg));
  EXPECT_FALSE(Exists(home + "/.local"));

  // --data DIR points a scripted run at another save, still without creating anything.
  mkdir((root + "/other").c_str(), 0700);
  Put(root + "/other/gromby_save.txt", "2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n42\n");
  o = Parse({"--soak", "x", "5", "--data", root + "/other"});
  UseDataFolder(o);
  LoadSave();
  EXPECT_EQ(gStars[0], 2);
  EXPECT_EQ(gXP, 42);
  o = Parse({"--soak", "x", "5", "--data", root + "/missing"});
  UseDataFolder(o);
  EXPECT_FALSE(Exists(root + "/missing"));
}

TEST_F(DataFolder, DataOptionInNormalPlayMakesItsFolder) {
  UseDataFolder(Parse({"--data", root + "/portable"}));
  EXPECT_EQ(std::string(gSavePath), root + "/portable/gromby_save.txt");
  gXP = 10;
  WriteSave();
  EXPECT_EQ(Get(root + "/portable/gromby_save.txt"), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n10\n");
  EXPECT_FALSE(Exists(xdg));  // the per-user folder is not made when --data is given
}

TEST_F(DataFolder, NoFolderStillPlaysAndSavesNothing) {
  Put(root + "/file", "x");  // a file where the folder should go: SDL cannot make it
  setenv("XDG_DATA_HOME", (root + "/file").c_str(), 1);
  Put(cwd + "/gromby_save.txt", "3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n100\n");
  UseDataFolder(Parse({}));
  EXPECT_STREQ(gSavePath, "");
  EXPECT_STREQ(gMutePath, "");
  LoadSave();  // reads nothing: a fresh game
  EXPECT_EQ(gStars[0], 0);
  gXP = 777;
  WriteSave();
  WriteMute(true);
  // Nothing written anywhere: not beside the old save, not as a stray temporary file.
  EXPECT_EQ(Get(cwd + "/gromby_save.txt"), "3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n100\n");
  EXPECT_FALSE(Exists(cwd + "/gromby_mute.txt"));
  EXPECT_FALSE(Exists(cwd + "/.tmp"));
  EXPECT_FALSE(Exists(cwd + "/gromby_save.txt.tmp"));

  // --data naming a folder that cannot be made behaves the same.
  UseDataFolder(Parse({"--data", root + "/file/sub"}));
  EXPECT_STREQ(gSavePath, "");
}

TEST_F(DataFolder, AnOlderVersionsFilesAreCopiedOnceAndKept) {
  const std::string oldSave = "2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n3000000\n";
  Put(cwd + "/gromby_save.txt", oldSave);
  Put(cwd + "/gromby_mute.txt", "1");
  UseDataFolder(Parse({}));
  std::string dir = xdg + "/gromby/";
  EXPECT_EQ(Get(dir + "gromby_save.txt"), oldSave);
  EXPECT_EQ(Get(dir + "gromby_mute.txt"), "1");
  EXPECT_EQ(Get(cwd + "/gromby_save.txt"), oldSave);  // never deleted
  EXPECT_EQ(Get(cwd + "/gromby_mute.txt"), "1");
  LoadSave();
  EXPECT_EQ(gStars[0], 2);
  EXPECT_EQ(gXP, 3000000);
  EXPECT_TRUE(LoadMute());

  // The new folder is the player's from now on: a later start copies nothing over it, even
  // when the old file changed or one of the new files is missing.
  gXP = 9000000;
  WriteSave();
  Put(cwd + "/gromby_save.txt", "3 3 3 0 0 0 0 0 0 0 0 0 0 0 0 0 \n1\n");
  std::remove((dir + "gromby_mute.txt").c_str());
  UseDataFolder(Parse({}));
  LoadSave();
  EXPECT_EQ(gXP, 9000000);
  EXPECT_EQ(gStars[1], 1);
  EXPECT_FALSE(Exists(dir + "gromby_mute.txt"));
}

TEST_F(DataFolder, CopyOldFilesTakesWhatThereIs) {
  std::string from = root + "/old/", to = root + "/new/";
  mkdir(from.c_str(), 0700);
  mkdir(to.c_str(), 0700);
  EXPECT_EQ(CopyOldFiles(from.c_str(), to.c_str()), 0);  // nothing to copy
  Put(from + "gromby_mute.txt", "0");
  mkdir((from + "gromby_save.txt").c_str(), 0700);      // a folder by the save's name is no save
  EXPECT_EQ(CopyOldFiles(from.c_str(), to.c_str()), 1);
  EXPECT_EQ(Get(to + "gromby_mute.txt"), "0");
  EXPECT_FALSE(Exists(to + "gromby_save.txt"));
  EXPECT_FALSE(Exists(to + "gromby_mute.txt.tmp"));
}

TEST_F(DataFolder, ASecondCopyOfTheGameSaysSoOnce) {
  testing::internal::CaptureStderr();
  UseDataFolder(Parse({}));
  EXPECT_FALSE(AnotherCopyRunning());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  int other = open((xdg + "/gromby").c_str(), O_RDONLY | O_DIRECTORY);  // the first copy, still running
  ASSERT_EQ(flock(other, LOCK_SH), 0);
  testing::internal::CaptureStderr();
  UseDataFolder(Parse({}));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(AnotherCopyRunning());
  EXPECT_NE(err.find("another copy of the game is running"), std::string::npos) << err;
  close(other);
  UseDataFolder(Parse({"--soak", "x", "5"}));  // scripted runs share nothing and say nothing
  EXPECT_FALSE(AnotherCopyRunning());
  // ...and hold nothing: the folder this copy left is free for another copy to take alone.
  int next = SysOpenFolderLock((xdg + "/gromby/").c_str());
  ASSERT_GE(next, 0);
  EXPECT_TRUE(SysTryLock(next, SYS_LOCK_EXCLUSIVE));
  SysClose(next);
}

// The XDG rules: an empty or relative XDG_DATA_HOME is ignored; an empty HOME names no folder
// (the game plays, saves nothing and says so once).
TEST_F(DataFolder, OddVariablesNeverPutTheFolderSomewhereElse) {
  const struct { const char *what; const char *xdg; const char *home; const char *dir; const char *said; } rows[] = {
      {"empty XDG_DATA_HOME", "", nullptr, "/.local/share/gromby/", ""},
      {"relative XDG_DATA_HOME", "rel/data", nullptr, "/.local/share/gromby/", ""},
      {"empty HOME", nullptr, "", nullptr, "HOME is empty"},
      {"relative HOME", nullptr, "rel", nullptr, "HOME is not an absolute path"},
      {"empty XDG_DATA_HOME and HOME", "", "", nullptr, "HOME is empty"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    r.xdg ? (void)setenv("XDG_DATA_HOME", r.xdg, 1) : (void)unsetenv("XDG_DATA_HOME");
    setenv("HOME", r.home ? r.home : home.c_str(), 1);
    testing::internal::CaptureStderr();
    UseDataFolder(Parse({}));
    std::string err = testing::internal::GetCapturedStderr();
    if (r.dir) {
      EXPECT_EQ(std::string(gSavePath), home + r.dir + "gromby_save.txt");
      EXPECT_EQ(err, "");
    } else {
      EXPECT_STREQ(gSavePath, "");
      EXPECT_NE(err.find(r.said), std::string::npos) << err;
      EXPECT_NE(err.find("will not be saved"), std::string::npos) << err;
    }
    EXPECT_FALSE(Exists(cwd + "/rel"));
    EXPECT_FALSE(Exists(cwd + "/gromby"));
  }
}

// Only the player's own regular file in the working directory is adopted.
TEST_F(DataFolder, TheOneTimeCopyTakesOnlyThePlayersOwnFile) {
  std::string from = root + "/old/", to = root + "/new/", mine = root + "/mine.txt";
  mkdir(from.c_str(), 0700);
  mkdir(to.c_str(), 0700);
  Put(mine, "1");
  ASSERT_EQ(symlink(mine.c_str(), (from + "gromby_mute.txt").c_str()), 0);  // a link, even to the player's file
  Put(from + "gromby_save.txt", "3 3 3 3 3 3 3 3 3 3 3 0 0 0 0 0 \n9000000000\n");
  if (geteuid() == 0) {  // another user's save (only root can make one here)
    ASSERT_EQ(chown((from + "gromby_save.txt").c_str(), 65534, 65534), 0);
    EXPECT_EQ(CopyOldFiles(from.c_str(), to.c_str()), 0);
    EXPECT_FALSE(Exists(to + "gromby_save.txt"));
    ASSERT_EQ(chown((from + "gromby_save.txt").c_str(), 0, 0), 0);
  }
  EXPECT_EQ(CopyOldFiles(from.c_str(), to.c_str()), 1);  // the player's own save only
  EXPECT_TRUE(Exists(to + "gromby_save.txt"));
  EXPECT_FALSE(Exists(to + "gromby_mute.txt"));
}

// A --data path longer than 1024 characters works; one longer than the system takes is named.
TEST_F(DataFolder, LongDataPathsSaveOrSaySo) {
  std::string deep = root;
  while (deep.size() < 1500) {
    deep += "/" + std::string(200, 'd');
    mkdir(deep.c_str(), 0700);
  }
  std::string data = deep + "/gromby_data";
  UseDataFolder(Parse({"--data", data}));
  EXPECT_EQ(std::string(gSavePath), data + "/gromby_save.txt");
  gXP = 42;
  WriteSave();
  EXPECT_EQ(Get(data + "/gromby_save.txt"), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n42\n");
  std::string tooLong = root + "/" + std::string(PATH_MAX, 'x');
  testing::internal::CaptureStderr();
  UseDataFolder(Parse({"--data", tooLong}));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(gSavePath, "");
  EXPECT_NE(err.find("longer than the system takes"), std::string::npos) << err.substr(err.size() > 200 ? err.size() - 200 : 0);
}
#else
// Normal play keeps its files in %APPDATA%\gromby\; --data takes a Windows path, letters
// outside ASCII included, and every save after the first replaces the one before.
TEST(DataFolderWindows, AppDataAndDataPathsWithAnyLetters) {
  gTestMode = false;
  char user[SYS_PATH_MAX];
  ASSERT_TRUE(UserDataFolder("gromby", user, sizeof user));
  std::string u = user;
  EXPECT_EQ(u.substr(u.size() - 8), "\\gromby\\") << u;
  EXPECT_NE(u.find("AppData\\Roaming"), std::string::npos) << u;
  UseDataFolder(Parse({}));
  EXPECT_EQ(std::string(gSavePath), u + "gromby_save.txt");

  for (int &s : gStars) s = 0;
  std::string root = MakeTempFolder("gromby_data");
  std::replace(root.begin(), root.end(), '/', '\\');
  const std::string data = root + "\\Spieler \xC3\x9C" "bung \xE6\x97\xA5\xE6\x9C\xAC";  // "Spieler Übung 日本"
  UseDataFolder(Parse({"--data", data}));
  EXPECT_EQ(std::string(gSavePath), data + "/gromby_save.txt");  // Windows takes '/' as well
  for (double xp : {42.0, 43.0}) {
    gXP = xp;
    gSaveWarned = false;
    WriteSave();
    EXPECT_FALSE(gSaveWarned) << xp;
  }
  FILE *f = _wfopen(std::filesystem::u8path(gSavePath).wstring().c_str(), L"rb");
  ASSERT_NE(f, nullptr);
  char buf[128] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n43\n");  // "\n", never "\r\n"
  gXP = 0;
  LoadSave();
  EXPECT_EQ(gXP, 43);
  // A scripted run holds no folder: the one left behind can be removed (a held lock file there
  // kept it, and each try to remove it cost the system a handle).
  UseDataFolder(Parse({"--soak", "x", "5"}));
  gSavePath = "gromby_save.txt";
  gMutePath = "gromby_mute.txt";
  gXP = 0;
  RemoveTree(root);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(root)));
}
#endif
