// The autopilot: what it goes for in each kind of step, and that it plays only through the controls.
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include "world/world_fixture.h"
#include "support/portable.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
RunOpts Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "gromby");
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(&a[0]);
  return ParseArgs((int)argv.size(), argv.data());
}

// An empty world with claim `mis` running at its step `step`.
void Fixture(int mis, int step) {
  if (gMissions.empty()) GenMissions();
  for (Car &c : gCars) c = Car{};
  for (Heli &h : gHelis) h = Heli{};
  gFoes.clear();
  ClearWorld();  // the building grid too: an earlier test's city must not answer PointSolid
  gTargets.clear();
  gHoops.clear();
  gToys.clear();
  gMarkers.clear();
  B = Boss{};
  H = HeroInitial();
  H.pos = V3(0, 0, 0);
  gMis = mis;
  gStep = step;
  gMisEnd = 0;
  gMisTally = 0;
  gAuto = Autopilot{};
  gCamPos = V3(0, 6, -12);
}

Car &PutCar(int slot, CarKind kind, Vector3 pos, int mode = Drive) {
  Car &c = gCars[slot];
  c = Car{};
  c.alive = true;
  c.kind = kind;
  c.mode = mode;
  c.pos = pos;
  c.hp = KIND[kind].hp;
  return c;
}

Heli FlyingHeli(Vector3 pos) { Heli h{}; h.alive = true; h.pos = pos; return h; }
Toy MakeToy(int kind, Vector3 pos) { Toy t{}; t.kind = kind; t.pos = pos; t.r = 1.5f; return t; }
Foe StandingFoe(Vector3 pos) { Foe f{}; f.alive = true; f.pos = pos; return f; }

float YawTo(Vector3 at) { return std::atan2(at.x - H.pos.x, at.z - H.pos.z); }
}  // namespace

// Claim and step indices of the career: FIRST CLAIM 0 (reach, cars, buildings), CONDEMNED 2,
// RETURN THE RENTAL 3 (crusher), PITCH INVASION 4 (goals at step 1), FORT PREMIUM 6 (tanks at
// step 2), AIR ADJUSTMENT 7 (choppers), MOON CLAIM 8 (boots at 1, home at 2), THE ADJUSTER 9.
TEST(Autopilot, GoalPerStepKind) {
  // Reach: the step's place.
  Fixture(0, 0);
  AutoGoal g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Go);
  EXPECT_FLOAT_EQ(g.at.x, 60);
  EXPECT_FLOAT_EQ(g.at.z, 40);

  // Cars: the nearest car the step counts; set pieces and the car in hand do not.
  Fixture(0, 1);
  PutCar(0, KIND_SEDAN, V3(0, 0.75f, 30));
  PutCar(1, KIND_SEDAN, V3(0, 0.75f, 5)).fixture = true;
  PutCar(2, KIND_TAXI, V3(3, 0.75f, 3), Held);
  PutCar(3, KIND_VAN, V3(20, 1.25f, 0));
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Smash);
  EXPECT_EQ(g.car, 3);

  // A car on the other world is out of reach: nothing to go for until one comes along.
  Fixture(0, 1);
  PutCar(0, KIND_BUGGY, V3(6000, 0.8f, 0));
  EXPECT_EQ(AutopilotGoal().act, AutoAct::Idle);

  // Kills: the nearest foot unit still standing, not one already flying limp.
  int killsMis = -1, killsStep = -1;
  for (int m = 0; m < (int)gMissions.size() && killsMis < 0; m++)
    for (int k = 0; k < (int)gMissions[m].steps.size(); k++)
      if (gMissions[m].steps[k].kind == StepKind::Kills) { killsMis = m; killsStep = k; break; }
  ASSERT_GE(killsMis, 0);
  Fixture(killsMis, killsStep);
  gFoes.push_back(StandingFoe(V3(5, 0, 0)));
  gFoes.back().ragdoll = true;
  gFoes.push_back(StandingFoe(V3(0, 0, 25)));
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Smash);
  EXPECT_FLOAT_EQ(g.at.z, 25);

  // Goals: the ball goes into the nearer of the two mouths.
  for (float side : {-1.0f, 1.0f}) {
    Fixture(4, 1);
    gToys.push_back(MakeToy(0, V3(30 * side, 2, 406)));
    g = AutopilotGoal();
    EXPECT_EQ(g.act, AutoAct::Kick);
    EXPECT_FLOAT_EQ(g.dest.x, 82 * side);
  }

  // Condemned: the nearest target still standing, never a bystander nearer still.
  Fixture(2, 0);
  TestBuilding(2, 2, 2, 2, 8).Add();             // not a target
  TestBuilding(40, 0, 2, 2, 8).Add().state = 2;  // target, already down
  TestBuilding(-80, 0, 2, 2, 8).Add();           // target
  TestBuilding(120, 0, 2, 2, 8).Add();           // target, farther
  gTargets = {1, 2, 3};
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Ram);
  EXPECT_FLOAT_EQ(g.at.x, -80 + 6);

  // Tanks: a resting wreck is not a tank to wreck.
  Fixture(6, 2);
  PutCar(0, KIND_TANK, V3(5, 1.15f, 0), Rest);
  PutCar(1, KIND_TANK, V3(50, 1.15f, 0));
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Smash);
  EXPECT_EQ(g.car, 1);

  // Choppers: the nearest one still flying.
  Fixture(7, 0);
  gHelis[0] = FlyingHeli(V3(5, 30, 0));
  gHelis[0].downed = true;
  gHelis[2] = FlyingHeli(V3(60, 40, 0));
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Dive);
  EXPECT_EQ(g.car, 2);

  // Boots: the rocket on Earth; a buggy on the moon, ripped once in hand. Home: the pod.
  Fixture(8, 1);
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Mount);
  EXPECT_FLOAT_EQ(g.at.x, -406);
  H.pos = V3(6000, 0, 0);
  PutCar(4, KIND_BUGGY, V3(6030, 0.8f, 0));
  PutCar(5, KIND_SEDAN, V3(6002, 0.75f, 0));
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Grab);
  EXPECT_EQ(g.car, 4);
  H.held = 4;
  gCars[4].mode = Held;
  EXPECT_EQ(AutopilotGoal().act, AutoAct::Forge);
  gStep = 2;
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Mount);
  EXPECT_FLOAT_EQ(g.at.x, 6000);

  // The boss: a dive at his body while he stands; nothing once he is dying.
  Fixture(9, 1);
  B.alive = true;
  B.pos = V3(0, 0, 80);
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Dive);
  EXPECT_FLOAT_EQ(g.at.y, 14);
  B.dying = true;
  EXPECT_EQ(AutopilotGoal().act, AutoAct::Idle);

  // A settled claim and free roam ask for nothing.
  Fixture(0, 0);
  gMisEnd = 1;
  EXPECT_EQ(AutopilotGoal().act, AutoAct::Idle);
  gMisEnd = 0;
  gMis = -1;
  EXPECT_EQ(AutopilotGoal().act, AutoAct::Idle);
}

