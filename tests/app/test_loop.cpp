#include "app/app.h"
#include "render/render.h"
#include "support/sim_step.h"
#include "support/portable.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
RunOpts Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "gromby");
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(&a[0]);
  return ParseArgs((int)argv.size(), argv.data());
}
}  // namespace

TEST(ParseArgs, ShotSoakAndFlags) {
  RunOpts o = Parse({"--shot", "title", "shot", "5,2"});
  EXPECT_TRUE(o.test);
  EXPECT_FALSE(o.soak);
  EXPECT_STREQ(o.scene, "title");
  EXPECT_STREQ(o.prefix, "shot");
  ASSERT_EQ(o.shotCount, 2);
  EXPECT_EQ(o.shots[0], 5);
  EXPECT_EQ(o.shots[1], 2);
  EXPECT_EQ(o.frameLimit, 5);

  o = Parse({"--nocomic", "--soak", "x", "10", "--audio", "--monitor", "1"});
  EXPECT_TRUE(o.test && o.soak && o.audio && o.noComic);
  EXPECT_STREQ(o.scene, "x");
  EXPECT_EQ(o.frameLimit, 600);
  EXPECT_EQ(o.shotCount, 0);
  EXPECT_EQ(o.monitor, 1);

  // a repeated number stays listed twice
  o = Parse({"--shot", "a", "p", "3,3"});
  EXPECT_EQ(o.shotCount, 2);
  EXPECT_EQ(o.frameLimit, 3);

  // The edges that are still runs: the last claim, "mis" alone (the first claim), the largest
  // seed, and a scene nobody knows (a plain run, as CI uses it).
  for (const char *scene : {"mis9", "mis", "mis09", "boos", "x"}) {
    o = Parse({"--soak", scene, "5", "--seed", "4294967295"});
    EXPECT_STREQ(o.error, "") << scene;
    EXPECT_TRUE(o.test && o.soak) << scene;
    EXPECT_STREQ(o.scene, scene);
    EXPECT_EQ(o.seed, 4294967295u);
  }
  o = Parse({"--shot", "mis0", "p", "1,100000000"});
  EXPECT_STREQ(o.error, "");
  EXPECT_EQ(o.frameLimit, 100000000);
  o = Parse({"--monitor", "4294967296"});  // not monitor 0 once cut to 32 bits
  EXPECT_EQ(o.monitor, -1);
}

// Values of other options that are missing or not numbers are ignored; the next option still
// counts.
TEST(ParseArgs, MissingMonitorIsIgnored) {
  EXPECT_EQ(Parse({"--monitor"}).monitor, -1);
  EXPECT_EQ(Parse({"--monitor", "two"}).monitor, -1);
  EXPECT_EQ(Parse({"--monitor", "--audio"}).monitor, -1);
  EXPECT_TRUE(Parse({"--monitor", "--audio"}).audio);
}

