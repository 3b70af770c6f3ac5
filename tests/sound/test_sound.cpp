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
  // The distance is the straight one: height counts as much as the ground.
  for (Vector3 at : {Vector3{53.3f, 0, 0}, Vector3{0, 53.3f, 0}, Vector3{0, 30, -44.04f}})
    EXPECT_NEAR(SfxAtVolume(at, 1), 0.51f, 0.005f) << at.x << " " << at.y << " " << at.z;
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

// What a listener hears of each effect, measured on the samples: loudness, pitch and how it
// moves, and the envelope. Pitch is the RMS frequency of a stretch: from the mean square of the
// sample-to-sample difference against that of the samples (exact for a pure tone).
namespace {
struct Stretch {
  const std::vector<float> &b;
  size_t from, to;
  double Rms() const {
    double s = 0;
    for (size_t i = from; i < to; i++) s += (double)b[i] * b[i];
    return std::sqrt(s / (double)(to - from));
  }
  double Pitch() const {
    double s = 0, d = 0;
    for (size_t i = from + 1; i < to; i++) {
      s += (double)b[i] * b[i];
      double q = (double)b[i] - b[i - 1];
      d += q * q;
    }
    return std::asin(std::sqrt(d / s) / 2) * 44100 / 3.14159265358979;
  }
  // Amplitude of one frequency (Goertzel).
  double At(double hz) const {
    double c = 2 * std::cos(2 * 3.14159265358979 * hz / 44100), s1 = 0, s2 = 0;
    for (size_t i = from; i < to; i++) {
      double s = b[i] + c * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / (double)(to - from);
  }
};
Stretch Part(const std::vector<float> &b, double from, double to) {
  return Stretch{b, (size_t)(from * b.size()), (size_t)(to * b.size())};
}
std::vector<float> Effect(int id) {
  std::vector<float> b;
  gSeed = GAME_SEED;
  SynthEffect(id, b);
  return b;
}
double Peak(const std::vector<float> &b) {
  double p = 0;
  for (float x : b) p = std::fmax(p, std::fabs(x));
  return p;
}
}  // namespace

TEST(Synthesis, LoudnessAndPitchOfEachEffect) {
  // Peak and RMS level, and pitch, of the whole effect.
  const struct { int id; const char *name; double peakLo, peakHi, rms, pitchLo, pitchHi; } rows[] = {
      {SFX_CLANG, "clang", 0.7, 0.85, 0.164, 1500, 1850},
      {SFX_GLASS, "glass", 0.6, 0.8, 0.083, 6000, 7200},
      {SFX_WHOOSH, "whoosh", 1.1, 1.35, 0.282, 4800, 5800},
      {SFX_PUNCH, "punch", 0.75, 0.95, 0.246, 2050, 2550},
      {SFX_GUNSHOT, "gunshot", 0.75, 0.95, 0.265, 8500, 10400},
      {SFX_THUMP, "thump", 0.85, 0.96, 0.359, 1800, 2250},
      {SFX_HISS, "hiss", 0.75, 0.95, 0.256, 7500, 9200},
      {SFX_SIREN, "siren", 0.12, 0.16, 0.094, 700, 800},
      {SFX_HUM, "hum", 0.4, 0.5, 0.258, 150, 185},
      {SFX_SQUEAK, "squeak", 0.55, 0.62, 0.300, 1250, 1550},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> b = Effect(r.id);
    double peak = Peak(b), pitch = Part(b, 0, 1).Pitch();
    EXPECT_GE(peak, r.peakLo);
    EXPECT_LE(peak, r.peakHi);
    EXPECT_NEAR(Part(b, 0, 1).Rms(), r.rms, 0.1 * r.rms);
    EXPECT_GE(pitch, r.pitchLo);
    EXPECT_LE(pitch, r.pitchHi);
  }
}

// The clang rings at its six partials, each quieter than the one below it.
TEST(Synthesis, ClangRingsAtItsPartialsLowestLoudest) {
  std::vector<float> b = Effect(SFX_CLANG);
  Stretch start{b, 0, 4000};
  const double partials[6] = {311, 577, 1123, 1847, 2663, 3911};
  EXPECT_GT(start.At(partials[0]), 0.15);
  for (int k = 1; k < 6; k++) {
    double ratio = start.At(partials[k]) / start.At(partials[k - 1]);
    EXPECT_GT(ratio, 0.45) << partials[k] << " Hz";
    EXPECT_LT(ratio, 0.85) << partials[k] << " Hz";
  }
}

// Sweeps: the siren wails between its two pitches, the squeak rises and falls back, the riser
// climbs slowly at first.
TEST(Synthesis, PitchSweepsStayInTheirRange) {
  auto Range = [](const std::vector<float> &b, size_t window, double *lo, double *hi) {
    *lo = 1e9;
    *hi = 0;
    for (size_t at = window; at + window <= b.size() - window; at += window) {
      double p = Stretch{b, at, at + window}.Pitch();
      *lo = std::fmin(*lo, p);
      *hi = std::fmax(*hi, p);
    }
  };
  double lo, hi;
  Range(Effect(SFX_SIREN), 1102, &lo, &hi);
  EXPECT_GT(lo, 460);
  EXPECT_LT(lo, 520);
  EXPECT_GT(hi, 920);
  EXPECT_LT(hi, 1000);
  Range(Effect(SFX_SQUEAK), 600, &lo, &hi);
  EXPECT_LT(lo, 900);
  EXPECT_GT(hi, 1400);
  EXPECT_LT(hi, 1560);
  std::vector<float> riser = Effect(SFX_POWER_UP);
  EXPECT_LT(Part(riser, 0, 0.25).Pitch(), 85);
  EXPECT_GT(Part(riser, 0.75, 1).Pitch(), 250);
}

// Booms start bright and turn dark within a quarter of a second, over a low tone that falls to
// the effect's base pitch.
TEST(Synthesis, BoomsDarkenOntoTheirBasePitch) {
  const struct { int id; const char *name; double basePitch; } rows[] = {
      {SFX_BIG_BOOM, "big boom", 34}, {SFX_EXPLOSION, "explosion", 48}, {SFX_HUGE_BOOM, "huge boom", 28}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> b = Effect(r.id);
    Stretch tail{b, b.size() / 2, b.size()};
    EXPECT_GT(Part(b, 0, 0.05).Pitch(), 1000);
    double settled = Stretch{b, (size_t)(0.35 * 44100), (size_t)(0.6 * 44100)}.Pitch();
    EXPECT_LT(settled, 140);
    EXPECT_GT(tail.At(r.basePitch), 3 * tail.At(r.basePitch / 2));
  }
}

// Envelopes: the roar holds its level to two thirds, the hiss fades slowly, and the looping hum
// starts and ends in silence so the loop does not click.
TEST(Synthesis, EnvelopesHoldFadeAndLoopCleanly) {
  std::vector<float> roar = Effect(SFX_ROAR);
  EXPECT_GT(Part(roar, 0.45, 0.65).Rms(), 0.9 * Part(roar, 0.25, 0.45).Rms());
  std::vector<float> hiss = Effect(SFX_HISS);
  double kept = Part(hiss, 0.5, 1).Rms() / Part(hiss, 0, 0.5).Rms();
  EXPECT_GT(kept, 0.2);
  EXPECT_LT(kept, 0.35);
  std::vector<float> hum = Effect(SFX_HUM);
  EXPECT_LT(std::fabs(hum.front()), 1e-3);
  EXPECT_LT(std::fabs(hum.back()), 1e-3);
  EXPECT_GT(Part(hum, 0.4, 0.6).Rms(), 0.2);
  // The crunch crackles in grains of about 20 ms: its level jumps where a grain starts, every
  // 900 samples, far more than inside a grain.
  std::vector<float> crunch = Effect(SFX_CRUNCH);
  auto Jump = [&](size_t at) {
    return std::fabs(std::log(Stretch{crunch, at, at + 300}.Rms() / Stretch{crunch, at - 300, at}.Rms()));
  };
  double atGrains = 0, inside = 0;
  for (size_t at = 900; at + 900 <= 18000; at += 900) {
    atGrains += Jump(at);
    inside += Jump(at + 450);
  }
  EXPECT_GT(atGrains, 2 * inside);
}

// Four bars: each begins with the same line, and the last ends on an extra kick.
TEST(Synthesis, MusicBarsRepeatAndTheLastEndsOnAKick) {
  std::vector<float> m;
  SynthMusic(m);
  const double beat = 0.5084746;
  auto Step = [&](int bar, int step) {
    size_t at = (size_t)std::floor((4.0 * bar * beat + 0.25 * step * beat) * 44100);
    return Stretch{m, at, at + 5000};
  };
  double first = Step(0, 4).At(65.4);
  for (int bar = 1; bar < 4; bar++) EXPECT_NEAR(Step(bar, 4).At(65.4), first, 0.15 * first) << "bar " << bar + 1;
  const double turnaround = Step(3, 8).At(58.3);
  const double plain = Step(0, 8).At(58.3);
  EXPECT_GT(turnaround, 1.2 * plain) << "the last bar's turnaround is higher";
  const double lastKick = Step(3, 14).Rms();
  const double firstBar = Step(0, 14).Rms();
  EXPECT_GT(lastKick, 2 * firstBar);
}