TEST(Autopilot, CrusherPicksALiftableCarAndSetsItDownInside) {
  Fixture(3, 0);
  const Step &s = gMissions[3].steps[0];
  PutCar(0, KIND_TANK, H.pos + V3(2, 0, 0));
  PutCar(1, KIND_BUS, H.pos + V3(0, 0, 3));
  PutCar(2, KIND_SEDAN, s.pos + V3(2, 0, 0), Rest);  // already in the crusher
  PutCar(3, KIND_SEDAN, H.pos + V3(0, 0, 40));
  PutCar(4, KIND_TAXI, H.pos + V3(0, 0, 60));
  AutoGoal g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Grab);
  EXPECT_EQ(g.car, 3);

  // Of two loose cars the one cheapest to bring: a little farther from the hero but by the
  // crusher beats one at the hero's feet on the far side.
  {
    Vector3 dir = V3Norm(V3(s.pos.x - H.pos.x, 0, s.pos.z - H.pos.z));
    float L = V3DistXZ(s.pos, H.pos);
    ASSERT_GT(L, s.radius + 30);
    for (Car &c : gCars) c = Car{};
    PutCar(5, KIND_SEDAN, H.pos - dir * 10);
    PutCar(6, KIND_SEDAN, s.pos - dir * (s.radius + 5));
    ASSERT_LT(V3DistXZ(gCars[5].pos, H.pos), V3DistXZ(gCars[6].pos, H.pos));
    g = AutopilotGoal();
    EXPECT_EQ(g.car, 6);
    for (Car &c : gCars) c = Car{};
    PutCar(3, KIND_SEDAN, H.pos + V3(0, 0, 40));
  }

  // Carrying one inside the crusher: E sets it down.
  H.pos = s.pos + V3(1, 0, 1);
  H.held = 3;
  gCars[3].mode = Held;
  g = AutopilotGoal();
  EXPECT_EQ(g.act, AutoAct::Carry);
  bool dropped = false;
  for (int f = 0; f < 40 && !dropped; f++) {
    AutopilotInput(DT);
    dropped = In.grab;
    EXPECT_FALSE(In.punch);  // never thrown away
  }
  EXPECT_TRUE(dropped);
}

