// The deductible beam: energy gate, wind-up, reach, recoil, drain and scorch spacing.
#include "hero_fixture.h"
#include <cstring>

namespace {

class Beam : public HeroWorld {
protected:
  void SetUp() override {
    HeroWorld::SetUp();
    ClearTraffic();
    gFoes.clear();
    gCamFwd = V3(0, 0, 1);
    H.rageT = 0;
  }
  // Hold the control for n frames (only the beam runs: the hero stays where he is).
  static void Hold(int n, bool held = true) {
    for (int i = 0; i < n; i++) UpdateBeam(held, DT);
  }
  // Skip the wind-up: the beam fires from the next frame on.
  static void Firing(Vector3 fwd) {
    gCamFwd = V3Norm(fwd);
    H.beamOn = true;
    H.beamHold = 1;
    H.beamDir = gCamFwd;
    H.beamTick = 0;
  }
  static bool Said(const char *w) {
    for (const Word &x : gWords)
      if (std::strcmp(x.text, w) == 0) return true;
    return false;
  }
};

} // namespace

TEST_F(Beam, EnergyGateAndRunningDry) {
  // Below 15 the wind-up never starts; the energy only recharges.
  H.beamE = 14;
  Hold(1);
  EXPECT_EQ(H.beamHold, 0);
  EXPECT_NEAR(H.beamE, 14 + 11 * DT, 1e-4f);

  // Started with 15, the wind-up goes on with almost nothing left ...
  H.beamE = 15;
  Hold(1);
  EXPECT_GT(H.beamHold, 0);
  H.beamE = 0.2f;
  Hold(57); // 58 frames: just past 0.95 s
  EXPECT_TRUE(H.beamOn);
  // ... and firing stops once the energy is gone, until the control is let go.
  Hold(1);
  EXPECT_EQ(H.beamE, 0);
  EXPECT_TRUE(H.beamDry);
  Hold(1);
  EXPECT_FALSE(H.beamOn);
  H.beamE = 50;
  Hold(5);
  EXPECT_EQ(H.beamHold, 0) << "still dry while the control stays down";
  Hold(1, false);
  EXPECT_FALSE(H.beamDry);
  Hold(1);
  EXPECT_GT(H.beamHold, 0);
}

// Energy tops out at 100 whether it comes back at rest or from a slam.
TEST_F(Beam, EnergyNeverPassesAHundred) {
  H.beamE = 99.9f;
  Hold(30, false);
  EXPECT_EQ(H.beamE, 100.0f);
  H.beamE = 95;
  H.pos = V3(-32, 0, -32);
  Impact(H.pos, 1);
  EXPECT_EQ(H.beamE, 100.0f);
}

TEST_F(Beam, ReleasingDuringWindUpFiresNothing) {
  H.beamE = 60;
  Hold(40); // 0.67 s: "DE...", "DUC...", "TI..." said, no "BLE!!!"
  EXPECT_TRUE(Said("TI..."));
  EXPECT_FALSE(H.beamOn);
  Hold(1, false);
  EXPECT_FALSE(H.beamOn);
  EXPECT_EQ(H.beamHold, 0);
  EXPECT_FALSE(Said("BLE!!!"));
  EXPECT_NEAR(H.beamE, 60 + 11 * DT, 1e-4f) << "no energy spent";
}

TEST_F(Beam, BlockedWhileBusy) {
  struct Case { const char *name; void (*set)(); };
  const Case cases[] = {
      {"punching", [] { H.act = HeroAct::Punch; }},
      {"carrying", [] { H.held = 0; }},
      {"charging a leap", [] { H.charging = true; }},
      {"diving", [] { H.diving = true; }},
      {"clinging", [] { H.clinging = true; }},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ResetHero();
    k.set();
    Hold(3);
    EXPECT_EQ(H.beamHold, 0);
  }
}

