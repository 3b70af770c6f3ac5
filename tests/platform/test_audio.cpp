// The mixer, driven directly without an audio device.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace {

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override { AudioSetMasterVolume(1); }
  // A voice a test leaves playing would sound in the next test's mix, whatever the order.
  void TearDown() override {
    for (Sound s : made) SoundStop(s);
    made.clear();
  }
  // Samples 0, 1000, 2000, ... so interpolation and read position show in the output.
  Sound Ramp(int n) {
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; i++) s[i] = (int16_t)(i * 1000);
    made.push_back(SoundFromSamples(s.data(), n));
    return made.back();
  }
  std::vector<Sound> made;
  static std::vector<float> Mix(int frames, int channels = 1) {
    std::vector<float> out(frames * channels, 99.0f);
    AudioMix(out.data(), frames, channels);
    return out;
  }
};

TEST_F(Mixer, SilentUntilPlayedAndScaledByVolume) {
  Sound s = Ramp(8);
  ASSERT_TRUE(SoundValid(s));
  EXPECT_EQ(Mix(4)[3], 0.0f);  // not playing: the buffer is overwritten with silence
  SoundSetVolume(s, 0.5f);
  SoundPlay(s);
  EXPECT_TRUE(SoundPlaying(s));
  std::vector<float> out = Mix(4, 2);
  EXPECT_FLOAT_EQ(out[2], 500.0f / 32768);  // frame 1, left
  EXPECT_FLOAT_EQ(out[3], 500.0f / 32768);  // mono goes to both channels
  AudioSetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.25f * 4000 / 32768);  // frame 4
  AudioSetMasterVolume(0);
  EXPECT_EQ(Mix(1)[0], 0.0f);
  SoundStop(s);
  EXPECT_FALSE(SoundPlaying(s));
}

TEST_F(Mixer, PitchResamplesWithLinearInterpolation) {
  struct Case { float pitch; float expect[4]; } cases[] = {
      {1.0f, {0, 1000, 2000, 3000}},
      {2.0f, {0, 2000, 4000, 6000}},
      {0.5f, {0, 500, 1000, 1500}},
      {0.25f, {0, 250, 500, 750}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.pitch);
    Sound s = Ramp(16);
    SoundSetPitch(s, c.pitch);
    SoundPlay(s);
    std::vector<float> out = Mix(4);
    for (int i = 0; i < 4; i++) EXPECT_NEAR(out[i] * 32768, c.expect[i], 1e-2);
    SoundStop(s);
  }
}

TEST_F(Mixer, VoiceEndsAtItsLastSampleAndPlayRestarts) {
  Sound s = Ramp(4);
  SoundPlay(s);
  std::vector<float> out = Mix(6);
  EXPECT_NEAR(out[3] * 32768, 3000, 1e-2);
  EXPECT_EQ(out[4], 0.0f);
  EXPECT_FALSE(SoundPlaying(s));
  SoundPlay(s);
  Mix(2);
  SoundPlay(s);  // playing again restarts from the beginning
  EXPECT_EQ(Mix(1)[0], 0.0f);
  EXPECT_NEAR(Mix(1)[0] * 32768, 1000, 1e-2);
}

TEST_F(Mixer, AliasesShareSamplesButNotVoiceState) {
  Sound base = Ramp(8);
  Sound alias = SoundAlias(base);
  ASSERT_TRUE(SoundValid(alias));
  EXPECT_NE(alias.voice, base.voice);
  SoundSetVolume(alias, 0.5f);
  SoundPlay(base);
  Mix(2);
  SoundPlay(alias);
  EXPECT_FALSE(SoundPlaying(Sound{-1}));
  // frame: base at sample 2 (2000) + alias at sample 0 (0), then 3000 + 0.5*1000
  std::vector<float> out = Mix(2);
  EXPECT_NEAR(out[0] * 32768, 2000, 1e-2);
  EXPECT_NEAR(out[1] * 32768, 3500, 1e-2);
  SoundStop(base);
  EXPECT_TRUE(SoundPlaying(alias));
  EXPECT_NEAR(Mix(1)[0] * 32768, 1000, 1e-2);
  SoundStop(alias);
  EXPECT_FALSE(SoundValid(SoundAlias(Sound{-1})));
  SoundPlay(Sound{12345});  // invalid handles are ignored
}

TEST_F(Mixer, LoudVoicesClampInsteadOfWrapping) {
  std::vector<int16_t> loud(4, 30000);
  Sound a = SoundFromSamples(loud.data(), 4), b = SoundFromSamples(loud.data(), 4);
  SoundPlay(a);
  SoundPlay(b);
  EXPECT_EQ(Mix(1)[0], 1.0f);
  SoundStop(a);
  SoundStop(b);
}

// With the dummy driver the device opens and plays; without any driver calls stay harmless.
TEST_F(Mixer, DeviceOpensWithTheDummyDriver) {
  bool ready = AudioOpen();
  EXPECT_EQ(ready, AudioReady());
  if (!ready) GTEST_SKIP() << "no audio device";
  Sound s = Ramp(100);
  SoundPlay(s);
  SoundStop(s);
  AudioClose();
  EXPECT_FALSE(AudioReady());
}

}  // namespace
