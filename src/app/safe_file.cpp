// Small files the game keeps between runs, read and written so that no fault loses them: only
// regular files are read (never waited on), links are followed only to the player's own regular
// file, and every write goes to a fresh, exclusive temporary file that is synced and renamed.
// The writer uses only async-signal-safe calls, so the emergency save can use it too.
#include "app/files.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Appends s to buf (capacity cap) at *at; false when it does not fit.
bool Append(char *buf, size_t cap, size_t *at, const char *s) {
  size_t n = std::strlen(s);
  if (*at + n + 1 > cap) return false;
  std::memcpy(buf + *at, s, n);
  *at += n;
  buf[*at] = 0;
  return true;
}

bool AppendNumber(char *buf, size_t cap, size_t *at, unsigned long v) {
  char digits[24];
  int n = 0;
  do { digits[n++] = (char)('0' + v % 10); v /= 10; } while (v > 0);
  char s[24];
  for (int i = 0; i < n; i++) s[i] = digits[n - 1 - i];
  s[n] = 0;
  return Append(buf, cap, at, s);
}

bool WriteAll(int fd, const char *data, size_t len) {
  while (len > 0) {
    long n = SysWrite(fd, data, len);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    len -= (size_t)n;
  }
  return true;
}

// True when `real` (a resolved path) lies inside the folder that holds `path`: a link in the
// data folder leads only to a file kept in that folder, never to one elsewhere on the system.
bool InsideFolderOf(const char *path, const char *real) {
  char dir[SYS_PATH_MAX], folder[SYS_PATH_MAX];
  const char *slash = SysLastSeparator(path);
  size_t dl = slash ? (size_t)(slash - path) : 0;
  if (dl >= sizeof dir) return false;
  if (!slash) std::snprintf(dir, sizeof dir, ".");
  else if (dl == 0) std::snprintf(dir, sizeof dir, "/");
  else { std::memcpy(dir, path, dl); dir[dl] = 0; }
  if (!SysRealPath(dir, folder, sizeof folder)) return false;
  size_t fl = std::strlen(folder);
  // A root folder ("/", "C:\\") ends in its separator and holds everything on it.
  if (fl > 0 && SysIsSeparator(folder[fl - 1])) return std::strncmp(real, folder, fl) == 0;
  return std::strncmp(real, folder, fl) == 0 && SysIsSeparator(real[fl]);
}

const char *NotRegular(int kind) { return kind == SYS_FOLDER ? "it is a folder" : "it is not a regular file"; }

// path.bad for copy 0, path.bad.N after it.
bool BadName(const char *path, int i, char *out, size_t cap, size_t *at) {
  out[0] = 0;
  if (!Append(out, cap, at, path) || !Append(out, cap, at, ".bad")) return false;
  if (i == 0) return true;
  return Append(out, cap, at, ".") && AppendNumber(out, cap, at, (unsigned long)i);
}

unsigned long sTempCount = 0;  // only ever grows; with the process id it makes names unique
}  // namespace

int (*gFileOpen)(const char *path, int how) = SysOpen;

// A link counts only when it and the regular file it leads to are this user's and that file lies
// inside the link's own folder (a subfolder included); then that file is the one read and
// replaced. Any other link is unusable: as root, a link to a system file is never written through.
FileCheck CheckFile(const char *path, char *target, size_t cap) {
  FileCheck c;
  SysInfo st;
  if (!SysLookAt(path, &st)) {
    c.err = errno;
    c.state = errno == ENOENT ? FILE_MISSING : FILE_BAD;
    if (c.state == FILE_MISSING && std::strlen(path) < cap) std::snprintf(target, cap, "%s", path);
    else if (c.state == FILE_MISSING) { c.state = FILE_BAD; c.err = ENAMETOOLONG; }
    return c;
  }
  if (st.kind == SYS_LINK) {
    char real[SYS_PATH_MAX];
    if (!SysRealPath(path, real, sizeof real)) {
      c.state = FILE_BAD;
      c.err = errno;
      c.why = "a link that leads nowhere usable";
      return c;
    }
    SysInfo ts;
    if (!SysLookThrough(real, &ts) || ts.kind != SYS_FILE) {
      c.state = FILE_BAD;
      c.why = "a link to something that is not a regular file";
      return c;
    }
    // Both the link and its file must be this user's: a link someone else planted is never
    // followed (the rule the kernel applies to links in shared folders).
    if (!ts.ours || !st.ours) {
      c.state = FILE_BAD;
      c.why = "a link to a file owned by someone else, or made by someone else";
      return c;
    }
    if (!InsideFolderOf(path, real)) {
      c.state = FILE_BAD;
      c.why = "a link to a file outside its folder";
      return c;
    }
    if (std::strlen(real) >= cap) { c.state = FILE_BAD; c.err = ENAMETOOLONG; return c; }
    std::snprintf(target, cap, "%s", real);
    c.state = FILE_PRESENT;
    return c;
  }
  if (st.kind != SYS_FILE) {
    c.state = FILE_BAD;
    c.why = NotRegular(st.kind);
    return c;
  }
  if (std::strlen(path) >= cap) { c.state = FILE_BAD; c.err = ENAMETOOLONG; return c; }
  std::snprintf(target, cap, "%s", path);
  c.state = FILE_PRESENT;
  return c;
}

