// GL textures and off-screen render targets.

#include <cstdlib>
#include <cstring>

#include "platform/gl.h"
#include "platform/platform.h"

bool GfxReady();
void GfxBindFramebuffer(unsigned fbo, int w, int h);
void GfxClear(Color c);
void BatchFlush();
void PlatformSetError(const char *msg);

static bool SoftwareRasteriser() {
  const char *r = GlRendererName();
  return std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") || std::strstr(r, "Software Rasterizer") ||
         std::strstr(r, "SwiftShader");
}

// Only the repeating mipmapped textures (the window walls) get anisotropy, 4x, and only on a
// GPU: walls are seen at grazing angles, and a little keeps them crisp.
// Not on Mesa's software rasterisers: llvmpipe's anisotropic filter visits every texel of a
// pixel's footprint at the smallest mip level, without a limit, and where the plane of a row of
// walls passes close to the camera, the pixels straddling that plane's horizon have footprints
// thousands of repeats wide; one of them keeps a rasteriser thread busy for minutes while the
// frame waits. Nor on SwiftShader (the browsers' software WebGL), so that the two software
// pictures agree: with 4x there, the walls' window edges alone set 2 % of the title's pixels
// apart.
// A clamped texture (the font atlas) is drawn flat on the screen, where a pixel's footprint is
// as wide as it is tall and anisotropy changes nothing on a GPU or in SwiftShader; llvmpipe's
// anisotropic filter still blurs such footprints, softening glyph edges, so none there either.
static void ApplyAnisotropy() {
  if (!GlHasExtension("GL_EXT_texture_filter_anisotropic")) return;
  GLint min = 0, wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  GLfloat want = min == GL_LINEAR_MIPMAP_LINEAR && wrap == GL_REPEAT && !SoftwareRasteriser() ? 4 : 1;
  GLfloat most = 1;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, most < want ? most : want);
}

static void ApplyFilter(TexFilter filter) {
  GLint mag = filter == TexFilter::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = filter == TexFilter::Point ? GL_NEAREST
              : filter == TexFilter::Bilinear ? GL_LINEAR
                                                : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  ApplyAnisotropy();
}

static void ApplyWrap(TexWrap wrap) {
  GLint w = wrap == TexWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  ApplyAnisotropy();
}

Texture TextureFromImage(const Image &img, TexFilter filter, TexWrap wrap) {
  Texture t = {0, 0, 0};
  if (!img.pixels || img.width <= 0 || img.height <= 0) return t;
  if (!GfxReady()) {
    // A GL-free run keeps the size, so quads textured with it are still batched.
    if (WindowWithoutGl()) t = Texture{0, img.width, img.height};
    return t;
  }
  BatchFlush();
  glGenTextures(1, &t.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels);
  if (filter == TexFilter::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
  ApplyFilter(filter);
  ApplyWrap(wrap);
  t.width = img.width;
  t.height = img.height;
  return t;
}

void TextureSetFilter(Texture tex, TexFilter filter) {
  if (!GfxReady() || !tex.id) return;
  BatchFlush();
  glBindTexture(GL_TEXTURE_2D, tex.id);
  ApplyFilter(filter);
}

void TextureSetWrap(Texture tex, TexWrap wrap) {
  if (!GfxReady() || !tex.id) return;
  BatchFlush();
  glBindTexture(GL_TEXTURE_2D, tex.id);
  ApplyWrap(wrap);
}

void TextureGenerateMipmaps(Texture tex) {
  if (!GfxReady() || !tex.id) return;
  BatchFlush();
  glBindTexture(GL_TEXTURE_2D, tex.id);
  glGenerateMipmap(GL_TEXTURE_2D);
}

void TextureFree(Texture &tex) {
  if (GfxReady() && tex.id) {
    BatchFlush();
    glDeleteTextures(1, &tex.id);
  }
  tex = Texture{0, 0, 0};
}

RenderTarget TargetCreate(int width, int height) {
  RenderTarget rt = {0, 0, {0, 0, 0}};
  if (!GfxReady() && WindowWithoutGl() && width > 0 && height > 0) {
    rt.color = Texture{0, width, height};  // sized, never bound: drawing into it is CPU-only
    return rt;
  }
  if (!GfxReady() || width <= 0 || height <= 0) {
    PlatformSetError("render target: no GL context");
    return rt;
  }
  BatchFlush();
  glGenTextures(1, &rt.color.id);
  glBindTexture(GL_TEXTURE_2D, rt.color.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplyFilter(TexFilter::Bilinear);
  ApplyWrap(TexWrap::Clamp);
  glGenRenderbuffers(1, &rt.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, rt.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  GLint outer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer);
  glGenFramebuffers(1, &rt.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.color.id, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depth);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  rt.color.width = width;
  rt.color.height = height;
  glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)outer);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    PlatformSetError("render target: framebuffer incomplete");
    TargetFree(rt);
    return rt;
  }
  // Start from opaque black rather than undefined memory; the current binding is kept.
  GLint prev = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
  GfxClear(Color{0, 0, 0, 255});
  glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)prev);
  return rt;
}

void TargetFree(RenderTarget &rt) {
  if (GfxReady()) {
    BatchFlush();
    if (rt.fbo) glDeleteFramebuffers(1, &rt.fbo);
    if (rt.depth) glDeleteRenderbuffers(1, &rt.depth);
    if (rt.color.id) glDeleteTextures(1, &rt.color.id);
  }
  rt = RenderTarget{0, 0, {0, 0, 0}};
}

void TargetBegin(const RenderTarget &rt) { GfxBindFramebuffer(rt.fbo, rt.color.width, rt.color.height); }
void TargetEnd() { GfxBindFramebuffer(0, 0, 0); }
void ClearScreen(Color c) { GfxClear(c); }

Image TargetRead(const RenderTarget &rt) {
  Image img = {nullptr, 0, 0};
  if (!GfxReady() || !rt.fbo) return img;
  BatchFlush();
  img.pixels = (unsigned char *)std::malloc((size_t)rt.color.width * rt.color.height * 4);
  if (!img.pixels) return img;
  img.width = rt.color.width;
  img.height = rt.color.height;
  GLint prev = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
  glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels);
  glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)prev);
  return img;
}
