// Font baking and text metrics work without a window (no atlas texture is made then).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/platform.h"

extern const unsigned char TINY_FONT[];
extern const size_t TINY_FONT_SIZE;

namespace {

std::vector<unsigned char> Tiny() { return std::vector<unsigned char>(TINY_FONT, TINY_FONT + TINY_FONT_SIZE); }

// Big-endian field of the tiny font: where its tables start (from its table directory).
size_t TableAt(const std::vector<unsigned char> &b, const char *tag) {
  int n = b[4] << 8 | b[5];
  for (int i = 0; i < n; i++) {
    const unsigned char *r = &b[12 + 16 * i];
    if (std::string((const char *)r, 4) == tag) return (size_t)r[8] << 24 | r[9] << 16 | r[10] << 8 | r[11];
  }
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

TEST(Text, BuiltinFontMetrics) {
  Font f = FontLoadBuiltin();
  ASSERT_TRUE(FontValid(f));
  EXPECT_TRUE(f.builtin);
  EXPECT_EQ(f.baseSize, 128.0f);
  Vector2 a = TextMeasure(f, "GROMBY", 64, 0);
  Vector2 b = TextMeasure(f, "GROMBY", 128, 0);
  EXPECT_GT(a.x, 64.0f);  // six capitals are wider than one em
  EXPECT_NEAR(b.x, 2 * a.x, 1e-3f);
  EXPECT_EQ(a.y, 64.0f);
  // Spacing goes between characters, not after the last one; a new line adds a line.
  EXPECT_NEAR(TextMeasure(f, "GROMBY", 64, 5).x, a.x + 25, 1e-3f);
  EXPECT_NEAR(TextMeasure(f, "GROMBY\nAB", 64, 0).x, a.x, 1e-3f);
  EXPECT_EQ(TextMeasure(f, "GROMBY\nAB", 64, 0).y, 128.0f);
  // Bytes outside the baked range measure as '?'.
  EXPECT_NEAR(TextMeasure(f, "\x80", 100, 0).x, TextMeasure(f, "?", 100, 0).x, 1e-4f);
  EXPECT_NEAR(TextMeasure(f, "\x7f", 100, 0).x, TextMeasure(f, "?", 100, 0).x, 1e-4f) << "one past '~'";
  // Each line counts its own gaps.
  EXPECT_NEAR(TextMeasure(f, "A\nAB", 64, 100).x, TextMeasure(f, "AB", 64, 100).x, 1e-3f);
  EXPECT_NEAR(TextMeasure(f, "AB\nA", 64, 100).x, TextMeasure(f, "AB", 64, 100).x, 1e-3f);
  EXPECT_EQ(TextMeasure(f, "", 50, 3).x, 0.0f);
  EXPECT_EQ(FontSpacing(f, 40), 2.0f);
  // Every printable glyph but the space has ink, and capitals sit inside the line box.
  for (int c = 33; c < 127; c++) EXPECT_GT(f.glyphs[c - 32].x1, f.glyphs[c - 32].x0) << (char)c;
  const Glyph &h = f.glyphs['H' - 32];
  EXPECT_GT(h.yoff, 0.0f);
  EXPECT_LT(h.yoff + (h.y1 - h.y0), 128.0f);
}

TEST(Text, MissingFontFileIsInvalidNotFatal) {
  Font f = FontLoadFile("C:/Windows/Fonts/impact.ttf-does-not-exist");
  EXPECT_FALSE(FontValid(f));
  EXPECT_EQ(TextMeasure(f, "ABC", 20, 1).x, 0.0f);
  Font g = FontLoadFile("/dev/null");  // exists but holds no font
  EXPECT_FALSE(FontValid(g));
  Font none = FontLoadFile(nullptr);
  EXPECT_FALSE(FontValid(none));
}

TEST(Text, TrueTypeFontLoadsWithEveryKindOfGlyph) {
  // Five glyphs: a box for what the font lacks, an empty space, A with a curve, H with two
  // contours and B made of H and a scaled A; the character map reaches them by delta and array.
  std::vector<unsigned char> b = Tiny();
  const char *why = "unset";
  Font f = FontLoadData(b.data(), b.size(), &why);
  ASSERT_TRUE(FontValid(f)) << why;
  EXPECT_EQ(why, nullptr);
  EXPECT_FALSE(f.builtin);
  EXPECT_EQ(FontSpacing(f, 40), 1.0f);
  auto G = [&](char c) { return f.glyphs[c - 32]; };
  for (char c : {'A', 'B', 'H', 'Z'}) EXPECT_GT(G(c).x1, G(c).x0) << c;
  EXPECT_EQ(G(' ').x1, G(' ').x0);
  EXPECT_NEAR(G(' ').advance, 250 * 128.0f / 1000, 1e-3f);
  EXPECT_NEAR(G('H').advance, 520 * 128.0f / 1000, 1e-3f);  // past the long metrics: the last advance
  EXPECT_NEAR(G('Z').x1 - G('Z').x0, G('?').x1 - G('?').x0, 1e-3f);  // both the box
}

// Each damaged copy of a good font is refused with a reason before stb_truetype reads it.
TEST(Text, DamagedFontsAreRefusedNotFatal) {
  std::vector<unsigned char> good = Tiny();
  size_t glyf = TableAt(good, "glyf"), loca = TableAt(good, "loca"), cmap = TableAt(good, "cmap"),
         hhea = TableAt(good, "hhea"), head = TableAt(good, "head");
  auto GlyphAt = [&](int g) { return glyf + (size_t)(good[loca + 2 * g] << 8 | good[loca + 2 * g + 1]) * 2; };
  size_t a = GlyphAt(2), b = GlyphAt(4);
  struct Case {
    const char *what;
    size_t at;
    unsigned char value;
  } cases[] = {
      {"more tables than the directory holds", 5, 0x40},
      {"a table offset past the end", 12 + 8, 0x7f},
      {"a table length past the end", 12 + 13, 0xff},
      {"a glyph offset past the glyph table", loca + 7, 0xff},
      {"contour count of the box grown", glyf + 1, 0x7f},
      {"a character map offset past its table", cmap + 9, 0xff},
      {"the character map's segment count grown", cmap + 12 + 7, 0xfe},
      {"a glyph array offset past the map", cmap + 12 + 14 + 8 + 2 + 16 + 3, 0xf0},
      {"no long metrics", hhea + 35, 0},
      {"an unknown glyph index format", head + 51, 7},
      {"a negative line height", hhea + 4, 0xff},
      {"A's box wider than the atlas", a + 6, 0x7f},
      {"A's instructions running past the glyph table", a + 12, 0xff},
      {"B made of itself, which stb would follow without end", b + 10 + 3, 4},
      {"B's component placed by point numbers", b + 10 + 1, 0x21},
  };
  for (const Case &c : cases) {
    std::vector<unsigned char> bytes = good;
    ASSERT_LT(c.at, bytes.size()) << c.what;
    bytes[c.at] = c.value;
    const char *why = nullptr;
    Font f = FontLoadData(bytes.data(), bytes.size(), &why);
    EXPECT_FALSE(FontValid(f)) << c.what;
    EXPECT_NE(why, nullptr) << c.what;
  }
  const char *why = nullptr;
  // Cut short anywhere before the end of its last table: every length is refused.
  size_t end = 0;
  for (int i = 0; i < (good[4] << 8 | good[5]); i++) {
    const unsigned char *r = &good[12 + 16 * i + 8];
    end = std::max(end, (size_t)(r[0] << 24 | r[1] << 16 | r[2] << 8 | r[3]) +
                            (size_t)(r[4] << 24 | r[5] << 16 | r[6] << 8 | r[7]));
  }
  ASSERT_GT(end, good.size() - 4);
  for (size_t n = 0; n < end; n++) {
    why = nullptr;
    EXPECT_FALSE(FontValid(FontLoadData(good.data(), n, &why))) << n << " bytes";
    EXPECT_NE(why, nullptr) << n << " bytes";
  }
  // PostScript outlines (the built-in font's own kind) are not read from a file.
  std::vector<unsigned char> otf = good;
  otf[0] = 'O', otf[1] = 'T', otf[2] = 'T', otf[3] = 'O';
  EXPECT_FALSE(FontValid(FontLoadData(otf.data(), otf.size(), nullptr)));
}

#ifndef _WIN32
class FontFiles : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/gromby_font_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  void Put(const std::string &name, const std::vector<unsigned char> &b) {
    FILE *f = std::fopen((dir + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }
};

// Files that once crashed or hung the game: each is refused at once with one line, and the
// caller draws with the built-in font instead.
TEST_F(FontFiles, OnlyAGoodRegularFileIsRead) {
  std::vector<unsigned char> tiny = Tiny();
  Put("good.ttf", tiny);
  Put("empty.ttf", {});
  Put("cut.ttf", std::vector<unsigned char>(tiny.begin(), tiny.begin() + (long)tiny.size() / 2));
  ASSERT_EQ(mkfifo((dir + "fifo.ttf").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir + "zero.ttf").c_str()), 0);
  ASSERT_EQ(mkdir((dir + "folder.ttf").c_str(), 0700), 0);
  int fd = open((dir + "sparse.ttf").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 8ll << 30), 0);  // 8 GB of nothing
  close(fd);
  std::vector<unsigned char> big = tiny;
  big.resize(FONT_FILE_MAX + 1);  // a good font followed by padding past the limit
  Put("big.ttf", big);
  ASSERT_EQ(symlink((dir + "good.ttf").c_str(), (dir + "link.ttf").c_str()), 0);

  for (const char *name : {"good.ttf", "link.ttf"}) {
    testing::internal::CaptureStderr();
    Font f = FontLoadFile((dir + name).c_str());
    EXPECT_TRUE(FontValid(f)) << name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
  }
  for (const char *name : {"empty.ttf", "cut.ttf", "fifo.ttf", "zero.ttf", "folder.ttf", "sparse.ttf", "big.ttf"}) {
    testing::internal::CaptureStderr();
    Font f = FontLoadFile((dir + name).c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(FontValid(f)) << name;
    EXPECT_NE(err.find(name), std::string::npos) << name << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << name << ": one line, not " << err;
  }
}

// The Windows font name is a relative path anywhere else: a file planted under it in the
// folder the game starts from is never read.
TEST_F(FontFiles, TheWindowsFontIsLookedForOnlyOnWindows) {
  ASSERT_EQ(system(("mkdir -p '" + dir + "C:/Windows/Fonts'").c_str()), 0);
  Put("C:/Windows/Fonts/impact.ttf", Tiny());
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ASSERT_TRUE(FontValid(FontLoadFile("C:/Windows/Fonts/impact.ttf")));  // the planted file is good
  Font f = FontLoadSystem();
  ASSERT_EQ(chdir(here), 0);
  EXPECT_FALSE(FontValid(f));
}
#endif

}  // namespace

// Where drawn text goes: a quad per inked glyph (none for a space), each glyph one advance plus
// the spacing after the one before, a new line one size lower, and a turned text running
// clockwise on the screen (x right, y down), as the measure says.
TEST(Text, DrawnGlyphsFollowTheMeasure) {
  Font f = FontLoadBuiltin();
  ASSERT_TRUE(FontValid(f));
  Begin2D();
  BatchFlush();
  BatchBegin(DrawMode::Quads);
  const float size = 64, spacing = 5;
  const float advA = TextMeasure(f, "A", size, 0).x;
  TextDraw(f, "AA A\nA", Vector2{100, 200}, Vector2{0, 0}, 0, size, spacing, Color{1, 2, 3, 4});
  ASSERT_EQ(BatchPending(), 4 * 4) << "four inked glyphs, the space draws nothing";
  const Vertex *v = BatchPendingData();
  EXPECT_NEAR(v[4].x - v[0].x, advA + spacing, 1e-3f);
  EXPECT_NEAR(v[8].x - v[0].x, TextMeasure(f, "AA ", size, spacing).x + spacing, 1e-3f);
  EXPECT_NEAR(v[12].x, v[0].x, 1e-3f) << "a new line starts at the left again";
  EXPECT_NEAR(v[12].y - v[0].y, size, 1e-3f);
  EXPECT_EQ(v[0].c.b, 3);
  BatchFlush();

  // Turned a quarter: the second glyph lies below the first, not beside it.
  TextDraw(f, "AA", Vector2{100, 200}, Vector2{0, 0}, 90, size, spacing, Color{1, 2, 3, 4});
  ASSERT_EQ(BatchPending(), 8);
  v = BatchPendingData();
  EXPECT_NEAR(v[4].x, v[0].x, 1e-3f);
  EXPECT_NEAR(v[4].y - v[0].y, advA + spacing, 1e-3f);
  BatchFlush();
  End2D();
}
