// Where the window opens, what it remembers, and how large the two render targets are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/app.h"
#include "render/render.h"

namespace {

// The rectangles hold x, y, width and height in one shared desktop space, so SECOND_1080 starts at
// x = 2560, exactly where DESK_1440 ends.
constexpr MonitorRect LAPTOP_1366 = {0, 0, 1366, 728};    // 1366x768 with a 40 px task bar
constexpr MonitorRect LAPTOP_1280 = {0, 32, 1280, 688};   // 1280x720 with a top panel
constexpr MonitorRect DESK_1440 = {0, 0, 2560, 1400};     // 2560x1440 with a task bar
constexpr MonitorRect SECOND_1080 = {2560, 0, 1920, 1040}; // right of it

// The position of a rectangle in the list becomes its monitor number. The default edges describe a
// 30-pixel title bar and no side or bottom frame, which is where the "30 +" in the expected y
// values of the placement table comes from.
Screens MakeScreens(std::vector<MonitorRect> usable, int current = 0, WindowEdges e = {30, 0, 0, 0}) {
  Screens sc = {};
  sc.count = (int)usable.size();
  for (int i = 0; i < sc.count; i++) sc.usable[i] = usable[i];
  sc.current = current;
  sc.edges = e;
  return sc;
}

// monitorSet is what separates asking for monitor 0 from giving no monitor at all; the number
// alone could not tell the two apart.
RunOpts MonitorArg(int m) {
  RunOpts o;
  o.monitorSet = true;
  o.monitor = m;
  return o;
}

// Fields other than the monitor and the window rectangle keep their Settings defaults, so a row
// differs from "nothing remembered" only in these five values.
Settings Remembered(int monitor, MonitorRect win) {
  Settings s;
  s.monitor = monitor;
  s.windowX = win.x, s.windowY = win.y, s.windowW = win.width, s.windowH = win.height;
  return s;
}

// Shared edges count as inside. The 698-row window on the 1366x768 laptop fills its room from top
// to bottom and must still pass.
bool Inside(MonitorRect in, MonitorRect r) {
  return r.x >= in.x && r.y >= in.y && r.x + r.width <= in.x + in.width && r.y + r.height <= in.y + in.height;
}

}  // namespace

// FitWindow returns the area inside the decorations. It takes the edges off the usable area, picks
// the largest 16:9 size up to 1600x900, rounded down, and centres it in what is left. On the large
// monitor 1400 - 30 leaves 1370 rows, so y = 30 + (1370 - 900) / 2 = 265.
TEST(WindowPlacement, FirstWindowFitsTheUsableAreaAtSixteenByNine) {
  const struct { const char *what; MonitorRect usable; WindowEdges e; MonitorRect want; } rows[] = {
      // 728 - 30 = 698 rows left: the height decides, 1240x698 (16:9 to the pixel)
      {"1366x768 laptop", LAPTOP_1366, {30, 0, 0, 0}, {63, 30, 1240, 698}},
      {"1280x720 laptop", LAPTOP_1280, {40, 4, 4, 4}, {68, 72, 1144, 644}},
      {"large monitor keeps 1600x900", DESK_1440, {30, 0, 0, 0}, {480, 265, 1600, 900}},
      {"second monitor, no decorations", SECOND_1080, {0, 0, 0, 0}, {2560 + 160, 70, 1600, 900}},
      {"narrow portrait screen: the width decides", {0, 0, 1080, 1880}, {30, 0, 0, 0}, {0, 651, 1080, 607}},
  };
  for (const auto &r : rows) {
    MonitorRect w = FitWindow(r.usable, r.e);
    EXPECT_EQ(w.x, r.want.x) << r.what;
    EXPECT_EQ(w.y, r.want.y) << r.what;
    EXPECT_EQ(w.width, r.want.width) << r.what;
    EXPECT_EQ(w.height, r.want.height) << r.what;
    // The title bar and the whole frame show.
    MonitorRect room = {r.usable.x + r.e.left, r.usable.y + r.e.top, r.usable.width - r.e.left - r.e.right,
                        r.usable.height - r.e.top - r.e.bottom};
    EXPECT_TRUE(Inside(room, w)) << r.what;
    // Whole pixels cannot always hold the exact ratio: 1080 columns ask for 607.5 rows and get
    // 607, hence the tolerance of one.
    EXPECT_NEAR(w.width * 9.0 / 16.0, w.height, 1.0) << r.what;
  }
}

