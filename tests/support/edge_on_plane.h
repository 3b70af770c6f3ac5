// A frame that llvmpipe's anisotropic filter cannot finish: a repeating, mipmapped 512x512
// texture (the window walls' setup) on a plane running to the horizon, seen with a tilted
// camera. Along the plane's horizon, pixel quads straddle the line where the perspective
// divide passes through zero, so their texture footprints are thousands of repeats wide;
// llvmpipe's anisotropic filter visits every texel of such a footprint at the smallest mip
// level (minutes for this frame), its trilinear filter does not. The game met this with a row
// of walls whose plane passed a few centimetres from the camera.
#pragma once
#include "platform/platform.h"

inline Texture EdgeOnTexture() {
  Image img = ImageGenerate(512, 512, Color{255, 255, 255, 255});
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++)
      ImageSetPixel(img, x, y, Color{(unsigned char)(x * 7), (unsigned char)(y * 3), (unsigned char)(x ^ y), 255});
  Texture t = TextureFromImage(img, TexFilter::Trilinear, TexWrap::Repeat);
  ImageFree(img);
  return t;
}

// Draws the plane into `rt` (the draw is queued; reading the target waits for it).
inline void DrawEdgeOnPlane(const RenderTarget &rt, Texture tex) {
  TargetBegin(rt);
  ClearScreen(Color{0, 0, 0, 255});
  const float roll = 0.35f, far = 2000, repeat = 4;
  Camera3D cam = {{0, 5, 0}, {0, 5, 10}, {Sin(roll), Cos(roll), 0}, 62};
  Begin3D(cam);
  BatchCull(CullMode::None);
  BatchTexture(tex);
  BatchBegin(DrawMode::Quads);
  BatchColor(Color{255, 255, 255, 255});
  const float s = far / repeat;
  BatchTexCoord(-s, 0);
  BatchVertex(-far, 0, 0.5f);
  BatchTexCoord(s, 0);
  BatchVertex(far, 0, 0.5f);
  BatchTexCoord(s, s);
  BatchVertex(far, 0, far);
  BatchTexCoord(-s, s);
  BatchVertex(-far, 0, far);
  BatchEnd();
  End3D();
  TargetEnd();
}
