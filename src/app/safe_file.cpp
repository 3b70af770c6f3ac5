// Small files the game keeps between runs, read and written so that no fault loses them: only
// regular files are read (never waited on), links are followed only to the player's own regular
// file, and every write goes to a fresh, exclusive temporary file that is synced and renamed.
// The writer uses only async-signal-safe calls, so the emergency save can use it too.
#include "app/files.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int SystemOpen(const char *path, int flags, int mode) { return ::open(path, flags, mode); }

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
    ssize_t n = ::write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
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
  char dir[PATH_MAX], folder[PATH_MAX];
  const char *slash = std::strrchr(path, '/');
  size_t dl = slash ? (size_t)(slash - path) : 0;
  if (dl >= sizeof dir) return false;
  if (!slash) std::snprintf(dir, sizeof dir, ".");
  else if (dl == 0) std::snprintf(dir, sizeof dir, "/");
  else { std::memcpy(dir, path, dl); dir[dl] = 0; }
  if (!::realpath(dir, folder)) return false;
  size_t fl = std::strlen(folder);
  if (fl == 1) return true;  // the root folder holds everything
  return std::strncmp(real, folder, fl) == 0 && real[fl] == '/';
}

const char *NotRegular(mode_t m) { return S_ISDIR(m) ? "it is a folder" : "it is not a regular file"; }

// path.bad for copy 0, path.bad.N after it.
bool BadName(const char *path, int i, char *out, size_t cap, size_t *at) {
  out[0] = 0;
  if (!Append(out, cap, at, path) || !Append(out, cap, at, ".bad")) return false;
  if (i == 0) return true;
  return Append(out, cap, at, ".") && AppendNumber(out, cap, at, (unsigned long)i);
}

unsigned long sTempCount = 0;  // only ever grows; with the process id it makes names unique
}  // namespace

int (*gFileOpen)(const char *path, int flags, int mode) = SystemOpen;