// The rows fix the order of the rules. A --monitor that exists wins; otherwise the remembered
// monitor is used if it is still there. The old position returns only on the remembered monitor
// and with enough of the window visible; failing that, the remembered size is centred inside the
// edges. For 1280x720 on DESK_1440 that gives x = (2560 - 1280) / 2 = 640 and y = 30 + (1370 -
// 720) / 2 = 355.
TEST(WindowPlacement, MonitorAndRememberedWindowTable) {
  const MonitorRect onFirst = {300, 200, 1200, 700};
  const MonitorRect onSecond = {2700, 100, 1280, 720};
  const MonitorRect offEverything = {9000, 9000, 1280, 720};
  // The visibility rows bracket the limit: at x = 2520 only 40 of 1280 columns show and the window
  // is centred anew, while at x = 1900 there are 660, just over half, and it stays. The shrunk row
  // ends at the full usable 1366x728, so a restored window is neither held to 16:9 nor reduced by
  // the edges.
  const struct {
    const char *what;
    RunOpts o;
    Settings s;
    Screens sc;
    int monitor;
    MonitorRect want;  // width 0: FitWindow on that monitor
  } rows[] = {
      {"nothing remembered, one monitor: fits it", RunOpts{}, Settings{}, MakeScreens({LAPTOP_1366}), 0, {}},
      {"nothing remembered, two monitors: the second", RunOpts{}, Settings{},
       MakeScreens({DESK_1440, SECOND_1080}), 1, {}},
      {"remembered window comes back as it was", RunOpts{}, Remembered(0, onFirst),
       MakeScreens({DESK_1440, SECOND_1080}), 0, onFirst},
      {"remembered on the second monitor", RunOpts{}, Remembered(1, onSecond),
       MakeScreens({DESK_1440, SECOND_1080}), 1, onSecond},
      {"--monitor wins: its size centred there", MonitorArg(1), Remembered(0, onFirst),
       MakeScreens({DESK_1440, SECOND_1080}), 1, {2560 + 360, 30 + 155, 1200, 700}},
      {"--monitor naming the remembered one restores it", MonitorArg(0), Remembered(0, onFirst),
       MakeScreens({DESK_1440, SECOND_1080}), 0, onFirst},
      {"remembered monitor gone: the old rule (one left: where the system put it)", RunOpts{},
       Remembered(1, onSecond), MakeScreens({DESK_1440}), 0, {640, 30 + 325, 1280, 720}},
      {"remembered monitor gone, two left: the old rule's second monitor", RunOpts{},
       Remembered(2, MonitorRect{5000, 0, 1600, 900}), MakeScreens({DESK_1440, SECOND_1080}), 1,
       {2560 + 160, 30 + 55, 1600, 900}},
      {"window off every screen is not restored", RunOpts{}, Remembered(0, offEverything),
       MakeScreens({DESK_1440}), 0, {640, 30 + 325, 1280, 720}},
      {"a sliver on screen is not enough", RunOpts{}, Remembered(0, MonitorRect{2520, 100, 1280, 720}),
       MakeScreens({DESK_1440}), 0, {640, 30 + 325, 1280, 720}},
      {"half on screen still counts", RunOpts{}, Remembered(0, MonitorRect{1900, 100, 1280, 720}),
       MakeScreens({DESK_1440}), 0, {1900, 100, 1280, 720}},
      {"a sliver of its height on screen is not enough either", RunOpts{},
       Remembered(0, MonitorRect{300, 1380, 1280, 720}), MakeScreens({DESK_1440}), 0, {640, 30 + 325, 1280, 720}},
      {"straddling two screens equally: stays on the remembered one", RunOpts{},
       Remembered(0, MonitorRect{2560 - 640, 100, 1280, 720}), MakeScreens({DESK_1440, SECOND_1080}), 0,
       {2560 - 640, 100, 1280, 720}},
      {"a remembered height of 0 is nothing remembered", RunOpts{}, Remembered(0, MonitorRect{300, 200, 1200, 0}),
       MakeScreens({DESK_1440}), 0, {}},
      {"remembered window larger than the screen now: shrunk", RunOpts{},
       Remembered(0, MonitorRect{0, 0, 2400, 1350}), MakeScreens({LAPTOP_1366}), 0, {0, 0, 1366, 728}},
      {"--monitor past the count: the monitor the system used", MonitorArg(5), Settings{},
       MakeScreens({DESK_1440, SECOND_1080}, 1), 1, {}},
  };
  for (const auto &r : rows) {
    WindowPlace p = PlaceWindow(r.o, r.s, r.sc);
    // A wrong monitor ends the test here, because comparing rectangles meant for different screens
    // would only add noise.
    ASSERT_EQ(p.monitor, r.monitor) << r.what;
    // Rows without a rectangle borrow the answer from FitWindow, whose own numbers are pinned by
    // the test above.
    MonitorRect want = r.want.width ? r.want : FitWindow(r.sc.usable[r.monitor], r.sc.edges);
    EXPECT_EQ(p.rect.x, want.x) << r.what;
    EXPECT_EQ(p.rect.y, want.y) << r.what;
    EXPECT_EQ(p.rect.width, want.width) << r.what;
    EXPECT_EQ(p.rect.height, want.height) << r.what;
  }
  EXPECT_EQ(PlaceWindow(RunOpts{}, Settings{}, MakeScreens({}, -1)).monitor, -1) << "no monitor at all";
}

