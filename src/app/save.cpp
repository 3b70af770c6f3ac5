// Save and mute files. Plain text in the exact formats players' existing files use.
#include "app/app.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char *gSavePath = "gromby_save.txt";
const char *gMutePath = "gromby_mute.txt";

namespace {

// A real save is a few hundred bytes at most; anything past this is damage and is not read.
constexpr size_t kMaxRead = 64 * 1024;

struct Text {
  char buf[kMaxRead + 1];
  size_t len = 0;
  bool opened = false;  // the file exists and could be opened
  bool readFailed = false;  // opened, but reading it failed (a folder, an I/O error)
  int err = 0;              // errno of that failure
};

// Reads at most kMaxRead bytes as one NUL-terminated string. When the file is longer, the
// last, possibly cut, item is dropped so that it is never mistaken for a whole number.
void ReadText(const char *path, Text &t) {
  t.len = 0;
  t.buf[0] = 0;
  t.readFailed = false;
  FILE *f = std::fopen(path, "rb");
  t.opened = f != nullptr;
  if (!f) return;
  errno = 0;
  t.len = std::fread(t.buf, 1, kMaxRead, f);
  t.readFailed = std::ferror(f) != 0;
  t.err = errno ? errno : EIO;
  bool more = t.len == kMaxRead && std::fgetc(f) != EOF;
  std::fclose(f);
  if (more)
    while (t.len > 0 && !std::strchr(" \t\n\v\f\r", t.buf[t.len - 1])) t.len--;
  t.buf[t.len] = 0;
}

// One "%d" item from *p: leading white space, then a whole number; one too large for an int
// is held at the int range (the callers bring every value into their own range anyway).
bool NextInt(const char *&p, int &out) {
  char *end = nullptr;
  long v = std::strtol(p, &end, 10);
  if (end == p) return false;
  out = v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : (int)v);
  p = end;
  return true;
}

// One "%lf" item from *p.
bool NextDouble(const char *&p, double &out) {
  char *end = nullptr;
  double v = std::strtod(p, &end);
  if (end == p) return false;
  out = v;
  p = end;
  return true;
}

struct SaveData {
  int stars[16] = {};
  double xp = 0;
};

// The reading rules of the save file, on text already in memory.
SaveData ParseSave(const char *p) {
  SaveData d;
  bool ok = true;
  for (int i = 0; i < 16 && ok; i++) {
    int v = 0;
    ok = NextInt(p, v);
    // A hand-edited or damaged file must not give impossible star counts.
    if (ok) d.stars[i] = v < 0 ? 0 : (v > 3 ? 3 : v);
  }
  double xp = 0;
  if (!NextDouble(p, xp)) xp = 0;
  d.xp = (std::isfinite(xp) && xp > 0) ? xp : 0;
  return d;
}

Text sText;  // one reading buffer: the files are read once at start-up and before each save

// Each file complains once per run, so a game on a read-only disk does not flood the terminal.
void SayOnce(bool &said, const char *what, const char *path, int err) {
  if (said) return;
  said = true;
  std::fprintf(stderr, "gromby: could not save %s (%s): %s\n", what, path, std::strerror(err));
}
}  // namespace

bool gSaveWarned = false;
bool gMuteWarned = false;

void WriteSave() {
  if (gTestMode) return;
  // What is on disk may be ahead of this run (a second game, or a file this run could not
  // read at start-up). Stars and XP only ever grow, so keep the better of each; a file that
  // exists but cannot be read is left alone rather than replaced blindly.
  SaveData best;
  for (int i = 0; i < 16; i++) best.stars[i] = gStars[i];
  best.xp = std::isfinite(gXP) && gXP > 0 ? gXP : 0;
  ReadText(gSavePath, sText);
  if (sText.readFailed) {
    SayOnce(gSaveWarned, "the game", gSavePath, sText.err);
    return;
  }
  if (sText.opened) {
    SaveData disk = ParseSave(sText.buf);
    for (int i = 0; i < 16; i++)
      if (disk.stars[i] > best.stars[i]) best.stars[i] = disk.stars[i];
    if (disk.xp > best.xp) best.xp = disk.xp;
  }
  // Write beside the real file, then rename over it: the old save survives any failure.
  std::string tmp = std::string(gSavePath) + ".tmp";
  FILE *f = std::fopen(tmp.c_str(), "w");
  if (!f) {
    SayOnce(gSaveWarned, "the game", gSavePath, errno);
    return;
  }
  bool ok = true;
  for (int i = 0; i < 16; i++) ok = ok && std::fprintf(f, "%d ", best.stars[i]) > 0;
  ok = ok && std::fprintf(f, "\n%.0f\n", best.xp) > 0;
  ok = (std::fflush(f) == 0) && ok;
  int err = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) { ok = false; err = errno; }
  if (ok && std::rename(tmp.c_str(), gSavePath) != 0) { ok = false; err = errno; }
  if (!ok) {
    std::remove(tmp.c_str());
    SayOnce(gSaveWarned, "the game", gSavePath, err ? err : EIO);
  }
}

void LoadSave() {
  ReadText(gSavePath, sText);
  if (sText.opened && !sText.readFailed) {
    SaveData d = ParseSave(sText.buf);
    for (int i = 0; i < 16; i++) gStars[i] = d.stars[i];
    gXP = d.xp;
  }
  DeriveTier();
}

bool LoadMute() {
  ReadText(gMutePath, sText);
  if (!sText.opened || sText.readFailed) return false;
  const char *p = sText.buf;
  int v = 0;
  return NextInt(p, v) && v != 0;
}

void WriteMute(bool isMuted) {
  if (gTestMode) return;
  FILE *f = std::fopen(gMutePath, "w");
  if (!f) {
    SayOnce(gMuteWarned, "the mute setting", gMutePath, errno);
    return;
  }
  bool ok = std::fprintf(f, "%d", isMuted ? 1 : 0) > 0;
  int err = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) { ok = false; err = errno; }
  if (!ok) SayOnce(gMuteWarned, "the mute setting", gMutePath, err ? err : EIO);
}