// A link counts only when it and the regular file it leads to are this user's and that file lies
// inside the link's own folder (a subfolder included); then that file is the one read and
// replaced. Any other link is unusable: as root, a link to a system file is never written through.
FileCheck CheckFile(const char *path, char *target, size_t cap) {
  FileCheck c;
  struct stat st;
  if (::lstat(path, &st) != 0) {
    c.err = errno;
    c.state = errno == ENOENT ? FILE_MISSING : FILE_BAD;
    if (c.state == FILE_MISSING && std::strlen(path) < cap) std::snprintf(target, cap, "%s", path);
    else if (c.state == FILE_MISSING) { c.state = FILE_BAD; c.err = ENAMETOOLONG; }
    return c;
  }
  if (S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (!::realpath(path, real)) {
      c.state = FILE_BAD;
      c.err = errno;
      c.why = "a link that leads nowhere usable";
      return c;
    }
    struct stat ts;
    if (::stat(real, &ts) != 0 || !S_ISREG(ts.st_mode)) {
      c.state = FILE_BAD;
      c.why = "a link to something that is not a regular file";
      return c;
    }
    // Both the link and its file must be this user's: a link someone else planted is never
    // followed (the rule the kernel applies to links in shared folders).
    if (ts.st_uid != ::geteuid() || st.st_uid != ::geteuid()) {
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
  if (!S_ISREG(st.st_mode)) {
    c.state = FILE_BAD;
    c.why = NotRegular(st.st_mode);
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
  char target[PATH_MAX];
  FileCheck c = CheckFile(path, target, sizeof target);
  r.state = c.state;
  r.err = c.err;
  r.why = c.why;
  if (c.state != FILE_PRESENT) return r;
  // Never block (a FIFO put in place between the check and here) and never follow a link
  // planted in the meantime.
  int fd = gFileOpen(target, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) {
    r.state = FILE_BAD;
    r.err = errno;
    return r;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.state = FILE_BAD;
    r.why = "it is not a regular file";
    ::close(fd);
    return r;
  }
  size_t len = 0;
  for (;;) {
    if (len + 1 >= cap) {
      char extra;
      ssize_t n;
      do n = ::read(fd, &extra, 1); while (n < 0 && errno == EINTR);
      r.cut = n > 0;
      break;
    }
    ssize_t n = ::read(fd, buf + len, cap - 1 - len);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      r.state = FILE_BAD;
      r.err = errno;
      ::close(fd);
      buf[0] = 0;
      return r;
    }
    if (n == 0) break;
    len += (size_t)n;
  }
  ::close(fd);
  r.len = len;
  buf[len] = 0;
  return r;
}

bool WriteFileAtomic(const char *target, const char *data, size_t len, int *err) {
  char tmp[PATH_MAX + 64];
  int fd = -1;
  for (int tries = 0; tries < 100 && fd < 0; tries++) {
    size_t at = 0;
    tmp[0] = 0;
    unsigned long n = __atomic_add_fetch(&sTempCount, 1, __ATOMIC_RELAXED);
    if (!Append(tmp, sizeof tmp, &at, target) || !Append(tmp, sizeof tmp, &at, ".") ||
        !AppendNumber(tmp, sizeof tmp, &at, (unsigned long)::getpid()) || !Append(tmp, sizeof tmp, &at, "-") ||
        !AppendNumber(tmp, sizeof tmp, &at, n) || !Append(tmp, sizeof tmp, &at, ".tmp")) {
      *err = ENAMETOOLONG;
      return false;
    }
    // Exclusive and never through a link: whatever already has this name is left alone.
    fd = gFileOpen(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      *err = errno;
      return false;
    }
  }
  if (fd < 0) {
    *err = EEXIST;
    return false;
  }
  struct stat st;  // the replacement keeps the permissions the player gave the old file
  if (::stat(target, &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
  bool ok = WriteAll(fd, data, len) && ::fsync(fd) == 0;
  int e = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) { ok = false; e = errno; }
  if (ok && ::rename(tmp, target) != 0) { ok = false; e = errno; }
  if (!ok) {
    ::unlink(tmp);
    *err = e ? e : EIO;
    return false;
  }
  // The rename itself reaches the disk with its folder.
  char dir[PATH_MAX];
  const char *slash = std::strrchr(target, '/');
  size_t dl = slash ? (size_t)(slash - target) : 0;
  if (!slash) { dir[0] = '.'; dir[1] = 0; }
  else if (dl == 0) { dir[0] = '/'; dir[1] = 0; }
  else if (dl < sizeof dir) { std::memcpy(dir, target, dl); dir[dl] = 0; }
  else return true;
  int dfd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool WriteFileSafely(const char *path, const char *data, size_t len, const char **why, int *err) {
  char target[PATH_MAX];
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
  char name[PATH_MAX + 16];
  for (int round = 0; round < 3; round++) {
    int slot = -1, oldest = 0;
    long long oldestNs = 0;
    for (int i = 0; i < BAD_COPIES && slot < 0; i++) {
      size_t at = 0;
      if (!BadName(path, i, name, sizeof name, &at)) { *err = ENAMETOOLONG; return false; }
      struct stat st;
      if (::lstat(name, &st) != 0) {
        if (errno != ENOENT) { *err = errno; return false; }
        slot = i;
        break;
      }
      long long ns = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
      if (i == 0 || ns < oldestNs) { oldest = i; oldestNs = ns; }
    }
    bool full = slot < 0;
    if (full) slot = oldest;  // every name is taken: the oldest copy gives way
    size_t at = 0;
    BadName(path, slot, name, sizeof name, &at);
    if (std::strlen(name) >= cap) { *err = ENAMETOOLONG; return false; }
    std::memcpy(keptAs, name, std::strlen(name) + 1);
    if (!full) {
      if (source && ::link(source, name) == 0) return true;
      if (source && errno == EEXIST) continue;  // another copy of the game took this name first
      return WriteFileAtomic(name, data, len, err);
    }
    char tmp[PATH_MAX + 48];
    at = 0;
    tmp[0] = 0;
    if (source && Append(tmp, sizeof tmp, &at, path) && Append(tmp, sizeof tmp, &at, ".bad-") &&
        AppendNumber(tmp, sizeof tmp, &at, (unsigned long)::getpid()) && Append(tmp, sizeof tmp, &at, ".tmp")) {
      ::unlink(tmp);
      if (::link(source, tmp) == 0) {
        if (::rename(tmp, name) == 0) return true;
        ::unlink(tmp);
      }
    }
    return WriteFileAtomic(name, data, len, err);
  }
  *err = EEXIST;
  return false;
}

void SayLine(const char *const *parts) {
  char line[2 * PATH_MAX + 256];
  size_t at = 0;
  line[0] = 0;
  for (; *parts; parts++)
    if (!Append(line, sizeof line, &at, *parts)) break;
  if (at + 1 < sizeof line) line[at++] = '\n';
  WriteAll(2, line, at);
}