// The fixed settings ignore the window: RENDER_75 is three quarters of 1920x1080 even in a
// 3840x2160 window. RENDER_WINDOW takes the largest 16:9 frame that fits, so 768 rows give 768 *
// 16 / 9 = 1365.3, cut to 1365 columns.
TEST(RenderScale, TargetSizePerSettingAndWindow) {
  const struct { int scale, winW, winH; bool ok; int w, h; } rows[] = {
      {RENDER_1080, 1280, 720, true, 1920, 1080},
      {RENDER_1080, 3840, 2160, true, 1920, 1080},
      {RENDER_75, 3840, 2160, true, 1440, 810},
      {RENDER_50, 1280, 720, true, 960, 540},
      {RENDER_WINDOW, 1280, 720, true, 1280, 720},
      {RENDER_WINDOW, 2560, 1440, true, 2560, 1440},
      {RENDER_WINDOW, 3840, 2160, true, 3840, 2160},
      {RENDER_WINDOW, 1366, 768, true, 1365, 768},   // the letterboxed frame, not the window
      {RENDER_WINDOW, 1600, 1200, true, 1600, 900},
      {RENDER_WINDOW, 15360, 8640, true, 7680, 4320}, // capped
      {RENDER_WINDOW, 0, 0, false, 0, 0},             // minimised: keep the targets
      {RENDER_WINDOW, 10, 600, false, 0, 0},
      {RENDER_WINDOW, 600, 10, false, 0, 0},
  };
  for (const auto &r : rows) {
    int w = 0, h = 0;
    ASSERT_EQ(TargetSizeFor(r.scale, r.winW, r.winH, &w, &h), r.ok) << r.scale << " " << r.winW << "x" << r.winH;
    // A refused size has no result to compare; the zeros in those rows are only fillers.
    if (!r.ok) continue;
    EXPECT_EQ(w, r.w) << r.scale << " " << r.winW << "x" << r.winH;
    EXPECT_EQ(h, r.h) << r.scale << " " << r.winW << "x" << r.winH;
  }
  // The letterbox in whole pixels, centred.
  MonitorRect f = FrameRect(1366, 900);
  // Here the width decides: 1366 * 9 / 16 = 768.4 gives 768 rows, and the 132 left over are split
  // into bars of 66 above and below.
  EXPECT_EQ(f.width, 1366);
  EXPECT_EQ(f.height, 768);
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.y, 66);
}

