// The settings file: reading any bytes safely, clamping, keeping what it does not know, the
// round trip, and load/save against damaged, missing and unwritable files.
#include "app/app.h"
#include "hero/hero.h"
#include "render/render.h"
#include "support/text_file.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Everything one ParseSettings call hands back, so a test can look at the result, the values, the
// bindings and the leftovers together. The bind array has no initial values of its own; Parse
// fills it before parsing.
struct Parsed {
  bool ok;
  Settings s;
  Binding bind[ACTION_COUNT][BIND_SLOTS];
  SettingsKept kept;
};

// Parses from a clean start each time. DefaultBindings must run first, because ParseSettings
// changes the table it is given and leaves an action alone when its line is unusable. Passing data
// and size rather than a C string lets texts with zero bytes inside reach the parser whole.
Parsed Parse(const std::string &text) {
  Parsed p;
  DefaultBindings(p.bind);
  p.ok = ParseSettings(text.data(), text.size(), p.s, p.bind, &p.kept);
  return p;
}

// Both fields must match: the code is a plain int for keys and mouse buttons alike, so the code
// alone does not say which device is meant.
bool Same(Binding a, Binding b) { return a.device == b.device && a.code == b.code; }
Binding Key_(Key k) { return {BIND_KEY, (int)k}; }
Binding Mouse(MouseButton b) { return {BIND_MOUSE, (int)b}; }

// One text mixes good, out-of-range and unusable values, so a bad line must not disturb its
// neighbours. Names and words are read without regard to case or surrounding spaces, as with ON
// and Borderless.
TEST(SettingsParse, ValuesClampedDefaultedAndLastWins) {
  Parsed p = Parse(
      "# a comment\n"
      "\n"
      "mouse_sensitivity = 2.5\n"
      "pad_sensitivity = 99\n"             // clamped to 4
      "master_volume = -3\n"               // clamped to 0
      "music_volume = nan\n"               // default
      "effects_volume = inf\n"             // default
      "screen_shake = 0.25\n"
      "screen_shake = 0.5\n"               // the last one wins
      "speed_effects = 0.3 \r\n"           // CRLF and spaces
      "  invert_mouse_y=ON\n"
      "cap_flashes = yes\n"
      "comic = off\n"
      "vibration = maybe\n"                // unusable: default, counted as damaged
      "render_scale = 50\n"
      "display_mode = Borderless\n"
      "monitor = 1000\n"                   // clamped to 63
      "window_width = 1280.4\n");
  ASSERT_TRUE(p.ok);
  EXPECT_FLOAT_EQ(p.s.mouseSens, 2.5f);
  EXPECT_FLOAT_EQ(p.s.padSens, 4);
  EXPECT_FLOAT_EQ(p.s.masterVolume, 0);
  EXPECT_FLOAT_EQ(p.s.musicVolume, 1);
  EXPECT_FLOAT_EQ(p.s.effectsVolume, 1);
  EXPECT_FLOAT_EQ(p.s.shake, 0.5f);
  EXPECT_FLOAT_EQ(p.s.speedEffects, 0.3f);
  EXPECT_TRUE(p.s.invertMouseY);
  EXPECT_TRUE(p.s.capFlashes);
  EXPECT_FALSE(p.s.comic);
  EXPECT_TRUE(p.s.vibration);
  EXPECT_EQ(p.s.renderScale, RENDER_50);
  EXPECT_EQ(p.s.displayMode, DISPLAY_BORDERLESS);
  EXPECT_EQ(p.s.monitor, 63);
  EXPECT_EQ(p.s.windowW, 1280);
  // Clamping is not damage: 99, -3 and 1000 are pulled into range without being counted, and
  // neither the repeated screen_shake nor the fraction in 1280.4 adds to the count.
  EXPECT_EQ(p.kept.damaged, 3);  // nan, inf, maybe
}

// The last line wins even when it is unusable: the result is the default 1, not the 3 read just
// before it.
TEST(SettingsParse, DuplicateAfterAGoodValueFallsBackToTheDefault) {
  Parsed p = Parse("mouse_sensitivity = 3\nmouse_sensitivity = nan\n");
  EXPECT_FLOAT_EQ(p.s.mouseSens, 1);
}

