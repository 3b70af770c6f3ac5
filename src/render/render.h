// Rendering core: render pipeline, screen effects, generated textures, drawing primitives.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== screen effects and generated resources (effects.cpp, pipeline_draw.cpp)

// ---- effects.cpp: screen-effect levels (decayed by the frame loop while playing)
extern float gShake;    // camera shake, 0 .. SHAKE_MAX
extern float gBlur;     // radial blur strength
extern float gChroma;   // colour fringe (the post pass adds a base of 0.12)
extern float gFlash;    // additive white flash
extern float gHitstop;  // seconds of frozen world left
extern float gSlow;     // seconds of slow motion left
extern float gFovKick;  // extra field of view, degrees
extern float gComic;    // comic filter wanted (0 or 1)
extern float gComicK;   // comic filter strength in use, eased toward gComic
// Comfort settings in force (ApplySettings sets them; 1, 1, 1 is the full effect). They only
// change what is shown: the levels above and every random draw stay as they are.
extern float gShakeScale;  // camera shake amplitude
extern float gSpeedScale;  // speed blur, speed lines, and the field of view's speed widening and kicks
extern float gFlashCap;    // most white flash shown, and the hurt vignette's most opacity
constexpr float FLASH_CAP = 0.25f;  // gFlashCap when flashes are capped
float ShownFlash();        // gFlash under the cap
float ShownBlur();         // gBlur scaled by gSpeedScale
// The hurt vignette's opacity (0..255) for a level v (the cap applied).
int VignetteAlpha(float v);

constexpr float SHAKE_MAX = 2.4f;
void AddShake(float shake);  // more shake, never past SHAKE_MAX
void Kick(float shake, float blur, float hitstop, float slow);
void DecayEffects(float dt);  // one playing frame of decay with the raw step
void EaseComic(float dt);     // gComicK toward gComic, every frame

// Pixels of the generated textures (RGBA8, row-major, top row first).
void GenWhitePixels(uint8_t *rgba);  // 4x4
void GenPuffPixels(uint8_t *rgba);   // 64x64
void GenWinPixels(uint8_t *rgba);    // 512x512

// ---- pipeline_draw.cpp: targets, shaders, textures, font, play overlays
extern Texture gWhite;     // 4x4 white, bound for every untextured primitive
extern Texture gPuff;      // 64x64 soft dot
extern Texture gWin;       // 512x512 window grid, mipmapped, repeating
extern Shader gFog;        // distance fog for the scene pass
extern int locCam, locFogK, locAdd, locFogCol;      // its uniforms camPos, fogK, addMode, fogCol
extern Shader gPost;       // post-process
extern int locBlur, locChroma, locFlash, locComic;  // its uniforms blur, chroma, flash, comic
extern Font gFont;
extern bool gHasFont;      // the system font file loaded
extern RenderTarget gSceneRT, gPostRT; // the two 1920x1080 targets (smaller only in a soak, see README)
// Textures, shaders, font and the two targets; false when a shader or a target cannot be made.
bool InitRender(int targetW = 1920, int targetH = 1080);
// Both targets at a new size (the render resolution setting); nothing happens when they already
// have it. False, with the old targets kept, when the new ones cannot be made.
bool ResizeTargets(int w, int h);
float TextSpacing(float size); // letter spacing TextO uses at this size
void DrawSpeedLines();
void DrawHurtVignette();

// ======================================================================== drawing primitives (primitives_draw.cpp; Lit and MAt are pure and live in lighting.cpp)

// ---- lighting.cpp: lighting rule, transforms and the shared tables
extern const signed char FACE[6][4][3]; // box corners per face, counter-clockwise from outside
extern const Vector3 FN[6];             // face normals
extern Vector3 gSph[9][13];             // unit-sphere points, ring by ring
extern bool gInk;                       // ink (outline) pass active
extern float gInkW;                     // hull growth in the ink pass
void InitSphere();                      // fills gSph
// The lighting rule; inline because the primitives call it for every face and sphere point.
extern Vector3 gSun;      // unit sun direction (app)
extern Vector3 gCamFwd;   // camera forward of this frame (app)
inline Color Lit(Color col, Vector3 n) {
  if (gInk) return Color{16, 10, 24, 255};
  // Thousands of faces a frame with normals all round the sphere: the band and the rim are
  // picked without branches, which the processor could not predict.
  static constexpr float BAND[3][3] = {
      {0.58f, 0.52f, 0.72f},  // shadow, cool
      {0.9f, 0.82f, 0.86f},   // side
      {1.16f, 1.03f, 0.92f},  // sunlit, warm
  };
  float k = V3Dot(n, gSun);
  const float *band = BAND[(k > -0.05f) + (k > 0.45f)];
  float sky = n.y > 0 ? 0.08f * n.y : 0.0f;
  float fr = band[0] + sky, fg = band[1] + sky, fb = band[2] + sky;
  float rim = 1.0f - std::fabs(V3Dot(n, gCamFwd)) > 0.72f ? 1.0f : 0.0f;  // edge-on rim
  float rr = 14.4f * rim, rg = 9.6f * rim, rb = 7.2f * rim;
  auto ch = [](unsigned char c, float f, float add) {
    int v = (int)(c * f + add);
    return (unsigned char)(v > 255 ? 255 : (v < 0 ? 0 : v));
  };
  return Color{ch(col.r, fr, rr), ch(col.g, fg, rg), ch(col.b, fb, rb), col.a};
}
Matrix MAt(Vector3 pos, Vector3 rot);   // translate * rotY * rotZ * rotX
// View culling for the world pass: between BeginViewCull(cam) and EndViewCull(), SphereInView
// is false only for a sphere wholly outside the view of `cam` (its 16:9 frustum, with a few
// degrees of slack); outside that span it is always true. Skipping what cannot show changes
// no pixel.
void BeginViewCull(const Camera3D &cam);
void EndViewCull();
bool SphereInView(Vector3 c, float r);

// ---- primitives_draw.cpp: 3D (inside the 3D pass)
void Box(const Matrix &M, Vector3 c, Vector3 h, Color col, bool flat);
void BoxW(Vector3 c, Vector3 h, Color col);
void Blob(const Matrix &M, Vector3 c, Vector3 r, Color col, bool flat);
void DrawWheel(const Matrix &M, Vector3 c, float rad, float w);
void Disc(Vector3 c, float rad, Color col, int n);
void Ring(Vector3 c, float rIn, float rOut, Color col, int n);
void Hoop(Vector3 c, Vector3 axis, float rad, float w, Color col);
void Billboard(Vector3 p, float size, Color col, float angle);
void FaceUV(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color colLow, Color colHigh,
            float uLo, float vLo, float uHi, float vHi);
void GroundRect(float x0, float z0, float x1, float z1, float y, Color col);

// ---- primitives_draw.cpp: 2D (1920x1080 virtual pixels)
void TextO(const char *text, float x, float y, float size, Color col, float outline, Color outlineCol,
           float alignX = 0, float rotation = 0);
void DrawStar(float x, float y, float rad, Color col, float rot);
void BarSkew(float x, float y, float w, float h, float frac, Color fillCol, Color backCol);
