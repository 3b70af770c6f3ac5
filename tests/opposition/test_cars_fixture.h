// Shared set-up for the vehicle, shot and shockwave tests: an empty world with the hero far
// away, a fixed generator seed and every actor pool cleared.
#pragma once
#include <gtest/gtest.h>

#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include "support/test_building.h"
#include "support/sim_step.h"
#include <cstring>

inline void ClearActorWorld() {
  gSeed = CITY_SEED;
  G = 40;
  ClearCars();
  ClearShots();
  gWaves.clear();
  gToys.clear();
  gFoes.clear();
  for (Heli &h : gHelis) h = Heli{};
  B = Boss{};
  gB.clear();
  for (auto &row : gBlockB)
    for (auto &l : row) l.clear();
  gExtra.clear();
  gProps.clear();
  gWords.clear();
  gCarsDone = 0;
  gTanksDone = 0;
  gGoals = 0;
  gDuckHits = 0;
  gMoney = 0;
  gJob = -1;
  gShake = 0;
  H = Hero{};
  H.held = -1;
  H.scale = 1;
  H.hp = 1000;
  H.onGround = true;
  H.pos = Vector3{6000, 0, 200}; // far from everything under test
}

inline int StandingCells(const Building &b) {
  int n = 0;
  for (uint8_t c : b.cells) n += c != 0;
  return n;
}

inline int CountWords(const char *text) {
  int n = 0;
  for (const Word &w : gWords) n += std::strcmp(w.text, text) == 0;
  return n;
}

// Some checks read effects that other modules produce (the ledger, comic words, foot-unit
// flinging, hero damage). These probes tell whether those modules are built in yet, so the
// checks of this module still run on their own.
inline bool MoneyLive() {
  double m = gMoney;
  AddMoney(1, nullptr);
  bool live = gMoney != m;
  gMoney = m;
  return live;
}
inline bool WordsLive() {
  std::vector<Word> keep = gWords;
  gWords.clear();
  Say("PROBE", Vector3{0, 0, 0}, 10, Color{255, 255, 255, 255});
  bool live = !gWords.empty();
  gWords = keep;
  return live;
}
inline bool FoeRagLive() {
  Foe f{};
  f.alive = true;
  int kills = gKills;
  double money = gMoney;
  FoeRag(f, Vector3{0, 1, 0});
  gKills = kills;
  gMoney = money;
  return f.ragdoll;
}
inline bool HurtHeroLive() {
  Hero keep = H;
  H.hp = 1000;
  HurtHero(1);
  bool live = H.hp != 1000;
  H = keep;
  return live;
}
inline bool BannerLive() {
  std::string t = gBanner, st = gBannerSub;
  float bt = gBannerT;
  gBannerSub = "";
  Banner("PROBE", "probe", 1);
  bool live = gBannerSub == "probe";
  gBanner = t;
  gBannerSub = st;
  gBannerT = bt;
  return live;
}
inline bool BreakPropLive() {
  std::vector<Prop> keep = gProps;
  Prop p{};
  p.alive = true;
  p.kind = 1;
  double money = gMoney;
  BreakProp(p, Vector3{1, 0, 0}, 1);
  gMoney = money;
  gProps = keep;
  gGeysers.clear();
  return !p.alive;
}

class ActorTest : public ::testing::Test {
protected:
  void SetUp() override { ClearActorWorld(); }
  void TearDown() override { ClearActorWorld(); }
};
