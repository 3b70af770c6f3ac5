// Save and mute files. Plain text in the exact formats players' existing files use.
#include "app/state.h"
#include "app/shell.h"
#include "app/files.h"
#include "app/replay.h"
#include "claims/claims.h"
#include "progress/progress.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>
#include "feedback/feedback.h"

const char *gSavePath = "gromby_save.txt";
const char *gMutePath = "gromby_mute.txt";
static const char SAVE_NAME[] = "gromby_save.txt";
static const char MUTE_NAME[] = "gromby_mute.txt";
static const char SETTINGS_NAME[] = "gromby_settings.txt";
const char *gDataFolder = "";

size_t DropCutItem(char *text, size_t len) {
  while (len > 0 && !std::strchr(" \t\n\v\f\r,", text[len - 1])) len--;
  text[len] = 0;
  return len;
}

namespace {

constexpr size_t MAX_READ = KEPT_FILE_MAX;

struct Text {
  char buf[MAX_READ + 1];
  FileRead r;
};

// Reads at most MAX_READ bytes as one NUL-terminated string; a longer file loses its cut item.
void ReadText(const char *path, Text &t) {
  t.r = ReadSmallFile(path, t.buf, sizeof t.buf);
  if (t.r.cut) t.r.len = DropCutItem(t.buf, t.r.len);
}

// Items are separated by white space or commas (text editors and spreadsheets add those). A
// NUL byte separates too, so the items after one still count.
bool IsSeparator(char c) { return c == ',' || c == 0 || std::strchr(" \t\n\v\f\r", c) != nullptr; }

// The next item of the text [p, end), or false at its end.
bool NextItem(const char *&p, const char *end, const char *&item, size_t &len) {
  while (p < end && IsSeparator(*p)) p++;
  if (p >= end) return false;
  item = p;
  while (p < end && !IsSeparator(*p)) p++;
  len = (size_t)(p - item);
  return true;
}

// A whole number, also written with a zero fraction ("3.0"); one too large for an int is held
// at the int range (the callers bring every value into their own range anyway).
bool ItemInt(const char *item, size_t len, int &out) {
  char tmp[64];
  if (len >= sizeof tmp) return false;
  std::memcpy(tmp, item, len);
  tmp[len] = 0;
  char *end = nullptr;
  errno = 0;
  long v = std::strtol(tmp, &end, 10);
  if (end == tmp) return false;
  if (*end == '.') {
    end++;
    while (*end == '0') end++;
  }
  if (*end) return false;
  out = v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : (int)v);
  return true;
}

bool ItemDouble(const char *item, size_t len, double &out) {
  char tmp[512];
  if (len >= sizeof tmp) return false;
  std::memcpy(tmp, item, len);
  tmp[len] = 0;
  char *end = nullptr;
  double v = std::strtod(tmp, &end);
  if (end == tmp || *end) return false;
  out = v;
  return true;
}

Text sText;  // one reading buffer: the files are read once at start-up and before each save

const char *Reason(const FileCheck &c, int err) {
  if (c.why) return c.why;
  return std::strerror(err ? err : EIO);
}

// Each file complains once per run, so a game on a read-only disk does not flood the terminal.
void SayOnce(bool &said, const char *what, const char *path, const char *why) {
  if (said) return;
  said = true;
  std::fprintf(stderr, "gromby: could not save %s (%s): %s\n", what, path, why);
}

