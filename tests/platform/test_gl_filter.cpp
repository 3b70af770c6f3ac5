// Texture filtering that every renderer finishes: the window walls' setup on a plane seen
// edge-on (tests/support/edge_on_plane.h) draws in well under a second, where llvmpipe with
// anisotropic filtering took minutes and froze the game.
#include <gtest/gtest.h>
#include "platform/gl.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "support/edge_on_plane.h"

namespace {

bool Software() {
  const char *r = GlRendererName();
  return std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") || std::strstr(r, "Software Rasterizer") ||
         std::strstr(r, "SwiftShader");
}

TEST(TextureFilter, AWallSeenEdgeOnDrawsQuicklyAndGpusKeepAnisotropy) {
  const bool open = WindowIsOpen();  // another suite's window stays as it is
  if (!open && !WindowOpen(320, 180, "filter", WINDOW_HIDDEN)) GTEST_SKIP() << "no GL context: " << PlatformError();
  Texture tex = EdgeOnTexture();
  ASSERT_NE(tex.id, 0u);
  // A GPU keeps the walls' 4x anisotropy (or its most, when lower), a software rasteriser drops
  // it; a clamped texture (the font atlas, drawn flat, where llvmpipe's filter would only blur the
  // glyphs) has none anywhere.
  if (GlHasExtension("GL_EXT_texture_filter_anisotropic")) {
    GLfloat most = 1, wall = 0, flat = 0;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    const GLfloat four = most < 4 ? most : 4.0f;
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &wall);
    EXPECT_EQ(wall, Software() ? 1.0f : four) << GlRendererName();
    Image img = ImageGenerate(64, 64, Color{255, 255, 255, 255});
    Texture atlas = TextureFromImage(img, TexFilter::Trilinear, TexWrap::Clamp);
    ImageFree(img);
    glBindTexture(GL_TEXTURE_2D, atlas.id);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &flat);
    EXPECT_EQ(flat, 1.0f) << GlRendererName();
    TextureFree(atlas);
  }

  // The frame itself, bounded here rather than by the test runner: a frozen rasteriser thread
  // would otherwise hold the run until its timeout.
  const int limit = 20;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread guard([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(limit), [&] { return done; })) {
      std::fprintf(stderr, "the edge-on plane is still drawing after %d s (%s)\n", limit, GlRendererName());
      std::_Exit(1);
    }
  });
  auto t0 = std::chrono::steady_clock::now();
  RenderTarget rt = TargetCreate(320, 180);
  DrawEdgeOnPlane(rt, tex);
  Image img = TargetRead(rt);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_one();
  guard.join();
  std::printf("edge-on plane drawn in %.3f s (%s)\n", s, GlRendererName());
  ASSERT_NE(img.pixels, nullptr);
  // The plane is drawn: the lower half of the picture (rows come bottom-up) is textured.
  EXPECT_NE(ImageGetPixel(img, 160, 20).a, 0);
  Color c = ImageGetPixel(img, 160, 20);
  EXPECT_GT(c.r + c.g + c.b, 0);
  ImageFree(img);
  TargetFree(rt);
  TextureFree(tex);
  if (!open) WindowClose();
}

}  // namespace
