// The keys of the four screens, driven through the window system's event queue so the real
// event pump, ScreenKeys and the play input run exactly as in the game.
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "world/world.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kAny = -99;  // expectation not checked

// One queued device event; positions are in the 1920x1080 virtual screen.
struct Ev {
  enum Kind { KeyDown, KeyUp, Move, Click } kind;
  Key key;
  float x, y;
};
Ev Down(Key k) { return {Ev::KeyDown, k, 0, 0}; }
Ev Up(Key k) { return {Ev::KeyUp, k, 0, 0}; }
Ev MoveTo(float x, float y) { return {Ev::Move, Key::Count, x, y}; }
Ev ClickAt(float x, float y) { return {Ev::Click, Key::Count, x, y}; }

struct Row {
  const char *name;
  int state;                           // screen the row starts on
  int menuSel, boardSel;               // selections before the keys
  std::vector<std::vector<Ev>> frames; // events queued before each frame
  int wantState, wantMenuSel, wantBoardSel;
  bool pinkFlips;                      // H.pink changed once (false: unchanged)
  bool wantMap;
};

class ScreenKeyTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Not 1920x1080, so the mapping to the virtual screen is part of what runs.
    ok = WindowOpen(960, 600, "keys", WINDOW_HIDDEN);
    if (!ok) std::fprintf(stderr, "no window: %s\n", PlatformError());
  }
  static void TearDownTestSuite() {
    if (ok) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no window: " << PlatformError();
    gTestMode = false;
    gMissions.assign(10, Mission{});
    for (int &s : gStars) s = 0;
    ResetGame();
  }
  void TearDown() override {
    gMissions.clear();
    gMis = -1;
    gMisEnd = 0;
    gGameState = 0;
  }

  // Window pixels of a virtual-screen point (the inverse of MouseVirtual).
  static void ToWindow(float x, float y, float *wx, float *wy) {
    float w = (float)WindowWidth(), h = (float)WindowHeight();
    float s = std::fmin(w / 1920.0f, h / 1080.0f);
    *wx = (w - 1920.0f * s) / 2 + x * s;
    *wy = (h - 1080.0f * s) / 2 + y * s;
  }

  void Queue(const Ev &e) {
    float wx, wy;
    switch (e.kind) {
      case Ev::KeyDown: ASSERT_TRUE(PushKeyEvent(e.key, true)); break;
      case Ev::KeyUp: ASSERT_TRUE(PushKeyEvent(e.key, false)); break;
      case Ev::Move: {
        ToWindow(e.x, e.y, &wx, &wy);
        Vector2 at = MousePosition();
        ASSERT_TRUE(PushMouseMotionEvent(wx, wy, wx - at.x, wy - at.y));
        break;
      }
      case Ev::Click:
        ToWindow(e.x, e.y, &wx, &wy);
        ASSERT_TRUE(PushMouseButtonEvent(MouseButton::Left, true, wx, wy));
        break;
    }
  }

  // Everything up, and the pointer parked in a corner away from every menu item and row.
  void Settle() {
    for (int k = 0; k < (int)Key::Count; k++)
      if (KeyDown((Key)k)) PushKeyEvent((Key)k, false);
    for (int b = 0; b < (int)MouseButton::Count; b++)
      if (MouseDown((MouseButton)b)) PushMouseButtonEvent((MouseButton)b, false, 0, 0);
    float wx, wy;
    ToWindow(1800, 60, &wx, &wy);
    PushMouseMotionEvent(wx, wy, 0, 0);
    PollInput();
    PollInput();  // a clean frame: nothing pressed, no motion
  }

  void Run(const Row &r) {
    SCOPED_TRACE(r.name);
    Settle();
    gGameState = r.state;
    gStateT = 5;
    gMenuSel = r.menuSel;
    gBoardSel = r.boardSel;
    bool pink = H.pink;
    for (const auto &frame : r.frames) {
      for (const Ev &e : frame) Queue(e);
      PollInput();
      FrameStep(1.0f / 60);
    }
    EXPECT_EQ(gGameState, r.wantState);
    if (r.wantMenuSel != kAny) {
      EXPECT_EQ(gMenuSel, r.wantMenuSel);
    }
    if (r.wantBoardSel != kAny) {
      EXPECT_EQ(gBoardSel, r.wantBoardSel);
    }
    EXPECT_EQ(H.pink, r.pinkFlips ? !pink : pink);
    EXPECT_EQ(gShowMap, r.wantMap);
  }
  static bool ok;
};
bool ScreenKeyTable::ok = false;

}  // namespace

TEST_F(ScreenKeyTable, KeysOfEachScreen) {
  const float item0 = 840, item1 = 936;  // title menu rows (centre y)
  const Row rows[] = {
      // P flips the suit once per press on every screen, held or not.
      {"P while playing", 1, 0, 0, {{Down(Key::P)}, {}, {Up(Key::P)}}, 1, kAny, kAny, true, false},
      {"P on the title", 0, 0, 0, {{Down(Key::P)}, {Up(Key::P)}}, 0, 0, kAny, true, false},
      {"P while paused", 2, 0, 0, {{Down(Key::P)}, {Up(Key::P)}}, 2, kAny, kAny, true, false},
      {"P twice while playing", 1, 0, 0, {{Down(Key::P)}, {Up(Key::P)}, {Down(Key::P)}}, 1, kAny, kAny, false,
       false},

      // Title: a click away from both items does nothing; ENTER takes the highlighted item.
      {"title click away from the items", 0, 1, 0, {{MoveTo(960, 600), ClickAt(960, 600)}}, 0, 1, kAny, false,
       false},
      {"title click beside an item", 0, 0, 0, {{MoveTo(1300, item1), ClickAt(1300, item1)}}, 0, 0, kAny, false,
       false},
      {"title ENTER away from the items, CAREER", 0, 0, 0, {{Down(Key::Enter)}}, 3, kAny, kAny, false, false},
      {"title ENTER away from the items, FREE ROAM", 0, 1, 0, {{Down(Key::Enter)}}, 1, kAny, kAny, false, false},
      // Over an item a moving mouse selects and a click activates the item under it ...
      {"title moving click on FREE ROAM", 0, 0, 0, {{MoveTo(960, item1 + 30), ClickAt(960, item1 + 30)}}, 1,
       1, kAny, false, false},
      // ... but a resting mouse activates the current selection, here moved back up with W.
      {"title resting click takes the selection", 0, 0, 0,
       {{MoveTo(700, item1)}, {Down(Key::W)}, {ClickAt(700, item1)}}, 3, 0, kAny, false, false},
      {"title moving click on CAREER", 0, 1, 0, {{MoveTo(700, item0 - 30), ClickAt(700, item0 - 30)}}, 3, 0,
       kAny, false, false},
      {"title down arrow then ENTER", 0, 0, 0, {{Down(Key::Down)}, {Down(Key::Enter)}}, 1, 1, kAny, false, false},

      // TAB shows the map only while playing.
      {"TAB on the title", 0, 0, 0, {{Down(Key::Tab)}, {}}, 0, 0, kAny, false, false},
      {"TAB on the board", 3, 0, 2, {{Down(Key::Tab)}, {}}, 3, kAny, 2, false, false},
      {"TAB while paused", 2, 0, 0, {{Down(Key::Tab)}}, 2, kAny, kAny, false, false},
      {"TAB held while playing", 1, 0, 0, {{Down(Key::Tab)}, {}}, 1, kAny, kAny, false, true},
  };
  for (const Row &r : rows) Run(r);
}
