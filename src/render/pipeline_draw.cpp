// Render targets, the fog and post shaders, generated textures, font, and the play overlays.
#include "render/render.h"
#include "app/state.h"
#include "hero/hero.h"
#include "world/random.h"
#include <cmath>
#include <vector>

// Sets up and owns the GPU side of drawing: generated textures, two shaders with their uniform
// locations, the font and two render targets. InitRender fills these globals once and reports
// whether drawing can go ahead, and ResizeTargets later swaps the targets as a pair. The two
// overlay functions read the hero's state and draw in fixed 1920 x 1080 coordinates.
Texture gWhite = {}, gPuff = {}, gWin = {};
Shader gFog = {}, gPost = {};
int locCam = -1, locFogK = -1, locAdd = -1, locFogCol = -1;
int locBlur = -1, locChroma = -1, locFlash = -1, locComic = -1;
Font gFont = {};
bool gHasFont = false;
RenderTarget gSceneRT = {}, gPostRT = {};

namespace {
// Positions arrive already in world space, so subtracting camPos gives the offset from the camera.
// The offset is passed on rather than its length, because a length does not interpolate linearly
// across a large face.
const char *FOG_VS = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inTexCoord;
layout(location = 2) in vec4 inColor;
uniform mat4 mvp;
uniform vec3 camPos;
out vec2 fragTexCoord;
out vec4 fragColor;
out vec3 rel;
void main() {
  fragTexCoord = inTexCoord;
  fragColor = inColor;
  rel = inPosition - camPos;
  gl_Position = mvp * vec4(inPosition, 1.0);
}
)";

// Fog starts at distance 120 and levels off at 920, where 8% of the colour remains with fogK at 1.
// At 520 the ramp is 0.5, which becomes 0.5 * 1.5 * 0.92 = 0.69. With addMode set the colour fades
// towards black instead, since added fog colour would brighten the scene.
const char *FOG_FS = R"(#version 330 core
in vec2 fragTexCoord;
in vec4 fragColor;
in vec3 rel;
uniform sampler2D texture0;
uniform float fogK;
uniform float addMode;
uniform vec3 fogCol;
out vec4 finalColor;
void main() {
  vec4 t = texture(texture0, fragTexCoord) * fragColor;
  if (t.a < 0.004) discard;
  float f = clamp((length(rel) - 120.0) / 800.0, 0.0, 1.0) * fogK;
  f = f * (2.0 - f) * 0.92;
  vec3 c = addMode > 0.5 ? t.rgb * (1.0 - f) : mix(t.rgb, fogCol, f);
  finalColor = vec4(c, t.a);
}
)";

const char *POST_VS = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inTexCoord;
layout(location = 2) in vec4 inColor;
uniform mat4 mvp;
out vec2 fragTexCoord;
void main() {
  fragTexCoord = inTexCoord;
  gl_Position = mvp * vec4(inPosition, 1.0);
}
)";

