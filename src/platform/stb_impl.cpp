// The one place the header-only stb libraries get their implementation compiled.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
// The font rasteriser's curves use the game's own maths, so glyphs are the same bits everywhere.
#include "platform/platform.h"
// (stb sets its pow together with its sqrt: naming sqrt too keeps this pow.)
#define STBTT_sqrt(x) std::sqrt(x)
#define STBTT_pow(x, y) Pow((double)(x), (double)(y))
#define STBTT_cos(x) Cos((double)(x))
#define STBTT_acos(x) Acos((double)(x))
#include <stb_image_write.h>
#include <stb_truetype.h>
