#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/platform.h"

namespace {

std::string TempPath(const char *name) { return std::string(::testing::TempDir()) + name; }

TEST(Image, GenerateSetPixelAndFlip) {
  Image img = ImageGenerate(3, 2, Color{1, 2, 3, 4});
  ASSERT_NE(img.pixels, nullptr);
  ImageSetPixel(img, 2, 0, Color{200, 100, 50, 255});
  ImageSetPixel(img, 3, 0, Color{9, 9, 9, 9});  // outside: ignored
  ImageSetPixel(img, -1, 1, Color{9, 9, 9, 9});
  EXPECT_EQ(ImageGetPixel(img, 0, 1).b, 3);
  EXPECT_EQ(ImageGetPixel(img, 2, 0).r, 200);
  ImageFlipVertical(img);
  EXPECT_EQ(ImageGetPixel(img, 2, 1).r, 200);
  EXPECT_EQ(ImageGetPixel(img, 2, 0).r, 1);
  EXPECT_EQ(ImageGetPixel(img, 5, 5).a, 0);
  ImageFree(img);
  EXPECT_EQ(img.pixels, nullptr);
  EXPECT_EQ(ImageGenerate(0, 5, Color{}).pixels, nullptr);
}

// Screenshots are 8-bit RGB with the alpha channel dropped (not premultiplied into colour).
TEST(Image, SavesPngAsRgbWithoutAlpha) {
  Image img = ImageGenerate(4, 3, Color{10, 20, 30, 255});
  ImageSetPixel(img, 1, 2, Color{250, 128, 5, 0});
  std::string path = TempPath("platform_rgb.png");
  ASSERT_TRUE(ImageSavePng(img, path.c_str()));
  int w = 0, h = 0, comp = 0;
  ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &comp));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(comp, 3);
  unsigned char *px = stbi_load(path.c_str(), &w, &h, &comp, 0);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[0], 10);
  EXPECT_EQ(px[2], 30);
  const unsigned char *p = px + (2 * 4 + 1) * 3;
  EXPECT_EQ(p[0], 250);
  EXPECT_EQ(p[1], 128);
  EXPECT_EQ(p[2], 5);
  stbi_image_free(px);
  std::remove(path.c_str());
  ImageFree(img);
}

TEST(Image, UnwritablePngReturnsFalse) {
  Image img = ImageGenerate(2, 2, Color{1, 1, 1, 255});
  EXPECT_FALSE(ImageSavePng(img, "/nonexistent-dir/x/shot_1.png"));
  EXPECT_FALSE(ImageSavePng(img, ""));
  EXPECT_FALSE(ImageSavePng(img, nullptr));
  std::string dir = TempPath("");  // a directory is not a file
  EXPECT_FALSE(ImageSavePng(img, dir.c_str()));
  EXPECT_FALSE(ImageSavePng(img, "/dev/full"));  // opens, but every write fails
  Image empty = {nullptr, 0, 0};
  std::string path = TempPath("platform_empty.png");
  EXPECT_FALSE(ImageSavePng(empty, path.c_str()));
  EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
  ImageFree(img);
}

}  // namespace