// Whole texts: which are settings files at all, and how much damage is counted.
TEST(SettingsParse, DamagedTexts) {
  // A single line of 300000 bytes with no line break, which must count as one damaged line and not
  // as many.
  std::string huge(300000, 'x');
  std::string longLine = "mouse_sensitivity = 2" + std::string(400, ' ') + "#\n";
  // The explicit length of 27 is needed because of the zero byte: 22 bytes of a good line, four
  // raw bytes and one z. Without it the string would end at the zero.
  std::string binary("mouse_sensitivity = 2\n\x01\x02\xff\x00zz", 27);
  struct Case { const char *what; std::string text; bool ok; int damaged; };
  const Case cases[] = {
      {"empty", "", true, 0},
      {"only comments", "# nothing\n\n   \n", true, 0},
      {"prose", "hello world\nthis is not it\n", false, 2},
      {"binary", binary, false, 0},
      {"huge one line", huge, false, 1},
      {"a line too long among good ones", longLine + "comic = off\n", true, 1},
      {"name without value", "mouse_sensitivity\ncomic = off\n", true, 1},
      {"no name", "= 3\n", false, 1},
      {"no final line break", "comic = off", true, 0},
  };
  for (const Case &c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_EQ(p.ok, c.ok) << c.what;
    // A text that is refused with an expected count of 0, such as the binary one, has its count
    // left unchecked; for it the refusal is what matters.
    if (p.ok || c.damaged) { EXPECT_EQ(p.kept.damaged, c.damaged) << c.what; }
  }
}

TEST(SettingsParse, ParsesOnlyTheGivenBytes) {
  // The text continues past len without a terminator: nothing beyond it may be read.
  const char text[] = {'c', 'o', 'm', 'i', 'c', ' ', '=', ' ', 'o', 'f', 'f'};
  Settings s;
  Binding bind[ACTION_COUNT][BIND_SLOTS];
  DefaultBindings(bind);
  EXPECT_TRUE(ParseSettings(text, sizeof text, s, bind));
  EXPECT_FALSE(s.comic);
  // No bytes at all is a valid empty file even with a null pointer, but a null pointer with a
  // length of 5 must be refused, not read.
  EXPECT_TRUE(ParseSettings(nullptr, 0, s, bind));
  EXPECT_FALSE(ParseSettings(nullptr, 5, s, bind));
}

TEST(SettingsParse, UnknownNamesKeptInOrder) {
  Parsed p = Parse("future_thing = 7\ncomic = off\nmods.dir = x\nother_new = a b c\n");
  ASSERT_TRUE(p.ok);
  // Kept lines are stored joined, each with its line break, and without the known comic line that
  // stood between them. The length is passed because kept.text is measured by len here, not by a
  // terminator.
  EXPECT_EQ(std::string(p.kept.text, p.kept.len), "future_thing = 7\nother_new = a b c\n");
  EXPECT_EQ(p.kept.damaged, 1);  // "mods.dir" is not a name
}

TEST(SettingsParse, Bindings) {
  // Each line is parsed over fresh defaults, so first and second are the whole expected row for
  // the action. In "t, mouse 2" both slots are replaced, while "A, B, C" is refused as a whole and
  // leaves R and the middle button.
  struct Case { const char *line; int action; Binding first, second; };
  const Case cases[] = {
      {"key_grab = G", ACTION_GRAB, Key_(Key::G), {BIND_NONE, 0}},
      {"key_beam = t, mouse 2", ACTION_BEAM, Key_(Key::T), Mouse(MouseButton::Right)},
      {"key_punch = LMB", ACTION_PUNCH, Mouse(MouseButton::Left), {BIND_NONE, 0}},
      {"key_sprint = LEFT CTRL", ACTION_SPRINT, Key_(Key::LeftCtrl), {BIND_NONE, 0}},
      // Unusable: ESC, unknown names, three names, a name twice: the default stays.
      {"key_map = ESC", ACTION_MAP, Key_(Key::Tab), {BIND_NONE, 0}},
      {"key_rip = BANANA", ACTION_RIP, Key_(Key::F), {BIND_NONE, 0}},
      {"key_beam = A, B, C", ACTION_BEAM, Key_(Key::R), Mouse(MouseButton::Middle)},
      {"key_rage = Z, Z", ACTION_RAGE, Key_(Key::Q), {BIND_NONE, 0}},
      {"key_jump =", ACTION_JUMP, Key_(Key::Space), {BIND_NONE, 0}},
  };
  for (const Case &c : cases) {
    Parsed p = Parse(std::string(c.line) + "\n");
    EXPECT_TRUE(Same(p.bind[c.action][0], c.first)) << c.line;
    EXPECT_TRUE(Same(p.bind[c.action][1], c.second)) << c.line;
  }
}

