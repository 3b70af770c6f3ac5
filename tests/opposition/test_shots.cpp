// Shots: the pool, flight and homing, ground and building impacts, friendly strikes, tracers.
#include "opposition/test_cars_fixture.h"
#include "support/sim_step.h"

#include <cstring>

namespace {


using ShotsTest = ActorTest;

int LiveShots() {
  int n = 0;
  for (const Shot &s : gShots) n += s.alive;
  return n;
}

} // namespace

TEST_F(ShotsTest, SixtyFifthShotIsDropped) {
  // The kinds alternate between 0 and 1. No update runs, so every slot stays taken.
  for (int i = 0; i < MAX_SHOTS; i++) FireShot(i & 1, Vector3{float(i), 50, 0}, Vector3{0, 0, 10}, false);
  EXPECT_EQ(LiveShots(), MAX_SHOTS);
  Shot before[MAX_SHOTS];
  // The byte copy of the whole pool shows that a refused shot overwrites no slot, not just that
  // the count stays the same.
  std::memcpy(before, gShots, sizeof gShots);
  FireShot(0, Vector3{0, 60, 0}, Vector3{1, 0, 0}, true);
  EXPECT_EQ(std::memcmp(before, gShots, sizeof gShots), 0);
  // A freed slot is reused by the next shot.
  gShots[7].alive = false;
  // Slot 7 is the only free one, so the new shot must land there with its own values and a full
  // life of 8 seconds.
  FireShot(1, Vector3{1, 2, 3}, Vector3{4, 5, 6}, true);
  EXPECT_TRUE(gShots[7].alive);
  EXPECT_TRUE(gShots[7].friendly);
  EXPECT_FLOAT_EQ(gShots[7].life, 8);
  EXPECT_FLOAT_EQ(gShots[7].pos.z, 3);
}

TEST_F(ShotsTest, ImpactsWithGroundAndBuildings) {
  TestBuilding(-20, -20, 2, 2, 3).Add(); // solid from x -20..-8, z -20..-8, up to 12
  // Probes the middle of the building. If the world does not report it as solid, the building case
  // is skipped and the others still run.
  const bool solidWorld = PointSolid(Vector3{-14, 6, -14});
  struct Case {
    const char *what;
    Vector3 from, vel;
    bool friendly, expectAlive, needsWorld;
  } cases[] = {
      {"level shot at 0.05 hits the ground at once", {100, 0.05f, 100}, {0, 0, 40}, false, false, false},
      {"friendly level shot at 0.05 too", {100, 0.05f, 100}, {0, 0, 40}, true, false, false},
      {"shot in open air flies on", {100, 5, 100}, {0, 0, 40}, false, true, false},
      {"shot entering a building cell", {-14, 6, -7.5f}, {0, 0, -60}, false, false, true},
  };
  for (const Case &k : cases) {
    if (k.needsWorld && !solidWorld) continue;
    ClearShots();
    FireShot(1, k.from, k.vel, k.friendly);
    // One frame is enough for each case: the building shot moves one unit, from z -7.5 to -8.5,
    // and so crosses the wall at -8.
    UpdateShots(DT);
    EXPECT_EQ(gShots[0].alive, k.expectAlive) << k.what;
  }
}

TEST_F(ShotsTest, FriendlyShellHitsEveryCarInReachAndDetonatesOnce) {
  Car *a = SpawnCar(KIND_SEDAN, Vector3{0, 0, 2}, 0, Rest);
  Car *b = SpawnCar(KIND_VAN, Vector3{2, 0, 1}, 0, Rest);
  Car *far = SpawnCar(KIND_SEDAN, Vector3{30, 0, 0}, 0, Rest);
  // The bus is as near as the cars that get hit, so only its being held can explain its full hp
  // later.
  Car *held = SpawnCar(KIND_BUS, Vector3{-1, 0, 1}, 0, Held);
  H.held = CarIndex(*held);
  // At 150 a second the shell moves 2.5 in a frame, from z -1.5 to 1. That puts it about 1.4
  // across from the sedan and 1 from the van.
  FireShot(1, Vector3{1, 1.5f, -1.5f}, Vector3{0, 0, 150}, true);
  UpdateShots(DT);
  EXPECT_FALSE(gShots[0].alive);
  // A strike takes at least 120 from the starting 60. The check is an upper bound, so further
  // damage from the blasts does not fail it.
  EXPECT_LE(a->hp, 60 - 120);
  EXPECT_LE(b->hp, 90 - 120);
  EXPECT_FLOAT_EQ(far->hp, 60);
  EXPECT_FLOAT_EQ(held->hp, 160);
  EXPECT_EQ(gCarsDone, 2); // each car paid once
  if (WordsLive()) {
    EXPECT_EQ(CountWords("KA-CHUNK!"), 1);
  }
  // A second update shows that the spent shell does not strike or pay again.
  UpdateShots(DT);
  EXPECT_EQ(gCarsDone, 2);
}

