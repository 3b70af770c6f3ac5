// Cars in the hero's hands: grabbing, throwing, the car-slam dive, ripping and the gear.
#include "hero_fixture.h"

namespace {

// Each test starts on an empty street without traffic, foes or live shots, so the car it spawns is
// the only one a grab can find. The view looks along +z, the same side on which Near puts its
// cars.
class Carry : public HeroWorld {
protected:
  void SetUp() override {
    HeroWorld::SetUp();
    ClearTraffic();
    gFoes.clear();
    for (auto &s : gShots) s.alive = false;
    gCamFwd = V3(0, 0, 1);
    H.pos = V3(-32, 0, -32);
  }
  // Spawns a resting car dist units along +z from where the hero stands now, so H.pos has to be
  // set first.
  static Car &Near(CarKind kind, float dist = 4) {
    Car *c = SpawnCar(kind, H.pos + V3(0, 0, dist), 0, Rest);
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // Takes a pointer to the Input flag, so one helper makes the single-key press for grab, rip or
  // clap.
  static Input Press(bool Input::*key) {
    Input in{};
    in.*key = true;
    return in;
  }
  // Puts a car in the hero's hands without the reach and weight checks of a grab. The link has two
  // ends, H.held and the car's mode, and both must agree.
  static void Hold(Car &c) {
    H.held = CarIndex(c);
    c.mode = Held;
  }
};

} // namespace

// A sedan 14 away is out of reach. A tank 5 away is near enough, so there only its hp decides, and
// the limit of 100 is inclusive.
TEST_F(Carry, GrabReachAndHeavyTanks) {
  Step(Press(&Input::grab));
  EXPECT_EQ(H.held, -1) << "nothing in reach";

  Car &far = Near(KIND_SEDAN, 14);
  Step(Press(&Input::grab));
  EXPECT_EQ(H.held, -1);
  far.alive = false;

  struct Case { const char *name; float hp; bool lifts; };
  const Case cases[] = {{"intact tank", 300, false}, {"tank at 101", 101, false}, {"tank at 100", 100, true}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ClearTraffic();
    // Grab with a car in hand means drop, so each row has to begin with empty hands.
    H.held = -1;
    Car &t = Near(KIND_TANK, 5);
    t.hp = k.hp;
    Step(Press(&Input::grab));
    EXPECT_EQ(H.held >= 0, k.lifts);
    if (k.lifts) {
      EXPECT_EQ(t.mode, Held);
      // Carried overhead: 4.95 above the feet plus the car's half height.
      EXPECT_NEAR(t.pos.y, H.pos.y + 4.95f + KIND[KIND_TANK].halfH, 1e-3f);
    }
  }
}

TEST_F(Carry, DropAndThrow) {
  Car &c = Near(KIND_SEDAN);
  Step(Press(&Input::grab));
  ASSERT_EQ(H.held, CarIndex(c));
  Step(Press(&Input::grab));
  EXPECT_EQ(H.held, -1);
  EXPECT_EQ(c.mode, Loose);

  // No aim hit: straight along the view, no lift.
  Hold(c);
  gAimHit = false;
  ThrowCar();
  // Throwing speed falls with mass: 92 at mass 1, about 72 at mass 2.
  float v = 92 / std::pow(KIND[KIND_SEDAN].mass, 0.35f);
  EXPECT_EQ(H.held, -1);
  EXPECT_TRUE(c.thrown);
  EXPECT_NEAR(c.vel.z, v, 1e-3f);
  EXPECT_FLOAT_EQ(c.vel.y, 0);
  EXPECT_EQ(H.act, HeroAct::Punch);
  EXPECT_TRUE(H.actFired) << "the uppercut pose deals no punch";

  // A far aim point: lift grows with the flight time and stops at 30.
  struct Case { float dist; float lift; };
  // The lift is 0.5 * 40 * t with a flight time t = dist / v. If v were 92, a point 20 away would
  // need about 4.3, while one 500 away would need about 109 and is cut to 30.
  const Case cases[] = {{20, 0.5f * 40 * 20 / v}, {500, 30}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.dist);
    // The throw before emptied his hands, so the car is put back for each row.
    Hold(c);
    gAimHit = true;
    gAimPt = c.pos + V3(0, 0, k.dist);
    ThrowCar();
    EXPECT_NEAR(c.vel.y, k.lift, 1e-3f);
  }
  gAimHit = false;
}

