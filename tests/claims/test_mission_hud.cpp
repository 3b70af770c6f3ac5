// The running mission HUD's numbers: the progress line and bar, where the HUD sits while the boss
// is up, and the objective marker's target and colour for every step kind that has one.
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include "world/world_fixture.h"
#include <gtest/gtest.h>
#include <string>

namespace {
class MissionHud : public ::testing::Test {
protected:
  void SetUp() override {
    GenMissions();
    H = HeroInitial();
    H.pos = V3(0, 0, 0);
    B = Boss{};
    for (Car &c : gCars) c = Car{};
    for (Heli &h : gHelis) h = Heli{};
    gToys.clear();
    gHoops.clear();
    gTargets.clear();
    gCarsDone = gBldDone = gKills = gTanksDone = gHeliDone = gGoals = gDuckHits = 0;
    gMoney = 0;
    gMis = 0;
    gStep = 0;
    gStepBase = 0;
    gStepMoney = 0;
    gMisTally = 0;
    gStepT = 0;
  }
  void TearDown() override {
    gMis = -1;
    B = Boss{};
  }
  static Step MakeStep(StepKind k, int count, Vector3 pos = V3(0, 0, 0), float radius = 0) {
    return Step{k, count, pos, radius, "X"};
  }
};
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}  // namespace

TEST_F(MissionHud, ProgressLineAndBarFollowTheStepKind) {
  struct Case { StepKind kind; int count; int done; const char *text; float fill; };
  const Case cases[] = {
      {StepKind::Cars, 6, 2, "2 / 6", 2 / 6.0f},
      {StepKind::Cars, 6, 9, "6 / 6", 1},         // never past the count
      {StepKind::Damages, 30, 12, "$12M / $30M", 0.4f},
      {StepKind::Time, 10, 4, "4s / 10s", 0.4f},
      {StepKind::Kills, 15, 0, "0 / 15", 0},
  };
  for (const Case &c : cases) {
    SetUp();
    Step st = MakeStep(c.kind, c.count);
    gCarsDone = c.kind == StepKind::Cars ? c.done : 0;
    gKills = c.kind == StepKind::Kills ? c.done : 0;
    gMoney = c.kind == StepKind::Damages ? c.done * 1e6 + 0.5e6 : 0;
    gStepT = c.kind == StepKind::Time ? c.done + 0.5f : 0;
    char buf[64];
    float fill = -1;
    ASSERT_TRUE(ProgressText(st, buf, sizeof buf, &fill)) << c.text;
    EXPECT_EQ(std::string(buf), c.text);
    EXPECT_FLOAT_EQ(fill, c.fill) << c.text;
  }
  // One-off steps and single counts show no progress line.
  for (StepKind k : {StepKind::Reach, StepKind::Boss, StepKind::Boots, StepKind::Home}) {
    char buf[64];
    EXPECT_FALSE(ProgressText(MakeStep(k, 5), buf, sizeof buf, nullptr)) << (int)k;
  }
  char buf[64];
  EXPECT_FALSE(ProgressText(MakeStep(StepKind::Buildings, 1), buf, sizeof buf, nullptr));
  EXPECT_TRUE(ProgressText(MakeStep(StepKind::Buildings, 2), buf, sizeof buf, nullptr));
}

TEST_F(MissionHud, HudMovesDownWhileTheBossIsAlive) {
  EXPECT_FLOAT_EQ(MissionHudTop(), 40);
  B.alive = true;
  EXPECT_FLOAT_EQ(MissionHudTop(), 120);
  B.dying = true;  // his bar stays up through the death chain
  EXPECT_FLOAT_EQ(MissionHudTop(), 120);
  B.alive = false;
  EXPECT_FLOAT_EQ(MissionHudTop(), 40);
}

TEST_F(MissionHud, MarkerTargetsOfThePlaceSteps) {
  struct Case { StepKind kind; Vector3 pos; };
  const Case cases[] = {{StepKind::Reach, {60, 0, 40}}, {StepKind::Crusher, {-60, 0, -366}},
                        {StepKind::Home, {6000, 0, 24}}};
  for (const Case &c : cases) {
    Vector3 t{};
    ASSERT_TRUE(MarkerTarget(MakeStep(c.kind, 1, c.pos, 10), &t)) << (int)c.kind;
    EXPECT_FLOAT_EQ(t.x, c.pos.x);
    EXPECT_FLOAT_EQ(t.z, c.pos.z);
  }
}

