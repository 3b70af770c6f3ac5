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
static const char kSaveName[] = "gromby_save.txt";
static const char kMuteName[] = "gromby_mute.txt";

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
  if (gTestMode || !*gSavePath) return;  // no data folder: nothing is saved (said at start-up)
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

void ApplyMuteFile(const RunOpts &o) {
  if (!o.test && LoadMute()) AudioSetMasterVolume(0.0f);
}

void WriteMute(bool isMuted) {
  if (gTestMode || !*gMutePath) return;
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

// ---- where the files live

bool DataFolderFor(const RunOpts &o, const char *userFolder, char *out, size_t size) {
  const char *dir = o.data ? o.data : (o.test ? "" : userFolder);
  if (!dir) dir = "";
  size_t n = std::strlen(dir);
  bool slash = n > 0 && dir[n - 1] != '/';
  int w = std::snprintf(out, size, "%s%s", dir, slash ? "/" : "");
  if (w < 0 || (size_t)w >= size) {
    if (size) out[0] = 0;
    return false;
  }
  return o.test || o.data || *out;
}

namespace {
// Copies one small file through a temporary name, so a failed copy leaves nothing half-written
// that would later pass for the player's save.
bool CopyFile(const std::string &from, const std::string &to) {
  ReadText(from.c_str(), sText);
  if (!sText.opened || sText.readFailed) return false;
  std::string tmp = to + ".tmp";
  FILE *f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(sText.buf, 1, sText.len, f) == sText.len;
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(tmp.c_str(), to.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}
}  // namespace

int CopyOldFiles(const char *from, const char *to) {
  std::string f = from, t = to;
  // Once anything is in the new folder it is the player's: never copy over it again.
  if (FileExists((t + kSaveName).c_str()) || FileExists((t + kMuteName).c_str())) return 0;
  int n = 0;
  for (const char *name : {kSaveName, kMuteName})
    if (FileExists((f + name).c_str()) && CopyFile(f + name, t + name)) n++;
  return n;
}

void UseDataFolder(const RunOpts &o) {
  static char dir[1024], save[1100], mute[1100];
  char user[1024] = "";
  // Scripted runs never create or read the per-user folder.
  if (!o.test && !o.data && !UserDataFolder("gromby", user, sizeof user)) user[0] = 0;
  bool ok = DataFolderFor(o, user, dir, sizeof dir);
  if (ok && o.data && !o.test) ok = MakeFolder(o.data);
  if (!ok) {
    gSavePath = gMutePath = "";
    if (!o.test) std::fprintf(stderr, "gromby: no folder for the save (%s): progress and the mute choice will not be saved\n",
                              o.data ? o.data : "cannot create $XDG_DATA_HOME/gromby or ~/.local/share/gromby");
    return;
  }
  if (!o.test && !o.data) {
    int n = CopyOldFiles("", dir);
    if (n > 0) std::fprintf(stderr, "gromby: copied %d file(s) of an older version from the working directory to %s\n", n, dir);
  }
  std::snprintf(save, sizeof save, "%s%s", dir, kSaveName);
  std::snprintf(mute, sizeof mute, "%s%s", dir, kMuteName);
  gSavePath = save;
  gMutePath = mute;
}
