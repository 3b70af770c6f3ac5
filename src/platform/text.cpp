// Fonts baked with stb_truetype into a 128 px atlas, and text drawn through the batch.
//
// Spacing: the built-in font (Bebas Neue Bold) already carries its side bearings in its
// advances. FontSpacing gives size/20 for it (6.4 px at the 128 px base): enough air that
// the game's heavy 8-way outlines do not fuse neighbouring capitals, while size/10 (the
// rule for tiny bitmap fonts) looked gappy and size/40 cramped. A file font gets 1.
//
// The atlas is mipmapped (trilinear) with wide glyph padding: HUD text is drawn down to
// ~18 px from 128 px glyphs, and plain bilinear minification shimmers at that ratio.
//
// A font file is read like every other input: a regular file only (never waited on), at most
// FONT_FILE_MAX bytes, and checked before stb_truetype sees it. stb trusts every offset in a
// font, so Checker walks exactly the bytes stb will read for the glyphs baked here (the table
// directory, the cmap lookup of each character, its metrics, and its outline with every
// component) and refuses the file when any read falls outside its table. Files must carry
// TrueType outlines: stb's CFF reader asserts on damaged data, and the only font the game
// looks for (Windows' Impact) is TrueType.
#include <stb_truetype.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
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

const char *const MISSING = "there is no such file";

// Reads of big-endian fields within [0, end); any read outside marks the font bad.
struct Reader {
  const unsigned char *p;
  uint64_t end;
  bool ok = true;
  uint32_t U8(uint64_t at) {
    if (at >= end) { ok = false; return 0; }
    return p[at];
  }
  uint32_t U16(uint64_t at) {
    if (at + 2 > end) { ok = false; return 0; }
    return (uint32_t)p[at] << 8 | p[at + 1];
  }
  int32_t S16(uint64_t at) { return (int16_t)U16(at); }
  uint32_t U32(uint64_t at) {
    if (at + 4 > end) { ok = false; return 0; }
    return (uint32_t)p[at] << 24 | (uint32_t)p[at + 1] << 16 | (uint32_t)p[at + 2] << 8 | p[at + 3];
  }
};

struct Table { uint64_t off = 0, len = 0; };

// Follows stb_truetype's own reads for the characters baked here, each one checked.
struct Checker {
  const unsigned char *data = nullptr;
  Table cmap, head, hhea, hmtx, loca, glyf, maxp;
  uint64_t indexMap = 0;
  uint32_t numGlyphs = 0, longMetrics = 0, locFormat = 0;
  float scale = 0;     // font units to baked pixels, as stb computes it
  int components = 0;  // glyphs walked for one character, components included
  uint64_t points = 0;

  Reader In(const Table &t) { return Reader{data, t.off + t.len}; }