// What the emergency save writes: the run's progress merged with the last save seen on disk,
// kept twice so that a handler interrupting an update reads the other, whole copy.
struct Ready {
  char text[512];
  size_t len;
  char target[SYS_PATH_MAX];
  bool keepBad;  // the file on disk could not be read whole and is not kept yet: keep it first
  SysInfo seen;      // the save as this run last read or wrote it
  bool seenValid;    // false: there was none
  char lock[SYS_PATH_MAX + 16];
  char rescue[SYS_PATH_MAX + 32];  // written instead when the save may hold another copy's progress
};
Ready sReady[2];
volatile sig_atomic_t sReadyIdx = -1;  // copy a handler may use; -1 none
char sBad[MAX_READ + 1];               // the damaged file's bytes while it is still on disk
size_t sBadLen = 0;
static_assert(sizeof(SaveData::stars) == sizeof gStars, "the save holds every star slot");
SaveData sDisk;         // the save last read or written
bool sSaveable = false; // the save may be written (missing, or read as a regular file)
bool sReadyValid = false;
int sReadyStars[STAR_SLOTS];
double sReadyXP = 0;
char sTarget[SYS_PATH_MAX];  // the file the save replaces (a linked save's own file)
bool sTargetOk = false;
SysInfo sSeen;
bool sSeenValid = false;
bool sOtherCopy = false, sOtherSaid = false;
int sRunFd = -1;  // the data folder, held shared while this copy runs

// `name` in the save's folder.
bool Beside(const char *name, char *out, size_t cap) {
  const char *slash = SysLastSeparator(gSavePath);
  size_t dl = slash ? (size_t)(slash - gSavePath) + 1 : 0;
  int n = std::snprintf(out, cap, "%.*s%s", (int)dl, gSavePath, name);
  return n > 0 && (size_t)n < cap;
}

void NoteSeen(const char *target) { sSeenValid = SysLookThrough(target, &sSeen); }

// Two copies of the game never interleave their read-merge-write of the save: each holds this
// lock for it. A copy stuck mid-save for seconds does not stop this one saving.
struct SaveLock {
  int fd = -1;
  SaveLock() {
    char path[SYS_PATH_MAX + 16];
    if (!Beside("gromby.lock", path, sizeof path)) return;
    fd = SysOpen(path, SYS_OPEN_LOCK);
    for (int i = 0; fd >= 0 && i < 150; i++) {
      if (SysTryLock(fd, SYS_LOCK_EXCLUSIVE) || errno != EWOULDBLOCK) return;
      SysSleepMs(20);
    }
  }
  ~SaveLock() {
    if (fd >= 0) SysClose(fd);
  }
};

// An emergency save that could not be sure of the file on disk wrote beside it
// (gromby_save.txt.rescue-PID); the next save merges every such file and then removes it.
Text sRescueText;
bool MergeRescues(SaveData &disk, std::vector<std::string> &found) {
  char folder[SYS_PATH_MAX + 16];
  if (!Beside(".", folder, sizeof folder)) return false;
  const char *slash = SysLastSeparator(gSavePath);
  std::string prefix = std::string(slash ? slash + 1 : gSavePath) + ".rescue-";
  std::vector<std::string> names;
  auto add = [](const char *name, void *ctx) { ((std::vector<std::string> *)ctx)->push_back(name); };
  if (!SysFolderNames(folder, prefix.c_str(), add, &names)) return false;
  std::sort(names.begin(), names.end());  // the same result whatever order the folder lists them in
  for (const std::string &n : names) {
    std::string path = std::string(folder, std::strlen(folder) - 1) + n;
    ReadText(path.c_str(), sRescueText);
    if (sRescueText.r.state != FILE_PRESENT) continue;
    SaveData r = ParseSave(sRescueText.buf, sRescueText.r.len);
    for (int i = 0; i < 16; i++) disk.stars[i] = r.stars[i] > disk.stars[i] ? r.stars[i] : disk.stars[i];
    if (r.xp > disk.xp) disk.xp = r.xp;
    found.push_back(path);
  }
  return !found.empty();
}

SaveData Merge(const SaveData &disk) {
  SaveData best;
  for (int i = 0; i < STAR_SLOTS; i++) best.stars[i] = gStars[i] > disk.stars[i] ? gStars[i] : disk.stars[i];
  double xp = std::isfinite(gXP) && gXP > 0 ? gXP : 0;
  best.xp = disk.xp > xp ? disk.xp : xp;
  return best;
}

