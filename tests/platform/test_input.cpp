// Device events queued through the window system reach the per-frame key and mouse state.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/platform.h"

namespace {

class QueuedInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ok = WindowOpen(320, 180, "input", WINDOW_HIDDEN);
    if (!ok) std::fprintf(stderr, "no window: %s\n", PlatformError());
  }
  static void TearDownTestSuite() {
    if (ok) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no window: " << PlatformError();
    PollInput();  // drain anything the window system queued on its own
  }
  static bool ok;
};
bool QueuedInput::ok = false;

}  // namespace

TEST(QueuedInputNoWindow, RefusedWithoutAWindow) {
  if (WindowIsOpen()) GTEST_SKIP();
  EXPECT_FALSE(PushKeyEvent(Key::P, true));
  EXPECT_FALSE(PushMouseButtonEvent(MouseButton::Left, true, 0, 0));
  EXPECT_FALSE(PushMouseMotionEvent(1, 1, 1, 1));
}

// Pressed and released last exactly one poll; held stays until the key goes up. Every key the
// game names travels, including the ones outside the letter range.
TEST_F(QueuedInput, KeysPressHoldAndRelease) {
  const Key keys[] = {Key::P, Key::Escape, Key::Enter, Key::Tab, Key::Up, Key::F11, Key::LeftShift, Key::Num0};
  for (Key k : keys) {
    ASSERT_TRUE(PushKeyEvent(k, true));
    PollInput();
    EXPECT_TRUE(KeyPressed(k)) << (int)k;
    EXPECT_TRUE(KeyDown(k));
    PollInput();
    EXPECT_FALSE(KeyPressed(k)) << (int)k;
    EXPECT_TRUE(KeyDown(k));
    ASSERT_TRUE(PushKeyEvent(k, false));
    PollInput();
    EXPECT_TRUE(KeyReleased(k)) << (int)k;
    EXPECT_FALSE(KeyDown(k));
  }
  // A second key-down while held (no key-up in between) is not a new press.
  PushKeyEvent(Key::M, true);
  PollInput();
  PushKeyEvent(Key::M, true);
  PollInput();
  EXPECT_FALSE(KeyPressed(Key::M));
  PushKeyEvent(Key::M, false);
  PollInput();
}

TEST_F(QueuedInput, MouseButtonsAndMotion) {
  ASSERT_TRUE(PushMouseMotionEvent(100, 50, 7, -3));
  ASSERT_TRUE(PushMouseMotionEvent(110, 40, 10, -10));
  ASSERT_TRUE(PushMouseButtonEvent(MouseButton::Right, true, 110, 40));
  PollInput();
  EXPECT_EQ(MousePosition().x, 110);
  EXPECT_EQ(MousePosition().y, 40);
  EXPECT_EQ(MouseDelta().x, 17);  // motion of one frame adds up
  EXPECT_EQ(MouseDelta().y, -13);
  EXPECT_TRUE(MousePressed(MouseButton::Right));
  EXPECT_FALSE(MousePressed(MouseButton::Left));
  PollInput();
  EXPECT_EQ(MouseDelta().x, 0);
  EXPECT_TRUE(MouseDown(MouseButton::Right));
  EXPECT_FALSE(MousePressed(MouseButton::Right));
  PushMouseButtonEvent(MouseButton::Right, false, 110, 40);
  PollInput();
  EXPECT_TRUE(MouseReleased(MouseButton::Right));
  EXPECT_FALSE(MouseDown(MouseButton::Right));
}

// The presses of one poll keep their order; KeyPressOnly shows one at a time, and a mouse press
// belongs to the first only, so a menu that walks the presses acts on the click once.
TEST_F(QueuedInput, PressesOfOnePollAreKeptInOrder) {
  PushKeyEvent(Key::S, true);
  PushKeyEvent(Key::S, false);
  PushKeyEvent(Key::S, true);
  PushKeyEvent(Key::Enter, true);
  PushMouseButtonEvent(MouseButton::Left, true, 10, 10);
  PollInput();
  ASSERT_EQ(KeyPressCount(), 3);
  const Key order[] = {Key::S, Key::S, Key::Enter};
  for (int i = 0; i < 3; i++) {
    KeyPressOnly(i);
    EXPECT_EQ(KeyPressed(Key::S), order[i] == Key::S) << "press " << i;
    EXPECT_EQ(KeyPressed(Key::Enter), order[i] == Key::Enter) << "press " << i;
    EXPECT_EQ(MousePressed(MouseButton::Left), i == 0) << "press " << i;
  }
  KeyPressOnly(-1);
  EXPECT_TRUE(KeyPressed(Key::S));
  EXPECT_TRUE(KeyPressed(Key::Enter));
  EXPECT_TRUE(MousePressed(MouseButton::Left));
  PushKeyEvent(Key::S, false);
  PushKeyEvent(Key::Enter, false);
  PushMouseButtonEvent(MouseButton::Left, false, 10, 10);
  PollInput();
  EXPECT_EQ(KeyPressCount(), 0);  // releases are not presses
}
