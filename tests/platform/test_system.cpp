// The system calls the kept files stand on behave alike on every platform: the same test runs
// on Linux and, cross-built, under Windows.
#include "platform/platform.h"
#include "support/portable.h"
#include "support/text_file.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct SystemFiles : ::testing::Test {
  std::string dir;
  void SetUp() override { dir = MakeTempFolder("gromby_system"); }
  void TearDown() override { RemoveTree(dir); }

  // Writes `text` through a new exclusive file and puts it in place of `to`, as the save does.
  bool WriteThrough(const std::string &tmp, const std::string &to, const std::string &text) {
    int fd = SysOpen(tmp.c_str(), SYS_OPEN_CREATE_NEW);
    if (fd < 0) return false;
    bool ok = SysWrite(fd, text.data(), text.size()) == (long)text.size() && SysSyncFile(fd);
    ok = SysClose(fd) && ok;
    return ok && SysReplace(tmp.c_str(), to.c_str());
  }
};
}  // namespace

// Every save after the first replaces the one before (plain rename() refuses that on Windows),
// byte for byte: a line break stays one byte.
TEST_F(SystemFiles, AReplacementTakesThePlaceOfTheOldFileByteForByte) {
  const std::string target = dir + "/save.txt";
  const std::string texts[] = {"1 2 3\n40\n", "3 3 3\n\n5000\n", std::string("a\r\nb\0c\n", 7)};
  for (const std::string &t : texts) {
    ASSERT_TRUE(WriteThrough(target + ".tmp", target, t)) << std::strerror(errno);
    EXPECT_EQ(GetFile(target), t);
  }
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"save.txt"});

  // A name that exists is never opened as new, whatever it is.
  MakeDir(dir + "/folder");
  for (const std::string &name : {target, dir + "/folder"}) {
    errno = 0;
    EXPECT_EQ(SysOpen(name.c_str(), SYS_OPEN_CREATE_NEW), -1) << name;
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(GetFile(target), texts[2]);
}

TEST_F(SystemFiles, LooksTellFilesFoldersAndMissingNamesApart) {
  PutFile(dir + "/file", "12345");
  MakeDir(dir + "/sub");
  SysInfo a, b;
  ASSERT_TRUE(SysLookAt((dir + "/file").c_str(), &a));
  EXPECT_EQ(a.kind, SYS_FILE);
  EXPECT_EQ(a.size, 5);
  EXPECT_TRUE(a.ours);
  ASSERT_TRUE(SysLookThrough((dir + "/file").c_str(), &b));
  EXPECT_TRUE(SameFileState(a, b));
  ASSERT_TRUE(SysLookAt((dir + "/sub").c_str(), &a));
  EXPECT_EQ(a.kind, SYS_FOLDER);
  errno = 0;
  EXPECT_FALSE(SysLookAt((dir + "/missing").c_str(), &a));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(SysLookThrough((dir + "/missing/deeper").c_str(), &a));

  // A rewrite of the same name is a changed file.
  SysLookThrough((dir + "/file").c_str(), &a);
  PutFile(dir + "/file", "123456");
  SysLookThrough((dir + "/file").c_str(), &b);
  EXPECT_FALSE(SameFileState(a, b));
}

// A link (Windows: a reparse point) is never read through by SYS_OPEN_READ, and is seen as a
// link by SysLookAt; the file it leads to is reached only through its real path.
TEST_F(SystemFiles, LinksAreSeenAndNotReadThrough) {
  PutFile(dir + "/real", "real");
  if (!MakeLink(dir + "/real", dir + "/link")) GTEST_SKIP() << "this system gives this user no links";
  SysInfo st;
  ASSERT_TRUE(SysLookAt((dir + "/link").c_str(), &st));
  EXPECT_EQ(st.kind, SYS_LINK);
  ASSERT_TRUE(SysLookThrough((dir + "/link").c_str(), &st));
  EXPECT_EQ(st.kind, SYS_FILE);
  errno = 0;
  EXPECT_EQ(SysOpen((dir + "/link").c_str(), SYS_OPEN_READ), -1);
  EXPECT_EQ(errno, ELOOP);
  char real[SYS_PATH_MAX], folder[SYS_PATH_MAX];
  ASSERT_TRUE(SysRealPath((dir + "/link").c_str(), real, sizeof real));
  ASSERT_TRUE(SysRealPath(dir.c_str(), folder, sizeof folder));
  EXPECT_EQ(std::string(real), std::string(folder) + (SysIsSeparator('\\') ? "\\" : "/") + "real");
  int fd = SysOpen(real, SYS_OPEN_READ);
  ASSERT_GE(fd, 0);
  char buf[8] = {};
  EXPECT_EQ(SysRead(fd, buf, sizeof buf), 4);
  SysClose(fd);
}

