// Playing with a virtual controller: sticks, buttons, menus, unplugging, rumble, test mode.
#include "app/app.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "hero/hero.h"
#include "render/render.h"
#include "platform/virtual_pad.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using testpad::VirtualPad;

namespace {


struct PadPlay : ::testing::Test {
  // A hidden window so that pushed keyboard events reach the real input path; the pad
  // tests that need no keyboard run without one too.
  static bool window;
  static void SetUpTestSuite() {
    // SDL ignores controllers while no window of ours has the focus; a hidden one never does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    window = WindowOpen(64, 36, "pad", WINDOW_HIDDEN);
  }
  static void TearDownTestSuite() {
    if (window) WindowClose();
  }
  VirtualPad *pad = nullptr;
  void SetUp() override {
    ASSERT_TRUE(PadInit());
    pad = new VirtualPad();
    PollInput();
    ASSERT_TRUE(PadConnected());
    gTestMode = false;
    gGameState = GameState::Playing;
    gMis = -1;
    gMisEnd = 0;
    gMissions.assign(10, Mission{});
    for (int &s : gStars) s = 0;
    H = HeroInitial();
    camYaw = 0.6f;
    camPitch = -0.22f;
    gShake = 0;
    In = {};
  }
  void TearDown() override {
    delete pad;
    PadShutdown();
    gMissions.clear();
    gTestMode = false;
    gScene[0] = 0;
  }
  // One frame of play input as the loop builds it.
  static Input Sample() {
    PollInput();
    PadBeforeScreens();
    Input in;
    ReadControls(in);
    MergePad(in, DT);
    return in;
  }
  // One whole frame of the loop after sampling.
  static void Step() {
    PollInput();
    FrameStep(DT);
  }
  static void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  }
};
bool PadPlay::window = false;

}  // namespace

TEST(PadShaping, RadialDeadZoneAndResponse) {
  struct Case { Vector2 raw; float inner, outer, power, len; };
  const Case cases[] = {
      {{0.1f, 0.1f}, 0.2f, 0.92f, 1, 0},           // inside the dead zone
      {{0.19f, 0}, 0.2f, 0.92f, 1, 0},
      {{0, -1}, 0.2f, 0.92f, 1, 1},                // full
      {{0.7071f, 0.7071f}, 0.2f, 0.92f, 1, 1},     // full on a round gate
      {{1, 1}, 0.2f, 0.92f, 1, 1},                 // full on a square gate: never longer than 1
      {{0.56f, 0}, 0.2f, 0.92f, 1, 0.5f},          // half way between the zones
      {{0, 0.55f}, 0.15f, 0.95f, 2, 0.25f},        // the look curve: half tilt, quarter speed
  };
  for (const Case &c : cases) {
    Vector2 v = ShapeStick(c.raw, c.inner, c.outer, c.power);
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    EXPECT_NEAR(len, c.len, 1e-4) << c.raw.x << "," << c.raw.y;
    if (len > 0) {
      EXPECT_NEAR(v.x * c.raw.y - v.y * c.raw.x, 0, 1e-5);  // direction kept
    }
  }
}

TEST(PadShaping, TwoDevicesMakeOneControl) {
  using C = PadControl;
  struct Case { C a, b, want; const char *what; };
  const Case cases[] = {
      {{true, true, false}, {false, false, false}, {true, true, false}, "one device presses"},
      {{true, true, false}, {true, true, false}, {true, true, false}, "both press together: one press"},
      {{true, false, false}, {true, true, false}, {true, false, false}, "already held: no second press"},
      {{false, false, true}, {true, false, false}, {true, false, false}, "one lets go, the other holds"},
      {{false, false, true}, {false, false, true}, {false, false, true}, "both let go"},
      {{false, true, true}, {false, false, false}, {false, true, true}, "a tap inside one frame"},
      {{false, false, false}, {false, false, false}, {false, false, false}, "idle"},
  };
  for (const Case &c : cases) {
    for (int swap = 0; swap < 2; swap++) {
      C r = swap ? MergeControl(c.b, c.a) : MergeControl(c.a, c.b);
      EXPECT_EQ(r.down, c.want.down) << c.what;
      EXPECT_EQ(r.pressed, c.want.pressed) << c.what;
      EXPECT_EQ(r.released, c.want.released) << c.what;
    }
  }
}

