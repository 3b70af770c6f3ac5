// Draws the application icons through the game's own renderer, as RGBA PNGs at the usual
// hicolor sizes, each a round badge with an ink rim:
//  - the large sizes: a close-up of the hero's head in the city (fog scene pass, then the post
//    pass with comic ink and halftone);
//  - the small sizes, where that close-up shrinks to a blob: a bold mark instead, the hero's
//    face alone (his square jaw, glowing eyes, grin and white crest, in his suit's colours,
//    proportioned to be read) on a yellow field, with ink a fixed number of icon pixels thick.
// Each picture is drawn at CROP x CROP and averaged down to its size.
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
constexpr int MARK_MAX = 64;  // sizes up to this one get the mark

const Color INK = {16, 10, 24, 255};     // the game's outline colour
const Color FIELD = {255, 214, 80, 255}; // the star tally's yellow

// One sample of a badge: straight (not premultiplied) RGBA, 0..255 per channel.
struct Px { double r, g, b, a; };

void DrawPasses() {
  DrawScenePass();
  BeginPostPass(0, 0.12f, 0, 1);  // no blur, flash or chroma kick; the comic ink at full
  End2D();
  TargetEnd();
}

// The close-up badge: the picture inside the circle, an ink rim, clear outside.
Px CloseUp(const Image &img, int x0, int y0, int x, int y) {
  double c = CROP / 2.0, dx = x + 0.5 - c, dy = y + 0.5 - c, r = std::sqrt(dx * dx + dy * dy);
  if (r > c - 2) return Px{0, 0, 0, 0};
  if (r > c - 2 - CROP * 0.045) return Px{24, 18, 22, 255};
  Color p = ImageGetPixel(img, x0 + x, y0 + y);
  return Px{(double)p.r, (double)p.g, (double)p.b, 255};
}

// Averages CROP/n x CROP/n samples per icon pixel (alpha-weighted) and writes the PNG.
template <class F>
bool WriteIcon(int n, const std::string &path, F sample) {
  int k = CROP / n;
  std::vector<unsigned char> px((size_t)n * n * 4);
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      double sum[4] = {0, 0, 0, 0};
      for (int j = 0; j < k; j++)
        for (int i = 0; i < k; i++) {
          Px v = sample(x * k + i, y * k + j);
          sum[0] += v.r * v.a / 255.0;
          sum[1] += v.g * v.a / 255.0;
          sum[2] += v.b * v.a / 255.0;
          sum[3] += v.a;
        }
      unsigned char *o = &px[((size_t)y * n + x) * 4];
      double a = sum[3] / (k * k);
      for (int q = 0; q < 3; q++) o[q] = (unsigned char)(a > 0 ? std::lround(sum[q] / (k * k) * 255.0 / a) : 0);
      o[3] = (unsigned char)std::lround(a);
    }
  return stbi_write_png(path.c_str(), n, n, 4, px.data(), n * 4) != 0;
}

// ---- the mark

// The mark, looking down +z, the skull about one unit across: part 0 the shoulders, part 1 the
// hero's head with its features grown until each is a few pixels at 32 px, in the colours he is
// drawn in at rest.
void DrawMarkPart(int part) {
  const Color suit = {55, 118, 229, 255}, shade = {44, 94, 183, 255};
  const Color eyes = {255, 244, 150, 255}, grin = {240, 240, 226, 255}, hair = {245, 250, 255, 255};
  Matrix m = MatIdentity();
  if (part == 0) {  // the shoulders he carries his head between
    Blob(m, V3(0, -1.5f, -0.7f), V3(2.4f, 1.0f, 1.0f), suit, false);
    return;
  }
  Blob(m, V3(0, 0.16f, 0), V3(1.0f, 0.98f, 0.9f), suit, false);  // skull
  Box(m, V3(0, -0.5f, 0.16f), V3(0.88f, 0.44f, 0.72f), shade, false);   // square jaw
  Box(m, V3(0, 0.32f, 0.8f), V3(0.84f, 0.17f, 0.16f), shade, false);    // brow
  Matrix swept = MatMul(MatTranslate(0, 0.95f, 0.1f), MatRotateX(-0.5f));
  Box(swept, V3(0, 0.16f, -0.2f), V3(0.22f, 0.36f, 0.62f), hair, false);  // crest, swept back
  Box(m, V3(0, 1.02f, 0.5f), V3(0.19f, 0.26f, 0.2f), hair, false);     // forelock
  if (gInk) return;
  // Features on ink plates, so each keeps a dark edge however small it is drawn.
  for (int s = -1; s <= 1; s += 2) {
    Box(m, V3(0.4f * s, 0.04f, 0.9f), V3(0.3f, 0.19f, 0.02f), INK, true);
    Box(m, V3(0.4f * s, 0.04f, 0.93f), V3(0.2f, 0.1f, 0.02f), eyes, true);
  }
  Box(m, V3(0, -0.56f, 0.9f), V3(0.56f, 0.2f, 0.02f), INK, true);
  Box(m, V3(0, -0.56f, 0.93f), V3(0.46f, 0.11f, 0.02f), grin, true);
}