// Two holders of one lock file (two copies of the game): an exclusive lock keeps out every
// other; shared locks keep out only an exclusive one.
TEST_F(SystemFiles, LocksKeepOtherHoldersOut) {
  const std::string lock = dir + "/gromby.lock";
  int a = SysOpen(lock.c_str(), SYS_OPEN_LOCK), b = SysOpen(lock.c_str(), SYS_OPEN_LOCK);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_TRUE(SysTryLock(a, SYS_LOCK_EXCLUSIVE));
  for (int how : {SYS_LOCK_EXCLUSIVE, SYS_LOCK_SHARED}) {
    errno = 0;
    EXPECT_FALSE(SysTryLock(b, how)) << how;
    EXPECT_EQ(errno, EWOULDBLOCK) << how;
  }
  ASSERT_TRUE(SysTryLock(a, SYS_LOCK_SHARED));  // the first copy runs on, shared
  EXPECT_TRUE(SysTryLock(b, SYS_LOCK_SHARED));
  EXPECT_FALSE(SysTryLock(a, SYS_LOCK_EXCLUSIVE));  // another holds it shared
  SysClose(b);
  EXPECT_TRUE(SysTryLock(a, SYS_LOCK_EXCLUSIVE));  // closing let it go
  SysClose(a);

  // The run lock of a folder, as two copies of the game take it.
  int r1 = SysOpenFolderLock(dir.c_str()), r2 = SysOpenFolderLock(dir.c_str());
  ASSERT_GE(r1, 0);
  ASSERT_GE(r2, 0);
  EXPECT_TRUE(SysTryLock(r1, SYS_LOCK_EXCLUSIVE));
  EXPECT_TRUE(SysTryLock(r1, SYS_LOCK_SHARED));
  EXPECT_FALSE(SysTryLock(r2, SYS_LOCK_EXCLUSIVE));
  SysClose(r1);
  SysClose(r2);
}

// Names with letters outside ASCII are made, listed and read back unchanged (UTF-8 in the game,
// UTF-16 on Windows' side).
TEST_F(SystemFiles, NamesWithAnyLettersRoundTrip) {
  const std::string sub = dir + "/\xC3\x9C" "bung \xE6\x97\xA5\xE6\x9C\xAC";  // "Übung 日本"
  ASSERT_TRUE(SysMakeFolder(sub.c_str())) << std::strerror(errno);
  errno = 0;
  EXPECT_FALSE(SysMakeFolder(sub.c_str()));
  EXPECT_EQ(errno, EEXIST);
  const std::string names[] = {"save.rescue-1", "save.rescue-\xC3\xA9t\xC3\xA9", "other.txt"};
  for (const std::string &n : names) {
    std::string p = sub + "/" + n;
    ASSERT_TRUE(WriteThrough(p + ".tmp", p, n)) << n;
  }
  std::vector<std::string> found;
  auto add = [](const char *name, void *ctx) { ((std::vector<std::string> *)ctx)->push_back(name); };
  ASSERT_TRUE(SysFolderNames(sub.c_str(), "save.rescue-", add, &found));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{names[0], names[1]}));
  int fd = SysOpen((sub + "/" + names[1]).c_str(), SYS_OPEN_READ);
  ASSERT_GE(fd, 0);
  char buf[64] = {};
  long n = SysRead(fd, buf, sizeof buf);
  SysClose(fd);
  EXPECT_EQ(std::string(buf, n > 0 ? (size_t)n : 0), names[1]);
  EXPECT_TRUE(SysRemove((sub + "/other.txt").c_str()));
  errno = 0;
  EXPECT_FALSE(SysRemove((sub + "/other.txt").c_str()));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(SysFolderNames((dir + "/missing").c_str(), "", add, &found));
}