// Blur averages nine samples drawn towards the centre, and chroma reads red and blue at slightly
// different scales; both grow with distance from the centre. Grading comes next, then the comic
// look: brightness bands, dots in shadows and highlights, and ink last so outlines cover the dots.
// A brightness of 0.3 snaps to band 0.25 and is scaled by about 0.83. Edges are found in the
// source image, not the graded colour. Flash is added after the vignette, so the corners whiten
// too.
const char *POST_FS = R"(#version 330 core
in vec2 fragTexCoord;
uniform sampler2D texture0;
uniform float blur;
uniform float chroma;
uniform float flash;
uniform float comic;
out vec4 finalColor;
const vec3 LUMA = vec3(0.3, 0.59, 0.11);
float lumaAt(vec2 uv) { return dot(texture(texture0, uv).rgb, LUMA); }
void main() {
  vec2 uv = fragTexCoord;
  vec2 d = uv - vec2(0.5);
  float r = length(d);
  int n = blur > 0.01 ? 9 : 1;
  vec3 c = vec3(0.0);
  for (int i = 0; i < n; i++) {
    float s = 1.0 - blur * 0.15 * r * float(i) / float(n);
    float a = chroma * 0.016 * r;
    c.r += texture(texture0, 0.5 + d * (s + a)).r;
    c.g += texture(texture0, 0.5 + d * s).g;
    c.b += texture(texture0, 0.5 + d * (s - a)).b;
  }
  c /= float(n);
  float l = dot(c, LUMA);
  c = mix(vec3(l), c, 1.18);
  c = mix(c, c * c * (3.0 - 2.0 * c), 0.42);
  if (comic > 0.01) {
    float k = comic;
    vec2 px = vec2(1.4 / 1920.0, 1.4 / 1080.0);
    float tl = lumaAt(uv + px * vec2(-1, -1)), tc = lumaAt(uv + px * vec2(0, -1)), tr = lumaAt(uv + px * vec2(1, -1));
    float ml = lumaAt(uv + px * vec2(-1, 0)), mr = lumaAt(uv + px * vec2(1, 0));
    float bl = lumaAt(uv + px * vec2(-1, 1)), bc = lumaAt(uv + px * vec2(0, 1)), br = lumaAt(uv + px * vec2(1, 1));
    float gx = (tr + 2.0 * mr + br) - (tl + 2.0 * ml + bl);
    float gy = (bl + 2.0 * bc + br) - (tl + 2.0 * tc + tr);
    float ink = smoothstep(0.16, 0.42, sqrt(gx * gx + gy * gy));
    float q = dot(c, LUMA);
    float band = floor(4.0 * q + 0.5) / 4.0;
    c *= mix(1.0, clamp(band / max(q, 0.02), 0.6, 1.4), 0.45 * k);
    vec2 p = uv * vec2(1920.0, 1080.0);
    p = mat2(cos(0.785), sin(0.785), -sin(0.785), cos(0.785)) * p;
    vec2 g = fract(p / 7.0) - 0.5;
    float rho = clamp((0.5 - q) * 1.5, 0.0, 0.75);
    float h = 1.0 - smoothstep(rho - 0.08, rho + 0.04, length(g));
    c = mix(c, 0.45 * c + 0.5 * vec3(0.05, 0.02, 0.09), 0.7 * h * k);
    vec2 g2 = fract(p / 9.0) - 0.5;
    float hi = smoothstep(0.72, 0.9, q) * (1.0 - smoothstep(0.12, 0.2, length(g2)));
    c = mix(c, 1.08 * c + 0.04, 0.5 * hi * k);
    c = mix(c, vec3(0.06, 0.03, 0.1), 0.85 * ink * k);
  }
  c *= 1.0 - 0.45 * smoothstep(0.42, 0.82, r);
  c += vec3(1.0, 0.95, 0.85) * flash;
  finalColor = vec4(c, 1.0);
}
)";

// The generators have their sizes built in, so w and h must match what gen writes, at 4 bytes per
// pixel. The image is only a staging copy and is freed once the texture exists.
Texture MakeTexture(int w, int h, void (*gen)(uint8_t *), TexFilter filter, TexWrap wrap) {
  Image img = ImageGenerate(w, h, Color{255, 255, 255, 255});
  gen(img.pixels);
  Texture t = TextureFromImage(img, filter, wrap);
  ImageFree(img);
  return t;
}
}  // namespace

bool InitRender(int targetW, int targetH) {
  InitSphere();
  gWhite = MakeTexture(4, 4, GenWhitePixels, TexFilter::Point, TexWrap::Clamp);
  gPuff = MakeTexture(64, 64, GenPuffPixels, TexFilter::Bilinear, TexWrap::Clamp);
  gWin = MakeTexture(512, 512, GenWinPixels, TexFilter::Trilinear, TexWrap::Repeat);

  gFog = ShaderLoad(FOG_VS, FOG_FS);
  locCam = ShaderLocation(gFog, "camPos");
  locFogK = ShaderLocation(gFog, "fogK");
  locAdd = ShaderLocation(gFog, "addMode");
  locFogCol = ShaderLocation(gFog, "fogCol");
  gPost = ShaderLoad(POST_VS, POST_FS);
  locBlur = ShaderLocation(gPost, "blur");
  locChroma = ShaderLocation(gPost, "chroma");
  locFlash = ShaderLocation(gPost, "flash");
  locComic = ShaderLocation(gPost, "comic");
  // A GL-free soak has no shaders or targets; everything else is set up as usual.
  bool noGl = WindowWithoutGl();
  // Without GL the zero ids are expected, so only a real window treats them as failure.
  if (!noGl && (gFog.id == 0 || gPost.id == 0)) return false;
  // Start with the neutral fog values; the world pass sets them as it draws.
  ShaderSetFloat(gFog, locFogK, 1.0f);
  ShaderSetFloat(gFog, locAdd, 0.0f);
  ShaderSetVec3(gFog, locFogCol, V3(0.96f, 0.6f, 0.44f));

  gFont = FontLoadSystem();
  // False also when the system loader handed back its built-in font, because TextSpacing picks its
  // spacing by this flag.
  gHasFont = FontValid(gFont) && !gFont.builtin;
  if (!gHasFont) gFont = FontLoadBuiltin();

  gSceneRT = TargetCreate(targetW, targetH);
  gPostRT = TargetCreate(targetW, targetH);
  return noGl || (gSceneRT.fbo != 0 && gPostRT.fbo != 0);
}

