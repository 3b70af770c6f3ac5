// The system's files, locks and stop requests on Linux (and any POSIX system).
#include "platform/platform.h"
#include <cerrno>
#include <cstdio>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// Carries out the platform's file, lock, clock, thread and stop-signal calls with POSIX ones. The
// three look-up calls differ only in how they reach the file and share Fill for the result. File
// calls report failure through their return value and leave the reason in errno, so clean-up on
// the way out has to preserve it. Together they allow a file to be replaced durably: write a new
// one, sync and close it, rename it over the old one, then sync the folder. Stop signals reach the
// game through one stored function, and quiet threads are started with those signals blocked.
void Fill(const struct stat &st, SysInfo *info) {
  info->kind = S_ISREG(st.st_mode) ? SYS_FILE : S_ISDIR(st.st_mode) ? SYS_FOLDER : S_ISLNK(st.st_mode) ? SYS_LINK
                                                                                                         : SYS_OTHER;
  info->ours = st.st_uid == ::geteuid();
  info->mode = st.st_mode & 07777;
  info->device = (unsigned long long)st.st_dev;
  info->id = (unsigned long long)st.st_ino;
  info->size = (long long)st.st_size;
  info->modifiedNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

// SysOnStopRequest and SysStartQuietThread both use this list, so a signal added here is both
// handled and kept off quiet threads.
const int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// Called from inside a signal handler, so the function may do only what is async-signal-safe: no
// allocation, no locks, no stdio.
void (*sStopFn)(int) = nullptr;
void OnStopSignal(int sig) {
  // The signal may land between a failed call and the code that reads its errno, so the handler
  // puts the value back.
  int saved = errno;
  if (sStopFn) sStopFn(sig);
  errno = saved;
}
}  // namespace

bool SysLookAt(const char *path, SysInfo *info) {
  struct stat st;
  // lstat describes a link itself, which is how the kind can come out as SYS_LINK.
  if (::lstat(path, &st) != 0) return false;
  Fill(st, info);
  return true;
}

bool SysLookThrough(const char *path, SysInfo *info) {
  struct stat st;
  // stat follows links, so a link whose target is gone fails here but not in SysLookAt.
  if (::stat(path, &st) != 0) return false;
  Fill(st, info);
  return true;
}

// Describes the file that was opened, even if its name has since been renamed or now belongs to
// another file.
bool SysLookOpen(int fd, SysInfo *info) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  Fill(st, info);
  return true;
}

bool SameFileState(const SysInfo &a, const SysInfo &b) {
  // Device and id tell whether it is the same file; size and time tell whether it was changed.
  return a.device == b.device && a.id == b.id && a.size == b.size && a.modifiedNs == b.modifiedNs;
}

bool SysRealPath(const char *path, char *out, size_t cap) {
  char real[PATH_MAX];
  if (!::realpath(path, real)) return false;
  size_t n = std::strlen(real);
  // The length leaves out the final zero, so n equal to cap does not fit: "/home" has 5 characters
  // and needs a cap of 6.
  if (n >= cap) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(out, real, n + 1);
  return true;
}

const char *SysLastSeparator(const char *path) { return std::strrchr(path, '/'); }

bool SysIsSeparator(char c) { return c == '/'; }

int SysOpen(const char *path, int how) {
  switch (how) {
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open. O_NOFOLLOW refuses a link
    // only as the last part of the path; links in earlier parts are still followed.
    case SYS_OPEN_READ: return ::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    case SYS_OPEN_READ_ANY: return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // O_EXCL makes an existing name an error, so a file already there is never overwritten.
    case SYS_OPEN_CREATE_NEW: return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Creates the file if needed but does not empty it.
    case SYS_OPEN_LOCK: return ::open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  }
  errno = EINVAL;
  return -1;
}

// May return fewer bytes than asked for, and 0 at the end of a file. Only an interrupted call is
// repeated.
long SysRead(int fd, void *buf, size_t n) {
  ssize_t r;
  do r = ::read(fd, buf, n); while (r < 0 && errno == EINTR);
  return (long)r;
}

// May write only part of the data; the caller has to go on from the count returned.
long SysWrite(int fd, const void *buf, size_t n) {
  ssize_t r;
  do r = ::write(fd, buf, n); while (r < 0 && errno == EINTR);
  return (long)r;
}

bool SysSyncFile(int fd) { return ::fsync(fd) == 0; }
// Not repeated on EINTR: Linux has already released the descriptor, and its number may belong to
// another file by then.
bool SysClose(int fd) { return ::close(fd) == 0; }
// fchmod is not cut down by the umask, as the mode given to open is.
void SysKeepMode(int fd, unsigned mode) { ::fchmod(fd, (mode_t)(mode & 07777)); }
// The new name appears in one step, but both paths must be on the same file system.
bool SysReplace(const char *from, const char *to) { return ::rename(from, to) == 0; }

