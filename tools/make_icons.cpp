// Draws the application icons: a close-up of the hero's head through the game's own renderer
// (fog scene pass, then the post pass with comic ink and halftone), cut into a round badge
// with an ink rim, written as RGBA PNGs at the usual hicolor sizes.
// Usage: make_icons OUT_DIR APP_ID   (writes OUT_DIR/NxN/apps/APP_ID.png)
// Run through scripts/make_icons.sh; the results are kept in the repository.
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "render/render.h"
#include "world/world.h"
#include <stb_image_write.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int CROP = 768;  // square cut from the 1920x1080 frame; every size divides it
const int SIZES[] = {32, 48, 64, 128, 256};

void DrawPasses() {
  DrawScenePass();
  BeginPostPass(0, 0.12f, 0, 1);  // no blur, flash or chroma kick; the comic ink at full
  End2D();
  TargetEnd();
}

// Premultiplied badge pixel of the crop: the picture inside the circle, an ink rim, clear outside.
void Badge(const Image &img, int x0, int y0, int x, int y, double out[4]) {
  double c = CROP / 2.0, dx = x + 0.5 - c, dy = y + 0.5 - c, r = std::sqrt(dx * dx + dy * dy);
  if (r > c - 2) { out[0] = out[1] = out[2] = out[3] = 0; return; }
  Color p = ImageGetPixel(img, x0 + x, y0 + y);
  bool rim = r > c - 2 - CROP * 0.045;
  out[0] = rim ? 24 : p.r;
  out[1] = rim ? 18 : p.g;
  out[2] = rim ? 22 : p.b;
  out[3] = 255;
}

bool WriteIcon(const Image &img, int x0, int y0, int n, const std::string &path) {
  int k = CROP / n;
  std::vector<unsigned char> px((size_t)n * n * 4);
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      double sum[4] = {0, 0, 0, 0}, v[4];
      for (int j = 0; j < k; j++)
        for (int i = 0; i < k; i++) {
          Badge(img, x0, y0, x * k + i, y * k + j, v);
          for (int q = 0; q < 3; q++) sum[q] += v[q] * v[3] / 255.0;
          sum[3] += v[3];
        }
      unsigned char *o = &px[((size_t)y * n + x) * 4];
      double a = sum[3] / (k * k);
      for (int q = 0; q < 3; q++) o[q] = (unsigned char)(a > 0 ? std::lround(sum[q] / (k * k) * 255.0 / a) : 0);
      o[3] = (unsigned char)std::lround(a);
    }
  return stbi_write_png(path.c_str(), n, n, 4, px.data(), n * 4) != 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons OUT_DIR APP_ID\n");
    return 2;
  }
  std::string out = argv[1], id = argv[2];
  RunOpts o;
  o.test = true;  // fixed seed: the same icon every time
  std::snprintf(o.scene, sizeof o.scene, "title");
  StartUpState(o);
  if (!WindowOpen(1600, 900, "GROMBY", WINDOW_HIDDEN)) {
    std::fprintf(stderr, "make_icons: %s\n", PlatformError());
    return 1;
  }
  SetClipPlanes(0.8f, 2600.0f);
  if (!InitRender()) {
    std::fprintf(stderr, "make_icons: %s\n", PlatformError());
    return 1;
  }
  gCam.up = V3(0, 1, 0);
  GenMissions();
  ResetGame();
  gGameState = GameState::Title;
  SceneSetup(gScene);
  gHelpT = 0;
  for (int f = 0; f < 20; f++) {  // let the menu pose settle
    FrameStep(1.0f / 60.0f);
    EaseComic(1.0f / 60.0f);
    gFrame++;
    UpdateCamera(1.0f / 60.0f);
  }
  // Face the hero from slightly left and above, close enough that the head fills the crop.
  Vector3 head = H.pos + V3(0, 4.5f * H.scale, 0);
  float yaw = H.yaw + 0.35f;
  Vector3 eye = head + V3(std::sin(yaw) * 5.9f * H.scale, 0.3f * H.scale, std::cos(yaw) * 5.9f * H.scale);
  gCam.position = eye;
  gCam.target = head;
  gCam.fovy = 30;
  gCamPos = eye;
  gCamFwd = V3Norm(gCam.target - eye);
  DrawPasses();
  Image img = TargetRead(gPostRT);
  if (!img.pixels) {
    std::fprintf(stderr, "make_icons: no pixels read back\n");
    return 1;
  }
  ImageFlipVertical(img);
  int x0 = (1920 - CROP) / 2, y0 = (1080 - CROP) / 2;
  int fail = 0;
  for (int n : SIZES) {
    std::string dir = out + "/" + std::to_string(n) + "x" + std::to_string(n);
    mkdir(out.c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/apps").c_str(), 0755);
    std::string path = dir + "/apps/" + id + ".png";
    if (WriteIcon(img, x0, y0, n, path)) std::printf("%s\n", path.c_str());
    else { std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str()); fail = 1; }
  }
  ImageFree(img);
  WindowClose();
  return fail;
}