bool ResizeTargets(int w, int h) {
  if (gSceneRT.color.width == w && gSceneRT.color.height == h && gPostRT.color.width == w &&
      gPostRT.color.height == h)
    return true;
  // Both new targets are made before the old pair is freed, so a failure leaves the old pair in
  // use and the two never differ in size.
  RenderTarget scene = TargetCreate(w, h), post = TargetCreate(w, h);
  bool ok = WindowWithoutGl() || (scene.fbo != 0 && post.fbo != 0);
  if (!ok) {
    TargetFree(scene);
    TargetFree(post);
    return false;
  }
  TargetFree(gSceneRT);
  TargetFree(gPostRT);
  gSceneRT = scene;
  gPostRT = post;
  return true;
}

void DrawSpeedLines() {
  // Strength rises from 0 at speed 38 to 1 at 78, so 58 gives 0.5. A dive counts as full strength
  // at any speed, and gSpeedScale can turn the effect off.
  float k = (H.diving ? 1.0f : std::fmin(1.0f, (V3Len(H.vel) - 38.0f) / 40.0f)) * gSpeedScale;
  if (k <= 0.01f || H.act == HeroAct::Down) return;
  // A pattern that changes 30 times a second, without disturbing the game's generator.
  uint32_t saved = gSeed;
  // The floor holds one seed for a thirtieth of a second. The multiplier spreads neighbouring
  // steps far apart, and the final | 1 keeps the seed from being zero.
  gSeed = (uint32_t)((uint64_t)(int64_t)std::floor(30.0f * gTime) * 2654435761ull) | 1u;
  Color c = {255, 255, 255, (unsigned char)(int)(70 * k)};
  for (int i = 0; i < 46; i++) {
    float a = 6.28f * Rf(0, 1);
    float r0 = 520 + 180 * Rf(0, 1);
    float r1 = r0 + k * (160 + 260 * Rf(0, 1));
    float th = 1.5f + 2.5f * Rf(0, 1);
    // Lines run outward from an ellipse around the screen centre, flattened to 0.62 in height,
    // which leaves the middle clear.
    StrokeLine(V2(960 + r0 * Cos(a), 540 + 0.62f * r0 * Sin(a)),
               V2(960 + r1 * Cos(a), 540 + 0.62f * r1 * Sin(a)), th, c);
  }
  // No return may come between the save and this line, or the game's random sequence would carry
  // on from the pattern's seed.
  gSeed = saved;
}

void DrawHurtVignette() {
  // Below 300 health the pulse swings between 0.10 and 0.60. The larger of pulse and hurtT is
  // shown, so a fresh hit still stands out.
  float pulse = H.hp < 300 ? 0.35f + 0.25f * Sin(6 * gTime) : 0.0f;
  float v = std::fmax(H.hurtT, pulse);
  if (v <= 0.01f) return;
  Color on = {220, 20, 30, (unsigned char)VignetteAlpha(v)};
  // Same red with zero alpha, so the gradient changes only in opacity and not in hue.
  Color off = {220, 20, 30, 0};
  FillRectGradientV(0, 0, 1920, 180, on, off);
  FillRectGradientV(0, 900, 1920, 180, off, on);
  FillRectGradientH(0, 0, 220, 1080, on, off);
  FillRectGradientH(1700, 0, 220, 1080, off, on);
}
