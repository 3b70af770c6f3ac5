// Font files: what the Windows build reads for its text. The seeds come from
// make_font_seeds.py: a small TrueType font whole, cut short and with trusted bytes changed.
#include "fuzz.h"
#include "platform/platform.h"

namespace {
int FuzzFont(const uint8_t *data, size_t size) {
  const char *why = nullptr;
  Font f = FontLoadData(data, size, &why);
  if (!FontValid(f)) {
    FUZZ_CHECK(why != nullptr && why[0] != 0);  // a refusal always says why
    return 0;
  }
  FUZZ_CHECK(why == nullptr);
  FUZZ_CHECK(!f.builtin && f.glyphCount == 95);
  // Every glyph's box lies inside the atlas it was baked into.
  for (int i = 0; i < f.glyphCount; i++) {
    const Glyph &g = f.glyphs[i];
    FUZZ_CHECK(g.x0 >= 0 && g.y0 >= 0 && g.x0 <= g.x1 && g.y0 <= g.y1);
    FUZZ_CHECK(g.x1 <= f.atlas.width && g.y1 <= f.atlas.height);
  }
  return 0;
}
}  // namespace

FUZZ_TARGET(font, FuzzFont)