  // stbtt_FindGlyphIndex, with every read checked against the cmap table.
  bool GlyphOf(uint32_t cp, uint32_t *glyph) {
    Reader r = In(cmap);
    uint64_t im = indexMap;
    uint32_t format = r.U16(im);
    *glyph = 0;
    if (format == 0) {
      uint32_t bytes = r.U16(im + 2);
      if (cp + 6 < bytes) *glyph = r.U8(im + 6 + cp);
    } else if (format == 6) {
      uint32_t first = r.U16(im + 6), count = r.U16(im + 8);
      if (cp >= first && cp < first + count) *glyph = r.U16(im + 10 + (cp - first) * 2);
    } else if (format == 4) {
      uint16_t segcount = (uint16_t)(r.U16(im + 6) >> 1);
      uint16_t searchRange = (uint16_t)(r.U16(im + 8) >> 1);
      uint16_t entrySelector = (uint16_t)r.U16(im + 10);
      uint16_t rangeShift = (uint16_t)(r.U16(im + 12) >> 1);
      uint32_t endCount = (uint32_t)im + 14, search = endCount;
      if (cp >= r.U16(search + rangeShift * 2u)) search += rangeShift * 2u;
      search -= 2;
      while (entrySelector) {
        searchRange >>= 1;
        uint32_t end = r.U16((uint64_t)search + searchRange * 2u);
        if (cp > end) search += searchRange * 2u;
        --entrySelector;
        if (!r.ok) return false;
      }
      search += 2;
      uint16_t item = (uint16_t)((search - endCount) >> 1);
      uint32_t start = r.U16(im + 14 + segcount * 2u + 2 + 2u * item);
      uint32_t last = r.U16((uint64_t)endCount + 2u * item);
      if (cp >= start && cp <= last) {
        uint32_t offset = r.U16(im + 14 + segcount * 6u + 2 + 2u * item);
        if (offset == 0) *glyph = (uint16_t)(cp + r.S16(im + 14 + segcount * 4u + 2 + 2u * item));
        else *glyph = r.U16(offset + (cp - start) * 2u + im + 14 + segcount * 6u + 2 + 2u * item);
      }
    } else if (format == 12 || format == 13) {
      uint32_t ngroups = r.U32(im + 12);
      int32_t low = 0, high = (int32_t)ngroups;
      if (ngroups > (cmap.len >> 2)) return false;
      while (low < high && r.ok) {
        int32_t mid = low + ((high - low) >> 1);
        uint32_t s = r.U32(im + 16 + mid * 12ull), e = r.U32(im + 16 + mid * 12ull + 4);
        if (cp < s) high = mid;
        else if (cp > e) low = mid + 1;
        else {
          uint32_t g = r.U32(im + 16 + mid * 12ull + 8);
          *glyph = format == 12 ? g + cp - s : g;
          break;
        }
      }
    } else {
      return false;  // stb asserts on the other formats
    }
    return r.ok;
  }

  // The horizontal metrics stb reads for a glyph.
  bool Metrics(uint32_t g) {
    Reader r = In(hmtx);
    if (g < longMetrics) r.U32(hmtx.off + 4ull * g);
    else {
      r.U16(hmtx.off + 4ull * (longMetrics - 1));
      r.U16(hmtx.off + 4ull * longMetrics + 2ull * (g - longMetrics));
    }
    return r.ok;
  }

