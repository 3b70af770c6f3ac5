// What each setting does once put into force: the camera turn, shake, flashes and speed
// effects, the mixer, rumble, and the bindings read from real key and mouse events.
#include "app/app.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <SDL.h>
#include "support/portable.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>

namespace {

struct SettingsEffects : ::testing::Test {
  void SetUp() override {
    gTestMode = true;  // nothing written from here
    gSettings = Settings{};
    DefaultBindings(gBind);
    muted = false;
    ApplySettings();
    gSeed = CITY_SEED;
    ResetGame();
    ResetHero();
    camDist = 13;
    camPitch = -0.22f;
    camYaw = 0.6f;
    gShake = 0;
    gFovKick = 0;
    gFlash = 0;
    gBlur = 0;
  }
  void TearDown() override {
    gSettings = Settings{};
    DefaultBindings(gBind);
    muted = false;
    ApplySettings();
    gTestMode = false;
  }
  static void Use(const Settings &s) {
    gSettings = s;
    ApplySettings();
  }
};

TEST_F(SettingsEffects, MouseSensitivityScalesTheTurnAndInvertFlipsPitch) {
  struct Case { float sens; bool invert; };
  const Case cases[] = {{1, false}, {0.1f, false}, {2.5f, false}, {4, true}, {1, true}};
  for (const Case &c : cases) {
    Settings s;
    s.mouseSens = c.sens;
    s.invertMouseY = c.invert;
    Use(s);
    camYaw = 0.6f, camPitch = -0.2f;
    MouseLook(10, 10);
    float dYaw = camYaw - 0.6f, dPitch = camPitch + 0.2f;
    EXPECT_NEAR(dYaw, -0.0028f * 10 * c.sens, 1e-6f) << c.sens;
    EXPECT_NEAR(dPitch, (c.invert ? 0.0024f : -0.0024f) * 10 * c.sens, 1e-6f) << c.sens << c.invert;
  }
  // The defaults turn exactly as the bare camera turn does.
  Use(Settings{});
  camYaw = 0.6f, camPitch = -0.2f;
  MouseLook(7, -3);
  float yaw = camYaw, pitch = camPitch;
  camYaw = 0.6f, camPitch = -0.2f;
  TurnCamera(7, -3);
  EXPECT_EQ(camYaw, yaw);
  EXPECT_EQ(camPitch, pitch);
}

// The camera after one update from a fixed start, with the given shake setting.
struct Shot { Vector3 pos, fwd; uint32_t seed; };
Shot CameraWithShake(float setting) {
  Settings s;
  s.shake = setting;
  gSettings = s;
  ApplySettings();
  gSeed = CITY_SEED;
  camDist = 13, camPitch = -0.22f, camYaw = 0.6f;
  H.pos = V3(-32, 0, -32);
  gShake = 1.5f;
  UpdateCamera(DT);
  return {gCamPos, gCamFwd, gSeed};
}

TEST_F(SettingsEffects, ShakeScalesWhatIsShownAndAimedWithButNotTheDraws) {
  Shot calm = CameraWithShake(0), half = CameraWithShake(0.5f), full = CameraWithShake(1);
  EXPECT_EQ(calm.seed, full.seed);  // the four draws happen whatever the setting
  EXPECT_EQ(half.seed, full.seed);
  float fullOff = V3Len(full.pos - calm.pos), halfOff = V3Len(half.pos - calm.pos);
  EXPECT_GT(fullOff, 0.1f);
  EXPECT_NEAR(halfOff, fullOff / 2, 1e-3f);
  // Play aims along the camera the player sees: a calm setting steadies the aim too.
  EXPECT_GT(V3Len(full.fwd - calm.fwd), V3Len(half.fwd - calm.fwd));
  EXPECT_EQ(V3Len(calm.pos - CameraWithShake(0).pos), 0);
}

TEST_F(SettingsEffects, FlashCapAndSpeedEffectsOnlyChangeWhatIsShown) {
  gFlash = 1;
  gBlur = 0.4f;
  EXPECT_EQ(ShownFlash(), 1);
  EXPECT_EQ(ShownBlur(), 0.4f);
  EXPECT_EQ(VignetteAlpha(1), 150);
  Settings s;
  s.capFlashes = true;
  s.speedEffects = 0.25f;
  Use(s);
  EXPECT_EQ(ShownFlash(), FLASH_CAP);
  EXPECT_FLOAT_EQ(ShownBlur(), 0.1f);
  EXPECT_EQ(VignetteAlpha(1), (int)(255 * FLASH_CAP));
  EXPECT_EQ(VignetteAlpha(0.2f), 30);  // below the cap: as before
  EXPECT_EQ(gFlash, 1);                // the levels themselves are untouched
  EXPECT_EQ(gBlur, 0.4f);
  gFlash = 0.1f;
  EXPECT_EQ(ShownFlash(), 0.1f);
}

TEST_F(SettingsEffects, SpeedEffectsScaleTheFieldOfViewKick) {
  auto fovAfterKick = [](float setting) {
    Settings s;
    s.speedEffects = setting;
    gSettings = s;
    ApplySettings();
    H.pos = V3(-32, 0, -32);
    H.onGround = true;
    H.vel = V3(30, 0, 0);
    gCam.fovy = 62;
    gFovKick = 18;
    UpdateCamera(DT);
    return gCam.fovy - 62;
  };
  float full = fovAfterKick(1), half = fovAfterKick(0.5f), none = fovAfterKick(0);
  EXPECT_GT(full, 0.5f);
  EXPECT_NEAR(half, full / 2, 1e-4f);
  EXPECT_EQ(none, 0);
}

TEST_F(SettingsEffects, VolumesReachTheMixerAndUnmuteRestoresTheMaster) {
  Settings s;
  s.masterVolume = 0.6f;
  s.musicVolume = 0.5f;
  s.effectsVolume = 0.25f;
  Use(s);
  EXPECT_FLOAT_EQ(AudioMasterVolume(), 0.6f);
  EXPECT_FLOAT_EQ(gMusicVolume, 0.5f);
  EXPECT_FLOAT_EQ(gEffectsVolume, 0.25f);
  ToggleMute();
  EXPECT_TRUE(muted);
  EXPECT_EQ(AudioMasterVolume(), 0);
  s.masterVolume = 0.8f;  // changed while muted: heard once M lifts the silence
  Use(s);
  EXPECT_EQ(AudioMasterVolume(), 0);
  ToggleMute();
  EXPECT_FALSE(muted);
  EXPECT_FLOAT_EQ(AudioMasterVolume(), 0.8f);
  // A master volume of almost nothing still mutes and unmutes by M.
  s.masterVolume = 0.005f;
  Use(s);
  ToggleMute();
  EXPECT_TRUE(muted);
  ToggleMute();
  EXPECT_FALSE(muted);
  EXPECT_FLOAT_EQ(AudioMasterVolume(), 0.005f);
}

TEST_F(SettingsEffects, VibrationStrengthAndOff) {
  gGameState = GameState::Playing;
  gShake = 2.4f;  // the strongest shake: the full motor level
  float full = RumbleLevel();
  EXPECT_FLOAT_EQ(full, RUMBLE_CAP);
  Settings s;
  s.vibrationStrength = 0.5f;
  Use(s);
  EXPECT_FLOAT_EQ(RumbleLevel(), full / 2);
  s.vibration = false;
  Use(s);
  EXPECT_EQ(RumbleLevel(), 0);
}

// Key and mouse events through a hidden window, as the player makes them.
class BoundControls : public SettingsEffects {
protected:
  static void SetUpTestSuite() {
    DrawOffscreenWhereItHasGl();
    ok = WindowOpen(1920, 1080, "bindings", WINDOW_HIDDEN);
  }
  static void TearDownTestSuite() {
    if (ok) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no window: " << PlatformError();
    SettingsEffects::SetUp();
    PollInput();
  }
  static void Send(Binding b, bool down) {
    SDL_Event ev{};
    if (b.device == BIND_KEY) {
      static const SDL_Scancode CODES[] = {SDL_SCANCODE_E, SDL_SCANCODE_G, SDL_SCANCODE_SPACE, SDL_SCANCODE_W,
                                           SDL_SCANCODE_LSHIFT, SDL_SCANCODE_R};
      static const Key KEYS[] = {Key::E, Key::G, Key::Space, Key::W, Key::LeftShift, Key::R};
      for (int i = 0; i < 6; i++)
        if ((int)KEYS[i] == b.code) ev.key.keysym.scancode = CODES[i];
      ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    } else {
      ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      const int buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
      ev.button.button = (Uint8)buttons[b.code];
    }
    SDL_PushEvent(&ev);
  }
  // One frame with `hold` down (pressed this frame unless held before) and the record read.
  static Input Frame(std::initializer_list<Binding> down, std::initializer_list<Binding> up = {}) {
    for (Binding b : down) Send(b, true);
    for (Binding b : up) Send(b, false);
    PollInput();
    Input in;
    ReadControls(in);
    return in;
  }
  static bool ok;
};
bool BoundControls::ok = false;

const Binding KEY_E = {BIND_KEY, (int)Key::E}, KEY_G = {BIND_KEY, (int)Key::G}, SPACE = {BIND_KEY, (int)Key::Space};
const Binding KEY_W = {BIND_KEY, (int)Key::W}, SHIFT = {BIND_KEY, (int)Key::LeftShift}, KEY_R = {BIND_KEY, (int)Key::R};
const Binding MMB = {BIND_MOUSE, (int)MouseButton::Middle};

TEST_F(BoundControls, TheRecordFollowsTheBindings) {
  Input in = Frame({KEY_E}, {});
  EXPECT_TRUE(in.grab);
  Frame({}, {KEY_E});
  ASSERT_TRUE(Rebind(ACTION_GRAB, 0, KEY_G));
  in = Frame({KEY_E}, {});
  EXPECT_FALSE(in.grab) << "E is free now";
  Frame({}, {KEY_E});
  in = Frame({KEY_G}, {});
  EXPECT_TRUE(in.grab);
  Frame({}, {KEY_G});

  // The middle button moves to the jump; the beam gets SPACE in exchange.
  ASSERT_TRUE(Rebind(ACTION_JUMP, 0, MMB));
  in = Frame({MMB}, {});
  EXPECT_TRUE(in.jumpPressed);
  EXPECT_TRUE(in.jumpHeld);
  EXPECT_FALSE(in.beam);
  in = Frame({}, {MMB});
  EXPECT_TRUE(in.jumpReleased);
  in = Frame({SPACE}, {});
  EXPECT_TRUE(in.beam);
  EXPECT_FALSE(in.jumpPressed);
  Frame({}, {SPACE});
  in = Frame({KEY_R}, {});
  EXPECT_TRUE(in.beam) << "the beam's first key is still R";
  Frame({}, {KEY_R});
}

// With two keys on one action, letting go of one while the other is down does not let go of
// the action: a leap charged on both is released only by the last key.
TEST_F(BoundControls, ReleasedOnlyWhenTheLastBoundKeyGoesUp) {
  ASSERT_TRUE(Rebind(ACTION_JUMP, 1, KEY_G));
  Input in = Frame({SPACE, KEY_G});
  EXPECT_TRUE(in.jumpPressed);
  for (Binding first : {SPACE, KEY_G}) {
    Binding second = first.code == SPACE.code ? KEY_G : SPACE;
    in = Frame({}, {first});
    EXPECT_TRUE(in.jumpHeld);
    EXPECT_FALSE(in.jumpReleased) << BindingName(first) << " up, " << BindingName(second) << " held";
    in = Frame({}, {second});
    EXPECT_FALSE(in.jumpHeld);
    EXPECT_TRUE(in.jumpReleased) << BindingName(second) << " up last";
    Frame({SPACE, KEY_G});
  }
  Frame({}, {SPACE, KEY_G});
}

TEST_F(BoundControls, SprintHeldOrToggled) {
  Input in = Frame({KEY_W, SHIFT});
  EXPECT_TRUE(in.sprint);
  in = Frame({}, {SHIFT});
  EXPECT_FALSE(in.sprint) << "held: letting go stops it";

  Settings s;
  s.sprintToggle = true;
  Use(s);
  in = Frame({SHIFT});
  EXPECT_TRUE(in.sprint);
  in = Frame({}, {SHIFT});
  EXPECT_TRUE(in.sprint) << "toggled: stays on";
  in = Frame({});
  EXPECT_TRUE(in.sprint);
  in = Frame({SHIFT});
  EXPECT_FALSE(in.sprint) << "a second press ends it";
  Frame({}, {SHIFT});
  in = Frame({SHIFT});
  EXPECT_TRUE(in.sprint);
  Frame({}, {SHIFT});
  in = Frame({}, {KEY_W});
  EXPECT_FALSE(in.sprint) << "stopping ends it";
}

}  // namespace
