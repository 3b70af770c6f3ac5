// Controllers through SDL's virtual joysticks, sampled without a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/platform.h"
#include "platform/virtual_pad.h"

using testpad::VirtualPad;

namespace {

// Each test starts with controllers initialised and one poll already done, so events waiting from
// before do not count. TearDown drops the key bindings as well, because a test that stops at a
// failed ASSERT never reaches its own clean-up.
class Pads : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, but TearDown still runs.
    ASSERT_TRUE(PadInit()) << SDL_GetError();
    PollInput();
  }
  void TearDown() override {
    PadBindKeys(nullptr, 0);
    PadShutdown();
  }
  static void Frame() { PollInput(); }
};

// The field order matters: the braces in the tests read down, pressed, released.
struct Edges { bool down, pressed, released; };
Edges Read(PadButton b) { return {PadDown(b), PadPressed(b), PadReleased(b)}; }
void ExpectEdges(PadButton b, Edges want, const char *when) {
  Edges e = Read(b);
  EXPECT_EQ(e.down, want.down) << when;
  EXPECT_EQ(e.pressed, want.pressed) << when;
  EXPECT_EQ(e.released, want.released) << when;
}

}  // namespace

// Without a controller every question has a quiet answer: buttons up, stick at 0, no pad last
// used. Loss is an edge like a button's, so a second poll clears it.
TEST_F(Pads, IdleWithoutAControllerAndFoundWhenPluggedIn) {
  EXPECT_FALSE(PadConnected());
  EXPECT_FALSE(PadDown(PadButton::A));
  EXPECT_EQ(PadStickRaw(PadStick::Left).x, 0);
  EXPECT_FALSE(PadLastUsed());
  {
    VirtualPad pad;
    Frame();
    EXPECT_TRUE(PadConnected());
    EXPECT_STREQ(PadName(), "test pad");
    pad.Unplug();
    Frame();
    EXPECT_FALSE(PadConnected());
    EXPECT_TRUE(PadLost());
    Frame();
    EXPECT_FALSE(PadLost());  // one frame only
  }
}

TEST_F(Pads, ControllersPresentAtStartAreOpenedOnce) {
  // SetUp has already initialised, so shut down first; the pad must exist before PadInit for this
  // case. SDL also announces devices present at start as added, and the count of 1 shows that the
  // announcement does not open the pad twice.
  PadShutdown();
  VirtualPad pad;
  ASSERT_TRUE(PadInit());
  Frame();
  Frame();
  EXPECT_EQ(PadCount(), 1);
}

TEST_F(Pads, EveryButtonReportsItsEdgesOnTheRightFrames) {
  VirtualPad pad;
  Frame();
  struct Case { SDL_GameControllerButton sdl; PadButton b; };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::A},
      {SDL_CONTROLLER_BUTTON_B, PadButton::B},
      {SDL_CONTROLLER_BUTTON_X, PadButton::X},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
      {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
  };
  // Four polls per button walk the whole cycle, and the last one shows that the release edge does
  // not linger.
  for (const Case &c : cases) {
    SCOPED_TRACE((int)c.b);
    pad.Button(c.sdl, true);
    Frame();
    ExpectEdges(c.b, {true, true, false}, "pressed");
    Frame();
    ExpectEdges(c.b, {true, false, false}, "held");
    pad.Button(c.sdl, false);
    Frame();
    ExpectEdges(c.b, {false, false, true}, "released");
    Frame();
    ExpectEdges(c.b, {false, false, false}, "idle");
  }
  // A tap inside one frame is still one press and one release.
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  // Pumping lets SDL queue the press before the release overwrites the state. The single poll then
  // finds both edges while the button ends up.
  SDL_PumpEvents();
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Frame();
  ExpectEdges(PadButton::A, {false, true, true}, "tap");
}

