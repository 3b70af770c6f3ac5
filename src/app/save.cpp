// Save and mute files. Plain text in the exact formats players' existing files use.
#include "app/app.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include <cmath>
#include <cstdio>
#include <string>

const char *gSavePath = "gromby_save.txt";
const char *gMutePath = "gromby_mute.txt";

void WriteSave() {
  if (gTestMode) return;
  // Write beside the real file, then rename over it: the old save survives any failure.
  std::string tmp = std::string(gSavePath) + ".tmp";
  FILE *f = std::fopen(tmp.c_str(), "w");
  if (!f) return;
  bool ok = true;
  for (int i = 0; i < 16; i++) ok = ok && std::fprintf(f, "%d ", gStars[i]) > 0;
  ok = ok && std::fprintf(f, "\n%.0f\n", gXP) > 0;
  ok = (std::fflush(f) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), gSavePath) != 0) std::remove(tmp.c_str());
}

void LoadSave() {
  FILE *f = std::fopen(gSavePath, "r");
  if (f) {
    for (int i = 0; i < 16; i++) {
      int v = 0;
      if (std::fscanf(f, "%d", &v) != 1) break;
      // A hand-edited or damaged file must not give impossible star counts.
      gStars[i] = v < 0 ? 0 : (v > 3 ? 3 : v);
    }
    double xp = 0;
    if (std::fscanf(f, "%lf", &xp) != 1) xp = 0;
    gXP = (std::isfinite(xp) && xp > 0) ? xp : 0;
    std::fclose(f);
  }
  DeriveTier();
}

bool LoadMute() {
  FILE *f = std::fopen(gMutePath, "r");
  if (!f) return false;
  int v = 0;
  bool mute = std::fscanf(f, "%d", &v) == 1 && v != 0;
  std::fclose(f);
  return mute;
}

void WriteMute(bool isMuted) {
  if (gTestMode) return;
  FILE *f = std::fopen(gMutePath, "w");
  if (!f) return;
  std::fprintf(f, "%d", isMuted ? 1 : 0);
  std::fclose(f);
}
