#include "app/app.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include "support/edge_on_plane.h"
#include <gtest/gtest.h>
#include "platform/gl.h"
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
std::string Get(const std::string &path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Ten claims at three stars, and the same after a run cleared claim 11 and booked 1000 more.
const std::string CAREER = "3 3 3 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000000000\n";
const std::string CAREER_PLUS = "3 3 3 3 3 3 3 3 3 3 1 0 0 0 0 0 \n5000001000\n";

struct Emergency : ::testing::Test {
  std::string dir, save;
  void SetUp() override {
    char tmpl[] = "/tmp/gromby_guard_XXXXXX";
    dir = mkdtemp(tmpl);
    save = dir + "/gromby_save.txt";
    gSavePath = save.c_str();
    gTestMode = false;
  }
  void TearDown() override {
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    gSavePath = "gromby_save.txt";
  }
  // In the child: a run that loaded `text`, made progress the frame loop has not saved yet.
  void Play(const std::string &text) {
    std::ofstream(save) << text;
    LoadSave();
    gXP += 1000;
    gStars[10] = 1;
    KeepSaveReady();
    InstallSignalHandlers();
    Heartbeat();
  }
};
}  // namespace

// The handler's own write: a second signal, or a first one the frame loop has left unanswered
// (a frame stuck inside the driver), saves what was kept ready and exits with 128 + signal.
TEST_F(Emergency, ASecondSignalOrAStuckLoopSavesAndExits) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const struct {
    const char *what;
    int sig, count;
    float stall;     // gStallSeconds
    bool watchdog;   // the loop answered the first signal too late: the watchdog acts
  } rows[] = {
      {"second SIGTERM", SIGTERM, 2, 5.0f, false},
      {"second SIGINT", SIGINT, 2, 5.0f, false},
      {"second SIGHUP", SIGHUP, 2, 5.0f, false},
      {"second SIGQUIT", SIGQUIT, 2, 5.0f, false},
      {"first SIGQUIT to a loop silent for longer than the limit", SIGQUIT, 1, 0.05f, false},
      {"first SIGTERM to a loop silent for longer than the limit", SIGTERM, 1, 0.05f, false},
      {"first SIGINT, then the loop stops answering", SIGINT, 1, 0.2f, true},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    std::remove(save.c_str());
    EXPECT_EXIT(
        {
          Play(CAREER);
          gStallSeconds = r.stall;
          if (r.watchdog) {
            StartWatchdog();
            raise(r.sig);          // answered in time: only the loop is asked to finish...
            if (CaughtSignal() != r.sig) _exit(3);
            usleep(2000 * 1000);   // ...and then it never does
          } else {
            if (!r.watchdog && r.count == 1) usleep(100 * 1000);
            for (int k = 0; k < r.count; k++) raise(r.sig);
          }
          _exit(4);
        },
        ::testing::ExitedWithCode(128 + r.sig), "");
    EXPECT_EQ(Get(save), CAREER_PLUS);
  }
}

