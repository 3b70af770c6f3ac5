// Vehicles: spawning and eviction, driving, loose flight, damage and payouts, traffic.
#include "opposition/test_cars_fixture.h"
#include "support/sim_step.h"

#include <cmath>
#include <cstring>

namespace {


using CarsTest = ActorTest;

// Fills every slot with the given mode, far from the hero, and returns nothing.
void FillPool(int mode) {
  // Lays the cars out in rows of twenty, 10 apart: index 21 goes to column 1, row 1, at (-190,
  // -190).
  for (int i = 0; i < MAX_CARS; i++) {
    Car *c = SpawnCar(KIND_SEDAN, Vector3{-200.0f + (i % 20) * 10, 0, -200.0f + (i / 20) * 10}, 0, mode);
    // ASSERT returns only from this helper, which therefore has to be void; the calling test
    // carries on.
    ASSERT_NE(c, nullptr);
  }
}

int AliveCount() {
  int n = 0;
  for (const Car &c : gCars) n += c.alive;
  return n;
}

// Advances the cars alone. Shots and waves are not stepped here, so tests that need them call
// their updates themselves.
void RunCars(int frames) {
  for (int i = 0; i < frames; i++) UpdateCars(DT);
}

} // namespace

TEST_F(CarsTest, SpawnPlacesCarOnTheGroundWithItsKindDefaults) {
  Car *bus = SpawnCar(KIND_BUS, Vector3{10, 99, 20}, 1.0f, Drive);
  ASSERT_NE(bus, nullptr);
  // In an empty pool the first slot is taken; later tests rely on this when they refer to a car by
  // index.
  EXPECT_EQ(bus, &gCars[0]);
  // The requested height of 99 is ignored and the car is set on the ground at its half height.
  EXPECT_FLOAT_EQ(bus->pos.y, KIND[KIND_BUS].halfH);
  EXPECT_FLOAT_EQ(bus->hp, 160);
  EXPECT_FLOAT_EQ(bus->speed, 11);
  EXPECT_EQ(bus->color.r, 238);
  Car *sedan = SpawnCar(KIND_SEDAN, Vector3{0, 0, 0}, 0, Rest);
  ASSERT_NE(sedan, nullptr);
  EXPECT_GE(sedan->speed, 11);
  EXPECT_LE(sedan->speed, 17);
  bool inPalette = false;
  for (const Color &c : CARCOL) inPalette |= std::memcmp(&c, &sedan->color, sizeof c) == 0;
  EXPECT_TRUE(inPalette);
  // A kind outside the table is refused with null and takes no slot.
  EXPECT_EQ(SpawnCar((CarKind)7, Vector3{0, 0, 0}, 0, Rest), nullptr);
}

TEST_F(CarsTest, FullPoolWithNothingToEvictSpawnsNothing) {
  FillPool(Drive);
  // Alternates driving and chasing cars, since neither mode may be evicted to make room.
  for (int i = 0; i < MAX_CARS; i += 2) gCars[i].mode = Chase;
  Car before[MAX_CARS];
  // A byte copy of the whole pool lets the comparison below show that a refused spawn changes no
  // field of any car.
  std::memcpy(before, gCars, sizeof gCars);
  EXPECT_EQ(SpawnCar(KIND_TAXI, Vector3{0, 0, 0}, 0, Drive), nullptr);
  EXPECT_EQ(std::memcmp(before, gCars, sizeof gCars), 0);
}