// One rip has two moments: the car is used up after 0.42 s, but the act holds the hero until about
// 0.96 s. The frame count runs on through both loops, and their limits end the test if either
// moment never comes.
TEST_F(Carry, RipTimeline) {
  Car &c = Near(KIND_TAXI);
  c.color = Color{250, 200, 30, 255};
  Step(Press(&Input::grab));
  ASSERT_EQ(H.held, CarIndex(c));
  Step(Press(&Input::rip));
  ASSERT_EQ(H.act, HeroAct::Rip);
  Vector3 start = H.pos;
  int frames = 0;
  while (c.alive && frames < 60) {
    Step(Forward(true));
    frames++;
  }
  // Forged on the first frame past 0.42 s.
  EXPECT_NEAR(frames * DT, 0.43f, DT);
  EXPECT_EQ(H.mitts, 42);
  EXPECT_EQ(H.mittsCol.r, 250);
  EXPECT_EQ(H.held, -1);
  float moved = 0, fastest = 0;
  while (H.act == HeroAct::Rip && frames < 120) {
    Step(Forward(true));
    frames++;
    // The frame that ends the act is left out, because he is free to sprint again from then on.
    if (H.act == HeroAct::Rip) {
      moved = std::fmax(moved, V3DistXZ(H.pos, start));
      fastest = std::fmax(fastest, std::hypot(H.vel.x, H.vel.z));
    }
  }
  EXPECT_NEAR(frames * DT, 0.96f, DT);
  // No walking while ripping: only the steering creep (about 4 units/s against sprinting's 34).
  EXPECT_LT(fastest, 4.5f);
  EXPECT_LT(moved, 4.0f);
}

TEST_F(Carry, ForgingTheGear) {
  // A second van resets the stompers and takes the new colour.
  Car &a = Near(KIND_VAN);
  a.color = Color{200, 10, 10, 255};
  Forge(a);
  // Worn down to 3 first, so that a reset to 10 can be told from an addition, which would give 13.
  H.stompers = 3;
  Car &b = Near(KIND_VAN);
  b.color = Color{10, 200, 10, 255};
  Forge(b);
  EXPECT_EQ(H.stompers, 10);
  EXPECT_EQ(H.stompersCol.g, 200);
  EXPECT_FALSE(b.alive);

  // A wreck makes grey gear.
  Car &w = Near(KIND_BUS);
  w.wrecked = true;
  w.hp = 0;
  Forge(w);
  EXPECT_EQ(H.plate, 650);
  EXPECT_EQ(H.plateCol.r, 90);
  EXPECT_EQ(H.plateCol.g, 84);

  Car &m = Near(KIND_BUGGY);
  Forge(m);
  EXPECT_EQ(H.moonBoots, 60);
}

TEST_F(Carry, TankKnuckleReplacesTheClap) {
  // Shots from several tanks add up, where a second van only resets the stompers. The loop below
  // then spends one shot per press.
  for (int i = 0; i < 3; i++) Forge(Near(KIND_TANK));
  EXPECT_EQ(H.knuckle, 42);
  for (int i = 0; i < 42; i++) {
    // A running act or a cooldown would also hold back the clap, so both are cleared to leave the
    // knuckle as the only reason.
    H.act = HeroAct::None;
    H.clapCd = 0;
    Step(Press(&Input::clap));
    ASSERT_NE(H.act, HeroAct::Clap) << "clapped with shots left, shot " << i;
  }
  EXPECT_EQ(H.knuckle, 0);
  int shells = 0;
  for (const Shot &s : gShots) shells += s.alive && s.kind == 1 && s.friendly;
  EXPECT_GT(shells, 0);
  Step(Press(&Input::clap));
  EXPECT_EQ(H.act, HeroAct::Clap) << "out of shots: the clap is back";
}

TEST_F(Carry, CarSlamDiveAtTheSkyGoesStraightDown) {
  Car &c = Near(KIND_SEDAN);
  Hold(c);
  struct Case { const char *name; bool hit; Vector3 at; };
  const Case cases[] = {{"no aim hit", false, V3(0, 0, 0)}, {"aim above", true, V3(-32, 80, 0)}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    H.pos = V3(-32, 30, -32);
    H.onGround = false;
    H.diving = false;
    gAimHit = k.hit;
    gAimPt = k.at;
    CarSlamDive();
    EXPECT_TRUE(H.diving);
    EXPECT_FLOAT_EQ(H.vel.y, -112);
    EXPECT_FLOAT_EQ(H.vel.x, 0);
    EXPECT_FLOAT_EQ(H.vel.z, 0);
  }
  // Aimed at the street below: toward the aim point.
  H.diving = false;
  // From 30 up, this point is 32 ahead and 30 down, which makes the z part of the direction about
  // 0.73.
  gAimHit = true;
  gAimPt = V3(-32, 0, 0);
  CarSlamDive();
  EXPECT_GT(H.diveDir.z, 0.5f);
  gAimHit = false;
}