TEST_F(PadPlay, LeftStickMovesRelativeToTheCameraWithADeadZone) {
  struct Case { float x, y, moveX, moveZ; };
  const Case cases[] = {
      {0.15f, -0.1f, 0, 0},  // resting slightly off centre
      {0, -1, 0, 1},         // pushed up: forward
      {0, 1, 0, -1},
      {1, 0, 1, 0},
      {-0.56f, 0, -0.5f, 0},
  };
  for (const Case &c : cases) {
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    Input in = Sample();
    EXPECT_NEAR(in.moveX, c.moveX, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(in.moveZ, c.moveZ, 1e-3) << c.x << "," << c.y;
  }
  for (float a = 0; a < 6.28f; a += 0.4f) {  // a full stick is a unit move in any direction
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, std::sin(a));
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, std::cos(a));
    EXPECT_NEAR(V3Len(MoveDir(Sample())), 1, 2e-3) << a;
  }
}

TEST_F(PadPlay, RightStickTurnsTheCameraLikeTheMouse) {
  const float yawFull = 0.0028f * LOOK_PIXELS * DT, pitchFull = 0.0024f * LOOK_PIXELS * DT;
  struct Case { float x, y, dYaw, dPitch; };
  const Case cases[] = {
      {1, 0, -yawFull, 0},            // right: the heading turns right (yaw falls, as with the mouse)
      {0, -1, 0, pitchFull},          // up: looks up
      {0.55f, 0, -0.25f * yawFull, 0},  // half tilt turns at a quarter of the speed
      {0.1f, -0.1f, 0, 0},            // inside the dead zone
  };
  for (const Case &c : cases) {
    camYaw = 0.6f;
    camPitch = -0.22f;
    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, c.x);
    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, c.y);
    Sample();
    EXPECT_NEAR(camYaw - 0.6f, c.dYaw, 2e-4) << c.x << "," << c.y;
    EXPECT_NEAR(camPitch + 0.22f, c.dPitch, 2e-4) << c.x << "," << c.y;
  }
  pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, -1);
  for (int i = 0; i < 120; i++) Sample();
  EXPECT_FLOAT_EQ(camPitch, 0.72f);  // the mouse's limits hold
}

// The pad's own sensitivity and invert; the mouse's settings do not reach the stick.
TEST_F(PadPlay, PadLookSettings) {
  const float yawFull = 0.0028f * LOOK_PIXELS * DT, pitchFull = 0.0024f * LOOK_PIXELS * DT;
  struct Case { float sens; bool invert; float dYaw, dPitch; };
  const Case cases[] = {
      {1, false, -yawFull, pitchFull}, {2, false, -2 * yawFull, 2 * pitchFull}, {0.5f, true, -0.5f * yawFull, -0.5f * pitchFull}};
  for (const Case &c : cases) {
    gSettings = Settings{};
    gSettings.padSens = c.sens;
    gSettings.invertPadY = c.invert;
    gSettings.mouseSens = 4;
    gSettings.invertMouseY = true;
    camYaw = 0.6f;
    camPitch = -0.22f;
    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
    pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, -1);
    Sample();
    // A full diagonal is one full tilt: each axis turns at 1/sqrt(2) of its full speed.
    EXPECT_NEAR(camYaw - 0.6f, c.dYaw * 0.7071f, 3e-4) << c.sens;
    EXPECT_NEAR(camPitch + 0.22f, c.dPitch * 0.7071f, 3e-4) << c.sens << c.invert;
  }
  gSettings = Settings{};
  pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
}