  // The extent of a glyph's vertices in font units, control points included. Moves and lines
  // carry a zero control point, so it always holds 0.
  struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void Add(double x, double y) {
      x0 = x < x0 ? x : x0;
      x1 = x > x1 ? x : x1;
      y0 = y < y0 ? y : y0;
      y1 = y > y1 ? y : y1;
    }
  };

  // stbtt_GetGlyphShape and stbtt_GetGlyphBox for glyph g and every component under it; box
  // receives where stb will put its vertices.
  bool Outline(uint32_t g, int depth, Box *box) {
    *box = Box{};
    if (g >= numGlyphs) return true;  // stb draws nothing for it
    if (depth > 8 || ++components > 64) return false;
    Reader l = In(loca);
    uint64_t g1, g2;
    if (locFormat == 0) {
      g1 = l.U16(loca.off + g * 2ull) * 2ull;
      g2 = l.U16(loca.off + g * 2ull + 2) * 2ull;
    } else {
      g1 = l.U32(loca.off + g * 4ull);
      g2 = l.U32(loca.off + g * 4ull + 4);
    }
    if (!l.ok || g1 > glyf.len || g2 > glyf.len) return false;
    if (g1 == g2) return true;  // an empty glyph
    Reader r = In(glyf);
    uint64_t at = glyf.off + g1;
    int32_t contours = r.S16(at);
    int32_t x0 = r.S16(at + 2), y0 = r.S16(at + 4), x1 = r.S16(at + 6), y1 = r.S16(at + 8);
    if (!r.ok) return false;
    // The baked glyph's size comes from its box: stb's packer places a glyph wider than the
    // atlas anyway and then draws past its rows.
    if (depth == 0 && (x1 < x0 || y1 < y0 || (x1 - x0) * (double)scale > 400 || (y1 - y0) * (double)scale > 400))
      return false;
    if (contours > 0) {
      uint64_t ends = at + 10;
      uint32_t prev = 0;
      std::vector<uint32_t> starts((size_t)contours);
      for (int32_t j = 0; j < contours; j++) {
        uint32_t e = r.U16(ends + 2ull * j);
        // Contour ends must rise: stb sizes its vertex array by them.
        if (j > 0 && e <= prev) return false;
        starts[(size_t)j] = j ? prev + 1 : 0;
        prev = e;
      }
      uint32_t ins = r.U16(ends + 2ull * contours);
      uint64_t pt = ends + 2ull * contours + 2 + ins;
      uint32_t n = prev + 1;
      points += n;
      if (points > 1u << 20) return false;
      std::vector<unsigned char> flags(n);
      uint32_t flagcount = 0;
      unsigned char f = 0;
      for (uint32_t i = 0; i < n; i++) {
        if (flagcount == 0) {
          f = (unsigned char)r.U8(pt++);
          if (f & 8) flagcount = r.U8(pt++);
        } else {
          --flagcount;
        }
        flags[i] = f;
      }
      // A contour that starts off the curve makes stb look at the point after it: the last
      // point of the glyph has none.
      for (uint32_t s0 : starts)
        if (s0 == n - 1 && !(flags[s0] & 1)) return false;
      // The coordinates, summed as stb sums them. A real font's points are 16-bit values; a sum
      // that leaves that range would overflow stb's own sum or wrap.
      double lo[2] = {0, 0}, hi[2] = {0, 0};
      for (int axis = 0; axis < 2; axis++) {
        unsigned char shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
        int32_t v = 0;
        for (uint32_t i = 0; i < n; i++) {
          if (flags[i] & shortBit) {
            int32_t d = (int32_t)r.U8(pt++);
            v += (flags[i] & sameBit) ? d : -d;
          } else if (!(flags[i] & sameBit)) {
            v += r.S16(pt);
            pt += 2;
          }
          if (v < -32768 || v > 32767) return false;
          lo[axis] = v < lo[axis] ? v : lo[axis];
          hi[axis] = v > hi[axis] ? v : hi[axis];
        }
      }
      if (pt > r.end || !r.ok) return false;
      box->Add(lo[0], lo[1]);
      box->Add(hi[0], hi[1]);
      return true;
    }
    if (contours < 0) {
      uint64_t comp = at + 10;
      for (bool more = true; more;) {
        uint32_t flags = r.U16(comp), gidx = r.U16(comp + 2);
        comp += 4;
        if (!(flags & 2)) return false;  // points matched by number: stb asserts
        // The component's matrix, read and scaled as stb does.
        float mtx[6] = {1, 0, 0, 1, 0, 0};
        if (flags & 1) {
          mtx[4] = (float)r.S16(comp);
          mtx[5] = (float)r.S16(comp + 2);
          comp += 4;
        } else {
          mtx[4] = (float)(int8_t)r.U8(comp);
          mtx[5] = (float)(int8_t)r.U8(comp + 1);
          comp += 2;
        }
        if (flags & (1 << 3)) {
          mtx[0] = mtx[3] = r.S16(comp) / 16384.0f;
          comp += 2;
        } else if (flags & (1 << 6)) {
          mtx[0] = r.S16(comp) / 16384.0f;
          mtx[3] = r.S16(comp + 2) / 16384.0f;
          comp += 4;
        } else if (flags & (1 << 7)) {
          for (int k = 0; k < 4; k++) mtx[k] = r.S16(comp + 2ull * k) / 16384.0f;
          comp += 8;
        }
        if (comp > r.end || !r.ok) return false;
        Box part;
        if (!Outline(gidx, depth + 1, &part)) return false;
        // stb converts each transformed vertex back to 16 bits: every one must fit. The
        // transform is linear, so the corners of the part's box bound it.
        double m = std::sqrt((double)mtx[0] * mtx[0] + (double)mtx[1] * mtx[1]);
        double nn = std::sqrt((double)mtx[2] * mtx[2] + (double)mtx[3] * mtx[3]);
        for (int k = 0; k < 4; k++) {
          double x = k & 1 ? part.x1 : part.x0, y = k & 2 ? part.y1 : part.y0;
          double tx = m * (mtx[0] * x + mtx[2] * y + mtx[4]);
          double ty = nn * (mtx[1] * x + mtx[3] * y + mtx[5]);
          // A margin for stb's float rounding on the way.
          if (tx < -32000 || tx > 32000 || ty < -32000 || ty > 32000) return false;
          box->Add(tx, ty);
        }
        more = (flags & (1 << 5)) != 0;
      }
    }
    return r.ok;
  }
};