constexpr int MARK_PARTS = 2;  // drawn back to front, each over its own outline

// How a size frames the mark: 32 px shows the head alone, ringed by the yellow; the larger
// ones a bust, the head on his shoulders.
struct MarkView {
  float span, centreY;  // units across the crop, and the height it is centred on
  int firstPart;
};
MarkView ViewFor(int n) { return n <= 32 ? MarkView{4.6f, 0.4f, 1} : MarkView{4.6f, 0.0f, 0}; }

// One part of the mark alone on a clear scene target (alpha 0 where nothing is drawn), cropped.
Image RenderMarkPart(int part, const MarkView &view, int x0, int y0) {
  constexpr float FOVY = 12;  // nearly flat: the features keep their proportions
  float dist = view.span * 1080.0f / CROP / (2 * Tan(FOVY * 0.5f * 3.14159265f / 180));
  float yaw = 0.2f;  // a little from the left, so the jaw shows its side
  Vector3 at = V3(0, view.centreY, 0);
  Vector3 eye = at + V3(Sin(yaw) * dist, 0.06f * dist, Cos(yaw) * dist);
  Camera3D cam = {eye, at, V3(0, 1, 0), FOVY};
  gCamPos = eye;
  gCamFwd = V3Norm(at - eye);
  TargetBegin(gSceneRT);
  ClearScreen(Color{0, 0, 0, 0});
  Begin3D(cam);
  ShaderBind(gFog);
  ShaderSetVec3(gFog, locCam, eye);
  BatchTexture(gWhite);
  BatchCull(CullMode::Front);  // ink hulls first, as the world pass draws actors
  gInk = true;
  gInkW = 0.12f;
  DrawMarkPart(part);
  gInk = false;
  BatchCull(CullMode::Back);
  DrawMarkPart(part);
  BatchFlush();
  ShaderUnbind();
  End3D();
  TargetEnd();
  Image full = TargetRead(gSceneRT);
  Image img = {nullptr, 0, 0};
  if (!full.pixels) return img;
  ImageFlipVertical(full);
  img = ImageGenerate(CROP, CROP, Color{0, 0, 0, 0});
  for (int y = 0; y < CROP; y++)
    for (int x = 0; x < CROP; x++) ImageSetPixel(img, x, y, ImageGetPixel(full, x0 + x, y0 + y));
  ImageFree(full);
  return img;
}

// Squared distance of every pixel to the nearest covered one (alpha >= 128): exact Euclidean
// distance transform, a column pass and a row pass of lower envelopes of parabolas.
std::vector<double> DistanceSq(const Image &img) {
  const double FAR = 1e12, EDGE = 1e30;  // FAR: no pixel covered yet
  int n = CROP;
  std::vector<double> d((size_t)n * n), f(n), out(n), z(n + 1);
  std::vector<int> v(n);
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) d[(size_t)y * n + x] = ImageGetPixel(img, x, y).a >= 128 ? 0 : FAR;
  auto pass = [&](int count, int stride, int step) {
    for (int line = 0; line < count; line++) {
      size_t base = (size_t)line * stride;
      for (int q = 0; q < n; q++) f[q] = d[base + (size_t)q * step];
      int k = 0;
      v[0] = 0;
      z[0] = -EDGE;
      z[1] = EDGE;
      for (int q = 1; q < n; q++) {
        auto meet = [&](int p) { return ((f[q] + (double)q * q) - (f[p] + (double)p * p)) / (2.0 * (q - p)); };
        double s = meet(v[k]);
        while (s <= z[k]) s = meet(v[--k]);
        k++;
        v[k] = q;
        z[k] = s;
        z[k + 1] = EDGE;
      }
      k = 0;
      for (int q = 0; q < n; q++) {
        while (z[k + 1] < q) k++;
        out[q] = (double)(q - v[k]) * (q - v[k]) + f[v[k]];
      }
      for (int q = 0; q < n; q++) d[base + (size_t)q * step] = out[q];
    }
  };
  pass(n, 1, n);  // columns
  pass(n, n, 1);  // rows
  return d;
}

