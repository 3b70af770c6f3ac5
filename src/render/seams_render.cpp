// Weak stand-ins until the real definitions land.
#include "render/render.h"

// Gives the drawing calls bodies that draw nothing. A weak definition yields at link time to an
// ordinary one with the same name and parameter types, so each body here acts only where no such
// match is linked. The two calls that must return something return a neutral value: the colour
// unchanged, or the identity matrix.
__attribute__((weak)) void InitRender() {}
__attribute__((weak)) void DrawSpeedLines() {}
__attribute__((weak)) void DrawHurtVignette() {}
__attribute__((weak)) Color Lit(Color col, Vector3) { return col; }
// Identity rather than a zero matrix, so points multiplied by it stay where they are.
__attribute__((weak)) Matrix MAt(Vector3, Vector3) { return MatIdentity(); }
__attribute__((weak)) void Box(const Matrix &, Vector3, Vector3, Color, bool) {}
__attribute__((weak)) void BoxW(Vector3, Vector3, Color) {}
__attribute__((weak)) void Blob(const Matrix &, Vector3, Vector3, Color, bool) {}
__attribute__((weak)) void DrawWheel(const Matrix &, Vector3, float, float) {}
__attribute__((weak)) void Disc(Vector3, float, Color, int) {}
__attribute__((weak)) void Ring(Vector3, float, float, Color, int) {}
__attribute__((weak)) void Hoop(Vector3, Vector3, float, float, Color) {}
__attribute__((weak)) void Billboard(Vector3, float, Color, float) {}
__attribute__((weak)) void FaceUV(Vector3, Vector3, Vector3, Vector3, Color, Color, float, float, float, float) {}
__attribute__((weak)) void GroundRect(float, float, float, float, float, Color) {}
__attribute__((weak)) void TextO(const char *, float, float, float, Color, float, Color, float, float) {}
__attribute__((weak)) void DrawStar(float, float, float, Color, float) {}
__attribute__((weak)) void BarSkew(float, float, float, float, float, Color, Color) {}
