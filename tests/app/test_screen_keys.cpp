// The career's keys and mouse as a player uses them: title -> board -> claim -> result -> next claim,
// the 1.6 s lock on the result, closed claims, pause B and T. Input arrives as window events on a
// hidden 1920x1080 window so the mouse maps 1:1 onto the virtual screen.
#include "app/app.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include "world/world.h"
#include <SDL.h>
#include "support/portable.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class KeysTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    DrawOffscreenWhereItHasGl();
    ok = WindowOpen(1920, 1080, "keys", WINDOW_HIDDEN);
  }
  static void TearDownTestSuite() {
    if (ok) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no window: " << PlatformError();
    if (WindowWidth() != 1920 || WindowHeight() != 1080) GTEST_SKIP() << "window was not made 1920x1080";
    saved = gSavePath;
    path = ::testing::TempDir() + "keys_save.txt";
    gSavePath = path.c_str();
    gTestMode = false;  // keys are only read outside test runs
    GenMissions();
    ResetGame();
    for (int &s : gStars) s = 0;
    gGameState = GameState::Title;
    gMenuSel = 0;
    gBoardSel = 0;
    Frame({});  // forget anything a previous test left pressed
  }
  void TearDown() override {
    if (!ok) return;
    std::remove(path.c_str());
    gSavePath = saved;
    gTestMode = false;
    gMis = -1;
  }

  struct Ev { enum { Key, Move, Click } type; SDL_Scancode key; int x, y; };
  static Ev K(SDL_Scancode k) { return Ev{Ev::Key, k, 0, 0}; }
  static Ev Move(int x, int y) { return Ev{Ev::Move, SDL_SCANCODE_UNKNOWN, x, y}; }
  static Ev Click() { return Ev{Ev::Click, SDL_SCANCODE_UNKNOWN, 0, 0}; }

  // One frame with these events pressed (and released again before the next frame).
  static void Frame(std::initializer_list<Ev> evs) {
    for (const Ev &e : evs) {
      SDL_Event ev{};
      if (e.type == Ev::Key) {
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.scancode = e.key;
      } else if (e.type == Ev::Move) {
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = e.x;
        ev.motion.y = e.y;
        ev.motion.xrel = 1;
      } else {
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.button = SDL_BUTTON_LEFT;
      }
      SDL_PushEvent(&ev);
    }
    PollInput();
    ScreenKeys();
    for (const Ev &e : evs) {
      SDL_Event ev{};
      if (e.type == Ev::Key) {
        ev.type = SDL_KEYUP;
        ev.key.keysym.scancode = e.key;
      } else if (e.type == Ev::Click) {
        ev.type = SDL_MOUSEBUTTONUP;
        ev.button.button = SDL_BUTTON_LEFT;
      } else {
        continue;
      }
      SDL_PushEvent(&ev);
    }
    PollInput();
  }
  static int RowY(int i) { return 250 + 66 * i; }

  static bool ok;
  const char *saved = nullptr;
  std::string path;
};
bool KeysTest::ok = false;

TEST_F(KeysTest, ANewPlayerGoesFromTheTitleToTheSecondClaimByKeyboard) {
  Frame({K(SDL_SCANCODE_RETURN)});  // CAREER is highlighted
  ASSERT_EQ(gGameState, GameState::Board);
  EXPECT_EQ(gBoardSel, 0);
  Frame({K(SDL_SCANCODE_S)});
  EXPECT_EQ(gBoardSel, 1);
  Frame({K(SDL_SCANCODE_RETURN)});  // claim 02 is locked: nothing
  EXPECT_EQ(gGameState, GameState::Board);
  Frame({K(SDL_SCANCODE_W)});
  Frame({K(SDL_SCANCODE_RETURN)});
  ASSERT_EQ(gGameState, GameState::Playing);
  ASSERT_EQ(gMis, 0);

  gMisT = 60;
  gMoney = 7e6;
  ClearMission();
  ServeSimRequests();
  EXPECT_EQ(gStars[0], 3);
  FILE *f = std::fopen(path.c_str(), "r");  // a player's payout is saved at once
  EXPECT_NE(f, nullptr);
  if (f) std::fclose(f);

  for (SDL_Scancode k : {SDL_SCANCODE_RETURN, SDL_SCANCODE_R, SDL_SCANCODE_ESCAPE}) {
    gMisEndT = 1.59f;  // the result sinks in first
    Frame({K(k)});
    EXPECT_EQ(gGameState, GameState::Playing);
    EXPECT_EQ(gMis, 0);
    EXPECT_EQ(gMisEnd, 1);
  }
  gMisEndT = 1.6f;
  Frame({K(SDL_SCANCODE_RETURN)});
  EXPECT_EQ(gMis, 1);  // straight on to the next claim
  EXPECT_EQ(gMisEnd, 0);
  EXPECT_EQ(gGameState, GameState::Playing);

  FailMission("OUT OF TIME. THE CLAIM HAS LAPSED.");
  gMisEndT = 2;
  Frame({K(SDL_SCANCODE_R)});  // retry the same claim
  EXPECT_EQ(gMis, 1);
  EXPECT_EQ(gMisEnd, 0);
  FailMission("OUT OF TIME. THE CLAIM HAS LAPSED.");
  gMisEndT = 2;
  Frame({K(SDL_SCANCODE_RETURN)});  // denied: ENTER goes to the board on the same claim
  EXPECT_EQ(gGameState, GameState::Board);
  EXPECT_EQ(gBoardSel, 1);
  Frame({K(SDL_SCANCODE_ESCAPE)});
  EXPECT_EQ(gGameState, GameState::Title);
  EXPECT_EQ(gMis, -1);
}