TEST_F(CarsTest, EvictionSparesCarsNearTheHeroFixturesAndTheHeldCar) {
  FillPool(Drive);
  H.pos = Vector3{0, 0, 0};
  // Three very old resting cars that must never be evicted.
  gCars[10].mode = Rest; gCars[10].age = 1e6f; gCars[10].pos = Vector3{20, 0.75f, 20};      // near the hero
  // The huge age would make this car the first choice if age alone decided, so only the fixture
  // flag can save it.
  gCars[20].mode = Rest; gCars[20].age = 1e6f; gCars[20].fixture = true;                    // fixture
  gCars[30].mode = Rest; gCars[30].age = 1e6f; gCars[30].pos = Vector3{200, 0.75f, 200};
  // The held car is known by its index in H.held; its mode is still Rest, so the mode alone would
  // not protect it.
  H.held = 30;                                                                              // held
  EXPECT_EQ(SpawnCar(KIND_SEDAN, Vector3{0, 0, 0}, 0, Drive), nullptr);

  // Two evictable ones: the older goes.
  gCars[40].mode = Rest; gCars[40].age = 5; gCars[40].pos = Vector3{200, 0.75f, -200};
  gCars[50].mode = Rest; gCars[50].age = 9; gCars[50].pos = Vector3{-200, 0.75f, 200};
  Car *c = SpawnCar(KIND_VAN, Vector3{1, 0, 2}, 0.5f, Drive);
  // Slot 50, aged 9, is chosen over slot 40, aged 5, and its old contents are replaced, including
  // the age that starts again from 0.
  ASSERT_EQ(c, &gCars[50]);
  EXPECT_EQ(c->kind, KIND_VAN);
  EXPECT_EQ(c->mode, Drive);
  EXPECT_FLOAT_EQ(c->age, 0);
  EXPECT_EQ(gCars[40].kind, KIND_SEDAN);
}

TEST_F(CarsTest, DrivingCarWrapsAcrossTheRoadGrid) {
  // This yaw, a quarter turn, faces +x. One step at speed 12 covers 0.2, taking the car from 262.4
  // to 262.6, past the edge, and it reappears at -262 with yaw and speed kept.
  Car *c = SpawnCar(KIND_SEDAN, Vector3{262.4f, 0, 100}, 1.5707964f, Drive);
  ASSERT_NE(c, nullptr);
  c->speed = 12;
  RunCars(1);
  EXPECT_FLOAT_EQ(c->pos.x, -262);
  EXPECT_FLOAT_EQ(c->yaw, 1.5707964f);
  EXPECT_FLOAT_EQ(c->speed, 12);
  EXPECT_EQ(c->mode, Drive);
}

TEST_F(CarsTest, DrivingIntoAParkedCarCrashesAndShovesIt) {
  // Yaw 0 drives along +z, so this car stands 6 ahead of the taxi's nose direction.
  Car *parked = SpawnCar(KIND_SEDAN, Vector3{0, 0, 6}, 0, Rest);
  Car *driver = SpawnCar(KIND_TAXI, Vector3{0, 0, 0}, 0, Drive);
  ASSERT_TRUE(parked && driver);
  RunCars(1);
  EXPECT_EQ(driver->mode, Loose);
  EXPECT_TRUE(driver->airborne);
  EXPECT_FLOAT_EQ(driver->hp, 30);
  EXPECT_EQ(parked->mode, Loose);
  EXPECT_GT(parked->vel.z, 0);
  // A car behind is ignored.
  Car *behind = SpawnCar(KIND_SEDAN, Vector3{100, 0, -6}, 0, Rest);
  // At x = 100 this pair is well clear of the crash above.
  Car *d2 = SpawnCar(KIND_SEDAN, Vector3{100, 0, 0}, 0, Drive);
  RunCars(1);
  EXPECT_EQ(d2->mode, Drive);
  EXPECT_EQ(behind->mode, Rest);
}

TEST_F(CarsTest, ThrownCarThatGrazesTheGroundDetonatesAndPaysOnce) {
  Car *c = SpawnCar(KIND_SEDAN, Vector3{0, 0, 0}, 0, Loose);
  ASSERT_NE(c, nullptr);
  c->thrown = true;
  c->airborne = true;
  // Just above its resting height, so that the first step brings it into contact with the ground.
  c->pos.y = KIND[KIND_SEDAN].halfH + 0.01f;
  c->vel = Vector3{5, 0, 0};
  RunCars(1);
  EXPECT_EQ(gCarsDone, 1);
  // Payouts and words are checked only when their helpers report them live; the car's own state is
  // checked either way.
  if (MoneyLive()) {
    EXPECT_GE(gMoney, 38000);
  }
  // Clearing the flag is what keeps later bounces from detonating it again.
  EXPECT_FALSE(c->thrown);
  EXPECT_TRUE(c->wrecked);
  EXPECT_FALSE(c->burning);
  EXPECT_FLOAT_EQ(c->hp, 0);
  EXPECT_FLOAT_EQ(c->scorch, 1);
  if (WordsLive()) {
    EXPECT_EQ(CountWords("KA-BOOM!"), 1);
  }
  RunCars(600); // bounces, settles as a wreck, never pays again
  EXPECT_EQ(gCarsDone, 1);
  EXPECT_EQ(c->mode, Rest);
  EXPECT_FALSE(c->airborne);

  // A thrown wreck that was already dead detonates without paying.
  Car *dead = SpawnCar(KIND_SEDAN, Vector3{50, 0, 0}, 0, Loose);
  dead->thrown = true;
  // Health already at zero means this wreck has been paid for, so it still explodes but the count
  // stays at 1.
  dead->hp = 0;
  dead->pos.y = 0.76f;
  dead->vel = Vector3{0, -5, 0};
  RunCars(1);
  EXPECT_EQ(gCarsDone, 1);
  EXPECT_TRUE(dead->wrecked);
}

