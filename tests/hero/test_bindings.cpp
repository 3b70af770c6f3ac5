// Texts that name keys: the original wording with the original keys, the bound keys after a
// rebinding, and no allocation when drawn every frame.
#include "app/app.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "support/alloc_counter.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

const Binding KEY_G = {BIND_KEY, (int)Key::G};

struct KeyTexts : ::testing::Test {
  void SetUp() override { DefaultBindings(gBind); }
  void TearDown() override {
    DefaultBindings(gBind);
    GenMissions();
  }
};

// Every keyed text reads exactly as it always did with the original keys, and names the new
// key once the grab (E), the jump (SPACE), the map (TAB) or the move keys are bound elsewhere.
TEST_F(KeyTexts, OriginalWordingThenTheBoundKeys) {
  struct Case { const char *tmpl, *original, *rebound; };
  const Case cases[] = {
      {CONTROLS_LIST[0], "WASD  MOVE", "UP/A/S/D  MOVE"},
      {CONTROLS_LIST[1], "SHIFT  SPRINT (through walls)", "SHIFT  SPRINT (through walls)"},
      {CONTROLS_LIST[2], "HOLD SPACE  SUPER LEAP", "HOLD MMB  SUPER LEAP"},
      {CONTROLS_LIST[3], "AIR + LMB  DIVE-BOMB", nullptr},
      {CONTROLS_LIST[4], "LMB  PUNCH (3 HIT)", nullptr},
      {CONTROLS_LIST[5], "RMB  THUNDER-CLAP", nullptr},
      {CONTROLS_LIST[6], "HOLD R / MMB  BIG DEDUCTIBLE BEAM", "HOLD R / SPACE  BIG DEDUCTIBLE BEAM"},
      {CONTROLS_LIST[7], "BEAM AT THE FLOOR  FLY", nullptr},
      {CONTROLS_LIST[8], "E  GRAB A CAR", "G  GRAB A CAR"},
      {CONTROLS_LIST[9], "F  RIP IT INTO GEAR", nullptr},
      {CONTROLS_LIST[10], "TAB  MAP      Q  RAGE", "F1  MAP      Q  RAGE"},
      {CONTROLS_LIST[11], "P  PINK   M  MUTE   C  COMIC   H  LIST", nullptr},
      {CONTROLS_LIST_PAD[11], "START  PAUSE   P  PINK   M  MUTE   H  LIST", nullptr},
      {TIER_PERK[3], "HOLD SPACE IN THE AIR TO FLY", "HOLD MMB IN THE AIR TO FLY"},
      {"{RAGE}  -  RAGE!", "Q  -  RAGE!", nullptr},
      {"{BEAM}  -  BEAM", "R  -  BEAM", nullptr},
      {"{MUTE} to toggle", "M to toggle", nullptr},
      {"{COMIC} to toggle", "C to toggle", nullptr},
      {"Steer with {MOVE}. Everything down there is yours", "Steer with WASD. Everything down there is yours",
       "Steer with UP/A/S/D. Everything down there is yours"},
      {"{GRAB} at the pod", "E at the pod", "G at the pod"},
      {"no marks {AT} all {", "no marks {AT} all {", nullptr},  // unknown marks stay as written
  };
  for (const Case &c : cases) EXPECT_STREQ(KeyText(c.tmpl), c.original) << c.tmpl;
  Rebind(ACTION_GRAB, 0, KEY_G);
  Rebind(ACTION_JUMP, 0, {BIND_MOUSE, (int)MouseButton::Middle});  // the beam gets SPACE back
  Rebind(ACTION_MAP, 0, {BIND_KEY, (int)Key::F1});
  Rebind(ACTION_FORWARD, 0, {BIND_KEY, (int)Key::Up});
  for (const Case &c : cases) EXPECT_STREQ(KeyText(c.tmpl), c.rebound ? c.rebound : c.original) << c.tmpl;
}