// ------------------------------------------------------------ with a window (offscreen driver)

namespace {
// One hidden window and its GL context serve the whole suite, so a test must hand them on in the
// state the next one expects. SetUp and TearDown restore the settings, target size and window size
// between tests.
class DisplayWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ok = WindowOpen(1280, 720, "display", WINDOW_HIDDEN | WINDOW_RESIZABLE);
    // InitRender needs the GL context that the window brings, so it runs only once the window is
    // open.
    if (ok) ok = InitRender();
  }
  static void TearDownTestSuite() {
    gDisplayLive = false;
    gSettings = Settings{};
    // The window can be open even when ok is false, if InitRender was what failed, so the check
    // asks the window itself.
    if (WindowIsOpen()) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no GL context: " << PlatformError();
    gSettings = Settings{};
  }
  // Tests rely on these sizes at their start: the "not live" check expects 1920x1080 targets, and
  // the RENDER_WINDOW row expects a 1280x720 window.
  void TearDown() override {
    gDisplayLive = false;
    gSettings = Settings{};
    ResizeTargets(1920, 1080);
    WindowSetSize(1280, 720);
  }
  static bool ok;
};
bool DisplayWindow::ok = false;

// The scene and post targets must change size together. A framebuffer name of 0 is GL's default
// framebuffer, so it would mean the post target has none of its own.
void ExpectTargets(int w, int h, const char *what) {
  EXPECT_EQ(gSceneRT.color.width, w) << what;
  EXPECT_EQ(gSceneRT.color.height, h) << what;
  EXPECT_EQ(gPostRT.color.width, w) << what;
  EXPECT_EQ(gPostRT.color.height, h) << what;
  EXPECT_NE(gPostRT.fbo, 0u) << what;
}
}  // namespace

TEST_F(DisplayWindow, TargetsFollowTheSettingOnlyInNormalPlay) {
  // Scripted runs and tests: the setting is not looked at.
  gSettings.renderScale = RENDER_50;
  // RENDER_50 would give 960x540; targets still at 1920x1080 show that DrawFrame left the setting
  // alone while gDisplayLive is off.
  DrawFrame();
  ExpectTargets(1920, 1080, "not live");

  gDisplayLive = true;
  // Neighbouring rows differ in size, and the first differs from the 1920x1080 left above, so a
  // row cannot pass on targets kept from the one before.
  const struct { int scale; int w, h; } rows[] = {
      {RENDER_50, 960, 540}, {RENDER_75, 1440, 810}, {RENDER_WINDOW, 1280, 720}, {RENDER_1080, 1920, 1080}};
  for (const auto &r : rows) {
    gSettings.renderScale = r.scale;
    DrawFrame();
    ExpectTargets(r.w, r.h, "live");
  }

  // The window's own size follows a resize, and nothing is made again while it stays.
  gSettings.renderScale = RENDER_WINDOW;
  WindowSetSize(800, 450);
  DrawFrame();
  ExpectTargets(800, 450, "resized");
  // The size alone would not reveal targets rebuilt at the same dimensions, so the GL names are
  // compared across a second frame.
  unsigned fbo = gPostRT.fbo, tex = gPostRT.color.id;
  DrawFrame();
  EXPECT_EQ(gPostRT.fbo, fbo);
  EXPECT_EQ(gPostRT.color.id, tex);
}