FileRead ReadSmallFile(const char *path, char *buf, size_t cap) {
  FileRead r;
  buf[0] = 0;
  char target[SYS_PATH_MAX];
  FileCheck c = CheckFile(path, target, sizeof target);
  r.state = c.state;
  r.err = c.err;
  r.why = c.why;
  if (c.state != FILE_PRESENT) return r;
  // Never block (a FIFO put in place between the check and here) and never follow a link
  // planted in the meantime.
  int fd = gFileOpen(target, SYS_OPEN_READ);
  if (fd < 0) {
    r.state = FILE_BAD;
    r.err = errno;
    return r;
  }
  SysInfo st;
  if (!SysLookOpen(fd, &st) || st.kind != SYS_FILE) {
    r.state = FILE_BAD;
    r.why = "it is not a regular file";
    SysClose(fd);
    return r;
  }
  size_t len = 0;
  for (;;) {
    if (len + 1 >= cap) {
      char extra;
      r.cut = SysRead(fd, &extra, 1) > 0;
      break;
    }
    long n = SysRead(fd, buf + len, cap - 1 - len);
    if (n < 0) {
      r.state = FILE_BAD;
      r.err = errno;
      SysClose(fd);
      buf[0] = 0;
      return r;
    }
    if (n == 0) break;
    len += (size_t)n;
  }
  SysClose(fd);
  r.len = len;
  buf[len] = 0;
  return r;
}

bool WriteFileAtomic(const char *target, const char *data, size_t len, int *err) {
  char tmp[SYS_PATH_MAX + 64];
  int fd = -1;
  for (int tries = 0; tries < 100 && fd < 0; tries++) {
    size_t at = 0;
    tmp[0] = 0;
    unsigned long n = __atomic_add_fetch(&sTempCount, 1, __ATOMIC_RELAXED);
    if (!Append(tmp, sizeof tmp, &at, target) || !Append(tmp, sizeof tmp, &at, ".") ||
        !AppendNumber(tmp, sizeof tmp, &at, SysProcessId()) || !Append(tmp, sizeof tmp, &at, "-") ||
        !AppendNumber(tmp, sizeof tmp, &at, n) || !Append(tmp, sizeof tmp, &at, ".tmp")) {
      *err = ENAMETOOLONG;
      return false;
    }
    // Exclusive and never through a link: whatever already has this name is left alone.
    fd = gFileOpen(tmp, SYS_OPEN_CREATE_NEW);
    if (fd < 0 && errno != EEXIST) {
      *err = errno;
      return false;
    }
  }
  if (fd < 0) {
    *err = EEXIST;
    return false;
  }
  SysInfo st;  // the replacement keeps the permissions the player gave the old file
  if (SysLookThrough(target, &st) && st.kind == SYS_FILE) SysKeepMode(fd, st.mode);
  bool ok = WriteAll(fd, data, len) && SysSyncFile(fd);
  int e = ok ? 0 : errno;
  if (!SysClose(fd) && ok) { ok = false; e = errno; }
  if (ok && !SysReplace(tmp, target)) { ok = false; e = errno; }
  if (!ok) {
    SysRemove(tmp);
    *err = e ? e : EIO;
    return false;
  }
  // The rename itself reaches the disk with its folder.
  SysSyncFolderOf(target);
  return true;
}

bool WriteFileSafely(const char *path, const char *data, size_t len, const char **why, int *err) {
  char target[SYS_PATH_MAX];
  FileCheck c = CheckFile(path, target, sizeof target);
  *why = c.why;
  *err = c.err;
  if (c.state == FILE_BAD) return false;
  return WriteFileAtomic(target, data, len, err);
}

// A damaged file is kept whole: hard-linked under its .bad name (every byte, however long),
// or, where the folder takes no links, written from the bytes that were read.
bool KeepBadCopy(const char *path, const char *source, const char *data, size_t len, char *keptAs, size_t cap,
                 int *err) {
  char name[SYS_PATH_MAX + 16];
  for (int round = 0; round < 3; round++) {
    int slot = -1, oldest = 0;
    long long oldestNs = 0;
    for (int i = 0; i < BAD_COPIES && slot < 0; i++) {
      size_t at = 0;
      if (!BadName(path, i, name, sizeof name, &at)) { *err = ENAMETOOLONG; return false; }
      SysInfo st;
      if (!SysLookAt(name, &st)) {
        if (errno != ENOENT) { *err = errno; return false; }
        slot = i;
        break;
      }
      long long ns = st.modifiedNs;
      if (i == 0 || ns < oldestNs) { oldest = i; oldestNs = ns; }
    }
    bool full = slot < 0;
    if (full) slot = oldest;  // every name is taken: the oldest copy gives way
    size_t at = 0;
    BadName(path, slot, name, sizeof name, &at);
    if (std::strlen(name) >= cap) { *err = ENAMETOOLONG; return false; }
    std::memcpy(keptAs, name, std::strlen(name) + 1);
    if (!full) {
      if (source && SysHardLink(source, name)) return true;
      if (source && errno == EEXIST) continue;  // another copy of the game took this name first
      return WriteFileAtomic(name, data, len, err);
    }
    char tmp[SYS_PATH_MAX + 48];
    at = 0;
    tmp[0] = 0;
    if (source && Append(tmp, sizeof tmp, &at, path) && Append(tmp, sizeof tmp, &at, ".bad-") &&
        AppendNumber(tmp, sizeof tmp, &at, SysProcessId()) && Append(tmp, sizeof tmp, &at, ".tmp")) {
      SysRemove(tmp);
      if (SysHardLink(source, tmp)) {
        if (SysReplace(tmp, name)) return true;
        SysRemove(tmp);
      }
    }
    return WriteFileAtomic(name, data, len, err);
  }
  *err = EEXIST;
  return false;
}

void SayLine(const char *const *parts) {
  char line[2 * SYS_PATH_MAX + 256];
  size_t at = 0;
  line[0] = 0;
  for (; *parts; parts++)
    if (!Append(line, sizeof line, &at, *parts)) break;
  if (at + 1 < sizeof line) line[at++] = '\n';
  WriteAll(2, line, at);
}