TEST_F(PadPlay, EachButtonSetsItsFieldOnTheRightFrames) {
  using Field = std::function<bool(const Input &)>;
  struct Case {
    const char *name;
    std::function<void(VirtualPad &, bool)> hold;
    Field field;
    bool onPress, whileHeld, onRelease;
  };
  auto button = [](SDL_GameControllerButton b) {
    return [b](VirtualPad &p, bool down) { p.Button(b, down); };
  };
  const Case cases[] = {
      {"A jump held", button(SDL_CONTROLLER_BUTTON_A), [](const Input &i) { return i.jumpHeld; }, true, true, false},
      {"A jump pressed", button(SDL_CONTROLLER_BUTTON_A), [](const Input &i) { return i.jumpPressed; }, true, false, false},
      {"A jump released", button(SDL_CONTROLLER_BUTTON_A), [](const Input &i) { return i.jumpReleased; }, false, false, true},
      {"X punch", button(SDL_CONTROLLER_BUTTON_X), [](const Input &i) { return i.punch; }, true, false, false},
      {"Y clap", button(SDL_CONTROLLER_BUTTON_Y), [](const Input &i) { return i.clap; }, true, false, false},
      {"B grab", button(SDL_CONTROLLER_BUTTON_B), [](const Input &i) { return i.grab; }, true, false, false},
      {"D-pad down rip", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), [](const Input &i) { return i.rip; }, true, false, false},
      {"RT beam", [](VirtualPad &p, bool d) { p.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, d ? 1.0f : 0.0f); },
       [](const Input &i) { return i.beam; }, true, true, false},
      {"both bumpers rage",
       [](VirtualPad &p, bool d) {
         p.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, d);
         p.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, d);
       },
       [](const Input &i) { return i.rage; }, true, false, false},
      {"back map", button(SDL_CONTROLLER_BUTTON_BACK), [](const Input &) { return gShowMap; }, true, true, false},
  };
  for (const Case &c : cases) {
    gShowMap = false;
    c.hold(*pad, true);
    EXPECT_EQ(c.field(Sample()), c.onPress) << c.name << " pressed";
    EXPECT_EQ(c.field(Sample()), c.whileHeld) << c.name << " held";
    c.hold(*pad, false);
    gShowMap = false;
    EXPECT_EQ(c.field(Sample()), c.onRelease) << c.name << " released";
    EXPECT_FALSE(c.field(Sample())) << c.name << " idle";
  }
  // One bumper alone is no rage; the second one going down fires it.
  pad->Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_FALSE(Sample().rage);
  EXPECT_FALSE(Sample().rage);
  pad->Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  EXPECT_TRUE(Sample().rage);
  EXPECT_FALSE(Sample().rage);
}

TEST_F(PadPlay, StickClickLatchesTheSprintUntilTheStickRests) {
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  EXPECT_FALSE(Sample().sprint);
  pad->Button(SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
  EXPECT_TRUE(Sample().sprint);
  pad->Button(SDL_CONTROLLER_BUTTON_LEFTSTICK, false);
  for (int i = 0; i < 5; i++) EXPECT_TRUE(Sample().sprint);
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_FALSE(Sample().sprint);
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  EXPECT_FALSE(Sample().sprint);  // walking again until the next click
}

TEST_F(PadPlay, KeyboardAndPadTogetherDoNotDoubleAnything) {
  if (!window) GTEST_SKIP() << "no window for keyboard events: " << PlatformError();
  // SPACE held, then A: still one held jump, and no second take-off.
  Key(SDL_SCANCODE_SPACE, true);
  Input in = Sample();
  EXPECT_TRUE(in.jumpPressed);
  pad->Button(SDL_CONTROLLER_BUTTON_A, true);
  in = Sample();
  EXPECT_TRUE(in.jumpHeld);
  EXPECT_FALSE(in.jumpPressed);
  Key(SDL_SCANCODE_SPACE, false);  // letting one go is no release while the other holds
  in = Sample();
  EXPECT_TRUE(in.jumpHeld);
  EXPECT_FALSE(in.jumpReleased);
  pad->Button(SDL_CONTROLLER_BUTTON_A, false);
  in = Sample();
  EXPECT_FALSE(in.jumpHeld);
  EXPECT_TRUE(in.jumpReleased);

  // E held, then B: the car is not dropped again.
  Key(SDL_SCANCODE_E, true);
  EXPECT_TRUE(Sample().grab);
  pad->Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_FALSE(Sample().grab);
  Key(SDL_SCANCODE_E, false);
  pad->Button(SDL_CONTROLLER_BUTTON_B, false);
  Sample();

  // W and the stick forward: full speed, not double; D and the stick right likewise.
  Key(SDL_SCANCODE_W, true);
  Key(SDL_SCANCODE_D, true);
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
  in = Sample();
  EXPECT_FLOAT_EQ(in.moveZ, 1);
  EXPECT_FLOAT_EQ(in.moveX, 1);
  EXPECT_NEAR(V3Len(MoveDir(in)), 1, 1e-5);
  // R and the trigger: one beam request.
  Key(SDL_SCANCODE_R, true);
  pad->Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  EXPECT_TRUE(Sample().beam);
  Key(SDL_SCANCODE_W, false);
  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_R, false);
  Sample();
}