// Several taps inside one slow frame each act once, in order: the menu moves for every tap
// before ENTER chooses, where one flag per key used to open the item after the first move.
TEST_F(KeysTest, TapsWithinOneSlowFrameActInOrder) {
  struct Case {
    std::initializer_list<SDL_Scancode> taps;
    GameState want;
    int sel;
  } cases[] = {
      {{SDL_SCANCODE_S, SDL_SCANCODE_S, SDL_SCANCODE_RETURN}, GameState::Options, 2},
      {{SDL_SCANCODE_S, SDL_SCANCODE_RETURN}, GameState::Playing, 1},
      {{SDL_SCANCODE_S, SDL_SCANCODE_S, SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_RETURN}, GameState::Options, 2},
      {{SDL_SCANCODE_S, SDL_SCANCODE_DOWN, SDL_SCANCODE_S}, GameState::Title, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "case with " << c.taps.size() << " taps, want menu row " << c.sel);
    ResetGame();
    gGameState = GameState::Title;
    gMenuSel = 0;
    Frame({});
    for (SDL_Scancode k : c.taps) {
      for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.scancode = k;
        SDL_PushEvent(&ev);
      }
    }
    PollInput();
    EachPressInTurn(ScreenKeys, true);
    EXPECT_EQ(gGameState, c.want);
    EXPECT_EQ(gMenuSel, c.sel);
    gGameState = GameState::Title;
  }
  ResetGame();
  gGameState = GameState::Title;
}

TEST_F(KeysTest, TheMouseSelectsRowsAndStartsOnlyOpenClaims) {
  gGameState = GameState::Board;
  gStars[2] = 1;  // claim 04 is open although 02 and 03 are not
  Frame({Move(400, RowY(3) + 29)});
  EXPECT_EQ(gBoardSel, 3);
  Frame({Move(850, RowY(5))});  // right of the rows: no change
  EXPECT_EQ(gBoardSel, 3);
  Frame({Move(400, RowY(2)), Click()});  // a closed claim is only selected
  EXPECT_EQ(gGameState, GameState::Board);
  EXPECT_EQ(gBoardSel, 2);
  Frame({Click()});  // clicking it again still starts nothing
  EXPECT_EQ(gGameState, GameState::Board);
  Frame({Move(400, RowY(3)), Click()});
  EXPECT_EQ(gGameState, GameState::Playing);
  EXPECT_EQ(gMis, 3);
}

TEST_F(KeysTest, TitleMouseAndThePauseScreensWayOut) {
  Frame({Move(960, (int)(MENU_Y0 + MENU_DY))});  // hover FREE ROAM
  EXPECT_EQ(gMenuSel, 1);
  Frame({Move(200, 500), Click()});  // away from both items: nothing
  EXPECT_EQ(gGameState, GameState::Title);
  Frame({Move(960, (int)MENU_Y0), Click()});
  EXPECT_EQ(gGameState, GameState::Board);

  StartMission(0);
  Frame({K(SDL_SCANCODE_ESCAPE)});
  ASSERT_EQ(gGameState, GameState::Paused);
  Frame({K(SDL_SCANCODE_B)});
  EXPECT_EQ(gGameState, GameState::Board);
  EXPECT_EQ(gBoardSel, 0);

  StartMission(0);
  Frame({K(SDL_SCANCODE_ESCAPE)});
  Frame({K(SDL_SCANCODE_T)});
  EXPECT_EQ(gGameState, GameState::Title);
  EXPECT_EQ(gMis, -1);

  StartFreeRoam();
  Frame({K(SDL_SCANCODE_ESCAPE)});
  Frame({K(SDL_SCANCODE_B)});  // no claim running: B does nothing
  EXPECT_EQ(gGameState, GameState::Paused);
}

}  // namespace