// A file the reader could not take whole (longer than KEPT_FILE_MAX) is damaged too.
SaveData ParseRead(const Text &t) {
  SaveData d = ParseSave(t.buf, t.r.len);
  if (t.r.cut) d.damaged = true;
  return d;
}

SysInfo sKeptSt;  // the damaged file this run already kept as .bad
bool sKeptValid = false;

bool SameFile(const SysInfo &a, const SysInfo &b) { return SameFileState(a, b); }

// Keeps the damaged save on disk (just read into t) under a .bad name in the data folder, said
// in one line; true once it is kept, by this call or an earlier one.
bool KeepDamaged(const Text &t) {
  char target[SYS_PATH_MAX];
  FileCheck c = CheckFile(gSavePath, target, sizeof target);
  if (c.state != FILE_PRESENT) return false;
  SysInfo st;
  bool have = SysLookThrough(target, &st);
  if (have && sKeptValid && SameFile(st, sKeptSt)) return true;
  char kept[SYS_PATH_MAX + 16];
  int err = 0;
  if (!KeepBadCopy(gSavePath, target, t.buf, t.r.len, kept, sizeof kept, &err)) {
    SayOnce(gSaveWarned, "the game", gSavePath, std::strerror(err ? err : EIO));
    return false;
  }
  sKeptSt = st;
  sKeptValid = have;
  std::fprintf(stderr, "gromby: the save (%s) could not be read whole: what could be read is used, and the file is kept as %s\n",
               gSavePath, kept);
  return true;
}

// Resolves the save's file again (start-up and each save); a frame only formats the text.
void Resolve() {
  FileCheck c = CheckFile(gSavePath, sTarget, sizeof sTarget);
  sTargetOk = c.state != FILE_BAD;
}

void Prepare() {
  if (gTestMode || !*gSavePath || !sSaveable || !sTargetOk) {
    sReadyIdx = -1;
    sReadyValid = false;
    return;
  }
  int next = sReadyIdx == 0 ? 1 : 0;
  Ready &r = sReady[next];
  std::memcpy(r.target, sTarget, sizeof r.target);
  r.len = FormatSave(Merge(sDisk), r.text, sizeof r.text);
  r.keepBad = sDisk.damaged;
  r.seen = sSeen;
  r.seenValid = sSeenValid;
  if (!Beside("gromby.lock", r.lock, sizeof r.lock)) r.lock[0] = 0;
  if (std::snprintf(r.rescue, sizeof r.rescue, "%s.rescue-%lu", gSavePath, SysProcessId()) >= (int)sizeof r.rescue)
    r.rescue[0] = 0;
  std::atomic_signal_fence(std::memory_order_release);  // the copy is whole before it is published
  sReadyIdx = next;
  for (int i = 0; i < STAR_SLOTS; i++) sReadyStars[i] = gStars[i];
  sReadyXP = gXP;
  sReadyValid = true;
}
}  // namespace

// An item that cannot be read costs that item only: its slot stays 0 and the next item fills
// the next slot.
SaveData ParseSave(const char *text) { return ParseSave(text, std::strlen(text)); }

SaveData ParseSave(const char *p, size_t size) {
  SaveData d;
  const char *end = p + size;
  if (size >= 3 && (unsigned char)p[0] == 0xEF && (unsigned char)p[1] == 0xBB && (unsigned char)p[2] == 0xBF) p += 3;
  // A text save never holds a NUL byte: one means the file is damaged, even where the items
  // around it still read.
  if (std::memchr(p, 0, (size_t)(end - p))) d.damaged = true;
  const char *item;
  size_t len;
  for (int i = 0; i < STAR_SLOTS; i++) {
    if (!NextItem(p, end, item, len)) return d;
    int v = 0;
    // A hand-edited or damaged file must not give impossible star counts.
    if (ItemInt(item, len, v)) d.stars[i] = v < 0 ? 0 : (v > 3 ? 3 : v);
    else d.damaged = true;
  }
  if (!NextItem(p, end, item, len)) return d;
  double xp = 0;
  if (!ItemDouble(item, len, xp) || !std::isfinite(xp)) {
    d.damaged = true;
    xp = 0;
  }
  d.xp = xp > 0 ? xp : 0;
  return d;
}

