// Placeholders until each platform service is implemented; real definitions override them.
#include "platform/platform.h"
// Gives the platform's calls weak definitions with empty bodies or neutral results, so the program
// links before a service has real code. When the link also holds an ordinary definition with the
// same name and parameter types, the linker takes that one and ignores the weak one. The choice is
// made function by function, so a group such as the batch calls can be part real and part
// placeholder. Nothing here keeps state: setters drop their values, getters answer the same every
// time, and calls that create or open something report failure.
#define W __attribute__((weak))

W bool WindowOpen(int, int, const char *, unsigned) { return false; }
W void WindowClose() {}
// The result is a string literal, not null, so a caller can print it without a check. It needs no
// freeing.
W const char *PlatformError() { return ""; }
W bool WindowCloseRequested() { return false; }
W bool WindowIsOpen() { return false; }
W bool WindowHeadless() { return false; }
// Both sizes are zero, so an aspect ratio taken from them would divide by zero unless the caller
// checks first.
W int WindowWidth() { return 0; }
W int WindowHeight() { return 0; }
W void WindowSetSize(int, int) {}
W void WindowSetPosition(int, int) {}
W void WindowToggleBorderless() {}
W bool WindowIsBorderless() { return false; }
W const char *GlRendererName() { return ""; }
W int GlVersionMajor() { return 0; }
W int GlVersionMinor() { return 0; }
W int MonitorCount() { return 0; }
// With MonitorCount at zero no index is valid, so whatever index comes in gets an empty rectangle.
W MonitorRect MonitorBounds(int) { return MonitorRect{0, 0, 0, 0}; }
W void CursorCapture() {}
W void CursorRelease() {}
W bool CursorCaptured() { return false; }

W void PollInput() {}
W bool KeyDown(Key) { return false; }
W bool KeyPressed(Key) { return false; }
W bool KeyReleased(Key) { return false; }
W bool MouseDown(MouseButton) { return false; }
W bool MousePressed(MouseButton) { return false; }
W bool MouseReleased(MouseButton) { return false; }
W Vector2 MousePosition() { return Vector2{0, 0}; }
W Vector2 MouseDelta() { return Vector2{0, 0}; }
W float MouseWheel() { return 0; }

// With no time passing, anything moved by speed times FrameTime stands still.
W float FrameTime() { return 0; }
W int FrameRate() { return 0; }
W void SetTargetFrameRate(int) {}
// This clock never advances: a loop that waits for it to pass a later moment would not end.
W double SecondsSinceStart() { return 0; }
W void PresentFrame() {}

// The size asked for is ignored. The pixel pointer is null and both sizes are zero, so a loop over
// the image's own width and height does nothing.
W Image ImageGenerate(int, int, Color) { return Image{nullptr, 0, 0}; }
W void ImageSetPixel(Image &, int, int, Color) {}
// Answers without touching the image, so the null pixels from ImageGenerate are never read.
W Color ImageGetPixel(const Image &, int, int) { return Color{0, 0, 0, 0}; }
W void ImageFlipVertical(Image &) {}
W void ImageFree(Image &) {}
W bool ImageSavePng(const Image &, const char *) { return false; }
// The zero width and height matter to DrawTextureRect, which returns before dividing by them.
W Texture TextureFromImage(const Image &, TexFilter, TexWrap) { return Texture{0, 0, 0}; }
W void TextureSetFilter(Texture, TexFilter) {}
W void TextureSetWrap(Texture, TexWrap) {}
W void TextureGenerateMipmaps(Texture) {}
W void TextureFree(Texture &) {}

// The colour texture has no size either, so passing this target to DrawTarget draws nothing.
W RenderTarget TargetCreate(int, int) { return RenderTarget{0, 0, Texture{0, 0, 0}}; }
W void TargetFree(RenderTarget &) {}
W void TargetBegin(const RenderTarget &) {}
W void TargetEnd() {}
W void ClearScreen(Color) {}
W Image TargetRead(const RenderTarget &) { return Image{nullptr, 0, 0}; }