// A rename changes the folder, and syncing the file alone does not put that on disk.
void SysSyncFolderOf(const char *path) {
  char dir[PATH_MAX];
  const char *slash = std::strrchr(path, '/');
  // "a/b" gives the folder "a", "/b" gives "/", and a bare "b" gives ".".
  size_t dl = slash ? (size_t)(slash - path) : 0;
  if (!slash) { dir[0] = '.'; dir[1] = 0; }
  else if (dl == 0) { dir[0] = '/'; dir[1] = 0; }
  else if (dl < sizeof dir) { std::memcpy(dir, path, dl); dir[dl] = 0; }
  else return;
  int dfd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

#ifdef __EMSCRIPTEN__
// The browser's file systems (memory, IndexedDB) have no hard links: the second name gets a
// whole copy instead, made as the link would be (an exclusive new name, every byte, synced).
bool SysHardLink(const char *from, const char *to) {
  int in = ::open(from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    int e = errno ? errno : EPERM;
    ::close(in);
    errno = e;
    return false;
  }
  int out = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    int e = errno;
    ::close(in);
    errno = e;
    return false;
  }
  char buf[16384];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file and counts as success; a negative count is a read error.
    if (n <= 0) { ok = n == 0; break; }
    // A write may take only part of the buffer, so at moves on by what was taken.
    for (ssize_t at = 0; at < n && ok;) {
      ssize_t w = ::write(out, buf + at, (size_t)(n - at));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) { ok = false; if (w == 0) errno = EIO; break; }
      at += w;
    }
    if (!ok) break;
  }
  if (ok && ::fsync(out) != 0) ok = false;
  // Saved here because the calls that follow can change errno.
  int e = errno;
  // A failed close counts as a failed copy, but an earlier error keeps its own errno.
  if (::close(out) != 0 && ok) { ok = false; e = errno; }
  ::close(in);
  if (!ok) {
    ::unlink(to);  // never a part copy under the name
    errno = e ? e : EIO;
  }
  return ok;
}
#else
bool SysHardLink(const char *from, const char *to) { return ::link(from, to) == 0; }
#endif
bool SysRemove(const char *path) { return ::unlink(path) == 0; }
unsigned long SysProcessId() { return (unsigned long)::getpid(); }

bool SysTryLock(int fd, int how) {
  int r;
  // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK. The lock belongs to the
  // open file and goes when its last descriptor is closed.
  do r = ::flock(fd, (how == SYS_LOCK_EXCLUSIVE ? LOCK_EX : LOCK_SH) | LOCK_NB); while (r != 0 && errno == EINTR);
  return r == 0;
}

// The folder itself is locked: nothing is added to the player's folder for it.
int SysOpenFolderLock(const char *folder) {
  // An empty folder name stands for the current folder.
  return ::open(*folder ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The name passed to each is valid only during that call, so the callback must copy what it keeps.
// Finding no match still returns true.
bool SysFolderNames(const char *folder, const char *prefix, void (*each)(const char *, void *), void *ctx) {
  DIR *d = ::opendir(*folder ? folder : ".");
  if (!d) return false;
  size_t pl = std::strlen(prefix);
  while (dirent *e = ::readdir(d))
    if (std::strncmp(e->d_name, prefix, pl) == 0) each(e->d_name, ctx);
  ::closedir(d);
  return true;
}

bool SysMakeFolder(const char *path) { return ::mkdir(path, 0700) == 0; }

// Not blocking: a FIFO without a reader fails at once instead of holding the game. Emptied only
// once it is known to be a regular file, so a device is never truncated.
FILE *OpenOutput(const char *path) {
  if (!path || !*path) {
    errno = ENOENT;
    return nullptr;
  }
  int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = EINVAL;
  else if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, 0) != 0) err = errno;
  // Once fdopen succeeds the stream owns the descriptor, so only the failure path below closes it.
  FILE *f = err ? nullptr : fdopen(fd, "wb");
  if (!f) {
    if (!err) err = errno;
    ::close(fd);
    errno = err;
  }
  return f;
}

void SysSleepMs(int ms) {
  // 1500 ms becomes 1 second and 500000000 ns; the nanosecond part must stay below one second.
  timespec nap = {ms / 1000, (long)(ms % 1000) * 1000000L};
  // An interrupted sleep writes the time left back into nap, so the loop sleeps only the rest.
  while (nanosleep(&nap, &nap) != 0 && errno == EINTR) {}
}

long long SysMonotonicNs() {
  timespec ts;
  // This clock is not moved by changes to the date, so only differences between two readings mean
  // anything.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Skips atexit handlers and does not flush stdio buffers.
void SysExitNow(int code) { _exit(code); }

// Signals need no waiting in the handler: the process ends when the game says so.
void SysOnStopRequest(void (*fn)(int), float) {
  // Stored before the handlers go in, so the first signal already finds it.
  sStopFn = fn;
  struct sigaction sa = {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : STOP_SIGNALS) sigaction(sig, &sa, nullptr);
  // With this signal ignored, a write past the file size limit fails with EFBIG instead of ending
  // the process.
  std::signal(SIGXFSZ, SIG_IGN);
}

void SysRaiseStop(int sig) { raise(sig); }

void *SysStartQuietThread(void (*fn)()) {
  sigset_t block, old;
  sigemptyset(&block);
  for (int sig : STOP_SIGNALS) sigaddset(&block, sig);
  // A new thread inherits its creator's mask, so the signals are blocked before it starts and the
  // old mask is put back afterwards.
  pthread_sigmask(SIG_BLOCK, &block, &old);
  std::thread *t = new std::thread(fn);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return t;
}

void SysJoinThread(void *thread) {
  std::thread *t = (std::thread *)thread;
  if (!t) return;
  // Deleting a thread object that is still joinable would end the program, so the join comes
  // first.
  t->join();
  delete t;
}

void SysSetEnv(const char *name, const char *value) { ::setenv(name, value, 1); }

// Arguments are bytes as given, and standard output is whatever the program was started with.
void SysStartProcess(int *, char ***) {}