size_t FormatSave(const SaveData &d, char *out, size_t cap) {
  if (cap == 0) return 0;
  out[0] = 0;
  size_t at = 0;
  // A short buffer ends the text where it is full instead of writing past it.
  for (int i = 0; i < STAR_SLOTS && at < cap; i++) at += (size_t)std::snprintf(out + at, cap - at, "%d ", d.stars[i]);
  if (at < cap) at += (size_t)std::snprintf(out + at, cap - at, "\n%.0f\n", d.xp);
  return at < cap ? at : cap - 1;
}

bool gSaveWarned = false;
bool gMuteWarned = false;

void WriteSave() {
  if (gTestMode || gDemo || gReplayPlaying || !*gSavePath) return;  // the demo's and a replay's careers are nobody's; no data folder: nothing is saved
  // What is on disk may be ahead of this run (a second game, or a file this run could not
  // read at start-up). Stars and XP only ever grow, so keep the better of each; a file that
  // exists but cannot be read is left alone rather than replaced blindly.
  SaveLock lock;
  ReadText(gSavePath, sText);
  if (sText.r.state == FILE_BAD) {
    SayOnce(gSaveWarned, "the game", gSavePath, Reason(sText.r, sText.r.err));
    return;
  }
  SaveData disk;
  if (sText.r.state == FILE_PRESENT) disk = ParseRead(sText);
  char target[SYS_PATH_MAX];
  FileCheck c = CheckFile(gSavePath, target, sizeof target);
  if (c.state == FILE_BAD) {
    SayOnce(gSaveWarned, "the game", gSavePath, Reason(c, c.err));
    return;
  }
  int err = 0;
  // The player's own file is kept before anything replaces it.
  if (disk.damaged && !KeepDamaged(sText)) return;
  std::vector<std::string> rescues;
  MergeRescues(disk, rescues);
  SaveData best = Merge(disk);
  char text[512];
  size_t len = FormatSave(best, text, sizeof text);
  if (!WriteFileAtomic(target, text, len, &err)) {
    SayOnce(gSaveWarned, "the game", gSavePath, Reason(FileCheck{}, err));
    return;
  }
  for (const std::string &r : rescues) SysRemove(r.c_str());
  NoteSeen(target);
  sDisk = best;
  sDisk.damaged = false;
  sSaveable = true;
  Resolve();
  Prepare();
}

void LoadSave() {
  ReadText(gSavePath, sText);
  sDisk = SaveData{};
  sSaveable = sText.r.state != FILE_BAD;
  if (sText.r.state == FILE_PRESENT) {
    sDisk = ParseRead(sText);
    for (int i = 0; i < STAR_SLOTS; i++) gStars[i] = sDisk.stars[i];
    gXP = sDisk.xp;
    if (sDisk.damaged) {
      std::memcpy(sBad, sText.buf, sText.r.len);  // for an emergency save, which cannot read the file again
      sBadLen = sText.r.len;
      if (!gTestMode && KeepDamaged(sText)) sDisk.damaged = false;  // kept at once, and said at once
    }
  } else if (sText.r.state == FILE_BAD && !gTestMode) {
    // Said once: the later failed saves stay quiet.
    gSaveWarned = true;
    std::fprintf(stderr, "gromby: cannot read the save (%s): %s; it is left as it is and this run's progress will not be saved\n",
                 gSavePath, Reason(sText.r, sText.r.err));
  }
  sSeenValid = false;
  char target[SYS_PATH_MAX];
  if (sText.r.state == FILE_PRESENT && CheckFile(gSavePath, target, sizeof target).state == FILE_PRESENT) NoteSeen(target);
  // What an emergency save of an earlier run wrote beside the save joins it now.
  std::vector<std::string> rescues;
  SaveData merged = sDisk;
  if (!gTestMode && sSaveable && *gSavePath && MergeRescues(merged, rescues)) {
    for (int i = 0; i < 16; i++) gStars[i] = gStars[i] > merged.stars[i] ? gStars[i] : merged.stars[i];
    if (merged.xp > gXP) gXP = merged.xp;
    WriteSave();
  }
  DeriveTier();
  Resolve();
  Prepare();
}