TEST(SettingsParse, ABindingTakenFromAnotherActionSwaps) {
  // F belongs to ACTION_RIP by default. Giving it to ACTION_GRAB hands grab's old key E to rip, so
  // neither action is left without a key.
  Parsed p = Parse("key_grab = F\n");
  EXPECT_TRUE(Same(p.bind[ACTION_GRAB][0], Key_(Key::F)));
  EXPECT_TRUE(Same(p.bind[ACTION_RIP][0], Key_(Key::E)));
  // Every binding is used at most once, whatever the file says.
  p = Parse("key_grab = F\nkey_rip = F\nkey_jump = W\nkey_forward = SPACE\n");
  // Compares every slot with every other slot, within an action as well as across actions. Empty
  // slots are skipped, since many may be BIND_NONE at once.
  for (int a = 0; a < ACTION_COUNT; a++)
    for (int k = 0; k < BIND_SLOTS; k++)
      for (int b = 0; b < ACTION_COUNT; b++)
        for (int j = 0; j < BIND_SLOTS; j++)
          if ((a != b || k != j) && p.bind[a][k].device != BIND_NONE) {
            EXPECT_FALSE(Same(p.bind[a][k], p.bind[b][j])) << a << "/" << k << " and " << b << "/" << j;
          }
}

TEST(SettingsFormat, RoundTripKeepsEveryValueAndTheUnknownLines) {
  Parsed in = Parse("future_thing = 7\n");
  Settings s;
  // Values like 0.1, 3.3 and 0.123456789 have no exact binary form, so the text must carry enough
  // digits to read back as the same float.
  s.mouseSens = 0.1f;
  s.invertMouseY = true;
  s.padSens = 3.3f;
  s.vibration = false;
  s.vibrationStrength = 0.35f;
  s.sprintToggle = true;
  s.masterVolume = 0.8f;
  s.musicVolume = 0;
  s.effectsVolume = 0.123456789f;
  s.displayMode = DISPLAY_BORDERLESS;
  s.monitor = 2;
  s.vsync = false;
  s.renderScale = RENDER_WINDOW;
  // A negative position has to survive: a window on a monitor left of the main one has an x below
  // zero.
  s.windowX = -1920, s.windowY = 40, s.windowW = 1280, s.windowH = 720;
  s.shake = 0;
  s.capFlashes = true;
  s.speedEffects = 0.5f;
  s.comic = false;
  Binding bind[ACTION_COUNT][BIND_SLOTS];
  DefaultBindings(bind);
  RebindIn(bind, ACTION_GRAB, 0, Key_(Key::F));
  RebindIn(bind, ACTION_BEAM, 1, Key_(Key::F5));
  RebindIn(bind, ACTION_JUMP, 1, Mouse(MouseButton::Middle));  // freed by the line above
  char text[8192];
  size_t n = FormatSettings(s, bind, &in.kept, text, sizeof text);
  // A return of 0 means the text did not fit, so the test stops here before using the buffer.
  ASSERT_GT(n, 0u);
  std::string written(text, n);
  EXPECT_NE(written.find("mouse_sensitivity = 0.1\n"), std::string::npos) << written;
  EXPECT_NE(written.find("key_beam = R, F5\n"), std::string::npos) << written;
  EXPECT_NE(written.find("key_jump = SPACE, MOUSE 3\n"), std::string::npos) << written;  // not as screens name it
  // The kept line is 17 bytes with its line break, so this pins it to the very end, after all
  // known settings and bindings.
  EXPECT_EQ(written.substr(written.size() - 17), "future_thing = 7\n");

  Parsed back = Parse(written);
  ASSERT_TRUE(back.ok);
  // Zero damage shows that the writer uses only spellings the reader accepts, key and mouse names
  // included.
  EXPECT_EQ(back.kept.damaged, 0);
  // Compares the bits of the float, which is stricter than a comparison within a tolerance.
  EXPECT_EQ(std::memcmp(&back.s.mouseSens, &s.mouseSens, sizeof(float)), 0);
  EXPECT_EQ(back.s.effectsVolume, s.effectsVolume);  // exact, not nearly
  EXPECT_EQ(back.s.vibrationStrength, s.vibrationStrength);
  EXPECT_EQ(back.s.padSens, s.padSens);
  EXPECT_EQ(back.s.invertMouseY, s.invertMouseY);
  EXPECT_EQ(back.s.vibration, s.vibration);
  EXPECT_EQ(back.s.sprintToggle, s.sprintToggle);
  EXPECT_EQ(back.s.masterVolume, s.masterVolume);
  EXPECT_EQ(back.s.musicVolume, s.musicVolume);
  EXPECT_EQ(back.s.displayMode, s.displayMode);
  EXPECT_EQ(back.s.monitor, s.monitor);
  EXPECT_EQ(back.s.vsync, s.vsync);
  EXPECT_EQ(back.s.renderScale, s.renderScale);
  EXPECT_EQ(back.s.windowX, s.windowX);
  EXPECT_EQ(back.s.windowY, s.windowY);
  EXPECT_EQ(back.s.windowW, s.windowW);
  EXPECT_EQ(back.s.windowH, s.windowH);
  EXPECT_EQ(back.s.shake, s.shake);
  EXPECT_EQ(back.s.capFlashes, s.capFlashes);
  EXPECT_EQ(back.s.speedEffects, s.speedEffects);
  EXPECT_EQ(back.s.comic, s.comic);
  for (int a = 0; a < ACTION_COUNT; a++)
    for (int k = 0; k < BIND_SLOTS; k++) EXPECT_TRUE(Same(back.bind[a][k], bind[a][k])) << a << "/" << k;
  EXPECT_EQ(std::string(back.kept.text, back.kept.len), "future_thing = 7\n");
  // Too small a buffer writes nothing usable rather than a cut file.
  EXPECT_EQ(FormatSettings(s, bind, &in.kept, text, 200), 0u);
}

