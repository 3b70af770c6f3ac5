// GL-free runs: no window and no context, yet drawing still lands in the batch on the CPU.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(NoGl, ResourcesKeepTheirSizesAndDrawingStillReachesTheBatch) {
  WindowOpenWithoutGl(1600, 900);
  ASSERT_TRUE(WindowWithoutGl());
  EXPECT_FALSE(WindowIsOpen());
  EXPECT_EQ(WindowWidth(), 1600);
  EXPECT_EQ(WindowHeight(), 900);

  Image img = ImageGenerate(8, 4, Color{1, 2, 3, 255});
  Texture t = TextureFromImage(img, TexFilter::Trilinear, TexWrap::Repeat);
  EXPECT_EQ(t.id, 0u);
  EXPECT_EQ(t.width, 8);
  EXPECT_EQ(t.height, 4);
  ImageFree(img);
  RenderTarget rt = TargetCreate(1920, 1080);
  EXPECT_EQ(rt.fbo, 0u);
  EXPECT_EQ(rt.color.width, 1920);
  EXPECT_EQ(rt.color.height, 1080);
  Image back = TargetRead(rt);  // nothing to read back, and nothing allocated
  EXPECT_EQ(back.pixels, nullptr);
  EXPECT_EQ(ShaderLoad(DEFAULT_VERTEX_SHADER, DEFAULT_FRAGMENT_SHADER).id, 0u);

  // A target drawn into the frame is batched, and presenting flushes it without drawing.
  BatchFlush();
  ResetBatchStats();
  TargetBegin(rt);
  Begin2D(1920, 1080);
  DrawTarget(rt, Rect{0, 0, 1920, 1080}, Color{255, 255, 255, 255});
  EXPECT_EQ(BatchPending(), 4);
  PresentFrame();
  EXPECT_EQ(BatchPending(), 0);
  EXPECT_EQ(GetBatchStats().flushes, 1);
  EXPECT_EQ(GetBatchStats().drawCalls, 0);
  End2D();
  TargetEnd();
  EXPECT_FALSE(WindowCloseRequested());

  // Closing ends the mode: without it, resources without a context are unsized as before.
  WindowClose();
  EXPECT_FALSE(WindowWithoutGl());
  EXPECT_EQ(WindowWidth(), 0);
  Image img2 = ImageGenerate(8, 4, Color{1, 2, 3, 255});
  EXPECT_EQ(TextureFromImage(img2, TexFilter::Point, TexWrap::Clamp).width, 0);
  ImageFree(img2);
  EXPECT_EQ(TargetCreate(64, 64).color.width, 0);
}

}  // namespace