TEST_F(PadPlay, UnpluggingPausesPlayOnly) {
  struct Case { GameState state; int mis, end; GameState want; };
  const Case cases[] = {
      {GameState::Playing, -1, 0, GameState::Paused},  // free roam: paused
      {GameState::Playing, 3, 0, GameState::Paused},   // a running claim: paused
      {GameState::Playing, 3, 1, GameState::Playing},   // under a claim result nothing is running: left alone
      {GameState::Paused, -1, 0, GameState::Paused},
      {GameState::Title, -1, 0, GameState::Title},
      {GameState::Board, -1, 0, GameState::Board},
  };
  for (const Case &c : cases) {
    if (!pad) pad = new VirtualPad();
    PollInput();
    gGameState = c.state;
    gMis = c.mis;
    gMisEnd = c.end;
    gMisEndT = 0;  // a result still sinking in takes no keys
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
    PollInput();
    delete pad;
    pad = nullptr;
    PollInput();
    PadBeforeScreens();
    ScreenKeys();
    PadAfterScreens();
    EXPECT_EQ(gGameState, c.want) << (int)c.state << " " << c.mis << " " << c.end;
    Input in{};
    MergePad(in, DT);
    EXPECT_EQ(in.moveZ, 0);  // the stick held at the time is let go
  }
}

TEST_F(PadPlay, MenusWorkWithThePadAndAChoosingPressIsUsedUp) {
  // Title: down with the D-pad, up with the stick, A on CAREER opens the board.
  gGameState = GameState::Title;
  gMenuSel = 0;
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Step();
  EXPECT_EQ(gMenuSel, 1);
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -0.8f);
  Step();
  EXPECT_EQ(gMenuSel, 0);
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  pad->Button(SDL_CONTROLLER_BUTTON_A, true);
  Step();
  ASSERT_EQ(gGameState, GameState::Board);
  int sel = gBoardSel;
  Step();  // A still held: it does not start the claim on the board
  EXPECT_EQ(gGameState, GameState::Board);
  pad->Button(SDL_CONTROLLER_BUTTON_A, false);
  // Board: down moves, B goes back to the title.
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Step();
  EXPECT_EQ(gBoardSel, (sel + 1) % 10);
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  pad->Button(SDL_CONTROLLER_BUTTON_B, true);
  Step();
  EXPECT_EQ(gGameState, GameState::Title);
  pad->Button(SDL_CONTROLLER_BUTTON_B, false);
  Step();

  // Play: START pauses; on the pause list B resumes, and A takes the highlighted line.
  gGameState = GameState::Playing;
  pad->Button(SDL_CONTROLLER_BUTTON_START, true);
  Step();
  ASSERT_EQ(gGameState, GameState::Paused);
  EXPECT_TRUE(PadLastUsed());
  pad->Button(SDL_CONTROLLER_BUTTON_START, false);
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Step();
  EXPECT_EQ(gPauseSel, 1);  // RESTART
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  Step();
  EXPECT_EQ(gPauseSel, 0);  // RESUME
  pad->Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  pad->Button(SDL_CONTROLLER_BUTTON_B, true);
  Step();
  EXPECT_EQ(gGameState, GameState::Playing);
  EXPECT_FALSE(H.held >= 0);
  pad->Button(SDL_CONTROLLER_BUTTON_B, false);
  Step();
  PauseGame();
  pad->Button(SDL_CONTROLLER_BUTTON_A, true);
  Step();
  EXPECT_EQ(gGameState, GameState::Playing);
  EXPECT_FALSE(H.charging);  // the A that resumed does not also start a leap
  pad->Button(SDL_CONTROLLER_BUTTON_A, false);
  Step();

  // A claim result: B opens the board.
  gMis = 2;
  gMisEnd = -1;
  gMisEndT = 2;
  pad->Button(SDL_CONTROLLER_BUTTON_B, true);
  Step();
  EXPECT_EQ(gGameState, GameState::Board);
  EXPECT_EQ(gBoardSel, 2);
}