TEST(Autopilot, LinesUpBehindTheBallBeforeKicking) {
  struct Case { Vector3 hero; bool runsAtBall; const char *what; };
  // Ball at the centre spot, goal mouth at x = +82: behind the ball is the -x side.
  const Case cases[] = {
      {{-20, 0, 406}, true, "lined up behind"},
      {{-20, 0, 420}, false, "behind but off the line"},
      {{30, 0, 406}, false, "between ball and goal"},
      {{-1.5f, 0, 406}, false, "too close behind to take a run at it"},
  };
  for (const Case &c : cases) {
    Fixture(4, 1);
    gToys.push_back(MakeToy(0, V3(0.5f, 2, 406)));
    H.pos = c.hero;
    AutopilotInput(DT);
    float toBall = YawTo(gToys[0].pos);
    float d = std::fabs(std::remainder(camYaw - toBall, 2 * 3.14159265f));
    if (c.runsAtBall) EXPECT_LT(d, 0.05f) << c.what;
    else EXPECT_GT(d, 0.2f) << c.what;
    EXPECT_GT(In.moveZ, 0) << c.what;
  }
}

TEST(Autopilot, StepsOutOfAComingSlam) {
  Fixture(9, 1);
  B.alive = true;
  B.pos = V3(0, 0, 30);
  H.hp = 1000;
  gMarkers.push_back(Marker{V3(3, 0, 0), 25, 0.2f, 1.25f});
  AutopilotInput(DT);
  // Running away from the ring's centre, not leaping at the boss (a charge would hold him still).
  float away = std::atan2(H.pos.x - 3, H.pos.z - 0);
  EXPECT_LT(std::fabs(std::remainder(camYaw - away, 2 * 3.14159265f)), 0.05f);
  EXPECT_TRUE(In.sprint);
  EXPECT_FALSE(In.jumpPressed);

  // Once the ring has gone, back to the attack.
  gMarkers.clear();
  H.pos = V3(0, 0, 0);
  AutopilotInput(DT);
  EXPECT_TRUE(In.jumpPressed);
}

TEST(Autopilot, RageAndRetreatWhenHurt) {
  struct Case { float hp, rage; bool boss; bool rageKey; bool retreats; float energy = 0; bool beam = false; };
  const Case cases[] = {
      {1000, 100, false, false, false},          // healthy: the meter is kept
      {500, 100, false, true, false},            // hurt with a full meter: rage heals
      {1000, 100, true, true, false},            // the boss: rage at once
      {400, 40, false, false, false},            // hurt, not badly: fights on
      {200, 40, false, false, true},             // badly hurt, no rage, no beam: back off
      {200, 40, false, false, true, 100, true},  // with the beam: knock the shooter down instead
  };
  for (const Case &c : cases) {
    Fixture(0, 1);
    PutCar(0, KIND_SEDAN, V3(0, 0.75f, 30));
    gFoes.push_back(StandingFoe(V3(0, 0, 20)));
    if (c.boss) { B.alive = true; B.pos = V3(0, 0, 60); }
    H.hp = c.hp;
    H.rage = c.rage;
    H.beamE = c.energy;
    H.onGround = true;
    AutopilotInput(DT);
    EXPECT_EQ(In.rage, c.rageKey) << c.hp << " " << c.rage;
    EXPECT_EQ(In.beam, c.beam) << c.hp << " " << c.rage;
    EXPECT_EQ(gAuto.retreat, c.retreats ? 1 : 0) << c.hp << " " << c.rage;
    if (c.retreats && !c.beam) {
      // Heading away from the foot unit at +z.
      EXPECT_LT(std::fabs(std::remainder(camYaw - 3.14159265f, 2 * 3.14159265f)), 0.05f);
    }
  }
}

