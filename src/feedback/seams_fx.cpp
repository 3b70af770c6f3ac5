// Weak stand-ins for functions not implemented yet; real definitions override them.
#include "feedback/feedback.h"

__attribute__((weak)) void DrawParticlesNormal() {}
__attribute__((weak)) void DrawParticlesAdditive() {}
__attribute__((weak)) void DrawFlares() {}
__attribute__((weak)) void DrawWords() {}
__attribute__((weak)) void DrawFeed() {}
__attribute__((weak)) void DrawBanner() {}