// A scripted-run value that is missing or unusable must stop the run (a scripted run that
// turned into a game waiting for a player would hang a CI job and write the player's folder;
// one that ran something else would pass unnoticed); the one message names the option and the
// value, and nothing after it is read.
TEST(ParseArgs, MissingOrUnusableScriptedRunValuesAreErrors) {
  std::string frames65, longList;
  for (int i = 1; i <= 65; i++) frames65 += (i > 1 ? "," : "") + std::to_string(i);
  for (int i = 0; i < 60; i++) longList += "0000000001,";  // long, but every item a frame
  longList += "30";
  const struct { std::vector<std::string> args; const char *names; } bad[] = {
      {{"--shot", "title", "shot"}, "--shot needs SCENE PREFIX"},  // frames missing
      {{"--shot", "title"}, "--shot needs"},
      {{"--shot"}, "--shot needs"},
      {{"--shot", "title", "--audio", "5"}, "--shot needs"},        // an option is not a value
      {{"--soak", "heat"}, "--soak needs SCENE SECONDS"},
      {{"--soak", "--audio", "10"}, "--soak needs"},
      {{"--soak", "x", "5", "--seed"}, "--seed needs a number"},
      {{"--seed", "--soak", "x", "5"}, "--seed needs"},
      {{"--soak", "x", "-5"}, "-5"},
      {{"--soak", "x", "nan"}, "nan"},
      {{"--soak", "x", "inf"}, "inf"},
      {{"--soak", "x", "1.5"}, "1.5"},
      {{"--soak", "x", "0x10"}, "0x10"},
      {{"--soak", "x", " 5"}, " 5"},
      {{"--soak", "x", "ten"}, "ten"},
      {{"--soak", "x", "99999999999"}, "99999999999"},
      {{"--soak", "x", "99999999999999999999"}, "99999999999999999999"},  // beyond 64 bits
      {{"--soak", std::string(64, 's'), "10"}, "scene"},
      {{"--soak", "misx", "10"}, "'misx' names no claim (mis0 to mis9)"},
      {{"--soak", "mis42", "10"}, "mis42"},
      {{"--soak", "mis10", "10"}, "mis10"},
      {{"--soak", "mis-1", "10"}, "mis-1"},
      {{"--soak", "mis+1", "10"}, "mis+1"},
      {{"--soak", "mis1x", "10"}, "mis1x"},
      {{"--soak", "mis4294967296", "10"}, "mis4294967296"},  // claim 0 once cut to 32 bits
      {{"--shot", "mission", "p", "1"}, "mission"},
      {{"--shot", "title", "shot", "5,x"}, "x"},
      {{"--shot", "title", "shot", "1,,2"}, "1,,2"},
      {{"--shot", "title", "shot", "-1"}, "-1"},
      {{"--shot", "title", "shot", "0"}, "'0'"},    // frame 0 is never drawn, so never saved
      {{"--shot", "title", "p", "0,2"}, "'0'"},
      {{"--shot", "title", "shot", "1e3"}, "1e3"},
      {{"--shot", "title", "shot", "100000001"}, "100000001"},
      {{"--shot", "title", "shot", frames65}, "64"},
      {{"--shot", "title", std::string(200, 'p'), "1"}, "prefix"},
      {{"--shot", std::string(64, 's'), "p", "1"}, "scene"},
      {{"--soak", "x", "5", "--seed", "0"}, "'0' is not a seed (a whole number from 1 to 4294967295)"},
      {{"--soak", "x", "5", "--seed", "4294967296"}, "'4294967296'"},  // 0 once cut to 32 bits
      {{"--soak", "x", "5", "--seed", "-1"}, "'-1'"},                  // 4294967295 once cut
      {{"--soak", "x", "5", "--seed", "ten"}, "'ten'"},
      {{"--soak", "x", "5", "--seed", "18446744073709551617"}, "'18446744073709551617'"},
  };
  for (const auto &c : bad) {
    RunOpts o = Parse(c.args);
    std::string err = o.error, opt = c.args[0];
    for (const std::string &a : c.args)
      if (a == "--seed") opt = a;
    EXPECT_NE(err.find(opt), std::string::npos) << err;
    EXPECT_NE(err.find(c.names), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    EXPECT_EQ(o.unknownCount, 0) << err;  // "-1" is the seed's value, not an unknown option
  }
  // Long lists and prefixes that fit are kept whole, never cut.
  RunOpts o = Parse({"--shot", "title", std::string(199, 'p'), longList});
  EXPECT_STREQ(o.error, "");
  EXPECT_EQ(std::string(o.prefix), std::string(199, 'p'));
  ASSERT_EQ(o.shotCount, 61);
  EXPECT_EQ(o.shots[60], 30);
  EXPECT_EQ(o.frameLimit, 30);
}

TEST(Zones, TableOrderAndTheMoon) {
  struct Case { Vector3 p; int code; const char *title; };
  const Case cases[] = {
      {{426, 0, 10}, 149, "LIABILITY ISLAND"},  // island wins over the harbour
      {{300, 0, 200}, 156, "THE HARBOR"},
      {{300, 0, 400}, 156, "THE HARBOR"},       // harbour wins over the stadium
      {{0, 0, 300}, 167, "THE STADIUM"},
      {{-300, 0, 0}, 102, "FORT PREMIUM"},
      {{-300, 0, 320}, 167, "THE STADIUM"},     // stadium row comes first
      {{0, 0, -300}, 167, "THE SCRAPYARD"},
      {{19, 0, -290}, 167, "THE SCRAPYARD"},
      {{20, 0, -290}, 161, "MOUNT DEDUCTIBLE"},
      {{0, 0, 0}, 0, nullptr},
      {{280, 0, 0}, 0, nullptr},                // edges are exclusive
      {{6000, 0, 0}, 0, nullptr},               // the moon is silent
  };
  for (const Case &c : cases) {
    Zone z = ZoneAt(c.p);
    EXPECT_EQ(z.code, c.code) << c.p.x << "," << c.p.z;
    if (c.title) { EXPECT_STREQ(z.title, c.title); }
  }
}

TEST(ScaledStep, SlowMotionFactors) {
  const float dt = DT;
  struct Case { float slow, factor, slowAfter; };
  const Case cases[] = {
      {0.2f, 0.24f, 0.2f - dt},
      {1.0f, 0.24f, 1.0f - dt},
      {0.1f, 0.62f, 0.1f - dt},
      {0.0f, 1.0f, 0.0f},
      {0.01f, 1.0f - 0.76f * 0.05f, 0.0f},  // counts down to zero, never below
  };
  for (const Case &c : cases) {
    gSlow = c.slow;
    EXPECT_NEAR(ScaledStep(dt), c.factor * dt, 1e-7) << c.slow;
    EXPECT_NEAR(gSlow, c.slowAfter, 1e-7);
  }
}

TEST(WindowPlacement, MonitorChoiceAndSize) {
  struct Case { std::vector<std::string> args; int count, want; };
  const Case cases[] = {
      {{}, 1, -1},                       // one monitor, nothing asked: leave it
      {{}, 2, 1},                        // two monitors: the second by default
      {{"--monitor", "0"}, 3, 0},
      {{"--monitor", "2"}, 2, -1},       // at the count: leave it
      {{"--monitor", "-1"}, 2, -1},      // negative: leave it (not "the default")
      {{"--monitor", "-5"}, 2, -1},
  };
  for (const Case &c : cases) EXPECT_EQ(ChooseMonitor(Parse(c.args), c.count), c.want);

  MonitorRect w = FitWindow(MonitorRect{1920, 0, 2560, 1440}, WindowEdges{0, 0, 0, 0});
  EXPECT_EQ(w.width, 1600);
  EXPECT_EQ(w.height, 900);
  EXPECT_EQ(w.x, 1920 + 480);
  EXPECT_EQ(w.y, 270);
  w = FitWindow(MonitorRect{0, 0, 1366, 768}, WindowEdges{0, 0, 0, 0});  // narrower than the window
  EXPECT_EQ(w.width, 1366);
  EXPECT_EQ(w.height, 1366 * 9 / 16);
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, (768 - 768) / 2);
}

