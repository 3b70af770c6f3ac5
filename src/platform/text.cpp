// Fonts baked with stb_truetype into a 128 px atlas, and text drawn through the batch.
//
// Spacing: the built-in font (Bebas Neue Bold) already carries its side bearings in its
// advances. FontSpacing gives size/20 for it (6.4 px at the 128 px base): enough air that
// the game's heavy 8-way outlines do not fuse neighbouring capitals, while size/10 (the
// rule for tiny bitmap fonts) looked gappy and size/40 cramped. A file font gets 1.
//
// The atlas is mipmapped (trilinear) with wide glyph padding: HUD text is drawn down to
// ~18 px from 128 px glyphs, and plain bilinear minification shimmers at that ratio.
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"

extern const unsigned char BUILTIN_FONT[];
extern const size_t BUILTIN_FONT_SIZE;
bool GfxReady();

namespace {
const int FIRST = 32, COUNT = 95;
// Padding between glyphs: wide enough that the mipmaps of small text never bleed.
const int PAD = 8;
const float DEG = 3.14159265358979f / 180.0f;

bool Bake(const unsigned char *data, Font &f) {
  stbtt_fontinfo info;
  int off = stbtt_GetFontOffsetForIndex(data, 0);
  if (off < 0 || !stbtt_InitFont(&info, data, off)) return false;
  if (!stbtt_FindGlyphIndex(&info, 'A')) return false;  // no usable glyphs
  float scale = stbtt_ScaleForPixelHeight(&info, FONT_BASE_SIZE);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  (void)descent;
  (void)gap;
  stbtt_packedchar pc[COUNT];
  std::vector<unsigned char> alpha;
  int w = 1024, h = 512;
  for (int attempt = 0;; attempt++) {
    if (attempt > 4) return false;
    alpha.assign((size_t)w * h, 0);
    stbtt_pack_context ctx;
    if (!stbtt_PackBegin(&ctx, alpha.data(), w, h, 0, PAD, nullptr)) return false;
    stbtt_PackSetOversampling(&ctx, 1, 1);
    int ok = stbtt_PackFontRange(&ctx, data, 0, FONT_BASE_SIZE, FIRST, COUNT, pc);
    stbtt_PackEnd(&ctx);
    if (ok) break;
    if (h < w) h *= 2; else w *= 2;  // grow the atlas until every glyph fits
  }
  // Baseline: capitals sit centred in the line box of height size, so text centred on a
  // point looks centred (the game's strings are mostly capitals).
  int hx0 = 0, hy0 = 0, hx1 = 0, hy1 = 0;
  float top = ascent * scale;
  if (stbtt_GetCodepointBox(&info, 'H', &hx0, &hy0, &hx1, &hy1) && hy1 > 0)
    top = (FONT_BASE_SIZE + hy1 * scale) * 0.5f;
  for (int i = 0; i < COUNT; i++) {
    Glyph &g = f.glyphs[i];
    g.x0 = pc[i].x0; g.y0 = pc[i].y0; g.x1 = pc[i].x1; g.y1 = pc[i].y1;
    g.xoff = pc[i].xoff;
    g.yoff = pc[i].yoff + top;
    g.advance = pc[i].xadvance;
  }
  f.glyphCount = COUNT;
  f.baseSize = FONT_BASE_SIZE;
  f.atlas = Texture{0, w, h};
  if (GfxReady()) {
    Image img = ImageGenerate(w, h, Color{255, 255, 255, 0});
    if (img.pixels) {
      for (size_t i = 0, n = (size_t)w * h; i < n; i++) img.pixels[i * 4 + 3] = alpha[i];
      f.atlas = TextureFromImage(img, TexFilter::Trilinear, TexWrap::Clamp);
      ImageFree(img);
    }
  }
  return true;
}

const Glyph *GlyphOf(const Font &f, unsigned char ch) {
  int i = ch - FIRST;
  if (i < 0 || i >= f.glyphCount) i = '?' - FIRST;
  return &f.glyphs[i];
}
}  // namespace

Font FontLoadFile(const char *path) {
  Font f{};
  if (!path) return f;
  FILE *fp = std::fopen(path, "rb");
  if (!fp) return f;
  std::vector<unsigned char> data;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), fp)) > 0) data.insert(data.end(), buf, buf + n);
  std::fclose(fp);
  if (data.size() < 64 || !Bake(data.data(), f)) return Font{};
  f.builtin = false;
  return f;
}

Font FontLoadBuiltin() {
  Font f{};
  if (!Bake(BUILTIN_FONT, f)) return Font{};
  f.builtin = true;
  return f;
}

bool FontValid(const Font &f) { return f.glyphCount > 0; }

float FontSpacing(const Font &f, float size) { return f.builtin ? size / 20.0f : 1.0f; }

Vector2 TextMeasure(const Font &f, const char *text, float size, float spacing) {
  if (!text || f.glyphCount == 0) return Vector2{0, 0};
  float scale = size / f.baseSize;
  float best = 0, line = 0;
  int chars = 0, lines = 1;
  for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
    if (*p == '\n') {
      float w = line + (chars > 1 ? (chars - 1) * spacing : 0);
      if (w > best) best = w;
      line = 0;
      chars = 0;
      lines++;
      continue;
    }
    line += GlyphOf(f, *p)->advance * scale;
    chars++;
  }
  float w = line + (chars > 1 ? (chars - 1) * spacing : 0);
  if (w > best) best = w;
  return Vector2{best, size * lines};
}

void TextDraw(const Font &f, const char *text, Vector2 pos, Vector2 origin, float rotationDeg, float size,
              float spacing, Color c) {
  if (!text || f.glyphCount == 0 || size <= 0) return;
  float scale = size / f.baseSize;
  float cs = 1, sn = 0;
  if (rotationDeg != 0) {
    cs = Cos(rotationDeg * DEG);
    sn = Sin(rotationDeg * DEG);
  }
  float iw = f.atlas.width > 0 ? 1.0f / f.atlas.width : 0, ih = f.atlas.height > 0 ? 1.0f / f.atlas.height : 0;
  BatchTexture(f.atlas);
  float penX = 0, penY = 0;
  for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
    if (*p == '\n') {
      penX = 0;
      penY += size;
      continue;
    }
    const Glyph *g = GlyphOf(f, *p);
    if (g->x1 > g->x0 && *p != ' ') {
      float x0 = penX + g->xoff * scale - origin.x, y0 = penY + g->yoff * scale - origin.y;
      float x1 = x0 + (g->x1 - g->x0) * scale, y1 = y0 + (g->y1 - g->y0) * scale;
      float lx[4] = {x0, x0, x1, x1}, ly[4] = {y0, y1, y1, y0};
      float uu[4] = {g->x0 * iw, g->x0 * iw, g->x1 * iw, g->x1 * iw};
      float vv[4] = {g->y0 * ih, g->y1 * ih, g->y1 * ih, g->y0 * ih};
      Vertex q[4];
      for (int i = 0; i < 4; i++) {
        q[i].x = pos.x + lx[i] * cs - ly[i] * sn;
        q[i].y = pos.y + lx[i] * sn + ly[i] * cs;
        q[i].z = 0;
        q[i].u = uu[i];
        q[i].v = vv[i];
        q[i].c = c;
      }
      BatchQuad(q);
    }
    penX += g->advance * scale + spacing;
  }
}