struct MarkPart {
  Image img = {nullptr, 0, 0};
  std::vector<double> dist2;
};

// The mark's badge at n px: inside an ink rim, the yellow field, then each part over its ink
// outline. Widths are in icon pixels, so the ink stays as thick at every size.
Px Mark(const MarkPart *parts, int first, int n, int x, int y) {
  double k = (double)CROP / n;
  double outline = (n <= 32 ? 2.0 : n <= 48 ? 2.5 : 3.0) * k;
  double rim = outline + k;
  double c = CROP / 2.0, dx = x + 0.5 - c, dy = y + 0.5 - c, r = std::sqrt(dx * dx + dy * dy);
  if (r > c) return Px{0, 0, 0, 0};
  if (r > c - rim) return Px{(double)INK.r, (double)INK.g, (double)INK.b, 255};
  for (int i = MARK_PARTS - 1; i >= first; i--) {
    Color p = ImageGetPixel(parts[i].img, x, y);
    if (p.a >= 128) return Px{(double)p.r, (double)p.g, (double)p.b, 255};
    if (parts[i].dist2[(size_t)y * CROP + x] <= outline * outline) return Px{(double)INK.r, (double)INK.g, (double)INK.b, 255};
  }
  return Px{(double)FIELD.r, (double)FIELD.g, (double)FIELD.b, 255};
}

void MakeDirs(const std::string &out, int n, std::string *path, const std::string &id) {
  std::string dir = out + "/" + std::to_string(n) + "x" + std::to_string(n);
  mkdir(out.c_str(), 0755);
  mkdir(dir.c_str(), 0755);
  mkdir((dir + "/apps").c_str(), 0755);
  *path = dir + "/apps/" + id + ".png";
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
  int x0 = (1920 - CROP) / 2, y0 = (1080 - CROP) / 2;
  // Face the hero from slightly left and above, close enough that the head fills the crop.
  Vector3 head = H.pos + V3(0, 4.5f * H.scale, 0);
  float yaw = H.yaw + 0.35f;
  Vector3 eye = head + V3(Sin(yaw) * 5.9f * H.scale, 0.3f * H.scale, Cos(yaw) * 5.9f * H.scale);
  gCam.position = eye;
  gCam.target = head;
  gCam.fovy = 30;
  gCamPos = eye;
  gCamFwd = V3Norm(gCam.target - eye);
  DrawPasses();
  Image scene = TargetRead(gPostRT);
  if (!scene.pixels) {
    std::fprintf(stderr, "make_icons: no pixels read back\n");
    return 1;
  }
  ImageFlipVertical(scene);
  int fail = 0;
  for (int n : SIZES) {
    std::string path;
    MakeDirs(out, n, &path, id);
    bool ok;
    if (n <= MARK_MAX) {
      MarkView view = ViewFor(n);
      MarkPart parts[MARK_PARTS];
      ok = true;
      for (int i = view.firstPart; i < MARK_PARTS; i++) {
        parts[i].img = RenderMarkPart(i, view, x0, y0);
        ok = ok && parts[i].img.pixels;
        if (ok) parts[i].dist2 = DistanceSq(parts[i].img);
      }
      ok = ok && WriteIcon(n, path, [&](int x, int y) { return Mark(parts, view.firstPart, n, x, y); });
      for (MarkPart &p : parts) ImageFree(p.img);
    } else {
      ok = WriteIcon(n, path, [&](int x, int y) { return CloseUp(scene, x0, y0, x, y); });
    }
    if (ok) std::printf("%s\n", path.c_str());
    else { std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str()); fail = 1; }
  }
  ImageFree(scene);
  WindowClose();
  return fail;
}
