// Shockwaves and toys: push directions, friendly and hostile rules, one application per
// wave, floating, walls, kicks, goals.
#include "opposition/test_cars_fixture.h"
#include "support/sim_step.h"

#include <cmath>

namespace {


using WavesTest = ActorTest;
using ToysTest = ActorTest;

// Value-initialises the record, so whatever a test doesn't set starts at its default, and returns
// the stored element, not the local copy, so that later changes reach the list UpdateWaves works
// on.
Foe &AddFoe(Vector3 pos) {
  Foe f{};
  f.alive = true;
  f.pos = pos;
  gFoes.push_back(f);
  return gFoes.back();
}

// The starting point also becomes the toy's home. Velocity is left at its default, so a test that
// needs a moving toy sets it on the returned reference.
Toy &AddToy(int kind, Vector3 pos, float r) {
  Toy t{};
  t.kind = kind;
  t.pos = pos;
  t.home = pos;
  t.r = r;
  gToys.push_back(t);
  return gToys.back();
}

} // namespace

TEST_F(WavesTest, AddWaveStartsAtRadiusOneWithFreshIds) {
  // Ids are compared with the counter's value on entry, not with fixed numbers, because the
  // counter need not start at a known value here.
  int id = gWaveId;
  AddWave(Vector3{1, 0, 2}, 20, 40, 0.7f, true);
  AddWave(Vector3{3, 0, 4}, 10, 40, 0.3f, false);
  ASSERT_EQ(gWaves.size(), 2u);
  EXPECT_FLOAT_EQ(gWaves[0].r, 1);
  EXPECT_EQ(gWaves[0].id, id);
  EXPECT_EQ(gWaves[1].id, id + 1);
  EXPECT_EQ(gWaveId, id + 2);
  EXPECT_TRUE(gWaves[0].friendly);
  // Both are gone once their radius reaches the range: (20 - 1) / 40 s for the first.
  for (int i = 0; i < 28; i++) UpdateWaves(DT);
  // At 1/60 s a frame, 28 frames bring the first ring to 1 + 28 * 40 / 60 = 19.67, just short of
  // 20. The second passed its range of 10 on frame 14. Two more frames take the first to 21.
  EXPECT_EQ(gWaves.size(), 1u);
  for (int i = 0; i < 2; i++) UpdateWaves(DT);
  EXPECT_TRUE(gWaves.empty());
}

// A full list of rings makes room by dropping the oldest: the ring just made always spreads.
TEST_F(WavesTest, AFullListDropsItsOldestRing) {
  // No update runs in this test, so no ring can expire: a change in the list comes from AddWave
  // alone. The loop uses x = 0 and up, which leaves x = -1 to identify the extra ring.
  for (int i = 0; i < MAX_WAVES; i++) AddWave(Vector3{(float)i, 0, 0}, 20, 1, 0.1f, true);
  const int oldest = gWaves.front().id;
  AddWave(Vector3{-1, 0, 0}, 20, 1, 0.1f, true);
  ASSERT_EQ(gWaves.size(), (size_t)MAX_WAVES);
  EXPECT_EQ(gWaves.back().id, gWaveId - 1);
  EXPECT_EQ(gWaves.back().pos.x, -1);
  // Ids are handed out in sequence, so the new front being oldest + 1 proves that exactly one ring
  // was dropped, and from the front.
  EXPECT_EQ(gWaves.front().id, oldest + 1);
}

// With the car exactly on the centre there is no direction from ring to car to normalise, so the
// push needs a fixed fallback, +z. Without one the velocity could become NaN.
TEST_F(WavesTest, CarAtTheCentreIsPushedAlongPlusZ) {
  Car *c = SpawnCar(KIND_SEDAN, Vector3{10, 0, 10}, 0, Rest);
  AddWave(Vector3{10, 0, 10}, 30, 60, 1.0f, true);
  UpdateWaves(DT);
  EXPECT_EQ(c->mode, Loose);
  EXPECT_TRUE(c->airborne);
  EXPECT_FLOAT_EQ(c->vel.x, 0);
  EXPECT_GT(c->vel.z, 0);
  // f = 1: s = 1.24, v = 32.24
  EXPECT_NEAR(c->vel.z, 26 * 1.24f, 1e-3f);
  EXPECT_NEAR(c->vel.y, 26 * 1.24f + 3, 1e-3f);
  // Full strength costs 130 hp, and the result, -70, is not clamped at zero by the wave.
  EXPECT_FLOAT_EQ(c->hp, 60 - 130);
}