TEST(HeadlessSoak, OnlySoaksWithTheVariableSetToOneRunWithoutGl) {
  const struct { std::vector<std::string> args; const char *env; bool want; } rows[] = {
      {{"--soak", "heat", "5"}, "1", true},
      {{"--soak", "heat", "5"}, "0", false},
      {{"--soak", "heat", "5"}, "", false},
      {{"--soak", "heat", "5"}, nullptr, false},
      {{"--shot", "title", "s", "1"}, "1", false},  // screenshots need pixels
      {{}, "1", false},                             // a normal game needs its window
  };
  for (auto &r : rows) {
    if (r.env) SetEnv("GROMBY_HEADLESS", r.env);
    else UnsetEnv("GROMBY_HEADLESS");
    EXPECT_EQ(HeadlessSoak(Parse(r.args)), r.want) << (r.args.empty() ? "" : r.args[0]) << " " << (r.env ? r.env : "unset");
  }
  UnsetEnv("GROMBY_HEADLESS");
}

TEST(SoakTargetSize, OnlyASoakWithAWellFormedSizeDrawsSmaller) {
  const std::vector<std::string> soak = {"--soak", "x", "10"}, shot = {"--shot", "title", "s", "1"};
  const struct { const std::vector<std::string> *args; const char *env; bool want; int w, h; } rows[] = {
      {&soak, "320x180", true, 320, 180},
      {&soak, "16x16", true, 16, 16},
      {&soak, "1920x1080", true, 1920, 1080},
      {&soak, "15x180", false, 0, 0},    // too small to draw anything
      {&soak, "3840x2160", false, 0, 0}, // never larger than the real targets
      {&soak, "320x", false, 0, 0},
      {&soak, "320x180x", false, 0, 0},
      {&soak, "", false, 0, 0},
      {&soak, nullptr, false, 0, 0},
      {&shot, "320x180", false, 0, 0},   // screenshots are judged by their pixels
  };
  for (auto &r : rows) {
    if (r.env) SetEnv("GROMBY_SOAK_TARGET", r.env);
    else UnsetEnv("GROMBY_SOAK_TARGET");
    int w = 0, h = 0;
    EXPECT_EQ(SoakTargetSize(Parse(*r.args), &w, &h), r.want) << (r.env ? r.env : "unset");
    EXPECT_EQ(w, r.w);
    EXPECT_EQ(h, r.h);
  }
  UnsetEnv("GROMBY_SOAK_TARGET");
}