TEST_F(Emergency, OneSignalToAnAnsweringLoopOnlyAsksItToFinish) {
  EXPECT_EXIT(
      {
        Play(CAREER);
        raise(SIGHUP);
        _exit(CaughtSignal() == SIGHUP ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(  // the quit key of a terminal (Ctrl+Backslash) too: no core dump, the normal shutdown
      {
        Play(CAREER);
        raise(SIGQUIT);
        _exit(CaughtSignal() == SIGQUIT ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(Get(save), CAREER);  // the normal shutdown saves; nothing was written in between
}

TEST_F(Emergency, KeepsTheRulesOfANormalSave) {
  // A save with an unreadable item is kept as .bad first; one that cannot be read is never
  // replaced; a test run writes nothing.
  const std::string damaged = "3 3 3.5 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000000000\n";
  EXPECT_EXIT({ Play(damaged); raise(SIGTERM); raise(SIGTERM); }, ::testing::ExitedWithCode(143), "");
  EXPECT_EQ(Get(save), "3 3 0 3 3 3 3 3 3 3 1 0 0 0 0 0 \n5000001000\n");
  EXPECT_EQ(Get(save + ".bad"), damaged);

  std::remove(save.c_str());
  EXPECT_EXIT(
      {
        gFileOpen = [](const char *, int) { errno = EACCES; return -1; };
        Play(CAREER);
        raise(SIGTERM);
        raise(SIGTERM);
      },
      ::testing::ExitedWithCode(143), "cannot read the save");
  EXPECT_EQ(Get(save), CAREER);

  EXPECT_EXIT({ gTestMode = true; Play(CAREER); raise(SIGTERM); raise(SIGTERM); }, ::testing::ExitedWithCode(143), "");
  EXPECT_EQ(Get(save), CAREER);
}

// The frozen frame as players met it: the main thread waits inside a GL call for a rasteriser
// thread that does not finish (llvmpipe's anisotropic filter on a plane seen edge-on, forced
// here on the texture). SIGTERM is answered by the watchdog's save within the stall limit, and
// the game ends as on SIGTERM.
TEST_F(Emergency, SavesWhileTheMainThreadIsStuckInAGlCall) {
  const bool open = WindowIsOpen();  // another suite's window stays as it is
  if (!open && !WindowOpen(64, 36, "renderer", WINDOW_HIDDEN)) GTEST_SKIP() << "no GL context: " << PlatformError();
  bool llvmpipe = std::strstr(GlRendererName(), "llvmpipe") != nullptr;
  if (!open) WindowClose();
  if (!llvmpipe) GTEST_SKIP() << "the stuck call is llvmpipe's; the renderer is " << GlRendererName();
  // A fresh process for its own GL context. It runs this test again from the start, SetUp
  // included, so it is told the parent's folder (and keeps the name it inherits).
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("GUARD_TEST_SAVE", save.c_str(), 0);
  EXPECT_EXIT(
      {
        rmdir(dir.c_str());
        save = std::getenv("GUARD_TEST_SAVE");
        gSavePath = save.c_str();
        if (!WindowOpen(320, 180, "stuck", WINDOW_HIDDEN)) _exit(2);
        Texture tex = EdgeOnTexture();
        glBindTexture(GL_TEXTURE_2D, tex.id);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4);
        RenderTarget rt = TargetCreate(320, 180);
        Play(CAREER);
        StartWatchdog();
        std::thread([] {
          usleep(500 * 1000);  // the main thread is in the GL call by now
          kill(getpid(), SIGTERM);
          usleep((useconds_t)((gStallSeconds + 2) * 1e6));
          _exit(5);  // no save and exit within the limit
        }).detach();
        Heartbeat();  // the frame starts
        DrawEdgeOnPlane(rt, tex);
        TargetRead(rt);  // glReadPixels waits for the rasteriser
        _exit(6);        // the call returned: the main thread was not held
      },
      ::testing::ExitedWithCode(143), "");
  GTEST_FLAG_SET(death_test_style, style);
  unsetenv("GUARD_TEST_SAVE");
  EXPECT_EQ(Get(save), CAREER_PLUS);
}

// Another copy saved after this run last saw the file, or is saving right now: the emergency
// save writes beside the save instead of over it, and the next start merges both.
TEST_F(Emergency, NeverWritesOverAnotherCopysProgress) {
  const std::string other = "3 3 3 3 3 3 3 3 3 3 0 3 0 0 0 0 \n9000000000\n";
  const std::string both = "3 3 3 3 3 3 3 3 3 3 1 3 0 0 0 0 \n9000000000\n";
  for (bool holdsLock : {false, true}) {
    SCOPED_TRACE(holdsLock ? "the other copy is saving" : "the other copy saved in between");
    EXPECT_EQ(std::system(("rm -f '" + dir + "'/*").c_str()), 0);
    int fd = -1;
    EXPECT_EXIT(
        {
          Play(CAREER);
          if (holdsLock) {
            fd = open((dir + "/gromby.lock").c_str(), O_RDWR | O_CREAT, 0600);
            if (flock(fd, LOCK_EX) != 0) _exit(3);
          } else {
            std::ofstream(save) << other;
          }
          raise(SIGTERM);
          raise(SIGTERM);
          _exit(4);
        },
        ::testing::ExitedWithCode(143), "");
    if (!holdsLock) EXPECT_EQ(Get(save), other);  // untouched
    else EXPECT_EQ(Get(save), CAREER);
    if (holdsLock) std::ofstream(save) << other;  // what the other copy then wrote
    for (int &s : gStars) s = 0;
    gXP = 0;
    LoadSave();  // the next start
    EXPECT_EQ(Get(save), both);
    EXPECT_EQ(gStars[10], 1);
    EXPECT_EQ(gXP, 9000000000.0);
    EXPECT_EQ(std::system(("ls '" + dir + "' | grep -q rescue").c_str()) == 0, false) << "the rescue file is merged and gone";
  }
}
