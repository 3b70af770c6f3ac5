// A thrown car against THE ADJUSTER: how close it must come to hit him. Runs the traffic update,
// so it lives after the vehicle tests that rely on its respawn timer.
#include "opposition/test_cars_fixture.h"
#include "support/sim_step.h"

namespace {


using ThrownCarTest = ActorTest;

}  // namespace

// He is hit when the car comes within 8 of his feet in the ground plane while still below 24
// (above that it sails over his shoulders). A hit is 60, then the car's own blast adds 9 x 1.8
// when it bursts within 16 of his middle (10 up).
TEST_F(ThrownCarTest, HitsTheBossWithinEightAcrossAndBelowTwentyFour) {
  struct Case {
    const char *what;
    float side, y;
    bool thrown;
    float hurt;
  };
  const Case cases[] = {
      {"just inside across", 7.8f, 5, true, 60 + 9 * 1.8f},
      {"just outside across", 8.2f, 5, true, 0},
      {"just below his top", 0, 23.8f, true, 60 + 9 * 1.8f},
      {"just over his top", 0, 24.2f, true, 0},
      {"a loose car that was not thrown", 3, 5, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ClearActorWorld();
    SpawnBoss(Vector3{40, 0, 40});
    B.attackCd = 100;
    const float hp0 = B.hp;
    Car *car = SpawnCar(KIND_SEDAN, Vector3{40 + c.side, c.y, 40}, 0, Loose);
    ASSERT_NE(car, nullptr);
    car->pos.y = c.y;
    car->thrown = c.thrown;
    car->airborne = true;
    car->vel = Vector3{-1, 0, 0};
    UpdateCars(DT);
    EXPECT_NEAR(hp0 - B.hp, c.hurt, 1e-3f);
    EXPECT_EQ(car->thrown, c.thrown && c.hurt == 0) << "a hit detonates the car";
  }
  B = Boss{};
}