// QUIT is the title's last item; B, the back button, only moves to it so that one press too many
// coming back from the board never ends the game. A on QUIT does.
TEST_F(PadPlay, OnTheTitleBComesToQuitAndAQuits) {
  auto press = [&](SDL_GameControllerButton b) {
    pad->Button(b, true);
    Step();
    pad->Button(b, false);
    Step();
  };
  gGameState = GameState::Title;
  gMenuSel = MENU_CAREER;
  gQuit = false;
  for (int i = 0; i < MENU_ITEMS; i++) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // one more than needed
  EXPECT_EQ(gMenuSel, MENU_QUIT);
  EXPECT_FALSE(gQuit);
  gMenuSel = MENU_CAREER;
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(gMenuSel, MENU_QUIT);
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(gQuit);
  EXPECT_EQ(gGameState, GameState::Title);
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(gQuit);
  gQuit = false;
}

TEST_F(PadPlay, RumbleFollowsTheShakeCappedAndStopsOffPlay) {
  struct Case { GameState state; float shake, hurt, want; };
  const Case cases[] = {
      {GameState::Playing, 0, 0, 0},
      {GameState::Playing, 0.45f, 0, 0},                              // light blows do not rumble
      {GameState::Playing, 0.62f, 0, (0.62f - 0.45f) / 1.2f * RUMBLE_CAP},
      {GameState::Playing, 1.65f, 0, RUMBLE_CAP},
      {GameState::Playing, 2.4f, 0, RUMBLE_CAP},                      // capped
      {GameState::Playing, 0, 1, 0.45f * RUMBLE_CAP},                 // a hit
      {GameState::Paused, 2.4f, 1, 0},                               // paused: still
      {GameState::Title, 2.4f, 0, 0},
  };
  for (const Case &c : cases) {
    gGameState = c.state;
    gShake = c.shake;
    H.hurtT = c.hurt;
    EXPECT_NEAR(RumbleLevel(), c.want, 1e-5) << (int)c.state << " " << c.shake << " " << c.hurt;
  }
  // Through the loop to the motors, and quiet again on the pause screen.
  gGameState = GameState::Playing;
  H.hurtT = 0;
  gShake = 2.4f;
  Step();
  ASSERT_FALSE(pad->rumbles.calls.empty());
  EXPECT_GT(pad->rumbles.calls.back().first, 0);
  EXPECT_LE(pad->rumbles.calls.back().first, (int)((RUMBLE_CAP + 1.0f / 64) * 65535));
  PauseGame();
  Step();
  EXPECT_EQ(pad->rumbles.calls.back().first, 0);
}

TEST_F(PadPlay, TestModeReadsNoPad) {
  gTestMode = true;
  std::snprintf(gScene, sizeof gScene, "tourx");  // a scene whose bot gives no input
  gGameState = GameState::Playing;
  gShake = 2.4f;
  pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -1);
  pad->Axis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
  pad->Button(SDL_CONTROLLER_BUTTON_A, true);
  pad->Button(SDL_CONTROLLER_BUTTON_START, true);
  Step();
  Step();
  EXPECT_EQ(gGameState, GameState::Playing);  // START did not pause
  EXPECT_FLOAT_EQ(camYaw, 0.6f);
  EXPECT_FALSE(H.charging);
  EXPECT_FLOAT_EQ(H.vel.x, 0);
  EXPECT_FLOAT_EQ(H.vel.z, 0);
  EXPECT_TRUE(pad->rumbles.calls.empty());
  delete pad;
  pad = nullptr;
  Step();
  EXPECT_EQ(gGameState, GameState::Playing);  // and unplugging does not pause a scripted run
}