TEST_F(Beam, OpenSkyReachesFullLengthAndStillHitsCars) {
  H.pos = V3(0, 600, 0);
  H.onGround = false;
  Firing(V3(0, 0, 1));
  Car *c = SpawnCar(KIND_SEDAN, V3(0, 0, 120), 0, Drive);
  ASSERT_NE(c, nullptr);
  c->pos = V3(0, 603, 120);
  size_t craters = gCraters.size();
  Hold(1);
  EXPECT_FLOAT_EQ(H.beamLen, 520);
  EXPECT_EQ(gCraters.size(), craters);
  EXPECT_TRUE(c->burning);
  EXPECT_EQ(c->mode, Loose);
  EXPECT_GT(c->vel.z, 10);
  // The next damage tick comes 0.05 s later.
  float hp = c->hp;
  Hold(2);
  EXPECT_EQ(c->hp, hp);
  Hold(2);
  EXPECT_LT(c->hp, hp);
}

TEST_F(Beam, FloorAimLiftsOffAndAirThrustIsCapped) {
  H.pos = V3(-32, 0, -32);
  H.onGround = true;
  Firing(V3(0.2f, -1, 0));
  Hold(1);
  EXPECT_FALSE(H.onGround);
  EXPECT_GE(H.vel.y, 13);
  // In the air the beam is a jet: straight down it pushes up to 64 and no further.
  H.vel = V3(0, 0, 0);
  H.beamE = 100;
  H.rageT = 10; // no drain: fire as long as it takes
  Firing(V3(0, -1, 0));
  Hold(120);
  EXPECT_NEAR(H.vel.y, 64, 1e-3f);
  EXPECT_NEAR(V3Len(H.vel), 64, 1e-3f);
}

TEST_F(Beam, DrainRates) {
  struct Case { const char *name; float rageT; float perSecond; };
  const Case cases[] = {{"normal", 0, 21}, {"raging", 5, 0}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ResetHero();
    H.pos = V3(0, 600, 0);
    H.onGround = false;
    H.rageT = k.rageT;
    H.beamE = 50;
    Firing(V3(0, 0, 1));
    Hold(30);
    EXPECT_NEAR(H.beamE, 50 - k.perSecond * 0.5f, 0.01f);
  }
}

TEST_F(Beam, ScorchCratersAreSpacedAlongASweep) {
  H.pos = V3(-32, 0, -32);
  H.onGround = true;
  H.rageT = 10;
  float yaw = 0;
  Firing(V3(0, -0.28f, 1));
  std::vector<Vector3> at;
  std::vector<float> w;
  for (int i = 0; i < 90; i++) {
    yaw += 0.02f;
    gCamFwd = V3Norm(V3(std::sin(yaw), -0.28f, std::cos(yaw)));
    H.onGround = true;
    size_t before = gCraters.size();
    UpdateBeam(true, DT);
    if (gCraters.size() > before) {
      at.push_back(gCraters.back().pos);
      w.push_back(BeamRadius());
      EXPECT_NEAR(gCraters.back().r, 1.15f * BeamRadius(), 1e-4f);
    }
  }
  ASSERT_GE(at.size(), 3u) << "the sweep crosses open street";
  for (size_t i = 1; i < at.size(); i++) EXPECT_GT(V3Dist(at[i], at[i - 1]), 1.4f * w[i]);
}

TEST(AimFrom, TowardTheAimPointElseTheView) {
  gCamFwd = V3(0, 0, 1);
  gAimHit = false;
  Vector3 d = AimFrom(V3(5, 5, 5));
  EXPECT_FLOAT_EQ(d.z, 1);
  gAimHit = true;
  gAimPt = V3(5, 5, 15);
  d = AimFrom(V3(5, 5, 5));
  EXPECT_NEAR(d.z, 1, 1e-6f);
  d = AimFrom(V3(5, 5, 15));
  EXPECT_EQ(V3Len(d), 0) << "coinciding points give the zero vector";
  gAimHit = false;
}