TEST_F(CarsTest, DamagePastZeroPaysOnceAndLightsTheCar) {
  Car *c = SpawnCar(KIND_SEDAN, Vector3{0, 0, 0}, 0, Rest);
  c->hp = 10;
  DamageCar(*c, 15);
  // Health is not clamped at zero. The payout belongs to the hit that crosses it, so the second
  // hit, starting from -5, pays nothing.
  EXPECT_FLOAT_EQ(c->hp, -5);
  EXPECT_EQ(gCarsDone, 1);
  const bool money = MoneyLive();
  if (money) {
    EXPECT_DOUBLE_EQ(gMoney, 38000);
  }
  EXPECT_TRUE(c->burning);
  // The fire burns for a random 1.4 to 3.4 s before the car goes off.
  EXPECT_GE(c->fireT, 1.4f);
  EXPECT_LE(c->fireT, 3.4f);
  float scorch = c->scorch;
  DamageCar(*c, 20);
  EXPECT_EQ(gCarsDone, 1);
  if (money) {
    EXPECT_DOUBLE_EQ(gMoney, 38000);
  }
  EXPECT_GT(c->scorch, scorch); // further damage only darkens it

  Car *tank = SpawnCar(KIND_TANK, Vector3{30, 0, 0}, 0, Rest);
  DamageCar(*tank, 500);
  // A tank is counted twice, once among tanks and once among all cars, which brings gCarsDone to
  // 2.
  EXPECT_EQ(gTanksDone, 1);
  EXPECT_EQ(gCarsDone, 2);
  EXPECT_FLOAT_EQ(tank->scorch, 1);
}

TEST_F(CarsTest, BurningHeldCarWaitsForReleaseBeforeExploding) {
  Car *c = SpawnCar(KIND_SEDAN, Vector3{0, 0, 0}, 0, Held);
  // Index 0 is the car just spawned into the empty pool.
  H.held = 0;
  c->burning = true;
  c->fireT = 0.05f;
  // Two seconds is far longer than the 0.05 s fuse, so only being held can be holding the
  // explosion back.
  RunCars(120);
  EXPECT_TRUE(c->burning);
  EXPECT_FALSE(c->wrecked);
  EXPECT_EQ(c->mode, Held);
  // The fuse stops at zero and waits there, which is why the release sets it off in the very next
  // step.
  EXPECT_FLOAT_EQ(c->fireT, 0);
  // Released: it goes off on the next frame.
  H.held = -1;
  c->mode = Loose;
  c->pos.y = 5;
  RunCars(1);
  EXPECT_FALSE(c->burning);
  EXPECT_TRUE(c->wrecked);
  EXPECT_EQ(c->mode, Loose);
  EXPECT_GT(c->vel.y, 0);
  if (WordsLive()) {
    EXPECT_EQ(CountWords("BOOM!"), 1);
  }
}

