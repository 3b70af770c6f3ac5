// Headless end-to-end check: a hidden window on the offscreen driver, drawing into a target.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/platform.h"

namespace {

class GlWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ok = WindowOpen(320, 180, "test", WINDOW_HIDDEN);
    if (!ok) std::fprintf(stderr, "no GL window: %s\n", PlatformError());
  }
  static void TearDownTestSuite() {
    if (ok) WindowClose();
  }
  void SetUp() override {
    if (!ok) GTEST_SKIP() << "no GL context: " << PlatformError();
  }
  static bool ok;
};
bool GlWindow::ok = false;

bool Near(Color a, Color b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST_F(GlWindow, ContextIsCoreThreeThreeOrBetter) {
  EXPECT_GE(GlVersionMajor() * 10 + GlVersionMinor(), 33);
  std::printf("renderer: %s, GL %d.%d, headless %d\n", GlRendererName(), GlVersionMajor(), GlVersionMinor(),
              (int)WindowHeadless());
}

// A 2D quad and a 3D box face in a target read back at the right places and colours; the
// image comes bottom-up, so flipping it puts the 2D top-left quad at the top.
TEST_F(GlWindow, DrawsIntoTargetAndReadsBack) {
  RenderTarget rt = TargetCreate(192, 108);
  ASSERT_NE(rt.fbo, 0u);
  TargetBegin(rt);
  ClearScreen(Color{10, 20, 30, 255});
  Begin2D(192, 108);
  FillRect(0, 0, 48, 27, Color{255, 0, 0, 255});  // top-left quarter
  End2D();
  Camera3D cam = {{0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 60};
  Begin3D(cam);
  BatchBegin(DrawMode::Quads);
  BatchColor(Color{0, 255, 0, 255});
  BatchVertex(-1, -1, 0);  // counter-clockwise toward the camera: survives back-face culling
  BatchVertex(1, -1, 0);
  BatchVertex(1, 1, 0);
  BatchVertex(-1, 1, 0);
  BatchColor(Color{255, 255, 0, 255});
  BatchVertex(-1, -1, 1);  // clockwise: culled
  BatchVertex(-1, 1, 1);
  BatchVertex(1, 1, 1);
  BatchVertex(1, -1, 1);
  BatchEnd();
  End3D();
  TargetEnd();
  Image img = TargetRead(rt);
  ASSERT_NE(img.pixels, nullptr);
  ImageFlipVertical(img);
  EXPECT_TRUE(Near(ImageGetPixel(img, 10, 10), Color{255, 0, 0, 255}));
  EXPECT_TRUE(Near(ImageGetPixel(img, 96, 54), Color{0, 255, 0, 255}));
  EXPECT_TRUE(Near(ImageGetPixel(img, 180, 100), Color{10, 20, 30, 255}));
  ImageFree(img);
  TargetFree(rt);
}

// Text from the built-in font actually puts ink where it is drawn.
TEST_F(GlWindow, BuiltinFontRendersGlyphs) {
  Font f = FontLoadBuiltin();
  ASSERT_TRUE(FontValid(f));
  ASSERT_NE(f.atlas.id, 0u);
  RenderTarget rt = TargetCreate(256, 128);
  TargetBegin(rt);
  ClearScreen(Color{0, 0, 0, 255});
  Begin2D(256, 128);
  TextDraw(f, "HMW", V2(10, 10), V2(0, 0), 0, 100, FontSpacing(f, 100), Color{255, 255, 255, 255});
  End2D();
  TargetEnd();
  Image img = TargetRead(rt);
  int lit = 0;
  for (int i = 0; i < img.width * img.height; i++) lit += img.pixels[i * 4] > 128;
  EXPECT_GT(lit, 1500);
  ImageFree(img);
  TargetFree(rt);
}

// A custom shader gets mvp and texture0 from the batch and its own uniforms.
TEST_F(GlWindow, CustomShaderUniformsReachTheDraw) {
  Shader sh = ShaderLoad(DEFAULT_VERTEX_SHADER, R"(#version 330 core
in vec2 fragTexCoord; in vec4 fragColor; uniform sampler2D texture0; uniform vec4 tint;
out vec4 finalColor;
void main() { finalColor = texture(texture0, fragTexCoord) * fragColor * tint; })");
  ASSERT_NE(sh.id, 0u) << PlatformError();
  int loc = ShaderLocation(sh, "tint");
  ASSERT_GE(loc, 0);
  RenderTarget rt = TargetCreate(64, 64);
  TargetBegin(rt);
  ClearScreen(Color{0, 0, 0, 255});
  Begin2D(64, 64);
  ShaderBind(sh);
  ShaderSetVec4(sh, loc, 0, 1, 0, 1);
  FillRect(0, 0, 64, 64, Color{255, 255, 255, 255});
  ShaderUnbind();
  End2D();
  TargetEnd();
  Image img = TargetRead(rt);
  EXPECT_TRUE(Near(ImageGetPixel(img, 32, 32), Color{0, 255, 0, 255}));
  ImageFree(img);
  TargetFree(rt);
  Shader bad = ShaderLoad(DEFAULT_VERTEX_SHADER, "#version 330 core\nvoid main() { oops; }");
  EXPECT_EQ(bad.id, 0u);
  EXPECT_STRNE(PlatformError(), "");
  ShaderFree(sh);
}

// Copying one target into another (the post pass and the letterbox) keeps it upright and
// places it where asked; additive blending adds onto what is there.
TEST_F(GlWindow, TargetCopiesUprightAndBlendsAdditively) {
  RenderTarget a = TargetCreate(64, 64), b = TargetCreate(128, 128);
  TargetBegin(a);
  ClearScreen(Color{0, 0, 255, 255});
  Begin2D(64, 64);
  FillRect(0, 0, 64, 16, Color{255, 0, 0, 255});  // red band along the top
  End2D();
  TargetEnd();
  TargetBegin(b);
  ClearScreen(Color{0, 0, 0, 255});
  Begin2D(128, 128);
  DrawTarget(a, Rect{32, 32, 64, 64}, Color{255, 255, 255, 255});
  BatchBlend(BlendMode::Additive);
  FillRect(0, 100, 128, 28, Color{0, 200, 0, 128});
  End2D();
  TargetEnd();
  Image img = TargetRead(b);
  ImageFlipVertical(img);
  EXPECT_TRUE(Near(ImageGetPixel(img, 64, 36), Color{255, 0, 0, 255}));
  EXPECT_TRUE(Near(ImageGetPixel(img, 64, 80), Color{0, 0, 255, 255}));
  EXPECT_TRUE(Near(ImageGetPixel(img, 10, 10), Color{0, 0, 0, 255}));
  EXPECT_TRUE(Near(ImageGetPixel(img, 64, 120), Color{0, 100, 0, 255}));  // 200 * 128/255 onto black
  ImageFree(img);
  TargetFree(a);
  TargetFree(b);
}

}  // namespace

extern const unsigned char WINDOW_ICON[];  // the game's 128 px icon, built into the binary
extern const size_t WINDOW_ICON_SIZE;

namespace {
// The built-in icon decodes and is handed to the window; a damaged PNG is refused.
TEST_F(GlWindow, WindowIconFromTheBuiltInPng) {
  EXPECT_TRUE(WindowSetIconPng(WINDOW_ICON, WINDOW_ICON_SIZE));
  const unsigned char junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(WindowSetIconPng(junk, sizeof junk));
  EXPECT_FALSE(WindowSetIconPng(WINDOW_ICON, WINDOW_ICON_SIZE / 2));  // cut short
  EXPECT_FALSE(WindowSetIconPng(nullptr, 0));
}
}  // namespace