TEST_F(Pads, TriggersAndStickDirectionsActAsButtonsWithHysteresis) {
  VirtualPad pad;
  Frame();
  struct Step { float v; bool down; };
  // Pressing and releasing have different thresholds. 0.4 is up on the way in but still down after
  // 0.6; 0.25 lets go, and 0.45 is then not enough to press again. So the press point lies above
  // 0.45 and at most 0.6, the release point from 0.25 up to below 0.4.
  const Step steps[] = {{0.4f, false}, {0.6f, true}, {0.4f, true}, {0.25f, false}, {0.45f, false}, {1.0f, true}};
  // The sign picks the direction on a shared axis; SDL's Y axis grows downward, so up is -1.
  struct Axis { SDL_GameControllerAxis a; float sign; PadButton b; };
  const Axis axes[] = {
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, PadButton::RightTrigger},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, PadButton::LeftTrigger},
      {SDL_CONTROLLER_AXIS_LEFTY, -1, PadButton::LeftStickUp},
      {SDL_CONTROLLER_AXIS_LEFTY, 1, PadButton::LeftStickDown},
      {SDL_CONTROLLER_AXIS_LEFTX, -1, PadButton::LeftStickLeft},
      {SDL_CONTROLLER_AXIS_LEFTX, 1, PadButton::LeftStickRight},
  };
  for (const Axis &a : axes) {
    SCOPED_TRACE((int)a.b);
    bool was = false;
    for (const Step &s : steps) {
      pad.Axis(a.a, a.sign * s.v);
      Frame();
      EXPECT_EQ(PadDown(a.b), s.down) << s.v;
      EXPECT_EQ(PadPressed(a.b), s.down && !was) << s.v;
      EXPECT_EQ(PadReleased(a.b), !s.down && was) << s.v;
      was = s.down;
    }
    // The last step leaves the button down, so centre the axis before the next row, which may use
    // the same one the other way.
    pad.Axis(a.a, 0);
    Frame();
  }
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -1);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.5f);
  Frame();
  Vector2 s = PadStickRaw(PadStick::Left);
  EXPECT_FLOAT_EQ(s.x, -1);
  // SDL axes are 16-bit integers, so 0.5 comes back only nearly exact, while -1 is exact.
  EXPECT_NEAR(s.y, 0.5f, 1e-4);
}

TEST_F(Pads, TheFirstControllerDrivesAndTheNextTakesOverWhenItLeaves) {
  VirtualPad first;
  // A poll after each pad settles which was found first.
  Frame();
  VirtualPad second;
  Frame();
  ASSERT_EQ(PadCount(), 2);
  // The second pad is pressed first, so neither order of pressing nor mere activity may change who
  // drives.
  second.Button(SDL_CONTROLLER_BUTTON_B, true);
  first.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_TRUE(PadDown(PadButton::A));
  EXPECT_FALSE(PadDown(PadButton::B));  // the second one is not read
  first.Unplug();
  Frame();
  EXPECT_TRUE(PadLost());
  EXPECT_FALSE(PadDown(PadButton::A));
  EXPECT_TRUE(PadReleased(PadButton::A));  // what the lost pad held is let go
  EXPECT_TRUE(PadConnected());
  // B has been held on the second pad since before it took over; letting go and pressing again
  // gives a fresh edge to check.
  second.Button(SDL_CONTROLLER_BUTTON_B, false);
  Frame();
  second.Button(SDL_CONTROLLER_BUTTON_B, true);
  Frame();
  EXPECT_TRUE(PadPressed(PadButton::B));
  // Losing a controller that does not drive is no loss.
  VirtualPad third;
  Frame();
  third.Unplug();
  Frame();
  EXPECT_FALSE(PadLost());
}

TEST_F(Pads, SwallowedButtonsStayUpUntilReleased) {
  VirtualPad pad;
  Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  ASSERT_TRUE(PadPressed(PadButton::A));
  // Works at once, without a poll, and hides the button until it has physically gone up. The
  // release edge is hidden too, so code acting on releases sees nothing either.
  PadSwallow();
  ExpectEdges(PadButton::A, {false, false, false}, "swallowed now");
  Frame();
  ExpectEdges(PadButton::A, {false, false, false}, "still held");
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Frame();
  ExpectEdges(PadButton::A, {false, false, false}, "its release is swallowed too");
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  ExpectEdges(PadButton::A, {true, true, false}, "a new press counts");
}