// The 2D layers keep their 1920x1080 layout on a smaller target: a rectangle over the
// virtual top-left quarter covers the target's top-left quarter.
TEST_F(DisplayWindow, TwoDimensionalLayersScaleWithTheTarget) {
  // At 960x540 one target pixel spans two virtual ones, so the 960x540 rectangle should cover
  // 480x270 pixels. The samples sit close to that edge: x = 470 is inside and 490 outside, y = 260
  // is inside and 280 below.
  ASSERT_TRUE(ResizeTargets(960, 540));
  BeginPostPass(0, 0, 0, 0);
  FillRect(0, 0, 960, 540, Color{250, 10, 10, 255});
  End2D();
  TargetEnd();
  Image img = TargetRead(gPostRT);
  ASSERT_NE(img.pixels, nullptr);
  ASSERT_EQ(img.width, 960);
  // GL reads rows from the bottom up; after the flip y = 0 is the top row, as in the 2D layout.
  ImageFlipVertical(img);
  auto at = [&](int x, int y) { return img.pixels + 4 * ((size_t)y * img.width + x); };
  EXPECT_GT(at(10, 10)[0], 200);           // inside the quarter
  EXPECT_GT(at(470, 260)[0], 200);
  EXPECT_LT(at(490, 10)[0], 100);          // right of it: the (black) scene shows
  EXPECT_LT(at(10, 280)[0], 100);          // below it
  ImageFree(img);
}

// What the window was when the game ended comes back on the next start, through the fields
// the settings file keeps.
TEST_F(DisplayWindow, RememberedWindowRoundTrip) {
  gDisplayLive = true;
  WindowSetSize(1024, 576);
  WindowSetPosition(40, 30);
  TrackWindow();
  int x, y, w, h;
  // The expected values come from the window rather than from the numbers requested above, since a
  // window system may adjust a position or size.
  ASSERT_TRUE(WindowPlacement(&x, &y, &w, &h));
  EXPECT_EQ(gSettings.windowW, w);
  EXPECT_EQ(gSettings.windowH, h);
  EXPECT_EQ(gSettings.windowX, x);
  EXPECT_EQ(gSettings.windowY, y);
  EXPECT_EQ(gSettings.monitor, WindowMonitor());
  EXPECT_EQ(gSettings.displayMode, DISPLAY_WINDOWED);

  Settings kept = gSettings;
  gSettings = Settings{};
  // The window is moved and resized away from the kept values first; otherwise the final
  // comparison would pass even if PlaceStartWindow did nothing.
  WindowSetSize(1600, 900);
  WindowSetPosition(0, 0);
  gSettings = kept;
  PlaceStartWindow(RunOpts{});
  int x2, y2, w2, h2;
  ASSERT_TRUE(WindowPlacement(&x2, &y2, &w2, &h2));
  EXPECT_EQ(w2, w);
  EXPECT_EQ(h2, h);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(y2, y);
}

// Each toggle must change both the setting that is remembered and the actual window, so the two
// are checked side by side.
TEST_F(DisplayWindow, F11FlipsTheRememberedMode) {
  gDisplayLive = true;
  ToggleDisplayMode();
  EXPECT_EQ(gSettings.displayMode, DISPLAY_BORDERLESS);
  EXPECT_TRUE(WindowIsBorderless());
  int x, y, w, h;
  EXPECT_FALSE(WindowPlacement(&x, &y, &w, &h)) << "a borderless window is not remembered as the window";
  // Besides testing the way back, this returns the shared window to windowed mode; TearDown resets
  // the setting and the size but does not toggle the mode.
  ToggleDisplayMode();
  EXPECT_EQ(gSettings.displayMode, DISPLAY_WINDOWED);
  EXPECT_FALSE(WindowIsBorderless());
}