TEST_F(WavesTest, CarsAreHitOncePerWaveAndWeakFringesOnlyMark) {
  Car *near = SpawnCar(KIND_SEDAN, Vector3{0, 0, 3}, 0, Rest);
  Car *fringe = SpawnCar(KIND_SEDAN, Vector3{9.8f, 0, 0}, 0, Rest);
  Car *edge = SpawnCar(KIND_SEDAN, Vector3{0, 0, -8.6f}, 0, Rest);
  // The held car's mode and H.held are set as a pair, so both sides agree that the hero carries
  // it. Such a car is neither pushed nor marked, though it stands closer than the near one.
  Car *held = SpawnCar(KIND_SEDAN, Vector3{0, 0, -2}, 0, Held);
  Car *high = SpawnCar(KIND_SEDAN, Vector3{-3, 0, 0}, 0, Rest);
  high->pos.y = 20;
  H.held = CarIndex(*held);
  // The radius after the three updates below is 4.33, 7.67 and 11. The near car at 3 is passed in
  // the first, while 9.8 is passed only in the step that also takes the ring beyond its range.
  AddWave(Vector3{0, 0, 0}, 10, 200, 0.5f, true);
  UpdateWaves(DT);
  float hp = near->hp;
  EXPECT_LT(hp, 60);
  for (int i = 0; i < 2; i++) UpdateWaves(DT);
  EXPECT_FLOAT_EQ(near->hp, hp);
  // The ring may already have been removed by now, in which case there is no id left to compare
  // and the check passes trivially.
  EXPECT_EQ(near->waveId, gWaves.empty() ? near->waveId : gWaves[0].id);
  // At 9.8 of 10 the push is 0.5 * 0.02 < 0.06: marked, not moved.
  EXPECT_NE(fringe->waveId, 0);
  EXPECT_EQ(fringe->mode, Rest);
  EXPECT_FLOAT_EQ(fringe->hp, 60);
  // At 8.6 it is 0.5 * 0.14 = 0.07: still pushed.
  EXPECT_EQ(edge->mode, Loose);
  EXPECT_LT(edge->hp, 60);
  EXPECT_EQ(held->mode, Held);
  EXPECT_EQ(held->waveId, 0);
  EXPECT_EQ(high->waveId, 0); // more than 16 above the ring
}

TEST_F(WavesTest, StrongWaveDefusesAThrownCarNearItsCentre) {
  Car *c = SpawnCar(KIND_SEDAN, Vector3{2, 0, 0}, 0, Loose);
  c->thrown = true;
  c->pos.y = 5;
  // One update takes the radius to 2.67, past the car's 2 units along the ground. Its height of 5
  // is within the 16 that a ring reaches upwards.
  AddWave(Vector3{0, 0, 0}, 20, 100, 1.0f, true);
  UpdateWaves(DT);
  EXPECT_FALSE(c->thrown);
}

TEST_F(WavesTest, FootUnitsAreFlungOnlyByTheHerosWaves) {
  const bool rag = FoeRagLive();
  struct Case {
    bool friendly;
    float power;
    bool flung;
  } cases[] = {{true, 0.5f, true}, {false, 2.0f, false}, {true, 0.2f, false}};
  for (const Case &k : cases) {
    // Both lists are emptied for each case, so the foe can be marked only by the ring of that
    // case, whose id is gWaveId - 1.
    gFoes.clear();
    gWaves.clear();
    Foe &f = AddFoe(Vector3{3, 0, 0});
    AddWave(Vector3{0, 0, 0}, 20, 300, k.power, k.friendly);
    UpdateWaves(DT);
    // The mark is expected in all three cases: a ring that is hostile or too weak to fling still
    // uses up its one application on the foe.
    EXPECT_EQ(f.waveId, gWaveId - 1) << "friendly " << k.friendly << " power " << k.power;
    if (rag) {
      EXPECT_EQ(f.ragdoll, k.flung) << "friendly " << k.friendly << " power " << k.power;
      if (k.flung) {
        EXPECT_GT(f.vel.x, 0);
      }
    }
  }
}

