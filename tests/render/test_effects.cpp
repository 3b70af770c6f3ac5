#include "render/render.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {
struct Levels { float shake, blur, chroma, flash, hitstop, slow, fov; };
void Set(const Levels &l) {
  gShake = l.shake; gBlur = l.blur; gChroma = l.chroma; gFlash = l.flash;
  gHitstop = l.hitstop; gSlow = l.slow; gFovKick = l.fov;
}
}  // namespace

TEST(Kick, ShakeIsCappedAndOtherLevelsTakeTheMaximum) {
  struct Case { Levels before; float shake, blur, hitstop, slow; Levels after; };
  const Case cases[] = {
      // shake 5 on nothing stops at the cap
      {{0, 0, 0, 0, 0, 0, 0}, 5, 0, 0, 0, {2.4f, 0, 0, 0, 0, 0, 0}},
      // shake adds up below the cap
      {{1, 0, 0, 0, 0, 0, 0}, 0.5f, 0, 0, 0, {1.5f, 0, 0, 0, 0, 0, 0}},
      // a weaker blur leaves blur and chroma alone
      {{0, 0.8f, 0.75f, 0, 0, 0, 0}, 0, 0.3f, 0, 0, {0, 0.8f, 0.75f, 0, 0, 0, 0}},
      // a stronger blur raises chroma to 0.9 x blur
      {{0, 0.1f, 0.05f, 0, 0, 0, 0}, 0, 0.5f, 0, 0, {0, 0.5f, 0.45f, 0, 0, 0, 0}},
      // hit-stop and slow motion take the maximum, never add
      {{0, 0, 0, 0, 0.1f, 0.5f, 0}, 0, 0, 0.05f, 1.0f, {0, 0, 0, 0, 0.1f, 1.0f, 0}},
      // flash and fov kick are not touched by Kick
      {{0, 0, 0, 0.7f, 0, 0, 9}, 0.2f, 0, 0, 0, {0.2f, 0, 0, 0.7f, 0, 0, 9}},
  };
  for (const Case &c : cases) {
    Set(c.before);
    Kick(c.shake, c.blur, c.hitstop, c.slow);
    EXPECT_FLOAT_EQ(gShake, c.after.shake);
    EXPECT_FLOAT_EQ(gBlur, c.after.blur);
    EXPECT_FLOAT_EQ(gChroma, c.after.chroma);
    EXPECT_FLOAT_EQ(gFlash, c.after.flash);
    EXPECT_FLOAT_EQ(gHitstop, c.after.hitstop);
    EXPECT_FLOAT_EQ(gSlow, c.after.slow);
    EXPECT_FLOAT_EQ(gFovKick, c.after.fov);
  }
}

TEST(DecayEffects, OneFrameAtSixtyHertz) {
  const float dt = DT;
  Set({1, 1, 1, 1, 0.3f, 0.4f, 10});
  DecayEffects(dt);
  EXPECT_NEAR(gShake, 0.935f, 1e-6);
  EXPECT_NEAR(gBlur, std::exp(-7 * dt), 1e-6);
  EXPECT_NEAR(gChroma, std::exp(-6 * dt), 1e-6);
  EXPECT_NEAR(gFlash, std::exp(-9 * dt), 1e-6);
  EXPECT_NEAR(gFovKick, 10 * std::exp(-5.5f * dt), 1e-5);
  // hit-stop and slow motion belong to the frame loop
  EXPECT_FLOAT_EQ(gHitstop, 0.3f);
  EXPECT_FLOAT_EQ(gSlow, 0.4f);
}

TEST(DecayEffects, ShakeNeverGoesNegative) {
  Set({0.01f, 0, 0, 0, 0, 0, 0});
  DecayEffects(0.04f);
  EXPECT_EQ(gShake, 0.0f);
}

TEST(EaseComic, FadesAtRateEightInsteadOfSwitching) {
  gComic = 0; gComicK = 1;
  EaseComic(DT);
  EXPECT_NEAR(gComicK, std::exp(-8.0f / 60), 1e-6);
  for (int i = 0; i < 30; i++) EaseComic(DT);  // about half a second later
  EXPECT_LT(gComicK, 0.02f);
  EXPECT_GT(gComicK, 0.0f);
  gComic = 1;
}

TEST(GeneratedTextures, PuffIsASoftDotAndWindowsFollowTheirOwnGenerator) {
  std::vector<uint8_t> puff(64 * 64 * 4);
  GenPuffPixels(puff.data());
  auto alpha = [&](int x, int y) { return puff[4 * (y * 64 + x) + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);                   // corners are outside the dot
  EXPECT_GE(alpha(31, 31), 250);               // the centre is nearly opaque
  EXPECT_LT(alpha(31, 5), alpha(31, 20));      // and it fades outward
  EXPECT_EQ(puff[0], 255);                     // colour white everywhere

  std::vector<uint8_t> win(512 * 512 * 4);
  GenWinPixels(win.data());
  auto px = [&](int x, int y) { const uint8_t *p = &win[4 * (y * 512 + x)]; return std::vector<int>{p[0], p[1], p[2], p[3]}; };
  EXPECT_EQ(px(0, 0), (std::vector<int>{255, 255, 255, 255}));    // frame
  EXPECT_EQ(px(5, 60), (std::vector<int>{205, 200, 195, 255}));   // sill
  // Reproduce the per-cell draws: xorshift32 (13, 17, 5) seeded with 4242.
  uint32_t s = 4242;
  int lit = 0;
  for (int cell = 0; cell < 64; cell++) {
    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
    float u = (float)(s & 0xFFFFFF) / 16777215.0f;
    int cx = cell % 8, cy = cell / 8;
    std::vector<int> glass = px(cx * 64 + 12, cy * 64 + 14);  // g + 0.6 m = 20.4: outside the streak
    if (u < 0.2f) { EXPECT_EQ(glass, (std::vector<int>{255, 214, 130, 255})); lit++; }
    else if (u < 0.3f) { EXPECT_EQ(glass, (std::vector<int>{255, 170, 110, 255})); lit++; }
    else {
      EXPECT_EQ(glass, (std::vector<int>{36, 44, 72, 255}));
      EXPECT_EQ(px(cx * 64 + 20, cy * 64 + 20), (std::vector<int>{90, 104, 136, 255}));  // streak: 32
    }
  }
  EXPECT_GT(lit, 0);
}