TEST_F(KeyTexts, ClaimTextsFollowTheBindings) {
  GenMissions();
  auto labelHome = [] { return gMissions[8].steps[2].label; };
  ASSERT_EQ(labelHome(), "E AT THE POD: METEOR DROP HOME");
  EXPECT_EQ(gMissions[8].steps[1].label, "RIP A MOON BUGGY INTO BOOTS (E, F)");
  EXPECT_NE(gMissions[3].blurb.find("(E grab, LMB throw)"), std::string::npos);
  Rebind(ACTION_GRAB, 0, KEY_G);
  RelabelMissions();
  EXPECT_EQ(labelHome(), "G AT THE POD: METEOR DROP HOME");
  EXPECT_EQ(gMissions[8].steps[1].label, "RIP A MOON BUGGY INTO BOOTS (G, F)");
  EXPECT_NE(gMissions[3].blurb.find("(G grab, LMB throw)"), std::string::npos);
  EXPECT_NE(gMissions[1].blurb.find("hold SPACE for big jumps"), std::string::npos);
}

TEST_F(KeyTexts, DrawingThemEveryFrameAllocatesNothing) {
  const char *a = KeyText(CONTROLS_LIST[8]);
  gAllocs = 0;
  for (int frame = 0; frame < 100; frame++)
    for (int i = 0; i < 12; i++) KeyText(CONTROLS_LIST[i]);
  EXPECT_EQ(gAllocs.load(), 0);
  EXPECT_EQ(KeyText(CONTROLS_LIST[8]), a);  // the same text keeps its place
  Rebind(ACTION_GRAB, 0, KEY_G);
  gAllocs = 0;
  EXPECT_STREQ(KeyText(CONTROLS_LIST[8]), "G  GRAB A CAR");
  EXPECT_EQ(gAllocs.load(), 0);
}

// The settings file writes a mouse button as MOUSE N; every screen, OPTIONS' key slots too,
// names it as the hints do. Only the hints shorten LEFT SHIFT.
TEST_F(KeyTexts, MouseButtonsNamedAlikeOnEveryScreen) {
  struct Case { Binding b; const char *file, *screen, *hint; };
  const Case cases[] = {
      {{BIND_MOUSE, (int)MouseButton::Left}, "MOUSE 1", "LMB", "LMB"},
      {{BIND_MOUSE, (int)MouseButton::Right}, "MOUSE 2", "RMB", "RMB"},
      {{BIND_MOUSE, (int)MouseButton::Middle}, "MOUSE 3", "MMB", "MMB"},
      {{BIND_KEY, (int)Key::LeftShift}, "LEFT SHIFT", "LEFT SHIFT", "SHIFT"},
      {{BIND_KEY, (int)Key::RightShift}, "RIGHT SHIFT", "RIGHT SHIFT", "RIGHT SHIFT"},
      {KEY_G, "G", "G", "G"},
      {{BIND_NONE, 0}, "", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_STREQ(BindingName(c.b), c.file);
    EXPECT_STREQ(BindingScreenName(c.b), c.screen);
    EXPECT_STREQ(BindingLabel(c.b), c.hint);
    for (const char *n : {c.file, c.screen, c.hint}) {
      if (!*n) continue;
      Binding back = BindingFromName(n, std::strlen(n));  // a name players see reads back as the button
      EXPECT_TRUE(back.device == c.b.device && back.code == c.b.code) << n;
    }
  }
}

TEST_F(KeyTexts, RebindSwapsAndRefusesEsc) {
  EXPECT_FALSE(Rebind(ACTION_GRAB, 0, {BIND_KEY, (int)Key::Escape}));
  EXPECT_EQ(gBind[ACTION_GRAB][0].code, (int)Key::E);
  ASSERT_TRUE(Rebind(ACTION_GRAB, 0, {BIND_KEY, (int)Key::Q}));
  EXPECT_STREQ(ActionKeyName(ACTION_GRAB), "Q");
  EXPECT_STREQ(ActionKeyName(ACTION_RAGE), "E");
  EXPECT_STREQ(ActionLabel(ACTION_PUNCH), "LMB");
  EXPECT_STREQ(ActionKeyName(ACTION_PUNCH), "MOUSE 1");
  // Names read back in any case, the game's short names too.
  const char *names[] = {"left shift", "SHIFT", "mmb", "MOUSE 3", "f12", "Space"};
  for (const char *n : names) EXPECT_NE(BindingFromName(n, std::strlen(n)).device, BIND_NONE) << n;
  EXPECT_EQ(BindingFromName("SHIFTY", 6).device, BIND_NONE);
  EXPECT_EQ(BindingFromName("", 0).device, BIND_NONE);
}

}  // namespace
