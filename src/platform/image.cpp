// CPU images and PNG export.
#ifdef GROMBY_LIBPNG
#include <png.h>
#else
#include <stb_image_write.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

Image ImageGenerate(int width, int height, Color fill) {
  Image img = {nullptr, 0, 0};
  if (width <= 0 || height <= 0) return img;
  img.pixels = (unsigned char *)std::malloc((size_t)width * height * 4);
  if (!img.pixels) return img;
  img.width = width;
  img.height = height;
  for (size_t i = 0, n = (size_t)width * height; i < n; i++) std::memcpy(img.pixels + i * 4, &fill, 4);
  return img;
}

void ImageSetPixel(Image &img, int x, int y, Color c) {
  if (!img.pixels || x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  std::memcpy(img.pixels + ((size_t)y * img.width + x) * 4, &c, 4);
}

Color ImageGetPixel(const Image &img, int x, int y) {
  Color c = {0, 0, 0, 0};
  if (!img.pixels || x < 0 || y < 0 || x >= img.width || y >= img.height) return c;
  std::memcpy(&c, img.pixels + ((size_t)y * img.width + x) * 4, 4);
  return c;
}

void ImageFlipVertical(Image &img) {
  if (!img.pixels) return;
  size_t row = (size_t)img.width * 4;
  unsigned char *tmp = (unsigned char *)std::malloc(row);
  if (!tmp) return;
  for (int y = 0; y < img.height / 2; y++) {
    unsigned char *a = img.pixels + y * row, *b = img.pixels + (img.height - 1 - y) * row;
    std::memcpy(tmp, a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp, row);
  }
  std::free(tmp);
}

void ImageFree(Image &img) {
  std::free(img.pixels);
  img = Image{nullptr, 0, 0};
}

#ifdef GROMBY_LIBPNG
namespace {
// libpng reports errors by jumping back to the setjmp in WritePng; nothing with a destructor
// lives between the two.
void PngWrite(png_structp png, png_bytep data, png_size_t size) {
  FILE *f = (FILE *)png_get_io_ptr(png);
  if (std::fwrite(data, 1, size, f) != size) png_error(png, "write failed");
}
void PngFlush(png_structp) {}
// The game says in one line which screenshot failed; libpng's own message would be a second.
void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarn(png_structp, png_const_charp) {}

// Screenshots are written while the game waits: the fastest zlib level with the Paeth filter
// and run-length matching writes a 1920x1080 frame several times faster than a thorough
// deflate and the file comes out no larger.
bool WritePng(FILE *f, const Image &img) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, f, PngWrite, PngFlush);
  png_set_IHDR(png, info, (png_uint_32)img.width, (png_uint_32)img.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, 3);  // Z_RLE
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_write_info(png, info);
  png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows are RGBA in memory; the alpha byte is dropped
  for (int y = 0; y < img.height; y++) png_write_row(png, img.pixels + (size_t)y * img.width * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace
#endif

bool ImageSavePng(const Image &img, const char *path) {
  if (!img.pixels || img.width <= 0 || img.height <= 0 || !path || !*path) return false;
  FILE *f = OpenOutput(path);
  if (!f) return false;  // nothing of ours there to tidy
#ifdef GROMBY_LIBPNG
  bool ok = WritePng(f, img);
#else
  size_t n = (size_t)img.width * img.height;
  unsigned char *rgb = (unsigned char *)std::malloc(n * 3);
  struct Sink { FILE *f; bool ok; } sink = {f, rgb != nullptr};
  auto write = [](void *ctx, void *data, int size) {
    Sink *k = (Sink *)ctx;
    if (k->ok && std::fwrite(data, 1, (size_t)size, k->f) != (size_t)size) k->ok = false;
  };
  bool ok = false;
  if (rgb) {
    for (size_t i = 0; i < n; i++) std::memcpy(rgb + i * 3, img.pixels + i * 4, 3);
    ok = stbi_write_png_to_func(write, &sink, img.width, img.height, 3, rgb, img.width * 3) != 0 && sink.ok;
  }
  std::free(rgb);
#endif
  int err = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // Never leave a cut picture behind. The file is the one just opened: a regular file reached
  // without following a link.
  if (!ok) {
    std::remove(path);
    errno = err;
  }
  return ok;
}
