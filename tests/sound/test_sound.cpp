#include "app/app.h"
#include "sound/sound.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct AudioOff : ::testing::Test {
  void SetUp() override {
    gAudio = false;
    for (int &i : gSndI) i = 0;
    for (auto &row : gSnd)
      for (Sound &s : row) s.voice = -1; // no device: the voice calls are harmless
    gListen = Vector3{0, 0, 0};
  }
  void TearDown() override { gAudio = false; }
};
} // namespace

TEST_F(AudioOff, VoicesRotateSoASixthPlayRestartsTheOldest) {
  gAudio = true;
  const int expected[6] = {1, 2, 3, 4, 0, 1};
  for (int k = 0; k < 6; k++) {
    Sfx(SFX_PUNCH, 1, 1);
    EXPECT_EQ(gSndI[8], expected[k]) << "play " << k;
  }
  EXPECT_EQ(gSndI[7], 0); // other effects keep their own rotation
}

TEST_F(AudioOff, WithoutADeviceNothingPlaysAndTheGeneratorIsUntouched) {
  gSeed = 1234567u;
  Sfx(SFX_CRUNCH, 1, 1);
  SfxAt(SFX_CRUNCH, Vector3{1, 0, 0}, 1, 1);
  EXPECT_EQ(gSeed, 1234567u);
  EXPECT_EQ(gSndI[3], 0);
  // With a device every play takes exactly one draw for its pitch spread.
  gAudio = true;
  Sfx(SFX_CRUNCH, 1, 1);
  gSeed = 1234567u;
  Rnd();
  uint32_t afterOne = gSeed;
  gSeed = 1234567u;
  Sfx(SFX_CRUNCH, 1, 1);
  EXPECT_EQ(gSeed, afterOne);
}

TEST_F(AudioOff, PositionalVolumeFallsWithDistanceAndQuietSoundsAreSkipped) {
  EXPECT_NEAR(SfxAtVolume(Vector3{53.3f, 0, 0}, 1), 0.51f, 0.005f);
  EXPECT_NEAR(SfxAtVolume(Vector3{0, 0, 0}, 0.7f), 0.7f, 1e-6f);
  EXPECT_LT(SfxAtVolume(Vector3{0, 0, 1400}, 1), 0.04f);
  gAudio = true;
  SfxAt(SFX_WHOOSH, Vector3{0, 0, 1400}, 1, 1);
  EXPECT_EQ(gSndI[5], 0);
  SfxAt(SFX_WHOOSH, Vector3{0, 0, 10}, 1, 1);
  EXPECT_EQ(gSndI[5], 1);
}

TEST(Synthesis, LengthsFollowTheEffectTable) {
  const struct { int id; size_t n; } rows[] = {
      {0, 74970}, {1, 17640}, {2, 30000}, {3, 28000}, {4, 36000}, {5, 24000}, {6, 66000},
      {7, 52920}, {8, 7938},  {9, 3528},  {10, 19845}, {11, 37485}, {12, 149940}, {13, 6174},
      {14, 22050}, {15, 44100}, {16, 66150}, {17, 12000}, {18, 26000}};
  std::vector<float> b;
  for (auto r : rows) {
    SynthEffect(r.id, b);
    EXPECT_EQ(b.size(), r.n) << "effect " << r.id;
    for (float x : b) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) <= 1.5f) << "effect " << r.id;
  }
  SynthMusic(b);
  EXPECT_EQ(b.size(), 358779u);
}

TEST(Synthesis, SamplesMatchAHandComputation) {
  std::vector<float> b;
  SynthEffect(18, b); // chime: 988 Hz, then 1319 Hz after 0.09 s
  double t = 100 / 44100.0;
  EXPECT_NEAR(b[100], 0.45 * std::sin(6207.787 * t) * std::exp(-6 * t), 1e-5);
  t = 5000 / 44100.0;
  EXPECT_NEAR(b[5000], 0.45 * std::sin(8287.521 * t) * std::exp(-6 * t), 1e-5);
  SynthEffect(17, b); // squeak: the phase advances once per sample, from sample 0
  double e = std::sin(3.14159265358979 / 12000.0);
  double p = (620 + (620 + 900 * e)) / 44100.0;
  EXPECT_NEAR(b[1], 0.6 * e * std::sin(2 * 3.14159265358979 * p), 1e-5);
  EXPECT_EQ(ToPcm(0.5f), 16000);
  EXPECT_EQ(ToPcm(2.0f), 32000);
  EXPECT_EQ(ToPcm(-3.0f), -32000);
  EXPECT_EQ(ToPcm(0.99999f), 31999);
}

TEST(Synthesis, SameSeedSameSoundsAndNoiseAdvancesTheGenerator) {
  std::vector<float> a, b;
  gSeed = GAME_SEED;
  SynthEffect(7, a);
  uint32_t after = gSeed;
  EXPECT_NE(after, GAME_SEED);
  gSeed = GAME_SEED;
  SynthEffect(7, b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(gSeed, after);
  // Tonal effects take no draws.
  gSeed = 42u;
  SynthEffect(15, a);
  SynthEffect(17, a);
  SynthEffect(18, a);
  EXPECT_EQ(gSeed, 42u);
}

// Writes every effect as a WAV file when GROMBY_WAV_DIR is set, for listening checks.
TEST(Synthesis, WritesWavFilesOnRequest) {
  const char *dir = std::getenv("GROMBY_WAV_DIR");
  if (!dir) GTEST_SKIP() << "set GROMBY_WAV_DIR to write the effects as WAV files";
  std::vector<float> b;
  for (int id = 0; id <= SFX_COUNT; id++) {
    if (id < SFX_COUNT) SynthEffect(id, b); else SynthMusic(b);
    std::string path = std::string(dir) + "/sfx_" + std::to_string(id) + ".wav";
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    uint32_t data = (uint32_t)b.size() * 2, riff = 36 + data, fmt = 16, rate = 44100, brate = 88200;
    uint16_t pcm = 1, ch = 1, align = 2, bits = 16;
    std::fwrite("RIFF", 1, 4, f); std::fwrite(&riff, 4, 1, f); std::fwrite("WAVEfmt ", 1, 8, f);
    std::fwrite(&fmt, 4, 1, f); std::fwrite(&pcm, 2, 1, f); std::fwrite(&ch, 2, 1, f);
    std::fwrite(&rate, 4, 1, f); std::fwrite(&brate, 4, 1, f); std::fwrite(&align, 2, 1, f);
    std::fwrite(&bits, 2, 1, f); std::fwrite("data", 1, 4, f); std::fwrite(&data, 4, 1, f);
    for (float x : b) { int16_t s = ToPcm(x); std::fwrite(&s, 2, 1, f); }
    std::fclose(f);
  }
}
