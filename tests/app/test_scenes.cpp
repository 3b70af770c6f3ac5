// Scripted scene set-ups and the soak bot's target choice.
#include "app/app.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace {
// Resets the car slots in place and empties foes, boss and hero, but leaves camera, money, menu
// and game state alone. Tests that depend on those globals set them first.
void ClearActors() {
  for (Car &c : gCars) c = Car{};
  gFoes.clear();
  B = Boss{};
  H = HeroInitial();
  H.beamE = 0;  // keep the bot from starting a beam burst
}
}  // namespace

TEST(SceneSetup, PlacesHeroAndCamera) {
  struct Case { const char *name; Vector3 pos; float yaw, pitch; };
  const Case cases[] = {
      {"tourstatue", {426, 0, -64}, 0, 0.42f},
      {"ride", {-398, 0, 6}, 2.5f, 0.2f},
      {"tourmoon", {6008, 0, -30}, 0.6f, 0.12f},
      {"touryard", {-120, 0, -336}, 3.14f, 0},
      {"tourtier", {-150, 95.1f, 140}, 0, 0.15f},
  };
  for (const Case &c : cases) {
    // Clearing before each scene keeps a position set by the preceding case from passing for this
    // one.
    ClearActors();
    SceneSetup(c.name);
    EXPECT_FLOAT_EQ(H.pos.x, c.pos.x) << c.name;
    EXPECT_FLOAT_EQ(H.pos.y, c.pos.y) << c.name;
    EXPECT_FLOAT_EQ(H.pos.z, c.pos.z) << c.name;
    EXPECT_FLOAT_EQ(camYaw, c.yaw) << c.name;
    EXPECT_FLOAT_EQ(camPitch, c.pitch) << c.name;
  }
}

TEST(SceneSetup, StatesGearMoneyAndUnknownNames) {
  ClearActors();
  gGameState = GameState::Playing;
  SceneSetup("board");
  EXPECT_EQ(gGameState, GameState::Board);
  EXPECT_EQ(gBoardSel, 2);
  // Starts at 1 so that the 0 expected below shows the scene reset the selection.
  gMenuSel = 1;
  SceneSetup("menu");
  EXPECT_EQ(gGameState, GameState::Title);
  EXPECT_EQ(gMenuSel, 0);

  SceneSetup("gear");
  EXPECT_EQ(H.mitts, 42);
  EXPECT_EQ(H.stompers, 10);
  EXPECT_EQ(H.plate, 650);
  EXPECT_EQ(H.knuckle, 14);
  EXPECT_EQ(H.stompersCol.r, 230);
  EXPECT_EQ(H.plateCol.a, 255);
  int taxis = 0;
  // Each comparison chain adds 0 or 1, so the sum counts taxis that are alive, resting and newly
  // spawned.
  for (const Car &c : gCars) taxis += c.alive && c.kind == KIND_TAXI && c.mode == Rest && c.age == 0;
  EXPECT_EQ(taxis, 1);  // "gear" also gets the forge taxi

  gMoney = 0;
  SceneSetup("god");
  EXPECT_EQ(gMoney, 430000000.0);
  EXPECT_EQ(H.mittsCol.r, 196);
  SceneSetup("combo");
  EXPECT_EQ(gCombo, 27);
  EXPECT_FLOAT_EQ(H.hurtT, 0.6f);

  ClearActors();
  // Snapshot for a bytewise comparison, so a change to any hero field fails the test; the other
  // globals are not compared.
  Hero before = H;
  SceneSetup("nosuchscene");
  SceneSetup("tourstatu");  // exact names only
  EXPECT_EQ(std::memcmp(&before, &H, sizeof(Hero)), 0);
}

TEST(SceneSetup, ForgeTaxiBesideTheHero) {
  ClearActors();
  H.pos = V3(10, 0, 20);
  // At yaw 1.0 sine and cosine differ, so swapped axes would show: the taxi belongs near (15.89,
  // 23.78), and its own yaw is 1.0 + 1.57.
  camYaw = 1.0f;
  SceneSetup("forge");
  const Car *taxi = nullptr;
  for (const Car &c : gCars)
    if (c.alive) taxi = &c;
  ASSERT_NE(taxi, nullptr);
  EXPECT_EQ(taxi->kind, 1);
  EXPECT_EQ(taxi->mode, 3);
  EXPECT_NEAR(taxi->pos.x, 10 + 7 * std::sin(1.0f), 1e-4);
  EXPECT_NEAR(taxi->pos.z, 20 + 7 * std::cos(1.0f), 1e-4);
  EXPECT_NEAR(taxi->yaw, 2.57f, 1e-5);
}

namespace {
// Each test starts with the hero at the origin and the camera 10 units behind on z. SetUp can also
// be called by hand in mid-test to begin a second scenario.
struct BotFixture : ::testing::Test {
  void SetUp() override {
    ClearActors();
    std::snprintf(gScene, sizeof gScene, "x");
    ResetBot();
    H.pos = V3(0, 0, 0);
    H.onGround = true;
    gCamPos = V3(0, 5, -10);
  }
  // Health is written after spawning so it replaces whatever SpawnCar set. The reference points at
  // the live car, so tests see what the bot does to it.
  Car &AddCar(CarKind kind, Vector3 pos, int mode, float hp) {
    Car *c = SpawnCar(kind, pos, 0, mode);
    c->hp = hp;
    return *c;
  }
  void AddFoe(Vector3 pos) {
    Foe f{};
    f.alive = true;
    f.pos = pos;
    gFoes.push_back(f);
  }
};
}  // namespace