// The same value the real ShaderLoad returns on failure: no program, and -1 for both uniform
// locations.
W Shader ShaderLoad(const char *, const char *) { return Shader{0, -1, -1}; }
W int ShaderLocation(const Shader &, const char *) { return -1; }
W void ShaderSetFloat(const Shader &, int, float) {}
W void ShaderSetVec3(const Shader &, int, Vector3) {}
W void ShaderSetVec4(const Shader &, int, float, float, float, float) {}
W void ShaderBind(const Shader &) {}
W void ShaderUnbind() {}
W void ShaderFree(Shader &) {}

W void BatchBegin(DrawMode) {}
W void BatchEnd() {}
W void BatchEnsure(int) {}
W void BatchColor(Color) {}
W void BatchTexCoord(float, float) {}
W void BatchVertex(float, float, float) {}
W void BatchVertex2(float, float) {}
W void BatchQuad(const Vertex *) {}
W void BatchFlush() {}
W void BatchTexture(Texture) {}
W void BatchBlend(BlendMode) {}
W void BatchCull(CullMode) {}
W void BatchDepthMask(bool) {}
W void BatchDepthTest(bool) {}
W void BatchPush() {}
W void BatchPop() {}
W void BatchIdentity() {}
W void BatchTranslate(float, float, float) {}
W void BatchRotate(Vector3, float) {}
W void BatchScale(float, float, float) {}
W void BatchMultiply(const Matrix &) {}
// An identity matrix leaves points where they are; an all-zero one would collapse them.
W Matrix BatchCurrentMatrix() { return MatIdentity(); }
W void SetClipPlanes(float, float) {}
// These two stay at 0.8 and 2600 whatever SetClipPlanes is given. A perspective projection needs a
// near plane above zero and a far plane beyond it.
W float ClipNear() { return 0.8f; }
W float ClipFar() { return 2600.0f; }
W void Begin3D(const Camera3D &) {}
W void End3D() {}
W void Begin2D(float, float) {}
W void End2D() {}
W BatchStats GetBatchStats() { return BatchStats{0, 0, 0}; }
W void ResetBatchStats() {}
W int BatchPending() { return 0; }

W void FillRect(float, float, float, float, Color) {}
W void StrokeRect(float, float, float, float, float, Color) {}
W void FillRectGradientV(float, float, float, float, Color, Color) {}
W void FillRectGradientH(float, float, float, float, Color, Color) {}
W void FillCircle(Vector2, float, Color) {}
W void FillRing(Vector2, float, float, float, float, int, Color) {}
W void FillPolygon(Vector2, int, float, float, Color) {}
W void FillTriangle(Vector2, Vector2, Vector2, Color) {}
W void StrokeLine(Vector2, Vector2, float, Color) {}
W void DrawTextureRect(Texture, Rect, Rect, Vector2, float, Color) {}
W void DrawTarget(const RenderTarget &, Rect, Color) {}

W Font FontLoadFile(const char *) { Font f{}; return f; }
W Font FontLoadBuiltin() { Font f{}; return f; }
// A real test rather than a fixed answer: a font counts as valid once it has at least one glyph.
W bool FontValid(const Font &f) { return f.glyphCount > 0; }
W float FontSpacing(const Font &, float) { return 1; }
W void TextDraw(const Font &, const char *, Vector2, Vector2, float, float, float, Color) {}
W Vector2 TextMeasure(const Font &, const char *, float, float) { return Vector2{0, 0}; }

W bool AudioOpen() { return false; }
W void AudioClose() {}
W bool AudioReady() { return false; }
W void AudioSetMasterVolume(float) {}
W float AudioMasterVolume() { return 1; }
// SoundAlias gives the same -1, and SoundValid answers false for it as for any other handle.
W Sound SoundFromSamples(const int16_t *, int) { return Sound{-1}; }
W Sound SoundAlias(Sound) { return Sound{-1}; }
W bool SoundValid(Sound) { return false; }
W void SoundPlay(Sound) {}
W void SoundStop(Sound) {}
W bool SoundPlaying(Sound) { return false; }
W void SoundSetVolume(Sound, float) {}
W void SoundSetPitch(Sound, float) {}
// Unlike the other placeholders this one must do work: the caller's buffer would otherwise keep
// its old contents and play as noise. It writes one zero per channel per frame, so 512 frames in 2
// channels clear 1024 floats, and out must have room for them all.
W void AudioMix(float *out, int frames, int channels) {
  for (int i = 0; i < frames * channels; i++) out[i] = 0;
}
