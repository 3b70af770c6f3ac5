// Weak stand-ins for functions not implemented yet; real definitions override them.
#include "feedback/feedback.h"

__attribute__((weak)) void Emit(Vector3, Vector3, float, float, float, float, float, Color, bool) {}
__attribute__((weak)) void Sparks(Vector3, int, float) {}
__attribute__((weak)) void Dust(Vector3, int, float, float, float, Color) {}
__attribute__((weak)) void Confetti(Vector3, int, float) {}
__attribute__((weak)) void Cash(Vector3, int) {}
__attribute__((weak)) void AddFlare(Vector3, float, Color, float, int) {}
__attribute__((weak)) void UpdateFx(float) {}
__attribute__((weak)) void Say(const char *, Vector3, float, Color) {}
__attribute__((weak)) void Banner(const char *, const char *, float) {}
__attribute__((weak)) float WordPop(float) { return 1; }
__attribute__((weak)) int WordAlpha(float) { return 255; }
__attribute__((weak)) int BannerAlpha(float) { return 255; }
__attribute__((weak)) int FeedAlpha(float) { return 255; }
__attribute__((weak)) void DrawParticlesNormal() {}
__attribute__((weak)) void DrawParticlesAdditive() {}
__attribute__((weak)) void DrawFlares() {}
__attribute__((weak)) void DrawWords() {}
__attribute__((weak)) void DrawFeed() {}
__attribute__((weak)) void DrawBanner() {}