// LoadSettings and SaveSettings on real files in a folder of their own.
struct SettingsFiles : ::testing::Test {
  // gSettingsPath points into path for the whole test, so path must not be changed or destroyed
  // before TearDown has put the old pointer back.
  std::string dir, path;
  const char *savedPath = nullptr;
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/gromby_settings_XXXXXX";
    dir = mkdtemp(tmpl);
    path = dir + "/gromby_settings.txt";
    savedPath = gSettingsPath;
    gSettingsPath = path.c_str();
    gTestMode = false;
    // The warning flag is global. Left set by an earlier test, it could hide the one line that a
    // later test counts.
    gSettingsWarned = false;
    muted = false;
  }
  void TearDown() override {
    // Tests swap this hook for one that always fails, and a failed ASSERT can leave a test before
    // it puts SysOpen back.
    gFileOpen = SysOpen;
    std::system(("chmod -R u+rwx '" + dir + "'; rm -rf '" + dir + "'").c_str());
    gSettingsPath = savedPath;
    gSettings = Settings{};
    DefaultBindings(gBind);
    // Resetting gSettings does not by itself reach values derived from it, such as gComic, so the
    // defaults are applied as well.
    ApplySettings();
    gTestMode = false;
  }
  // LoadSettings, returning what it said on standard error.
  static std::string Load() {
    testing::internal::CaptureStderr();
    LoadSettings();
    return testing::internal::GetCapturedStderr();
  }
  // Counts line breaks, so a message without a final one would count as no line.
  static int Lines(const std::string &s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
  }
};

