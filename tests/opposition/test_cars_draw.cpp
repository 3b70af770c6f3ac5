// Vehicle models: what a burnt, wrecked or dead car shows, culling, the tank's turret.
// Drawing runs on the CPU side of the batch; the submitted vertices are read back.
#include "opposition/test_cars_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Capture {
  std::vector<Vertex> v;
  bool Has(Color c) const {
    for (const Vertex &x : v)
      if (x.c.r == c.r && x.c.g == c.g && x.c.b == c.b) return true;
    return false;
  }
  float MaxAlong(Vector3 origin, Vector3 dir) const {
    float m = -1e9f;
    for (const Vertex &x : v) m = std::max(m, V3Dot(Vector3{x.x, x.y, x.z} - origin, dir));
    return m;
  }
  float MaxY() const {
    float m = -1e9f;
    for (const Vertex &x : v) m = std::max(m, x.y);
    return m;
  }
};

Capture DrawOne(const Car &c) {
  BatchFlush();
  int before = BatchPending();
  DrawCar(c);
  Capture cap;
  cap.v.assign(BatchPendingData() + before, BatchPendingData() + BatchPending());
  BatchFlush();
  return cap;
}

class CarsDrawTest : public ActorTest {
protected:
  void SetUp() override {
    ActorTest::SetUp();
    gInk = false;
    gTime = 0;
    gCamPos = Vector3{0, 10, -30};
    gCamFwd = Vector3{0, 0, 1};
  }
  void TearDown() override {
    gInk = false;
    ActorTest::TearDown();
  }
  Car Make(CarKind kind) {
    Car *c = SpawnCar(kind, Vector3{0, 0, 0}, 0, Rest);
    return *c;
  }
};

constexpr Color HEAD{255, 250, 200, 255};
constexpr Color TYRE{24, 24, 28, 255};

} // namespace

TEST_F(CarsDrawTest, WheelsGoAtThreeQuartersScorchAndTheBodySinks) {
  Car c = Make(KIND_SEDAN);
  c.scorch = 0.74f;
  Capture a = DrawOne(c);
  c.scorch = 0.75f;
  Capture b = DrawOne(c);
  EXPECT_EQ(a.v.size() - b.v.size(), 4u * 2 * 24); // four wheels of two boxes
  // The roof sinks with scorch: at 1 the body is 52 % of its height.
  c.scorch = 0;
  float top0 = DrawOne(c).MaxY();
  c.scorch = 1;
  float top1 = DrawOne(c).MaxY();
  EXPECT_LT(top1, top0 - 0.3f);
}

TEST_F(CarsDrawTest, LampsOnlyOnLiveCars) {
  struct Case {
    const char *what;
    bool wrecked;
    float hp;
    bool lamps;
  } cases[] = {{"healthy", false, 60, true}, {"wrecked", true, 0, false}, {"dead, not yet wrecked", false, 0, false}};
  for (const Case &k : cases) {
    Car c = Make(KIND_COP);
    c.wrecked = k.wrecked;
    c.hp = k.hp;
    Capture cap = DrawOne(c);
    EXPECT_EQ(cap.Has(HEAD), k.lamps) << k.what;
    bool bar = cap.Has(Color{255, 40, 40, 255}) || cap.Has(Color{90, 10, 10, 255});
    EXPECT_EQ(bar, k.lamps) << k.what;
  }
  // The outline pass never draws lamps.
  gInk = true;
  EXPECT_FALSE(DrawOne(Make(KIND_SEDAN)).Has(HEAD));
  // Tanks have no lamps and no wheels.
  gInk = false;
  Capture tank = DrawOne(Make(KIND_TANK));
  EXPECT_FALSE(tank.Has(HEAD));
  EXPECT_FALSE(tank.Has(TYRE));
}

TEST_F(CarsDrawTest, CullingByPassDistanceAndCameraPlane) {
  Car c = Make(KIND_SEDAN);
  struct Case {
    Vector3 pos;
    bool ink, visible;
  } cases[] = {
      {{0, 0.75f, 170}, false, true}, // 200 in front: drawn lit
      {{0, 0.75f, 170}, true, false}, // ... but no outline
      {{0, 0.75f, 100}, true, true},
      {{0, 0.75f, -40}, false, false}, // 10 behind the camera plane
      {{0, 0.75f, -37}, false, true},  // 7 behind: still drawn
      {{0, 0.75f, 400}, false, false}, // 430 away
  };
  for (const Case &k : cases) {
    c.pos = k.pos;
    gInk = k.ink;
    EXPECT_EQ(CarInView(c), k.visible) << k.pos.z << (k.ink ? " ink" : " lit");
  }
  c.alive = false;
  c.pos = Vector3{0, 0.75f, 0};
  gInk = false;
  EXPECT_FALSE(CarInView(c));
}

TEST_F(CarsDrawTest, TankTurretKeepsItsWorldHeading) {
  Car t = Make(KIND_TANK);
  t.turret = 0.5f;
  const Vector3 aim{std::sin(0.5f), 0, std::cos(0.5f)};
  for (float hull : {0.0f, 1.3f, -2.0f}) {
    t.yaw = hull;
    float reach = DrawOne(t).MaxAlong(t.pos, aim);
    EXPECT_NEAR(reach, 2.4f + 3.3f, 0.25f) << "hull yaw " << hull; // the barrel's tip
  }
}