void KeepSaveReady() {
  if (gTestMode || gDemo || gReplayPlaying || !sSaveable) return;  // neither the demo's nor a replay's progress is the player's
  if (sOtherCopy && !sOtherSaid) {
    sOtherSaid = true;
    Banner("ANOTHER GROMBY IS RUNNING", "Both keep their progress: the save takes the best of each", 5.0f);
  }
  bool same = sReadyValid && gXP == sReadyXP;
  for (int i = 0; i < STAR_SLOTS && same; i++) same = gStars[i] == sReadyStars[i];
  if (!same) Prepare();
}

bool EmergencySave() {
  int idx = sReadyIdx;
  std::atomic_signal_fence(std::memory_order_acquire);
  if (gTestMode || idx < 0 || idx > 1) return false;
  const Ready &r = sReady[idx];
  int err = 0;
  // Written over the save only when it is still what this run last saw and no other copy is
  // saving; otherwise beside it, for the next save to merge (the handler cannot parse a file).
  int fd = r.lock[0] ? SysOpen(r.lock, SYS_OPEN_LOCK) : -1;
  bool locked = fd >= 0 && SysTryLock(fd, SYS_LOCK_EXCLUSIVE);
  SysInfo st;
  bool have = SysLookThrough(r.target, &st);
  bool unchanged = r.seenValid ? have && SameFile(st, r.seen) : !have && errno == ENOENT;
  bool ok;
  if ((locked || !r.lock[0]) && unchanged) {
    if (r.keepBad) {
      char kept[SYS_PATH_MAX + 16];
      if (!KeepBadCopy(gSavePath, r.target, sBad, sBadLen, kept, sizeof kept, &err)) return false;
      const char *say[] = {"gromby: the damaged save is kept as ", kept, nullptr};
      SayLine(say);
    }
    ok = WriteFileAtomic(r.target, r.text, r.len, &err);
  } else {
    ok = r.rescue[0] && WriteFileAtomic(r.rescue, r.text, r.len, &err);
  }
  if (fd >= 0) SysClose(fd);
  return ok;
}

bool ParseMute(const char *p) {
  if ((unsigned char)p[0] == 0xEF && (unsigned char)p[1] == 0xBB && (unsigned char)p[2] == 0xBF) p += 3;
  const char *item;
  size_t len;
  int v = 0;
  return NextItem(p, p + std::strlen(p), item, len) && ItemInt(item, len, v) && v != 0;
}

bool LoadMute() {
  ReadText(gMutePath, sText);
  return sText.r.state == FILE_PRESENT && ParseMute(sText.buf);
}

void ApplyMuteFile(const RunOpts &o) {
  if (o.test || !LoadMute()) return;
  AudioSetMasterVolume(0.0f);
  muted = true;  // so the next M unmutes
}

void WriteMute(bool isMuted) {
  if (gTestMode || !*gMutePath) return;
  const char *why = nullptr;
  int err = 0;
  if (!WriteFileSafely(gMutePath, isMuted ? "1" : "0", 1, &why, &err))
    SayOnce(gMuteWarned, "the mute setting", gMutePath, why ? why : std::strerror(err ? err : EIO));
}

// ---- where the files live