TEST_F(SettingsFiles, DamagedOrMissingFilesGiveTheDefaultsAndOneLine) {
  // lines is how many lines Load may print: none for a missing or empty file, since that is a
  // normal first start, and one for anything that could not be used. The noise literal is split
  // after \x7f because the E that follows is a hex digit and would join the escape.
  struct Case { const char *what; std::string text; bool folder; int lines; };
  const Case cases[] = {
      {"missing", "", false, 0},
      {"empty", "", false, 0},
      {"noise", std::string("\x7f" "ELF\x02\x01\x01\x00\x00garbage=1", 18), false, 1},
      {"huge", std::string(200000, '#'), false, 1},
      {"prose", "Dear diary\n", false, 1},
      {"a folder in its place", "", true, 1},
  };
  for (const Case &c : cases) {
    // Clears what the case before left, whether file or folder, so that "missing" and the others
    // start from an empty place.
    std::system(("rm -rf '" + path + "'").c_str());
    // Missing and empty both have an empty text, so only the name tells them apart: the missing
    // case creates nothing.
    if (c.folder) mkdir(path.c_str(), 0700);
    else if (std::strcmp(c.what, "missing") != 0) PutFile(path, c.text);
    gSettings.mouseSens = 3;  // left over from before: must not survive a failed load
    Rebind(ACTION_GRAB, 0, Key_(Key::G));
    std::string said = Load();
    EXPECT_EQ(Lines(said), c.lines) << c.what << ": " << said;
    if (c.lines) { EXPECT_NE(said.find(path), std::string::npos) << c.what; }
    EXPECT_FLOAT_EQ(gSettings.mouseSens, 1) << c.what;
    EXPECT_TRUE(Same(gBind[ACTION_GRAB][0], Key_(Key::E))) << c.what;
  }
}

TEST_F(SettingsFiles, PartlyDamagedFileKeepsTheGoodLinesAndSaysSo) {
  PutFile(path, "mouse_sensitivity = 2\nmaster_volume = loud\nkey_grab = G\n");
  std::string said = Load();
  EXPECT_EQ(Lines(said), 1) << said;
  EXPECT_FLOAT_EQ(gSettings.mouseSens, 2);
  // "loud" is no number, so the volume is back at 1, while the good lines before and after it
  // still take effect.
  EXPECT_FLOAT_EQ(gSettings.masterVolume, 1);
  EXPECT_TRUE(Same(gBind[ACTION_GRAB][0], Key_(Key::G)));
}

TEST_F(SettingsFiles, SaveThenLoadRestoresEverythingAndKeepsUnknownLines) {
  PutFile(path, "from_a_newer_version = 12\nspeed_effects = 0.5\n");
  // Loading must come before saving: it is what picks up the unknown line that SaveSettings later
  // writes back.
  EXPECT_EQ(Load(), "");
  gSettings.mouseSens = 1.5f;
  gSettings.comic = false;
  Rebind(ACTION_BEAM, 0, Key_(Key::V));
  ASSERT_TRUE(SaveSettings());
  std::string text = GetFile(path);
  EXPECT_NE(text.find("from_a_newer_version = 12\n"), std::string::npos) << text;
  // No temporary file is left beside it.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir + "' | wc -l) = 1").c_str()), 0);

  // Wipes the values in memory, so whatever the next checks find can only have come from the file.
  gSettings = Settings{};
  DefaultBindings(gBind);
  EXPECT_EQ(Load(), "");
  EXPECT_FLOAT_EQ(gSettings.mouseSens, 1.5f);
  EXPECT_FLOAT_EQ(gSettings.speedEffects, 0.5f);
  EXPECT_FALSE(gSettings.comic);
  EXPECT_EQ(gComic, 0);  // put into force
  EXPECT_TRUE(Same(gBind[ACTION_BEAM][0], Key_(Key::V)));
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(GetFile(path), text);  // a second round trip changes nothing
}