TEST_F(BotFixture, AimsAtTheBossButStillHandlesACarAtHand) {
  B.alive = true;
  B.pos = V3(0, 0, 100);
  AddFoe(V3(5, 0, 5));                   // closer than the boss, ignored
  AddCar(KIND_SEDAN, V3(4, 0, 0), Drive, 60);       // a sedan within reach; no mitts yet
  BotInput(DT);
  // Yaw is measured from the camera: atan2(0, 110) is 0 for the boss, while the foe would give
  // atan2(5, 15), about 0.32.
  EXPECT_NEAR(camYaw, std::atan2(0 - gCamPos.x, 100 - gCamPos.z), 1e-5);
  EXPECT_TRUE(In.grab);                  // the sedan gives the missing mitts
  EXPECT_FLOAT_EQ(acT, 0.5f);
  EXPECT_EQ(In.moveZ, 1);
  EXPECT_TRUE(In.sprint);                // the boss is far
}

TEST_F(BotFixture, AHealthyTankIsNoCandidateByProximityAlone) {
  AddFoe(V3(0, 0, 3));                       // the closest target
  Car &tank = AddCar(KIND_TANK, V3(5, 0, 0), Rest, 220);  // resting: scores 14, worse than the foe
  BotInput(DT);
  EXPECT_FALSE(In.grab);
  EXPECT_TRUE(In.punch || In.clap);          // the close attack on the foe
  EXPECT_FLOAT_EQ(acT, 0.3f);

  // Wipes the first scenario, so the tank reference above no longer describes the healthy tank.
  SetUp();
  AddFoe(V3(0, 0, 3));
  // Same place and mode as before; only the health drops from 220 to 90, so that alone turns the
  // punch into a grab.
  Car &hurt = AddCar(KIND_TANK, V3(5, 0, 0), Rest, 90);
  (void)tank;
  BotInput(DT);
  EXPECT_TRUE(In.grab);                      // a damaged tank is grabbed: it always gives gear
  EXPECT_FALSE(In.punch);
  EXPECT_TRUE(hurt.alive);
}

TEST_F(BotFixture, LeapChargeIsHeldThenReleased) {
  B.alive = true;
  B.pos = V3(0, 0, 100);                 // far: D > 30 starts a charge
  BotInput(DT);
  EXPECT_TRUE(In.jumpPressed);
  EXPECT_EQ(chargeT, 0);
  int frames = 1;
  // A negative chargeT means no charge is running. The cap of 100 ends the loop if the bot never
  // lets go, and the button must still read as held on the releasing frame.
  while (chargeT >= 0 && frames < 100) {
    BotInput(DT);
    frames++;
    EXPECT_TRUE(In.jumpHeld);
  }
  EXPECT_TRUE(In.jumpReleased);
  // With a DT of 1/60 s, 37 steps reach 0.617 and 38 reach 0.633; the call that began the charge
  // makes 39.
  EXPECT_EQ(frames, 39);                 // released once the charge exceeds 0.62 s
}

TEST_F(BotFixture, TourScenesGiveNoInput) {
  // Replaces the neutral scene name from SetUp. A foe this close would otherwise draw an attack.
  std::snprintf(gScene, sizeof gScene, "tourstatue");
  AddFoe(V3(0, 0, 3));
  float yaw = camYaw;
  BotInput(DT);
  EXPECT_EQ(camYaw, yaw);
  EXPECT_FALSE(In.punch || In.clap || In.jumpPressed);
  EXPECT_EQ(In.moveZ, 0);
}

TEST(SceneSetup, ClaimScenesStartOnlyClaimsThatExist) {
  gTestMode = true;  // a test run: the payout of "clear" writes no save
  // The claim list must exist before any scene starts a claim; with it, mis0 to mis9 are accepted
  // and mis10 is refused.
  GenMissions();
  struct Case { const char *name; int mis; int end; };
  const Case cases[] = {
      {"mis", 0, 0}, {"mis0", 0, 0}, {"mis4", 4, 0}, {"mis9", 9, 0},
      {"mis42", -1, 0}, {"mis-1", -1, 0}, {"mis10", -1, 0}, {"mis99999999999999999999", -1, 0},
      {"clear", 2, 1}, {"fail", 4, -1},
  };
  for (const Case &c : cases) {
    // Drops the claim left by the preceding case, so an expected -1 cannot be hidden by an old
    // index.
    ResetGame();
    ClearActors();
    gGameState = GameState::Playing;
    SceneSetup(c.name);
    EXPECT_EQ(gMis, c.mis) << c.name;
    EXPECT_EQ(gMisEnd, c.end) << c.name;
    EXPECT_EQ(gGameState, GameState::Playing) << c.name;
  }
  // "clear" pays claim 03 against its pars: 60 s is under par, $80,000,000 over it.
  EXPECT_EQ(gStars[2], 3);
  // Stars outlive ResetGame, as the check above shows after the later "fail" case, so they are
  // cleared by hand for other tests.
  gStars[2] = 0;
  SceneSetup("fail");
  EXPECT_EQ(gFailWhy, "OUT OF TIME. THE CLAIM HAS LAPSED.");
  gMissions.clear();
  gTestMode = false;
}