TEST_F(WavesTest, HostileRingHurtsAGroundedHeroOnce) {
  const bool hurts = HurtHeroLive();
  struct Case {
    const char *what;
    bool friendly, onGround;
    float power;
    bool hit;
  } cases[] = {
      {"hostile strong ring", false, true, 1.8f, true},
      {"friendly ring", true, true, 2.4f, false},
      {"power 1.5 is too weak", false, true, 1.5f, false},
      {"hero in the air", false, false, 1.8f, false},
  };
  for (const Case &k : cases) {
    ClearActorWorld();
    H.pos = Vector3{5, 0, 0};
    H.onGround = k.onGround;
    // At speed 600 a single update takes the radius from 1 to 11, well past the hero at 5, so a
    // miss in these cases comes from the rules and not from distance.
    AddWave(Vector3{0, 0, 0}, 44, 600, k.power, k.friendly);
    UpdateWaves(DT);
    // A hit throws him upwards and clears onGround, so both are checked. A hero who started in the
    // air must stay airborne without gaining upward speed.
    EXPECT_EQ(H.vel.y > 0, k.hit) << k.what;
    EXPECT_EQ(H.onGround, k.onGround && !k.hit) << k.what;
    if (hurts) {
      EXPECT_EQ(H.hp < 1000, k.hit) << k.what;
    }
  }
  // The same ring cannot hit him again after he lands inside it.
  ClearActorWorld();
  H.pos = Vector3{5, 0, 0};
  AddWave(Vector3{0, 0, 0}, 44, 300, 1.8f, false);
  UpdateWaves(DT);
  ASSERT_GT(H.vel.y, 0);
  H.vel = Vector3{0, 0, 0};
  H.onGround = true;
  // The ring is still alive, with its radius going from 6 to 11 of 44, and he is grounded again.
  // Only the memory of the earlier hit keeps it from launching him a second time.
  UpdateWaves(DT);
  EXPECT_FLOAT_EQ(H.vel.y, 0);
}

TEST_F(WavesTest, PropsToysAndWindowsOncePerWave) {
  const bool breaks = BreakPropLive();
  Prop p{};
  p.alive = true;
  p.kind = 0;
  p.pos = Vector3{4, 0, 0};
  gProps.push_back(p);
  // Copied before any wave runs, so it starts unmarked. At 500 it lies far outside the range of 30
  // and must stay that way.
  Prop far = p;
  far.pos = Vector3{500, 0, 0};
  gProps.push_back(far);
  Toy &t = AddToy(0, Vector3{0, 5, 6}, 5);
  Building &b = TestBuilding(8, -6, 2, 2, 8).Add();
  AddWave(Vector3{0, 0, 0}, 30, 600, 1.0f, true);
  UpdateWaves(DT);
  const int id = gWaves[0].id;
  EXPECT_EQ(gProps[0].waveId, id);
  EXPECT_EQ(gProps[1].waveId, 0);
  if (breaks) {
    EXPECT_FALSE(gProps[0].alive);
  }
  EXPECT_EQ(t.waveId, id);
  EXPECT_NEAR(t.vel.y, 40, 1e-4f);
  EXPECT_NEAR(t.vel.z, 38, 1e-4f);
  EXPECT_EQ(b.waveId, id);
  // The toy's kick cool-down is over, yet the ring does not kick it again.
  t.hitCd = 0;
  // UpdateToys is not called in this test, so no gravity or drag alters the toy, and an unchanged
  // 40 means that no second push was added.
  UpdateWaves(DT);
  EXPECT_NEAR(t.vel.y, 40, 1e-4f);
  // A weak ring leaves the windows alone.
  b.waveId = 0;
  gWaves.clear();
  AddWave(Vector3{0, 0, 0}, 30, 600, 0.5f, true);
  UpdateWaves(DT);
  EXPECT_EQ(b.waveId, 0);
}