// Every kind of step: the autopilot only fills the controls and the camera angles. It neither
// moves the hero nor draws from the shared generator (a scripted run stays the same game).
TEST(Autopilot, TouchesOnlyTheControls) {
  struct Case { int mis, step; };
  const Case cases[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {3, 0}, {4, 1},
                        {4, 2}, {5, 0}, {5, 1}, {6, 2}, {7, 0}, {8, 1}, {8, 2}, {9, 1}};
  for (const Case &c : cases) {
    Fixture(c.mis, c.step);
    PutCar(0, KIND_SEDAN, V3(0, 0.75f, 4));
    PutCar(1, KIND_TANK, V3(30, 1.15f, 0));
    TestBuilding(40, 40, 2, 2, 8).Add();
    gTargets = {0};
    gHoops = {V3(0, 30, 60)};
    gToys.push_back(MakeToy(0, V3(0, 2, 20)));
    gToys.push_back(MakeToy(1, V3(20, 1, 0)));
    gHelis[0] = FlyingHeli(V3(10, 40, 10));
    gFoes.push_back(StandingFoe(V3(-10, 0, 0)));
    if (c.mis == 9) { B.alive = true; B.pos = V3(0, 0, 50); }
    gSeed = TEST_SEED;
    Hero before = H;
    for (int f = 0; f < 120; f++) {
      AutopilotInput(DT);
      if (f == 60) { H.onGround = false; H.vel.y = -2; }  // the same decisions in the air
    }
    H.onGround = before.onGround;
    H.vel = before.vel;
    EXPECT_EQ(gSeed, TEST_SEED) << c.mis << "/" << c.step;
    EXPECT_TRUE(H.pos.x == before.pos.x && H.pos.y == before.pos.y && H.pos.z == before.pos.z &&
                H.yaw == before.yaw && H.hp == before.hp && H.rage == before.rage && H.held == before.held &&
                H.act == before.act && H.charging == before.charging && H.mitts == before.mitts)
        << c.mis << "/" << c.step;
  }
}

TEST(ParseArgs, AutopilotAndSeed) {
  RunOpts o = Parse({"--soak", "mis3", "200", "--autopilot", "--seed", "42"});
  EXPECT_TRUE(o.test && o.soak && o.autopilot);
  EXPECT_TRUE(o.seedSet);
  EXPECT_EQ(o.seed, 42u);
  StartUpState(o);
  EXPECT_EQ(gSeed, 42u);
  EXPECT_TRUE(gAutopilot);

  // Absent: today's fixed seed (unusable seeds stop the run: test_loop.cpp).
  o = Parse({"--soak", "x", "5"});
  EXPECT_FALSE(o.seedSet);
  EXPECT_FALSE(o.autopilot);
  StartUpState(o);
  EXPECT_EQ(gSeed, GAME_SEED);
  EXPECT_FALSE(gAutopilot);
  // --autopilot only steers a soak: a screenshot run keeps the soak bot's scripted play.
  o = Parse({"--shot", "mis0", "p", "1", "--autopilot"});
  StartUpState(o);
  EXPECT_FALSE(gAutopilot);
  gTestMode = false;
}

// The beam goes where a player would turn it: on helicopters and tanks the step wants down,
// and on foot units shooting a hurt hero, but never through the ball it is meant to score with,
// and not without the energy to start.
TEST(Autopilot, TurnsTheBeamOnWhatTheStepWantsDown) {
  struct Case { const char *what; int mis, step; float hp, energy; bool ball; bool beam; Vector3 aim; };
  const Case cases[] = {
      {"helicopter overhead", 7, 0, 1000, 100, false, true, V3(20, 40, 20)},
      {"helicopter, beam nearly empty", 7, 0, 1000, 20, false, false, V3(20, 40, 20)},
      {"tank on the tanks step", 6, 2, 1000, 100, false, true, V3(30, 1.15f, 0)},
      {"foot unit, hero hurt", 0, 1, 400, 100, false, true, V3(-25, 0, 10)},
      {"foot unit, hero healthy", 0, 1, 1000, 100, false, false, V3(-25, 0, 10)},
      {"foot unit, hero scratched", 0, 1, 700, 100, false, false, V3(-25, 0, 10)},
      {"foot unit behind the ball", 4, 1, 400, 100, true, false, V3(-25, 0, 10)},
  };
  for (const Case &c : cases) {
    Fixture(c.mis, c.step);
    gCamPos = V3(0, 6, -12);
    H.onGround = true;
    H.hp = c.hp;
    H.beamE = c.energy;
    PutCar(5, KIND_SEDAN, V3(0, 0.75f, 90));  // the cars step has something to go for
    if (c.mis == 7) gHelis[0] = FlyingHeli(c.aim);
    if (c.mis == 6) PutCar(1, KIND_TANK, c.aim);
    if (c.mis == 0 || c.mis == 4) gFoes.push_back(StandingFoe(c.aim));
    if (c.ball) gToys.push_back(MakeToy(0, V3(-12, 5, 5)));
    else if (c.mis == 4) gToys.push_back(MakeToy(0, V3(30, 5, -30)));
    AutopilotInput(DT);
    EXPECT_EQ(In.beam, c.beam) << c.what;
    if (c.beam) {
      float yaw = std::atan2(c.aim.x - gCamPos.x, c.aim.z - gCamPos.z);
      EXPECT_LT(std::fabs(std::remainder(camYaw - yaw, 2 * 3.14159265f)), 0.05f) << c.what;
      EXPECT_EQ(In.moveZ, 0) << c.what;  // standing still to aim
    }
  }
}

