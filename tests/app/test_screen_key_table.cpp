// The keys of the four screens, driven through the window system's event queue so the real
// event pump, ScreenKeys and the play input run exactly as in the game.
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int ANY = -99;  // expectation not checked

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

// A claim running (or ended) when the keys arrive.
struct Claim {
  int mis = -1;       // claim started before the keys; -1 free roam
  int end = 0;        // its result: 1 paid, -1 denied, 0 still running
  float endT = 0;     // seconds the result has been showing
  int starred = -1;   // a claim given one star, which opens the one after it
};

struct Row {
  const char *name;
  int state;                           // screen the row starts on (GameState)
  int menuSel, boardSel;               // selections before the keys
  std::vector<std::vector<Ev>> frames; // events queued before each frame
  int wantState, wantMenuSel, wantBoardSel; // wantState: GameState
  bool pinkFlips;                      // H.pink changed once (false: unchanged)
  bool wantMap;
  Claim claim = {};
  int wantMis = ANY;
  bool wantQuit = false;               // the game is told to end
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
    gTestMode = false;  // keys are only read outside scripted runs
    savePath = gSavePath;
    tmpSave = ::testing::TempDir() + "key_table_save.txt";
    gSavePath = tmpSave.c_str();  // a claim paid here must not touch a real save
    GenMissions();
    ResetGame();
  }
  void TearDown() override {
    if (!ok) return;
    std::remove(tmpSave.c_str());
    gSavePath = savePath;
    gMis = -1;
    gMisEnd = 0;
    gGameState = GameState::Title;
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
    for (int &s : gStars) s = 0;
    if (r.claim.starred >= 0) gStars[r.claim.starred] = 1;
    gMis = -1;
    gMisEnd = 0;
    if (r.claim.mis >= 0) {
      StartMission(r.claim.mis);
      ASSERT_EQ(gMis, r.claim.mis);
      gMisEnd = r.claim.end;
      gMisEndT = r.claim.endT;
    }
    gGameState = (GameState)r.state;
    gStateT = 5;
    gMenuSel = r.menuSel;
    gBoardSel = r.boardSel;
    gQuit = false;
    bool pink = H.pink;
    for (const auto &frame : r.frames) {
      for (const Ev &e : frame) Queue(e);
      PollInput();
      FrameStep(DT);
    }
    EXPECT_EQ((int)gGameState, r.wantState);
    if (r.wantMenuSel != ANY) {
      EXPECT_EQ(gMenuSel, r.wantMenuSel);
    }
    if (r.wantBoardSel != ANY) {
      EXPECT_EQ(gBoardSel, r.wantBoardSel);
    }
    EXPECT_EQ(H.pink, r.pinkFlips ? !pink : pink);
    EXPECT_EQ(gShowMap, r.wantMap);
    if (r.wantMis != ANY) {
      EXPECT_EQ(gMis, r.wantMis);
    }
    EXPECT_EQ(gQuit, r.wantQuit);
    gQuit = false;
  }
  static bool ok;
  const char *savePath = nullptr;
  std::string tmpSave;
};
bool ScreenKeyTable::ok = false;

}  // namespace

