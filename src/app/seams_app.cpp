// Weak stand-ins until the real definitions land.
#include "app/app.h"

__attribute__((weak)) void UpdateZone() {}
__attribute__((weak)) void PlayUpdate(float) {}
__attribute__((weak)) void AttractUpdate(float) {}
__attribute__((weak)) int GameMain(int, char **) { return 0; }
__attribute__((weak)) Vector2 MouseVirtual() { return {0, 0}; }
__attribute__((weak)) void ScreenKeys() {}
__attribute__((weak)) void StartFreeRoam() {}
__attribute__((weak)) void OpenBoard() {}
__attribute__((weak)) void PauseGame() {}
__attribute__((weak)) void ResumeGame() {}
__attribute__((weak)) void ToggleMute() {}
__attribute__((weak)) int FirstOpenClaim() { return 0; }
__attribute__((weak)) void SampleInput(float) {}
__attribute__((weak)) void SceneSetup(const char *) {}
__attribute__((weak)) void BotInput(float) {}
__attribute__((weak)) void WriteBotLog(FILE *, float) {}
__attribute__((weak)) void DrawTitle() {}
__attribute__((weak)) void DrawPause() {}