bool TableOf(Reader &dir, uint32_t numTables, const char *tag, uint64_t size, Table *t) {
  for (uint32_t i = 0; i < numTables; i++) {
    uint64_t rec = 12 + 16ull * i;  // inside the file: the directory was measured
    if (std::memcmp(dir.p + rec, tag, 4) != 0) continue;
    t->off = dir.U32(rec + 8);
    t->len = dir.U32(rec + 12);
    return t->off != 0 && t->off + t->len <= size;  // stb takes offset 0 for a missing table
  }
  return false;
}

// Null when stb_truetype can bake the font's characters safely, else why not.
const char *FontCheck(const unsigned char *data, size_t size) {
  if (size < 12) return "it is too short to be a font";
  if (size > FONT_FILE_MAX) return "it is larger than 32 MB";
  Checker c;
  c.data = data;
  Reader dir{data, size};
  uint32_t tag = dir.U32(0);
  if (tag == 0x4f54544fu) return "it has PostScript outlines; only TrueType ones are read from a file";
  if (tag != 0x00010000u && tag != 0x74727565u) return "it is not a TrueType font";
  uint32_t numTables = dir.U16(4);
  if (numTables == 0 || 12 + 16ull * numTables > size) return "its table directory is cut short";
  // Every table must lie inside the file, not only those read here.
  for (uint32_t i = 0; i < numTables; i++) {
    uint64_t rec = 12 + 16ull * i;
    if ((uint64_t)dir.U32(rec + 8) + dir.U32(rec + 12) > size) return "a table lies past the end of the file";
  }
  if (!TableOf(dir, numTables, "cmap", size, &c.cmap) || !TableOf(dir, numTables, "head", size, &c.head) ||
      !TableOf(dir, numTables, "hhea", size, &c.hhea) || !TableOf(dir, numTables, "hmtx", size, &c.hmtx) ||
      !TableOf(dir, numTables, "loca", size, &c.loca) || !TableOf(dir, numTables, "glyf", size, &c.glyf) ||
      !TableOf(dir, numTables, "maxp", size, &c.maxp))
    return "a table it needs is missing";
  if (c.head.len < 54 || c.hhea.len < 36 || c.maxp.len < 6 || c.cmap.len < 4) return "a table is cut short";
  Reader head = c.In(c.head), hhea = c.In(c.hhea), maxp = c.In(c.maxp), cmap = c.In(c.cmap);
  c.locFormat = head.U16(c.head.off + 50);
  c.longMetrics = hhea.U16(c.hhea.off + 34);
  c.numGlyphs = maxp.U16(c.maxp.off + 4);
  int32_t ascent = hhea.S16(c.hhea.off + 4), descent = hhea.S16(c.hhea.off + 6);
  if (c.locFormat > 1) return "its glyph index has an unknown format";
  if (c.longMetrics == 0) return "it has no glyph metrics";
  if (ascent - descent <= 0) return "its line height is not positive";
  c.scale = FONT_BASE_SIZE / (float)(ascent - descent);
  // The character map stb picks: the last Unicode one.
  uint32_t maps = cmap.U16(c.cmap.off + 2);
  for (uint32_t i = 0; i < maps && cmap.ok; i++) {
    uint64_t rec = c.cmap.off + 4 + 8ull * i;
    uint32_t platform = cmap.U16(rec), encoding = cmap.U16(rec + 2);
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
      uint32_t off = cmap.U32(rec + 4);
      if (off >= c.cmap.len) return "its character map lies outside its table";
      c.indexMap = c.cmap.off + off;
    }
  }
  if (!cmap.ok) return "its character map is cut short";
  if (c.indexMap == 0) return "it has no Unicode character map";
  // Glyph 0 too: stb bakes it for characters the font lacks.
  Checker::Box box;
  if (!c.Metrics(0) || !c.Outline(0, 0, &box)) return "a glyph's data is damaged";
  for (uint32_t cp = FIRST; cp < (uint32_t)(FIRST + COUNT); cp++) {
    uint32_t g = 0;
    // stb keeps the index in an int: one past INT_MAX would index backwards.
    if (!c.GlyphOf(cp, &g) || g > 0x7fffffffu) return "its character map is damaged";
    c.components = 0;
    c.points = 0;
    if (!c.Metrics(g) || !c.Outline(g, 0, &box)) return "a glyph's data is damaged";
  }
  return nullptr;
}

