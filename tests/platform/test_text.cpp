// Font baking and text metrics work without a window (no atlas texture is made then).
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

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

TEST(Text, FileFontLoadsWhenPresent) {
  Font f = FontLoadFile("/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf");
  if (!FontValid(f)) GTEST_SKIP() << "font file not installed";
  EXPECT_FALSE(f.builtin);
  EXPECT_EQ(FontSpacing(f, 40), 1.0f);
}

}  // namespace