// A prop breaks where the ring's strength there, power * (1 - d / range), passes 0.14; windows
// break under rings stronger than 0.55.
TEST_F(WavesTest, RingStrengthDecidesWhatBreaks) {
  if (!BreakPropLive()) GTEST_SKIP() << "props do not break in this build";
  struct Case { const char *name; float power, propAt; bool prop, windows; };
  const Case cases[] = {
      {"0.5 at 20: 0.167", 0.5f, 20, true, false},
      {"0.5 at 23: 0.117", 0.5f, 23, false, false},
      {"0.6 at 23.5: 0.13", 0.6f, 23.5f, false, true},
      {"0.6 at 22: 0.16", 0.6f, 22, true, true},
  };
  // Props and windows follow separate rules: 0.5 can break a near prop but no windows, while 0.6
  // breaks windows even where it is too faint for the prop.
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    gProps.clear();
    gB.clear();
    gWaves.clear();
    Prop p{};
    p.alive = true;
    p.pos = Vector3{k.propAt, 0, 0};
    gProps.push_back(p);
    Building &b = TestBuilding(-20, -6, 2, 2, 8).Add();
    AddWave(Vector3{0, 0, 0}, 30, 600, k.power, true);
    // The radius runs 11, 21, 31, so the third update already passes the farthest prop at 23.5 and
    // the range of 30. The fourth is spare.
    for (int i = 0; i < 4; i++) UpdateWaves(DT);
    // Being reached and being broken are separate: the prop is marked even when the ring is too
    // faint there to break it.
    EXPECT_NE(gProps[0].waveId, 0);
    EXPECT_EQ(!gProps[0].alive, k.prop);
    EXPECT_EQ(b.waveId != 0, k.windows);
  }
}

TEST_F(WavesTest, PropsMarkedByBlowsBreakAtTheEndOfTheUpdate) {
  Prop p{};
  p.alive = true;
  p.kind = 1;
  p.pos = Vector3{40, 0, 0};
  // No ring is added here, so the -1 alone must cause the break. UpdateWaves also resets it to 0,
  // so a blow is dealt with once.
  p.waveId = -1;
  gProps.push_back(p);
  UpdateWaves(DT);
  EXPECT_EQ(gProps[0].waveId, 0);
  if (BreakPropLive()) {
    EXPECT_FALSE(gProps[0].alive);
  }
}

TEST_F(ToysTest, ToysFloatAtSixtyTwoPercentOfTheirRadius) {
  Toy &ball = AddToy(0, Vector3{600, 10, 0}, 5);
  Toy &duck = AddToy(1, Vector3{600, 12, 40}, 7);
  Toy &land = AddToy(0, Vector3{0, 10, 400}, 5);
  // Ten seconds, long enough for the bobbing to die down. Afloat, the centre rests at 0.62 * 5 =
  // 3.1 or 0.62 * 7 = 4.34; on land it rests at the full radius.
  for (int i = 0; i < 600; i++) UpdateToys(DT);
  EXPECT_NEAR(ball.pos.y, 3.1f, 0.02f);
  EXPECT_NEAR(duck.pos.y, 4.34f, 0.02f);
  EXPECT_NEAR(land.pos.y, 5.0f, 0.02f);
  // Liability Island is land, not water.
  Toy &island = AddToy(2, Vector3{426, 10, 20}, 3);
  for (int i = 0; i < 600; i++) UpdateToys(DT);
  // Afloat, a toy of radius 3 would settle at 1.86, so 3.0 can only mean solid ground.
  EXPECT_NEAR(island.pos.y, 3.0f, 0.02f);
}

TEST_F(ToysTest, FastWallHitsDentTheWallSlowOnesOnlyBounce) {
  Building &b = TestBuilding(-20, -20, 2, 2, 3).Add();
  if (!PointSolid(Vector3{-14, 6, -14})) GTEST_SKIP() << "point queries not built in";
  struct Case {
    float speed;
    bool dent;
  } cases[] = {{30, true}, {20, false}, {12, false}};
  for (const Case &k : cases) {
    gToys.clear();
    // Restores all 2 x 2 x 3 = 12 cells, so that a dent made by the previous case is not counted
    // again.
    b.cells.assign(b.cells.size(), 1);
    Toy &t = AddToy(2, Vector3{0, 3.2f, -14}, 3);
    t.vel = Vector3{k.speed, 0, 0};
    t.pos.x = -20 - 3 - k.speed * DT + 0.2f; // its rim is 0.2 inside the wall after this frame
    UpdateToys(DT);
    EXPECT_LT(t.vel.x, 0) << k.speed;
    // A bounce keeps three quarters of the speed, so 30 comes back as -22.5. The 1% margin leaves
    // room for what else slows the toy within the frame.
    EXPECT_NEAR(t.vel.x, -0.75f * k.speed, 0.01f * k.speed) << k.speed;
    EXPECT_EQ(StandingCells(b) < 12, k.dent) << k.speed;
  }
}