// The whole file when it is a regular one of at most FONT_FILE_MAX bytes; else why not.
const char *ReadFontFile(const char *path, std::vector<unsigned char> &out) {
  SysInfo st;
  // Only a regular file is opened at all: a FIFO would block, a device never end.
  if (!SysLookThrough(path, &st)) return errno == ENOENT || errno == ENOTDIR ? MISSING : "it cannot be read";
  if (st.kind != SYS_FILE) return "it is not a regular file";
  if ((uint64_t)st.size > FONT_FILE_MAX) return "it is larger than 32 MB";
  // Swapped for something else since the check: still never blocks, and is checked again.
  int fd = SysOpen(path, SYS_OPEN_READ_ANY);
  if (fd < 0) return "it cannot be read";
  if (!SysLookOpen(fd, &st) || st.kind != SYS_FILE || (uint64_t)st.size > FONT_FILE_MAX) {
    SysClose(fd);
    return "it is not a regular file of at most 32 MB";
  }
  out.resize((size_t)st.size);
  size_t got = 0;
  while (got < out.size()) {
    long n = SysRead(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      SysClose(fd);
      return "it cannot be read";
    }
    if (n == 0) break;
    got += (size_t)n;
  }
  SysClose(fd);
  out.resize(got);
  return nullptr;
}

const Glyph *GlyphOf(const Font &f, unsigned char ch) {
  int i = ch - FIRST;
  if (i < 0 || i >= f.glyphCount) i = '?' - FIRST;
  return &f.glyphs[i];
}
}  // namespace

Font FontLoadData(const unsigned char *data, size_t size, const char **why) {
  const char *because = FontCheck(data, size);
  if (why) *why = because;
  Font f{};
  if (because) return f;
  if (!Bake(data, f)) {
    if (why) *why = "it has no usable glyphs";
    return Font{};
  }
  f.builtin = false;
  return f;
}

Font FontLoadFile(const char *path) {
  if (!path) return Font{};
  std::vector<unsigned char> data;
  const char *why = ReadFontFile(path, data);
  Font f{};
  if (!why) f = FontLoadData(data.data(), data.size(), &why);
  // A missing file is the usual case and says nothing; one that is there but unusable is told.
  if (why && std::strcmp(why, MISSING) != 0)
    std::fprintf(stderr, "gromby: the font %s is not used: %s\n", path, why);
  return f;
}

Font FontLoadSystem() {
#ifdef _WIN32
  // Impact, where Windows keeps it. Elsewhere this name would be a relative path into whatever
  // folder the game was started from, so no other system looks for it.
  return FontLoadFile("C:/Windows/Fonts/impact.ttf");
#else
  return Font{};
#endif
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