TEST_F(MissionHud, MarkerTargetsTheRightToyChopperTankAndBoss) {
  Vector3 t{};
  // Toys: the duck for a duck step, the ball for a goals step, whatever their order in the list.
  gToys.resize(3);
  gToys[0].kind = 2;
  gToys[0].pos = V3(1, 0, 1);
  gToys[1].kind = 1;
  gToys[1].pos = V3(2, 0, 2);
  gToys[2].kind = 0;
  gToys[2].pos = V3(3, 0, 3);
  ASSERT_TRUE(MarkerTarget(MakeStep(StepKind::Duck, 3), &t));
  EXPECT_FLOAT_EQ(t.x, 2);
  ASSERT_TRUE(MarkerTarget(MakeStep(StepKind::Goals, 2), &t));
  EXPECT_FLOAT_EQ(t.x, 3);
  gToys.clear();
  EXPECT_FALSE(MarkerTarget(MakeStep(StepKind::Duck, 3), &t));

  // Choppers: the nearest in 3D that is alive and not already going down.
  const Step choppers = MakeStep(StepKind::Choppers, 4);
  gHelis[0].alive = true;
  gHelis[0].downed = true;  // nearest, but falling
  gHelis[0].pos = V3(5, 0, 0);
  gHelis[1].alive = true;
  gHelis[1].pos = V3(0, 60, 10);  // near on the ground plan, far in 3D
  gHelis[2].alive = true;
  gHelis[2].pos = V3(40, 0, 0);
  ASSERT_TRUE(MarkerTarget(choppers, &t));
  EXPECT_FLOAT_EQ(t.x, 40);
  gHelis[2].alive = false;
  ASSERT_TRUE(MarkerTarget(choppers, &t));
  EXPECT_FLOAT_EQ(t.y, 60);
  gHelis[1].downed = true;
  EXPECT_FALSE(MarkerTarget(choppers, &t));

  // Tanks: the nearest on the ground plan that is not resting at the base; no other vehicle.
  const Step tanks = MakeStep(StepKind::Tanks, 2);
  gCars[0] = Car{};
  gCars[0].alive = true;
  gCars[0].kind = KIND_TANK;
  gCars[0].mode = Rest;
  gCars[0].pos = V3(3, 0, 0);
  gCars[1] = Car{};
  gCars[1].alive = true;
  gCars[1].kind = KIND_SEDAN;
  gCars[1].mode = Drive;
  gCars[1].pos = V3(4, 0, 0);
  EXPECT_FALSE(MarkerTarget(tanks, &t));
  gCars[2] = Car{};
  gCars[2].alive = true;
  gCars[2].kind = KIND_TANK;
  gCars[2].mode = Chase;
  gCars[2].pos = V3(50, 30, 0);
  gCars[3] = gCars[2];
  gCars[3].pos = V3(0, 0, 70);
  ASSERT_TRUE(MarkerTarget(tanks, &t));
  EXPECT_FLOAT_EQ(t.x, 50);

  // The boss: 12 above his feet while he is present.
  const Step boss = MakeStep(StepKind::Boss, 1);
  EXPECT_FALSE(MarkerTarget(boss, &t));
  B.alive = true;
  B.pos = V3(30, 0, -20);
  ASSERT_TRUE(MarkerTarget(boss, &t));
  EXPECT_FLOAT_EQ(t.x, 30);
  EXPECT_FLOAT_EQ(t.y, 12);
  EXPECT_FLOAT_EQ(t.z, -20);

  // Counting steps with nothing to point at show no marker.
  for (StepKind k : {StepKind::Cars, StepKind::Buildings, StepKind::Kills, StepKind::Damages, StepKind::Time})
    EXPECT_FALSE(MarkerTarget(MakeStep(k, 3), &t)) << (int)k;
}

TEST_F(MissionHud, MarkerColoursByStepKind) {
  const Color red{255, 80, 60, 255}, green{140, 255, 160, 255}, gold{255, 214, 80, 255};
  struct Case { StepKind kind; Color col; };
  const Case cases[] = {{StepKind::Condemned, red}, {StepKind::Choppers, red}, {StepKind::Tanks, red},
                        {StepKind::Boss, red},      {StepKind::Crusher, green}, {StepKind::Reach, gold},
                        {StepKind::Hoops, gold},    {StepKind::Duck, gold},     {StepKind::Goals, gold},
                        {StepKind::Boots, gold},    {StepKind::Home, gold}};
  for (const Case &c : cases) EXPECT_TRUE(Same(MarkerColor(c.kind), c.col)) << (int)c.kind;
}