TEST_F(Pads, BoundButtonsCountAsKeyPressesOnly) {
  VirtualPad pad;
  Frame();
  const PadKeyBind binds[] = {{PadButton::A, Key::Enter}, {PadButton::DpadDown, Key::Down}};
  PadBindKeys(binds, 2);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_TRUE(KeyPressed(Key::Enter));
  // A binding supplies the press edge only, so code that reads held keys does not see the pad.
  EXPECT_FALSE(KeyDown(Key::Enter));
  EXPECT_FALSE(KeyPressed(Key::Down));
  Frame();
  EXPECT_FALSE(KeyPressed(Key::Enter));  // held is not pressed again
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Frame();
  // An empty table removes the bindings; the same button then no longer yields Enter.
  PadBindKeys(nullptr, 0);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_FALSE(KeyPressed(Key::Enter));
}

TEST_F(Pads, TheLastDeviceTouchedFollowsThePlayer) {
  VirtualPad pad;
  Frame();
  EXPECT_FALSE(PadLastUsed());
  pad.Button(SDL_CONTROLLER_BUTTON_X, true);
  Frame();
  EXPECT_TRUE(PadLastUsed());
  // Raw SDL events are pushed because PushKeyEvent and its mouse counterparts refuse to work
  // without a window.
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 1;  // a twitch of the sensor is not the player
  SDL_PushEvent(&e);
  Frame();
  EXPECT_TRUE(PadLastUsed());
  // SDL_Event is a union, so clear it or the motion fields would be read as key fields.
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_FALSE(PadLastUsed());
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.3f);  // a stick inside its dead zone does not count
  Frame();
  EXPECT_FALSE(PadLastUsed());
  pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.9f);
  Frame();
  EXPECT_TRUE(PadLastUsed());
  pad.Unplug();
  Frame();
  EXPECT_FALSE(PadLastUsed());
}

TEST_F(Pads, RumbleIsSentOnChangeRefreshedAndStopped) {
  VirtualPad pad;
  Frame();
  ASSERT_TRUE(PadCanRumble());
  PadRumble(0, 0);
  EXPECT_TRUE(pad.rumbles.calls.empty());  // quiet stays quiet without messages
  // Strengths from 0 to 1 map onto 0 to 65535: 0.5 gives about 32767 and 0.25 about 16383. The
  // message goes out within the call, not at the next poll.
  PadRumble(0.5f, 0.25f);
  ASSERT_EQ(pad.rumbles.calls.size(), 1u);
  EXPECT_NEAR(pad.rumbles.calls[0].first, 32767, 2);
  EXPECT_NEAR(pad.rumbles.calls[0].second, 16383, 2);
  PadRumble(0.5f, 0.25f);
  PadRumble(0.505f, 0.25f);  // the same step
  EXPECT_EQ(pad.rumbles.calls.size(), 1u);
  PadRumble(3, -1);          // clamped to the motors' range
  ASSERT_EQ(pad.rumbles.calls.size(), 2u);
  EXPECT_EQ(pad.rumbles.calls[1].first, 65535);
  EXPECT_EQ(pad.rumbles.calls[1].second, 0);
  // Refreshed while wanted, the motors keep going; once the calls stop they go quiet alone.
  for (int i = 0; i < 4; i++) {
    SDL_Delay(110);
    PadRumble(1, 0);
    Frame();
  }
  EXPECT_EQ(pad.rumbles.calls.size(), 2u);
  // With no PadRumble in this time the strength runs out, and the recorded third call is the stop.
  SDL_Delay(300);
  Frame();
  ASSERT_EQ(pad.rumbles.calls.size(), 3u);
  EXPECT_EQ(pad.rumbles.calls[2].first, 0);
  PadRumble(0.5f, 0);
  PadRumble(0, 0);  // asked to stop: stops at once
  // The start is call 3 and the stop call 4, with no poll between them.
  ASSERT_EQ(pad.rumbles.calls.size(), 5u);
  EXPECT_EQ(pad.rumbles.calls[4].first, 0);

  // Plugged in before the other leaves, so it takes over as a pad that cannot rumble.
  VirtualPad still(false);
  pad.Unplug();
  Frame();
  ASSERT_TRUE(PadConnected());
  EXPECT_FALSE(PadCanRumble());
  PadRumble(1, 1);  // nothing to do, nothing breaks
}