TEST_F(ScreenKeyTable, KeysOfEachScreen) {
  const float item0 = MENU_Y0, item1 = MENU_Y0 + MENU_DY;  // title menu rows (centre y)
  const float itemQuit = MENU_Y0 + MENU_DY * MENU_QUIT;
  const Row rows[] = {
      // P flips the suit once per press on every screen, held or not.
      {"P while playing", 1, 0, 0, {{Down(Key::P)}, {}, {Up(Key::P)}}, 1, ANY, ANY, true, false},
      {"P on the title", 0, 0, 0, {{Down(Key::P)}, {Up(Key::P)}}, 0, 0, ANY, true, false},
      {"P while paused", 2, 0, 0, {{Down(Key::P)}, {Up(Key::P)}}, 2, ANY, ANY, true, false},
      {"P twice while playing", 1, 0, 0, {{Down(Key::P)}, {Up(Key::P)}, {Down(Key::P)}}, 1, ANY, ANY, false,
       false},

      // Title: a click away from both items does nothing; ENTER takes the highlighted item.
      {"title click away from the items", 0, 1, 0, {{MoveTo(960, 600), ClickAt(960, 600)}}, 0, 1, ANY, false,
       false},
      {"title click beside an item", 0, 0, 0, {{MoveTo(1300, item1), ClickAt(1300, item1)}}, 0, 0, ANY, false,
       false},
      {"title ENTER away from the items, CAREER", 0, 0, 0, {{Down(Key::Enter)}}, 3, ANY, ANY, false, false},
      {"title ENTER away from the items, FREE ROAM", 0, 1, 0, {{Down(Key::Enter)}}, 1, ANY, ANY, false, false},
      // Over an item a moving mouse selects and a click activates the item under it ...
      {"title moving click on FREE ROAM", 0, 0, 0, {{MoveTo(960, item1 + 30), ClickAt(960, item1 + 30)}}, 1,
       1, ANY, false, false},
      // ... but a resting mouse activates the current selection, here moved back up with W.
      {"title resting click takes the selection", 0, 0, 0,
       {{MoveTo(700, item1)}, {Down(Key::W)}, {ClickAt(700, item1)}}, 3, 0, ANY, false, false},
      {"title moving click on CAREER", 0, 1, 0, {{MoveTo(700, item0 - 30), ClickAt(700, item0 - 30)}}, 3, 0,
       ANY, false, false},
      {"title down arrow then ENTER", 0, 0, 0, {{Down(Key::Down)}, {Down(Key::Enter)}}, 1, 1, ANY, false, false},

      // QUIT, the last item, ends the game; so does ESC on the title, whatever is highlighted.
      {"title ENTER on QUIT", 0, MENU_QUIT, 0, {{Down(Key::Enter)}}, 0, ANY, ANY, false, false, {}, ANY, true},
      {"title ESC", 0, MENU_CAREER, 0, {{Down(Key::Escape)}}, 0, ANY, ANY, false, false, {}, ANY, true},
      {"title moving click on QUIT", 0, 0, 0, {{MoveTo(960, itemQuit - 30), ClickAt(960, itemQuit - 30)}}, 0,
       MENU_QUIT, ANY, false, false, {}, ANY, true},
      {"title down arrow stops at QUIT", 0, MENU_OPTIONS, 0,
       {{Down(Key::Down)}, {Up(Key::Down)}, {Down(Key::Down)}}, 0, MENU_QUIT, ANY, false, false},
      {"title click just below QUIT", 0, MENU_QUIT, 0, {{MoveTo(960, itemQuit + 45), ClickAt(960, itemQuit + 45)}},
       0, MENU_QUIT, ANY, false, false},
      // The ESC that leaves the board for the title does not go on to quit.
      {"ESC on the board", 3, 0, 2, {{Down(Key::Escape)}, {}}, 0, ANY, ANY, false, false},

      // TAB shows the map only while playing.
      {"TAB on the title", 0, 0, 0, {{Down(Key::Tab)}, {}}, 0, 0, ANY, false, false},
      {"TAB on the board", 3, 0, 2, {{Down(Key::Tab)}, {}}, 3, ANY, 2, false, false},
      {"TAB while paused", 2, 0, 0, {{Down(Key::Tab)}}, 2, ANY, ANY, false, false},
      {"TAB held while playing", 1, 0, 0, {{Down(Key::Tab)}, {}}, 1, ANY, ANY, false, true},

      // A claim's result takes no keys for its first 1.6 s; then ESC opens the board on the
      // next claim after a payout, on the same one after a denial.
      {"ESC early on a paid result", 1, 0, 0, {{Down(Key::Escape)}}, 1, ANY, ANY, false, false, {4, 1, 1.0f}, 4},
      {"ESC just before 1.6 s", 1, 0, 0, {{Down(Key::Escape)}}, 1, ANY, ANY, false, false, {4, 1, 1.58f}, 4},
      {"ENTER and R early on a result", 1, 0, 0, {{Down(Key::Enter), Down(Key::R)}}, 1, ANY, ANY, false, false,
       {4, -1, 0.5f}, 4},
      {"ESC late on a paid result", 1, 0, 0, {{Down(Key::Escape)}}, 3, ANY, 5, false, false, {4, 1, 1.7f}},
      {"ESC late on a denied result", 1, 0, 0, {{Down(Key::Escape)}}, 3, ANY, 4, false, false, {4, -1, 3.0f}},
      {"ESC in a running claim pauses", 1, 0, 0, {{Down(Key::Escape)}}, 2, ANY, ANY, false, false, {4, 0, 0}, 4},
      {"P early on a result still flips", 1, 0, 0, {{Down(Key::P)}}, 1, ANY, ANY, true, false, {4, 1, 0.2f}, 4},

      // Board rows: a click on a closed claim only selects it; on an open one it starts it.
      {"click on a closed claim's row", 3, 0, 0, {{MoveTo(400, 250 + 66 * 3), ClickAt(400, 250 + 66 * 3)}}, 3,
       ANY, 3, false, false, {}, -1},
      {"click on the closed row with the mouse resting", 3, 0, 0,
       {{MoveTo(400, 250 + 66 * 3)}, {ClickAt(400, 250 + 66 * 3)}}, 3, ANY, 3, false, false, {}, -1},
      {"ENTER on a closed claim", 3, 0, 3, {{Down(Key::Enter)}}, 3, ANY, 3, false, false, {}, -1},
      {"click on an open claim's row", 3, 0, 0, {{MoveTo(400, 250 + 66 * 3), ClickAt(400, 250 + 66 * 3)}}, 1,
       ANY, ANY, false, false, {-1, 0, 0, 2}, 3},
      {"click beside the rows", 3, 0, 1, {{MoveTo(850, 250 + 66 * 3), ClickAt(850, 250 + 66 * 3)}}, 3, ANY, 1,
       false, false, {}, -1},
  };
  for (const Row &r : rows) Run(r);
}
