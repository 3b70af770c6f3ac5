/*
 * Checks in-memory images and the files they are saved to, with no window opened. Pixel tests
 * write through ImageSetPixel and read back through ImageGetPixel. PNG tests save an image and
 * decode the file with stb_image, whose implementation is compiled in here, so the result is
 * judged by a reader other than the saving code. The last test builds a folder of awkward targets,
 * tries OpenOutput on each, then repeats some of them through ImageSavePng, so its steps depend on
 * the files earlier steps left behind.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/platform.h"

namespace {

// The name is appended directly because TempDir() ends in a separator; an empty name therefore
// yields the folder itself.
std::string TempPath(const char *name) { return std::string(::testing::TempDir()) + name; }

TEST(Image, GenerateSetPixelAndFlip) {
  Image img = ImageGenerate(3, 2, Color{1, 2, 3, 4});
  ASSERT_NE(img.pixels, nullptr);
  ImageSetPixel(img, 2, 0, Color{200, 100, 50, 255});
  // With three pixels a row, an unchecked (3, 0) would land on (0, 1) and an unchecked (-1, 1) on
  // (2, 0). Those are the two pixels read next, so a stray write would show up as a 9.
  ImageSetPixel(img, 3, 0, Color{9, 9, 9, 9});  // outside: ignored
  ImageSetPixel(img, -1, 1, Color{9, 9, 9, 9});
  EXPECT_EQ(ImageGetPixel(img, 0, 1).b, 3);
  EXPECT_EQ(ImageGetPixel(img, 2, 0).r, 200);
  // Two rows simply trade places: the 200 moves from row 0 to row 1, and row 0 gets the fill value
  // 1.
  ImageFlipVertical(img);
  EXPECT_EQ(ImageGetPixel(img, 2, 1).r, 200);
  EXPECT_EQ(ImageGetPixel(img, 2, 0).r, 1);
  EXPECT_EQ(ImageGetPixel(img, 5, 5).a, 0);
  ImageFree(img);
  EXPECT_EQ(img.pixels, nullptr);
  // A zero side gives an image without pixels, so callers test the pointer.
  EXPECT_EQ(ImageGenerate(0, 5, Color{}).pixels, nullptr);
}

// Screenshots are 8-bit RGB with the alpha channel dropped (not premultiplied into colour).
TEST(Image, SavesPngAsRgbWithoutAlpha) {
  Image img = ImageGenerate(4, 3, Color{10, 20, 30, 255});
  // Alpha 0 is the telling case: premultiplied colour would come out as 0, 0, 0.
  ImageSetPixel(img, 1, 2, Color{250, 128, 5, 0});
  std::string path = TempPath("platform_rgb.png");
  ASSERT_TRUE(ImageSavePng(img, path.c_str()));
  int w = 0, h = 0, comp = 0;
  ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &comp));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(comp, 3);
  // The final 0 keeps the file's own channel count, hence three bytes per pixel below.
  unsigned char *px = stbi_load(path.c_str(), &w, &h, &comp, 0);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[0], 10);
  EXPECT_EQ(px[2], 30);
  // Row 2, column 1 of a 4-wide picture is pixel 2 * 4 + 1 = 9, which starts at byte 27.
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
  EXPECT_FALSE(ImageSavePng(img, "/dev/full"));  // a device, not a picture file
  Image empty = {nullptr, 0, 0};
  std::string path = TempPath("platform_empty.png");
  EXPECT_FALSE(ImageSavePng(empty, path.c_str()));
  // A refused save must not leave an empty file under the name.
  EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
  ImageFree(img);
}

// Outputs are only ever regular files reached without a link: a planted link leaves its target
// untouched, a FIFO without a reader or a device is refused at once (never waited on, never
// emptied), and a picture that cannot be written whole leaves no file.
// FIFOs and /dev/null are POSIX's.
#if !defined(_WIN32)
TEST(Image, OutputsAreRegularFilesReachedWithoutLinks) {
  // mkdtemp fills in the X's in place, so this has to be a writable array.
  char tmpl[] = "/tmp/gromby_out_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  std::string victim = dir + "/victim";
  {
    FILE *f = std::fopen(victim.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("victim", f);
    std::fclose(f);
  }
  ASSERT_EQ(symlink(victim.c_str(), (dir + "/link.png").c_str()), 0);
  ASSERT_EQ(mkfifo((dir + "/fifo.png").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/folder.png").c_str(), 0700), 0);
  {
    // Old content makes the later zero size proof that opening truncates.
    FILE *f = std::fopen((dir + "/old.png").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("an older and longer picture", f);
    std::fclose(f);
  }
  struct Case {
    const char *name;
    bool opens;
    const char *why;  // OutputError's words for a refusal
  } cases[] = {
      {"new.png", true, nullptr},
      {"old.png", true, nullptr},  // emptied
      {"link.png", false, "a link, which is not followed"},
      {"fifo.png", false, "not a regular file"},
      {"folder.png", false, nullptr},
      {"/dev/null", false, "not a regular file"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.name[0] == '/' ? c.name : dir + "/" + c.name;
    errno = 0;
    FILE *f = OpenOutput(path.c_str());
    // Saved at once, since the checks that follow may change errno.
    int err = errno;
    EXPECT_EQ(f != nullptr, c.opens);
    if (f) {
      EXPECT_EQ(std::ftell(f), 0);
      struct stat st;
      ASSERT_EQ(fstat(fileno(f), &st), 0);
      EXPECT_EQ(st.st_size, 0);
      std::fclose(f);
    } else if (c.why) {
      EXPECT_STREQ(OutputError(err), c.why);
    }
  }
  FILE *f = std::fopen(victim.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char got[16] = {};
  // Six bytes means the link case neither emptied nor extended the victim; the spare byte keeps
  // the text terminated.
  EXPECT_EQ(std::fread(got, 1, sizeof got - 1, f), 6u);
  std::fclose(f);
  EXPECT_STREQ(got, "victim");

  Image img = ImageGenerate(4, 4, Color{9, 9, 9, 255});
  EXPECT_FALSE(ImageSavePng(img, (dir + "/link.png").c_str()));
  EXPECT_FALSE(ImageSavePng(img, (dir + "/fifo.png").c_str()));
  EXPECT_TRUE(ImageSavePng(img, (dir + "/old.png").c_str()));
  ImageFree(img);
  // lstat, unlike stat, describes the link and not the file it leads to.
  struct stat st;
  EXPECT_EQ(lstat((dir + "/link.png").c_str(), &st), 0);  // the link itself is left alone
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(lstat((dir + "/fifo.png").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // rmdir works only on an empty folder, so the contents go first.
  for (const char *n : {"victim", "link.png", "fifo.png", "new.png", "old.png"}) std::remove((dir + "/" + n).c_str());
  rmdir((dir + "/folder.png").c_str());
  rmdir(dir.c_str());
}
#endif

}  // namespace