TEST_F(PadPlay, HintsNameTheDeviceLastUsed) {
  if (!window) GTEST_SKIP() << "no window for keyboard events: " << PlatformError();
  for (Car &c : gCars) c.alive = false;
  gMis = -1;  // no hints under a claim's result panel; they are checked outside one
  gMisEnd = 0;
  // The air case drops the tier below what the career's XP earns: left so, the next test to
  // run a frame would see a tier jump (its banner, shake and hold on the controls).
  const int tier = gTier;
  struct Case { const char *what; std::function<void()> setup; const char *keys, *pad; };
  const Case cases[] = {
      {"wall", [] { H.onGround = false; H.clinging = true; }, "SPACE  WALL-LEAP", "A  WALL-LEAP"},
      {"rocket", [] { H.pos = V3(-406, 0, 0); }, "E  RIDE THE ROCKET", "B  RIDE THE ROCKET"},
      {"air", [] { H.onGround = false; gTier = 0; }, "LMB  DIVE-BOMB WHERE YOU AIM", "X  DIVE-BOMB WHERE YOU AIM"},
  };
  char buf[160];
  for (int usePad = 0; usePad < 2; usePad++) {
    if (usePad) {
      pad->Button(SDL_CONTROLLER_BUTTON_Y, true);
      PollInput();
      pad->Button(SDL_CONTROLLER_BUTTON_Y, false);
    } else {
      Key(SDL_SCANCODE_M, true);
      PollInput();
      Key(SDL_SCANCODE_M, false);
    }
    PollInput();
    ASSERT_EQ(PadLastUsed(), usePad == 1);
    for (const Case &c : cases) {
      H = HeroInitial();
      H.onGround = true;
      c.setup();
      ASSERT_TRUE(HudHint(buf, sizeof buf)) << c.what;
      EXPECT_STREQ(buf, usePad ? c.pad : c.keys) << c.what;
    }
    EXPECT_STREQ(ControlsLine(4), usePad ? "X  PUNCH (3 HIT)" : "LMB  PUNCH (3 HIT)");
    gZone = 0;
    H.pos = V3(-350, 0, 0);  // entering Fort Premium
    ASSERT_TRUE(UpdateZone());
    EXPECT_EQ(gBannerSub.substr(0, 2), usePad ? "B " : "E ");
    gMis = 0;
    gMisEnd = 1;
    EXPECT_STREQ(ResultKeys(), usePad ? "A  NEXT CLAIM      X  RETRY      B  CLAIMS BOARD"
                                      : "ENTER  NEXT CLAIM      R  RETRY      ESC  CLAIMS BOARD");
    gMis = -1;
    gMisEnd = 0;
  }
  // A carried car names every button of the throw, rip, drop and slam, within the line's buffer.
  gCars[0] = Car{};
  gCars[0].alive = true;
  gCars[0].kind = KIND_TANK;
  H = HeroInitial();
  H.held = 0;
  H.onGround = false;
  Key(SDL_SCANCODE_M, true);
  PollInput();
  Key(SDL_SCANCODE_M, false);
  PollInput();
  ASSERT_TRUE(HudHint(buf, sizeof buf));
  EXPECT_STREQ(buf, "LMB THROW     F RIP INTO TANK KNUCKLE     E DROP     RMB SLAM IT");
  pad->Button(SDL_CONTROLLER_BUTTON_X, true);
  PollInput();
  ASSERT_TRUE(HudHint(buf, sizeof buf));
  EXPECT_STREQ(buf, "X THROW     D-PAD DOWN RIP INTO TANK KNUCKLE     B DROP     Y SLAM IT");
  gCars[0].alive = false;
  gMis = -1;
  gMisEnd = 0;
  gTier = tier;
}

// SDL times a rumble out only while events are processed: when the frame loop stalls, the
// watchdog stops the motors; a loop that keeps beating is left alone.
TEST_F(PadPlay, AStalledLoopHasItsRumbleStoppedByTheWatchdog) {
  StartWatchdog();
  for (bool stall : {false, true}) {
    SCOPED_TRACE(stall ? "stalled" : "beating");
    pad->rumbles.calls.clear();
    PadRumble(0.8f, 0.4f);
    ASSERT_EQ(pad->rumbles.calls.size(), 1u);
    for (int i = 0; i < 8; i++) {  // 0.4 s with no events processed
      if (!stall) Heartbeat();
      SDL_Delay(50);
    }
    if (stall) {
      ASSERT_EQ(pad->rumbles.calls.size(), 2u);
      EXPECT_EQ(pad->rumbles.calls[1], std::make_pair(0, 0));
    } else {
      EXPECT_EQ(pad->rumbles.calls.size(), 1u);
    }
    Heartbeat();
    PadRumble(0, 0);
  }
  StopWatchdog();
}