bool DataFolderFor(const RunOpts &o, const char *userFolder, char *out, size_t size) {
  const char *dir = o.data ? o.data : (o.test ? "" : userFolder);
  if (!dir) dir = "";
  size_t n = std::strlen(dir);
  bool slash = n > 0 && !SysIsSeparator(dir[n - 1]);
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
  // Only the player's own regular file: another user's save, or a link, in a shared working
  // directory is not this player's progress.
  SysInfo st;
  if (!SysLookAt(from.c_str(), &st) || st.kind != SYS_FILE || !st.ours) return false;
  ReadText(from.c_str(), sText);
  if (sText.r.state != FILE_PRESENT) return false;
  const char *why = nullptr;
  int err = 0;
  return WriteFileSafely(to.c_str(), sText.buf, sText.r.len, &why, &err);
}
}  // namespace

int CopyOldFiles(const char *from, const char *to) {
  std::string f = from, t = to;
  // Once anything is in the new folder it is the player's: never copy over it again.
  if (FileExists((t + SAVE_NAME).c_str()) || FileExists((t + MUTE_NAME).c_str())) return 0;
  int n = 0;
  for (const char *name : {SAVE_NAME, MUTE_NAME})
    if (FileExists((f + name).c_str()) && CopyFile(f + name, t + name)) n++;
  return n;
}

// Each copy of the game holds its data folder shared while it runs; one that finds it held
// already says so once on screen (KeepSaveReady).
static void NoteOtherCopy(const char *dir) {
  sRunFd = SysOpenFolderLock(dir);
  sOtherCopy = false;
  sOtherSaid = false;
  if (sRunFd < 0) return;
  if (!SysTryLock(sRunFd, SYS_LOCK_EXCLUSIVE) && errno == EWOULDBLOCK) {
    sOtherCopy = true;
    std::fprintf(stderr, "gromby: another copy of the game is running with this data folder (%s); both keep their progress\n", dir);
  }
  SysTryLock(sRunFd, SYS_LOCK_SHARED);
}

void UseDataFolder(const RunOpts &o) {
  sOtherCopy = false;
  // A copy holds only the folder it uses now, and a scripted run none: on Windows a held folder
  // cannot be removed.
  if (sRunFd >= 0) SysClose(sRunFd);
  sRunFd = -1;
  // Sized for the longest path the system takes; the file names are added without a limit.
  static char dir[SYS_PATH_MAX];
  static std::string save, mute, settings;
  char user[SYS_PATH_MAX] = "";
  const char *why = "cannot create $XDG_DATA_HOME/gromby or ~/.local/share/gromby";
  // Scripted runs never create or read the per-user folder.
  if (!o.test && !o.data && !UserDataFolder("gromby", user, sizeof user)) {
    user[0] = 0;
    if (*PlatformError()) why = PlatformError();
  }
  bool ok = DataFolderFor(o, user, dir, sizeof dir);
  if (!ok && o.data) why = "the path is longer than the system takes";
  if (ok && o.data && !o.test && !MakeFolder(o.data)) {
    ok = false;
    why = std::strerror(errno ? errno : EIO);
  }
  if (!ok) {
    gSavePath = gMutePath = gSettingsPath = "";
    gDataFolder = nullptr;
    if (!o.test) std::fprintf(stderr, "gromby: no folder for the save (%s%s%s): progress and the mute choice will not be saved\n",
                              o.data ? o.data : "", o.data ? ": " : "", why);
    return;
  }
  if (!o.test && !o.data) {
    int n = CopyOldFiles("", dir);
    if (n > 0) std::fprintf(stderr, "gromby: copied %d file(s) of an older version from the working directory to %s\n", n, dir);
  }
  save = std::string(dir) + SAVE_NAME;
  mute = std::string(dir) + MUTE_NAME;
  settings = std::string(dir) + SETTINGS_NAME;
  gSavePath = save.c_str();
  gMutePath = mute.c_str();
  gSettingsPath = settings.c_str();
  gDataFolder = dir;
  if (!o.test) NoteOtherCopy(dir);
}

bool AnotherCopyRunning() { return sOtherCopy; }