TEST_F(ShotsTest, EnemyShotPassesCarsAndStopsOnlyAtTheHero) {
  Car *c = SpawnCar(KIND_SEDAN, Vector3{0, 0, 5}, 0, Rest);
  FireShot(0, Vector3{0, 1, 0}, Vector3{0, 0, 60}, false);
  H.pos = Vector3{0, 0, 60}; // straight ahead: no steering
  // Ten frames at one unit each carry the shot from z 0 to 10, past the car at 5.
  for (int i = 0; i < 10; i++) UpdateShots(DT);
  EXPECT_TRUE(gShots[0].alive);
  EXPECT_FLOAT_EQ(c->hp, 60);
  // The loop ends on the frame of the hit, so the dead slot still holds the place where the shot
  // stopped.
  for (int i = 0; i < 120 && gShots[0].alive; i++) UpdateShots(DT);
  EXPECT_FALSE(gShots[0].alive);
  // The chest is 2.2 above his feet and the reach is 3.4. The extra 1.0 is one frame of travel.
  EXPECT_LT(V3Dist(gShots[0].pos, H.pos + Vector3{0, 2.2f, 0}), 3.4f + 1.0f);
}

// An enemy shell strikes when it passes within 3.4 of the hero's chest, not farther out.
TEST_F(ShotsTest, EnemyShellStrikesWithinItsReachOfTheChest) {
  struct Case { float miss; bool strikes; };
  for (const Case &k : {Case{3.0f, true}, Case{3.8f, false}}) {
    SCOPED_TRACE(k.miss);
    ClearShots();
    H.pos = Vector3{0, 0, 0};
    H.hp = 1000;
    // Kind 1 does not steer, so the shell keeps its height and passes the chest at exactly the
    // given miss. Forty frames take it from x -20 to 20, well past him on both sides.
    FireShot(1, Vector3{-20, 2.2f + k.miss, 0}, Vector3{60, 0, 0}, false);  // one unit a frame
    for (int i = 0; i < 40; i++) UpdateShots(DT);
    EXPECT_EQ(!gShots[0].alive, k.strikes);
    EXPECT_EQ(H.hp < 1000, k.strikes);
  }
}

// The boss's rockets climb straight for a quarter of a second before they turn to the hero.
TEST_F(ShotsTest, BossRocketClimbsStraightThenTurns) {
  H.pos = Vector3{100, 0, 0};
  // The last argument turns on the delayed steering. The hero is off to +x, so any turn shows up
  // as a positive vel.x.
  FireShot(0, Vector3{0, 30, 0}, Vector3{0, 38, 0}, false, true);
  for (int i = 0; i < 14; i++) UpdateShots(DT);  // 0.23 s
  EXPECT_EQ(gShots[0].vel.x, 0);
  EXPECT_EQ(gShots[0].vel.y, 38);
  // Twenty frames in all, about 0.33 s, which is past the quarter second.
  for (int i = 0; i < 6; i++) UpdateShots(DT);
  EXPECT_GT(gShots[0].vel.x, 0);
}

TEST_F(ShotsTest, EnemyRocketCurvesAtConstantSpeedAndExpires) {
  H.pos = Vector3{200, 0, 0};
  FireShot(0, Vector3{0, 300, 0}, Vector3{0, 0, 44}, false);
  UpdateShots(DT);
  EXPECT_NEAR(V3Len(gShots[0].vel), 44, 1e-3f);
  EXPECT_GT(gShots[0].vel.x, 0); // turning toward the hero
  // The turn is limited to a rate of 3.2 a second: 44 x 3.2 / 60 is about 2.35 of sideways speed
  // in the first frame, with 1 % to spare.
  EXPECT_LT(gShots[0].vel.x, 44 * 3.2f * DT * 1.01f);
  // Shells fly straight.
  FireShot(1, Vector3{0, 300, 0}, Vector3{0, 0, 70}, false);
  // The rocket is still flying in slot 0, so the shell is in slot 1.
  UpdateShots(DT);
  EXPECT_FLOAT_EQ(gShots[1].vel.x, 0);
  // After eight seconds every shot is gone, quietly.
  ClearShots();
  // So high up and still climbing, the shell meets nothing, and only its age can end it.
  FireShot(1, Vector3{0, 3000, 0}, Vector3{0, 10, 0}, false);
  // Eight seconds are 480 frames. Checking at 479 and 481 leaves one frame either side for
  // rounding in the summed time.
  for (int i = 0; i < 479; i++) UpdateShots(DT);
  EXPECT_TRUE(gShots[0].alive);
  for (int i = 0; i < 2; i++) UpdateShots(DT);
  EXPECT_FALSE(gShots[0].alive);
}

TEST_F(ShotsTest, TracersFadeInOrder) {
  AddTracer(Vector3{0, 0, 0}, Vector3{1, 0, 0});
  UpdateShots(0.05f);
  AddTracer(Vector3{0, 0, 0}, Vector3{2, 0, 0});
  // The first tracer is now 0.11 s old and gone, while the second, at 0.06 s, is still there. The
  // next 0.05 s brings that one to 0.11 as well.
  UpdateShots(0.06f);
  ASSERT_EQ(gTracers.size(), 1u);
  EXPECT_FLOAT_EQ(gTracers[0].to.x, 2);
  UpdateShots(0.05f);
  EXPECT_TRUE(gTracers.empty());
  // The end points are numbered 0 to MAX_TRACERS + 4, so to.x tells which tracers were kept.
  for (int i = 0; i < MAX_TRACERS + 5; i++) AddTracer(Vector3{0, 0, 0}, Vector3{float(i), 0, 0});
  EXPECT_EQ(gTracers.size(), size_t(MAX_TRACERS));
  EXPECT_FLOAT_EQ(gTracers.back().to.x, float(MAX_TRACERS + 4));
  EXPECT_FLOAT_EQ(gTracers.front().to.x, 5) << "the five oldest made room";
}