// From tier 3 a far goal is flown to: SPACE held in the air, the camera pitched at the goal.
TEST(Autopilot, FliesToFarGoalsOnceItCan) {
  struct Case { int tier; Vector3 from; bool flies; };
  const Case cases[] = {
      {3, V3(0, 20, 0), true},     // far from the car park, climbing toward it
      {2, V3(0, 20, 0), false},    // cannot fly yet: the leap just carries on
      {3, V3(58, 20, 38), false},  // nearly there: drop onto it
  };
  for (const Case &c : cases) {
    Fixture(0, 0);  // reach (60, 40)
    gTier = c.tier;
    H.pos = c.from;
    H.onGround = false;
    AutopilotInput(DT);
    EXPECT_EQ(In.jumpHeld, c.flies) << c.tier;
    if (c.flies) {
      EXPECT_GT(In.moveZ, 0);
      EXPECT_LT(camPitch, 0);  // the place is below
      EXPECT_LT(std::fabs(std::remainder(camYaw - YawTo(V3(60, 0, 40)), 2 * 3.14159265f)), 0.05f);
    }
  }
  gTier = 0;
}

// A car in the hands is thrown at what the step wants down rather than ripped into gear.
TEST(Autopilot, ThrowsACarriedCarAtTheTarget) {
  struct Case { const char *what; bool tank; bool punch, rip; };
  const Case cases[] = {{"a tank ahead: throw", true, true, false}, {"nothing to hit: rip for mitts", false, false, true}};
  for (const Case &c : cases) {
    Fixture(6, 2);
    H.onGround = true;
    PutCar(0, KIND_SEDAN, V3(0, 6, 0), Held);
    H.held = 0;
    if (c.tank) PutCar(1, KIND_TANK, V3(40, 1.15f, 30));
    TestBuilding(-80, -80, 2, 2, 8).Add();  // without a tank the step wrecks whatever stands
    AutopilotInput(DT);
    EXPECT_EQ(In.punch, c.punch) << c.what;
    EXPECT_EQ(In.rip, c.rip) << c.what;
    if (c.tank) {
      float yaw = std::atan2(40 - gCamPos.x, 30 - gCamPos.z);
      EXPECT_LT(std::fabs(std::remainder(camYaw - yaw, 2 * 3.14159265f)), 0.05f) << c.what;
    }
  }
}

// The stars a paid claim reports: the save's own when the claim had none before; else worked out
// again from the clock and the damages, not the better result of an earlier run.
TEST(Autopilot, ReportsTheStarsThisRunEarned) {
  struct Case { int before; double money; float misT; int want; };
  const Case cases[] = {{0, 0, 1e4f, 1}, {3, 0, 1e4f, 1}, {3, 1e12, 1, 3}, {1, 1e12, 1e4f, 2}};
  for (const Case &c : cases) {
    Fixture(0, 2);
    gStars[0] = c.before;
    AutopilotInput(DT);  // the claim is seen running
    gMoney = c.money;
    gMisT = c.misT;
    int s = ClaimStars(gMissions[0], gMisT, gMoney);
    if (gStars[0] < s) gStars[0] = s;
    gMisEnd = 1;
    FILE *f = ScratchFile();
    ASSERT_NE(f, nullptr);
    WriteClaimOutcome(f);
    std::rewind(f);
    char line[200] = "";
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    EXPECT_NE(std::strstr(line, ("outcome=paid stars=" + std::to_string(c.want) + " ").c_str()), nullptr)
        << "before " << c.before << ": " << line;
  }
  gStars[0] = 0;
  gMoney = 0;
  gMisT = 0;
  gMisEnd = 0;
  gMis = -1;
}