TEST_F(CarsTest, SoftLandingSettlesByHealthAndKind) {
  struct Case {
    CarKind kind;
    float hp, scorch;
    int mode;
  } cases[] = {
      {KIND_COP, 0, 0.3f, Rest},    // a wrecked cop car rests although barely scorched
      {KIND_COP, 50, 0.3f, Chase},  // a healthy one hunts again
      {KIND_TANK, 50, 0.6f, Rest},  // too scorched to hunt
      {KIND_SEDAN, 60, 0, Rest},
  };
  for (const Case &k : cases) {
    ClearActorWorld();
    Car *c = SpawnCar(k.kind, Vector3{0, 0, 0}, 0, Loose);
    c->airborne = true;
    c->hp = k.hp;
    c->scorch = k.scorch;
    // Almost touching and sinking slowly, so it lands within one step and is gentle enough to
    // settle instead of bouncing.
    c->pos.y = KIND[k.kind].halfH + 0.001f;
    c->vel = Vector3{0.5f, -1, 0};
    c->roll = 3.0f; // upside down
    RunCars(1);
    EXPECT_EQ(c->mode, k.mode) << KIND[k.kind].name << " hp " << k.hp;
    EXPECT_FALSE(c->airborne);
    if (k.mode == Rest) {
      // A resting car keeps the side it landed on: a roll of 3.0 snaps to the nearest half turn.
      // One that goes back to chasing is set upright, as the other branch checks.
      EXPECT_NEAR(c->roll, 3.14159265f, 1e-5f);
    } else {
      EXPECT_FLOAT_EQ(c->roll, 0);
    }
    // Settling pays nothing, even for the cop car that lands with zero health.
    EXPECT_EQ(gCarsDone, 0);
  }
}

TEST_F(CarsTest, UnsupportedStackedCarFalls) {
  Car *bottom = SpawnCar(KIND_SEDAN, Vector3{0, 0, 0}, 0, Rest);
  Car *top = SpawnCar(KIND_SEDAN, Vector3{0, 0, 0}, 0, Rest);
  // Lifts the second car on top of the first, where it counts as supported.
  top->pos.y = 2.2f;
  RunCars(1);
  EXPECT_EQ(top->mode, Rest);
  // Takes the lower car away without any collision, so the lost support alone must make the upper
  // one fall.
  bottom->alive = false;
  RunCars(1);
  EXPECT_EQ(top->mode, Loose);
}

TEST_F(CarsTest, LooseCarLeavingTheMapIsRemoved) {
  Car *c = SpawnCar(KIND_SEDAN, Vector3{635, 0, 0}, 0, Loose);
  c->pos.y = 20;
  // One step at 120 covers 2, from 635 to 637, past the map's edge at 636.
  c->vel = Vector3{120, 0, 0};
  RunCars(1);
  // Traffic may reuse the freed slot in the same update: the flung car itself must be gone.
  EXPECT_FALSE(c->alive && c->mode == Loose && c->pos.x > 636);
  // On the moon the square does not apply.
  Car *m = SpawnCar(KIND_BUGGY, Vector3{6000, 0, 700}, 0, Loose);
  m->pos.y = 20;
  RunCars(1);
  EXPECT_TRUE(m->alive);
}

TEST_F(CarsTest, FlyingCarHitsOtherCarsAndFootUnits) {
  Car *a = SpawnCar(KIND_SEDAN, Vector3{0, 0, 0}, 0, Loose);
  a->pos.y = 1.5f;
  a->vel = Vector3{30, 0, 0};
  // This car and the van stand on either side of the flight line, so both are struck in the same
  // step.
  Car *b = SpawnCar(KIND_SEDAN, Vector3{1, 0, 1}, 0, Rest);
  Car *c = SpawnCar(KIND_VAN, Vector3{1, 0, -1.5f}, 0, Rest);
  gFoes.push_back(Foe{});
  gFoes[0].alive = true;
  gFoes[0].pos = Vector3{0.5f, 0, 0};
  RunCars(1);
  for (Car *o : {b, c}) {
    EXPECT_EQ(o->mode, Loose);
    EXPECT_GT(o->hitCd, 0.4f);
    EXPECT_LT(o->hp, KIND[o->kind].hp);
  }
  // Each car struck costs the flying one 26: 60 - 52 = 8.
  EXPECT_FLOAT_EQ(a->hp, 60 - 2 * 26);
  if (FoeRagLive()) {
    EXPECT_TRUE(gFoes[0].ragdoll);
  }
}

