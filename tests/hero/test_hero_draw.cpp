// The worn gear on the hero's model, read back from the batch: where it sits and which wins.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"

namespace {

std::vector<Vertex> DrawnHero() {
  BatchFlush();
  int before = BatchPending();
  DrawHero();
  std::vector<Vertex> v(BatchPendingData() + before, BatchPendingData() + BatchPending());
  BatchFlush();
  return v;
}

bool Same(const Vertex &a, const Vertex &b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.c.r == b.c.r && a.c.g == b.c.g && a.c.b == b.c.b &&
         a.c.a == b.c.a;
}

// The vertices `more` has beyond `base`, when `more` is `base` with runs inserted.
std::vector<Vertex> Inserted(const std::vector<Vertex> &base, const std::vector<Vertex> &more) {
  std::vector<Vertex> extra;
  size_t i = 0;
  for (const Vertex &v : more) {
    if (i < base.size() && Same(base[i], v)) i++;
    else extra.push_back(v);
  }
  EXPECT_EQ(i, base.size()) << "everything else is drawn unchanged";
  return extra;
}

class HeroDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSphere();
    gInk = false;
    gTime = 0;
    gTier = 0;
    gHubs.clear();
    gJobs.clear();
    gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
    gCamFwd = V3(0, 0, 1);
    H = HeroInitial();
    H.pos = V3(10, 0, -4);
    H.yaw = 0.7f;  // turned, so the model's own x is not the world's
  }
  // Signed distance along the hero's left (the model's +x side).
  float Left(const Vertex &v) const {
    Vector3 left = V3(std::cos(H.yaw), 0, -std::sin(H.yaw));
    return V3Dot(V3(v.x, v.y, v.z) - H.pos, left);
  }
};

}  // namespace

// The tank barrel goes on the right forearm only: every added vertex lies well on the right.
TEST_F(HeroDraw, TankBarrelOnTheRightForearmOnly) {
  std::vector<Vertex> bare = DrawnHero();
  H.knuckle = 3;
  std::vector<Vertex> armed = DrawnHero();
  std::vector<Vertex> barrel = Inserted(bare, armed);
  ASSERT_EQ(barrel.size(), 3u * 24);  // mount, barrel and muzzle
  float lowest = 1e9f;
  for (const Vertex &v : barrel) {
    EXPECT_LT(Left(v), -0.8f) << "a barrel vertex off the right arm";
    lowest = std::fmin(lowest, v.y);
  }
  // It hangs down the forearm past the fist (the arms hang at the sides here).
  EXPECT_LT(lowest, 1.0f);
}

// Stompers and moon boots are the same little van on each foot; with both worn the stompers
// are drawn and the boots are not.
TEST_F(HeroDraw, StompersWinOverMoonBoots) {
  std::vector<Vertex> none = DrawnHero();
  H.stompers = 40;
  H.stompersCol = Color{200, 40, 40, 255};
  std::vector<Vertex> stompers = DrawnHero();
  H.moonBoots = 8;
  std::vector<Vertex> both = DrawnHero();
  H.stompers = 0;
  std::vector<Vertex> boots = DrawnHero();

  // The gear is there, one van per foot.
  std::vector<Vertex> vans = Inserted(none, stompers);
  ASSERT_FALSE(vans.empty());
  int left = 0, right = 0;
  for (const Vertex &v : vans) (Left(v) > 0 ? left : right)++;
  EXPECT_EQ(left, right);

  // Boots alone look different from stompers, so the comparison below means something.
  ASSERT_EQ(boots.size(), stompers.size());
  bool differs = false;
  for (size_t i = 0; i < boots.size(); i++) differs = differs || !Same(boots[i], stompers[i]);
  EXPECT_TRUE(differs);

  // Both worn: exactly the stompers, nothing of the boots on top.
  ASSERT_EQ(both.size(), stompers.size());
  for (size_t i = 0; i < both.size(); i++) ASSERT_TRUE(Same(both[i], stompers[i])) << "vertex " << i;
}