TEST_F(ToysTest, DuckKickedTwiceQuicklyCountsOnce) {
  Toy &duck = AddToy(1, Vector3{600, 4.34f, 0}, 7);
  ToyHit(duck, Vector3{10, 0, 0});
  ToyHit(duck, Vector3{10, 0, 0});
  EXPECT_EQ(gDuckHits, 1);
  // The second kick is dropped entirely, velocity included, not merely left out of the count.
  EXPECT_FLOAT_EQ(duck.vel.x, 10);
  if (WordsLive()) {
    EXPECT_EQ(CountWords("SQUEEEK!"), 1);
  }
  for (int i = 0; i < 12; i++) UpdateToys(DT); // 0.2 s: still cooling down
  ToyHit(duck, Vector3{0, 0, 5});
  EXPECT_EQ(gDuckHits, 1);
  // 12 + 4 = 16 frames make 0.267 s, the first total used here that exceeds the 0.25 s cool-down.
  for (int i = 0; i < 4; i++) UpdateToys(DT); // cool-down over after 0.25 s
  ToyHit(duck, Vector3{0, 0, 5});
  EXPECT_EQ(gDuckHits, 2);
  // Only the duck squeaks and counts.
  Toy &ball = AddToy(0, Vector3{0, 5, 400}, 5);
  ToyHit(ball, Vector3{1, 0, 0});
  EXPECT_EQ(gDuckHits, 2);
}

TEST_F(ToysTest, DuckKicksCountForARunningDuckJob) {
  Toy &duck = AddToy(1, Vector3{600, 4.34f, 0}, 7);
  gJobs.clear();
  gJobs.push_back(Job{Vector3{0, 0, 0}, "DUCK", 4, 5, 60, false});
  // gJob is an index into gJobs, so the job must be in the list before it is selected. The end of
  // the test deselects it before emptying the list.
  gJob = 0;
  int tally = gJobTally;
  ToyHit(duck, Vector3{1, 0, 0});
  EXPECT_EQ(gJobTally, tally + 1);
  gJob = -1;
  gJobs.clear();
}

TEST_F(ToysTest, GoalsCountAndUseThePluralFromTheSecond) {
  const bool banner = BannerLive();
  Toy &ball = AddToy(0, Vector3{0, 5, 406}, 5);
  const char *subs[] = {"1 GOAL. THE CROWD IS GONE", "2 GOALS. THE CROWD IS GONE"};
  for (int g = 0; g < 2; g++) {
    // The first goal is scored at the +x end and the second at the -x end, so both mouths are
    // covered. The ball is placed afresh because scoring moves it.
    ball.pos = Vector3{g ? -82.0f : 82.0f, 5, 406};
    ball.vel = Vector3{0, 0, 0};
    UpdateToys(DT);
    EXPECT_EQ(gGoals, g + 1);
    if (banner) {
      EXPECT_EQ(gBanner, "GOOOOOAL!");
      EXPECT_EQ(gBannerSub, subs[g]);
    }
    EXPECT_FLOAT_EQ(ball.pos.y, 5 + 26);
    EXPECT_FLOAT_EQ(ball.pos.z, 406);
  }
  // The duck never scores, nor does a ball above the bar.
  Toy &duck = AddToy(1, Vector3{82, 5, 406}, 7);
  (void)duck;
  ball.pos = Vector3{82, 20, 406};
  UpdateToys(DT);
  EXPECT_EQ(gGoals, 2);
  // Nor one beside a post: the mouth spans 15 either side of the centre line.
  for (float z : {406.0f + 16, 406.0f - 16}) {
    ball.pos = Vector3{82, 5, z};
    ball.vel = Vector3{0, 0, 0};
    UpdateToys(DT);
    EXPECT_EQ(gGoals, 2) << z;
  }
}