TEST_F(CarsTest, TankStopsAndShellsTheHeroInRange) {
  Car *t = SpawnCar(KIND_TANK, Vector3{0, 0, 0}, 0, Chase);
  H.pos = Vector3{0, 0, 40};
  // The gun is ready to fire, so the shell must come in the first step.
  t->gunCd = 0;
  RunCars(1);
  EXPECT_FLOAT_EQ(t->speed, 0);
  int shells = 0;
  for (const Shot &s : gShots)
    if (s.alive) {
      shells++;
      EXPECT_EQ(s.kind, 1);
      EXPECT_FALSE(s.friendly);
      EXPECT_NEAR(V3Len(s.vel), 70, 1e-3f);
    }
  EXPECT_EQ(shells, 1);
  // Firing restarts the cooldown at 2.6 or more; one DT is allowed for a countdown in the same
  // step.
  EXPECT_GE(t->gunCd, 2.6f - DT);
  // A downed hero is left alone.
  ClearShots();
  // Ready again, so the hero being down is the only thing that can hold the shot back.
  t->gunCd = 0;
  H.act = HeroAct::Down;
  RunCars(1);
  for (const Shot &s : gShots) EXPECT_FALSE(s.alive);
}

TEST_F(CarsTest, PoliceCarRamsTheHeroOnceAndBouncesOff) {
  // Half a turn faces -z, straight at the hero 3 away.
  Car *cop = SpawnCar(KIND_COP, Vector3{0, 0, 3}, 3.14159265f, Chase);
  H.pos = Vector3{0, 0, 0};
  float hp = H.hp;
  RunCars(1);
  if (HurtHeroLive()) {
    EXPECT_LT(H.hp, hp);
  }
  EXPECT_EQ(cop->mode, Loose);
  EXPECT_FLOAT_EQ(cop->hitCd, 1.5f);
  EXPECT_FLOAT_EQ(cop->hp, 30);
  if (WordsLive()) {
    EXPECT_EQ(CountWords("KRUNCH!"), 1);
  }
}

TEST_F(CarsTest, TrafficRespawnsOnlyBelowFortyFourDrivingCars) {
  for (int i = 0; i < 44; i++) SpawnCar(KIND_SEDAN, Vector3{-250.0f + i * 10, 0, 4.5f}, 1.5707964f, Drive);
  // A second and a half covers several spawn chances, and with 44 cars driving none may be used.
  RunCars(90);
  EXPECT_EQ(AliveCount(), 44);
  gCars[0].alive = false;
  // Half a second gives about two chances; the first refills the gap and the count must then stop
  // at 44.
  RunCars(30); // at most one car per quarter second
  EXPECT_EQ(AliveCount(), 44);
}

TEST_F(CarsTest, ResetSetPiecesStackTheScrapyardAndPlaceFixtures) {
  ASSERT_TRUE(SpawnScrapyard());
  SpawnBaseTanks();
  SpawnMoonBuggies();
  // Wrecks are neither tanks nor buggies. Stack heights over the grid add up to 7 + 9 + 8 = 24 for
  // j = 0, 1 and 2.
  int wrecks = 0, tanks = 0, buggies = 0;
  for (const Car &c : gCars) {
    if (!c.alive) continue;
    EXPECT_TRUE(c.fixture);
    EXPECT_EQ(c.mode, Rest);
    if (c.kind == KIND_TANK) {
      tanks++;
      EXPECT_FLOAT_EQ(c.hp, 90);
    } else if (c.kind == KIND_BUGGY) {
      buggies++;
      // The buggies stand in a ring of radius 46 around the moon's centre at x = 6000.
      EXPECT_NEAR(V3DistXZ(c.pos, Vector3{6000, 0, 0}), 46, 1e-3f);
    } else {
      wrecks++;
      EXPECT_GE(c.scorch, 0.1f);
      EXPECT_LE(c.scorch, 0.5f);
    }
  }
  // Stacks of (i + 2j) % 3 + 1 over a 4 x 3 grid.
  EXPECT_EQ(wrecks, 24);
  EXPECT_EQ(tanks, 4);
  EXPECT_EQ(buggies, 4);
  // The stacks hold: nothing falls on the next frames.
  RunCars(10);
  for (const Car &c : gCars)
    if (c.alive && c.fixture) {
      EXPECT_EQ(c.mode, Rest);
    }

  // A pool with no room stops the scrapyard at once.
  ClearActorWorld();
  // Driving cars cannot be evicted, so the full pool leaves not even one slot for a wreck.
  FillPool(Drive);
  EXPECT_FALSE(SpawnScrapyard());
}