TEST_F(SettingsFiles, UnwritableFileSaysSoOnceAndKeepsTheOldFile) {
  PutFile(path, "comic = off\n");
  // Fails the way a refused open does, with -1 and errno set. Real permission bits would not do
  // here, because they do not stop a test run as root.
  gFileOpen = [](const char *, int) { errno = EACCES; return -1; };
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveSettings());
  // The second failure must stay silent; together the two calls print one line.
  EXPECT_FALSE(SaveSettings());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(said), 1) << said;
  EXPECT_NE(said.find("settings"), std::string::npos) << said;
  EXPECT_EQ(GetFile(path), "comic = off\n");
}

TEST_F(SettingsFiles, AFolderInItsPlaceIsNotReplaced) {
  mkdir(path.c_str(), 0700);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveSettings());
  // The captured text is thrown away, which just keeps the expected complaint out of the test
  // output.
  testing::internal::GetCapturedStderr();
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A damaged file is kept whole as .bad (one .bad each) before the defaults replace it, named in
// the one line; a file that could not be read is never replaced.
TEST_F(SettingsFiles, DamagedFilesAreKeptAsBadAndUnreadableOnesNeverReplaced) {
  struct Case { const char *what; std::string text; };
  const Case cases[] = {
      {"one control byte", "comic = off\n\x01\nvsync = off\n"},
      {"binary", std::string("\x7f" "ELF\x02\x01\x01\x00\x00garbage=1", 18)},
      {"longer than the game reads", "comic = off\n" + std::string(200000, '#')},
      {"one damaged line", "mouse_sensitivity = 2\nmaster_volume = loud\n"},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PutFile(path, c.text);
    std::string said = Load();
    // The name follows the number of files already kept: gromby_settings.txt.bad for the first
    // case, then .bad.1, .bad.2 and .bad.3. The folder is not emptied between cases, so each must
    // find a new name.
    std::string bad = path + ".bad" + (n ? "." + std::to_string(n) : "");
    n++;
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find(bad), std::string::npos) << said;
    EXPECT_EQ(GetFile(bad), c.text);  // every byte
    // Saving replaces the damaged file itself, so the check after it proves that the copy is
    // separate and stays untouched.
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(GetFile(bad), c.text);
  }
  // Unreadable: the defaults are played, the file is left as it is.
  PutFile(path, "mouse_sensitivity = 2\n");
  gFileOpen = [](const char *, int) { errno = EACCES; return -1; };
  std::string said = Load();
  EXPECT_EQ(Lines(said), 1) << said;
  // Opening works again from here, so the refusal to save below comes from the earlier failed load
  // and not from the hook. The changed sensitivity gives the save something that would alter the
  // file.
  gFileOpen = SysOpen;
  gSettings.mouseSens = 3;
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(GetFile(path), "mouse_sensitivity = 2\n");
}

TEST_F(SettingsFiles, EveryUnknownLineSurvivesAndAByteOrderMarkIsSkipped) {
  // The mark is a literal of its own because the c of comic is a hex digit and would join the last
  // escape. If the mark were not skipped, it would become part of the first name and that line
  // would be lost.
  std::string text = "\xEF\xBB\xBF" "comic = off\n", unknown;
  // These lines come to 11890 bytes, more than the 8192-byte buffer of the round-trip test, so a
  // small fixed buffer would not hold them.
  for (int i = 0; i < 300; i++) unknown += "another_program_setting_" + std::to_string(i) + " = something\n";
  PutFile(path, text + unknown);
  EXPECT_EQ(Load(), "");
  EXPECT_FALSE(gSettings.comic);  // the first line still counts
  ASSERT_TRUE(SaveSettings());
  std::string back = GetFile(path);
  EXPECT_NE(back.find(unknown), std::string::npos) << "all 300 unknown lines, in order";
  EXPECT_EQ(GetFile(path + ".bad"), "");  // nothing was damaged
}

TEST_F(SettingsFiles, ScriptedRunsNeitherReadNorWrite) {
  PutFile(path, "mouse_sensitivity = 3\n");
  gTestMode = true;
  EXPECT_EQ(Load(), "");
  // The file says 3, so 1 shows that it was not read.
  EXPECT_FLOAT_EQ(gSettings.mouseSens, 1);
  // A change from the defaults, so a save that went through would show up in the file compared
  // below.
  gSettings.comic = false;
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(GetFile(path), "mouse_sensitivity = 3\n");
}

}  // namespace