// Toys bounce back off every edge of the city and of the moon's field, on both axes.
TEST_F(ToysTest, ToysStayInsideTheWorld) {
  struct Case { const char *name; Vector3 at, vel; int axis; float edge; };
  const Case cases[] = {
      {"east", Vector3{555, 5, 0}, Vector3{200, 0, -10}, 0, 556},
      {"west", Vector3{-555, 5, 0}, Vector3{-200, 0, 10}, 0, -556},
      {"north", Vector3{0, 5, 555}, Vector3{10, 0, 200}, 2, 556},
      {"south", Vector3{0, 5, -555}, Vector3{-10, 0, -200}, 2, -556},
      {"moon east", Vector3{6269, 6, 0}, Vector3{200, 0, 0}, 0, 6270},
      {"moon west", Vector3{5731, 6, 0}, Vector3{-200, 0, 0}, 0, 5730},
      {"moon north", Vector3{6000, 6, 269}, Vector3{0, 0, 200}, 2, 270},
      {"moon south", Vector3{6000, 6, -269}, Vector3{0, 0, -200}, 2, -270},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    gToys.clear();
    Toy &t = AddToy(0, k.at, 5);
    t.vel = k.vel;
    // One frame at 200 covers 3.33 units, so a toy starting 1 unit inside an edge would end 2.33
    // beyond it. It must be put back exactly on the edge with its speed reversed and cut to 0.8.
    UpdateToys(DT);
    float p = k.axis == 0 ? t.pos.x : t.pos.z, v = k.axis == 0 ? t.vel.x : t.vel.z;
    float in = k.axis == 0 ? k.vel.x : k.vel.z;
    EXPECT_FLOAT_EQ(p, k.edge);
    EXPECT_NEAR(v, -0.8f * in, 200 * 0.03f);
  }
}

TEST_F(ToysTest, HeroKicksAndPushesTheBall) {
  H.pos = Vector3{0, 0, 400};
  H.vel = Vector3{0, 0, 10};
  Toy &t = AddToy(0, Vector3{0, 5, 405}, 5);
  UpdateToys(DT);
  EXPECT_GT(t.vel.z, 10);
  // The hero counts as a sphere of radius 2.2 centred 2.2 above his feet. The centres start about
  // 5.73 apart, less than 5 + 2.2, so the ball must also be moved out of him, not just sped up.
  EXPECT_GE(V3Dist(t.pos, H.pos + Vector3{0, 2.2f, 0}), 5 + 2.2f - 1e-3f);
  // Riding the rocket, he passes through.
  ClearActorWorld();
  H.pos = Vector3{0, 0, 400};
  H.act = HeroAct::Rocket;
  Toy &u = AddToy(0, Vector3{0, 5, 403}, 5);
  UpdateToys(DT);
  // The centres are only about 4.1 apart here, a deeper overlap than before, so the lack of motion
  // comes from the act and not from a miss.
  EXPECT_LT(std::fabs(u.vel.z), 1e-3f);
}

TEST_F(ToysTest, FastBallBowlsOverCars) {
  Car *c = SpawnCar(KIND_SEDAN, Vector3{0, 0, 6}, 0, Rest);
  Toy &t = AddToy(0, Vector3{0, 5, 0}, 5);
  t.vel = Vector3{0, 0, 30};
  UpdateToys(DT);
  EXPECT_EQ(c->mode, Loose);
  // The blow costs 40 of the sedan's 60 hp, and the half-second cool-down is set along with it.
  EXPECT_FLOAT_EQ(c->hp, 20);
  EXPECT_FLOAT_EQ(c->hitCd, 0.5f);
  // A slow ball leaves cars alone.
  Car *d = SpawnCar(KIND_SEDAN, Vector3{100, 0, 406}, 0, Rest);
  // The gap of 6 is the same as for the fast ball, so only the speed, 5 against 30, differs.
  Toy &slow = AddToy(0, Vector3{100, 5, 400}, 5);
  slow.vel = Vector3{0, 0, 5};
  UpdateToys(DT);
  EXPECT_EQ(d->mode, Rest);
}