TEST_F(CarsTest, ChasersStayInTheCityWithoutJumpingIntoIt) {
  H.pos = Vector3{0, 0, 0};
  // A healthy tank that settles at the army base starts hunting from where it stands.
  Car *t = SpawnCar(KIND_TANK, Vector3{-398, 0, 50}, -1.57f, Chase);
  t->speed = 9;
  // A cop car at the city's edge driving outward is held at the edge.
  Car *cop = SpawnCar(KIND_COP, Vector3{265.9f, 0, 0}, 1.5707964f, Chase);
  // One step at 20 covers 0.33, which would take the cop car from 265.9 to about 266.2, past the
  // limit of 266.
  cop->speed = 20;
  // The hero is now outside to the east, so the cop car has a reason to drive outward.
  H.pos = Vector3{400, 0, 0};
  RunCars(1);
  EXPECT_LT(t->pos.x, -390); // not pulled to -266
  EXPECT_LE(cop->pos.x, 266);
  EXPECT_GT(cop->pos.x, 265.8f);
}

TEST_F(CarsTest, BusyCityStaysSaneForAMinute) {
  ResetGame();
  // Seeded after the reset, so the minute that follows starts from a known point in the random
  // sequence.
  gSeed = CITY_SEED;
  H.pos = Vector3{-32, 0, -32};
  int driving0 = 0;
  for (const Car &c : gCars) driving0 += c.alive && c.mode == Drive;
  EXPECT_EQ(driving0, 44);
  for (int f = 0; f < 3600; f++) {
    // A wave every 4 s at a random spot, in turn friendly and hostile: frame 0 is friendly, frame
    // 240 is not.
    if (f % 240 == 0) AddWave(Vector3{Rf(-200, 200), 0, Rf(-200, 200)}, 40, 50, 1.2f, f % 480 == 0);
    if (f % 300 == 150) {
      // Throw whatever the hero could grab next.
      for (Car &c : gCars)
        if (c.alive && c.mode == Drive) {
          c.mode = Loose;
          c.thrown = true;
          c.airborne = true;
          c.vel = Vector3{30, 12, -20};
          break;
        }
    }
    UpdateCars(DT);
    UpdateShots(DT);
    UpdateWaves(DT);
  }
  int alive = 0;
  for (const Car &c : gCars) {
    if (!c.alive) continue;
    alive++;
    // Checked before the ranges and with ASSERT, so a NaN or infinite position stops the test at
    // the first bad car.
    ASSERT_TRUE(std::isfinite(c.pos.x) && std::isfinite(c.pos.y) && std::isfinite(c.pos.z));
    EXPECT_GE(c.pos.y, KIND[c.kind].halfH - 1e-3f);
    // Cars beyond x = 3000 are on the moon, where the city's square does not apply.
    if (c.pos.x <= 3000) {
      EXPECT_LE(std::fabs(c.pos.x), 636.0f);
      EXPECT_LE(std::fabs(c.pos.z), 636.0f);
    }
    EXPECT_GE(c.scorch, 0);
    EXPECT_LE(c.scorch, 1);
  }
  EXPECT_LE(alive, MAX_CARS);
  // Shows that the throws and waves really destroyed something, so the checks above did not run on
  // an idle city.
  EXPECT_GT(gCarsDone, 0);
}

// Kept last: it runs the traffic update, whose private respawn timer the tests above rely on.
TEST_F(CarsTest, ThrownCarHurtsTheBossSixtyThenItsBlastAndNeverADyingBoss) {
  for (bool dying : {false, true}) {
    ClearActorWorld();
    SpawnBoss(Vector3{40, 0, 40});
    if (dying) HurtBoss(5000);
    // Read after the killing blow, so a dying boss is measured from the health he has left and
    // must lose nothing more.
    const float hp0 = B.hp;
    // Starts 3 to his side and moves towards him, high enough to strike him before it reaches the
    // ground.
    Car *c = SpawnCar(KIND_SEDAN, Vector3{43, 5, 40}, 0, Loose);
    ASSERT_NE(c, nullptr);
    c->thrown = true;
    c->airborne = true;
    c->vel = Vector3{-5, 0, 0};
    RunCars(1);
    EXPECT_FALSE(c->thrown) << "the impact detonates it";
    // A living boss loses 60 + 16.2 = 76.2 in total.
    EXPECT_NEAR(hp0 - B.hp, dying ? 0 : 60 + 9 * 1.8f, 1e-3f) << "60 for the car, 9 x 1.8 for its blast";
  }
  // Removes the boss, so he does not linger in the shared state after this test.
  B = Boss{};
}
