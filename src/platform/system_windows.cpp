// The system's files, locks and stop requests on Windows. Paths arrive in UTF-8 and go to the
// wide-character calls, so a user folder with any letters works. Descriptors are the C runtime's,
// always binary: text mode would turn "\n" into "\r\n".
#include "platform/platform.h"
#include <windows.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <shellapi.h>
#include <string>
#include <thread>
#include <vector>

namespace {
// UTF-8 to UTF-16; false (errno ENAMETOOLONG or EINVAL) when it does not convert or fit.
bool Wide(const char *s, wchar_t *out, int cap) {
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s, -1, out, cap);
  if (n <= 0) {
    errno = GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ENAMETOOLONG : EINVAL;
    return false;
  }
  return true;
}

bool Narrow(const wchar_t *s, char *out, size_t cap) {
  int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, out, (int)(cap > 0x7fffffff ? 0x7fffffff : cap), nullptr, nullptr);
  if (n <= 0) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

constexpr int WIDE_MAX = (int)SYS_PATH_MAX;

int ErrnoOf(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    default: return EIO;
  }
}

bool Failed() {
  errno = ErrnoOf(GetLastError());
  return false;
}

long long NsOf(FILETIME t) {
  // 100 ns steps since 1601 to nanoseconds since 1970.
  long long v = (long long)(((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime);
  return (v - 116444736000000000LL) * 100;
}

bool FillFrom(HANDLE h, SysInfo *info) {
  BY_HANDLE_FILE_INFORMATION fi;
  DWORD type = GetFileType(h);
  if (type != FILE_TYPE_DISK) {
    *info = SysInfo();
    info->kind = SYS_OTHER;
    return true;
  }
  if (!GetFileInformationByHandle(h, &fi)) return Failed();
  DWORD a = fi.dwFileAttributes;
  info->kind = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? SYS_LINK : (a & FILE_ATTRIBUTE_DIRECTORY) ? SYS_FOLDER
               : (a & FILE_ATTRIBUTE_DEVICE) ? SYS_OTHER : SYS_FILE;
  info->ours = true;
  info->mode = 0;
  info->device = fi.dwVolumeSerialNumber;
  info->id = ((unsigned long long)fi.nFileIndexHigh << 32) | fi.nFileIndexLow;
  info->size = (long long)(((unsigned long long)fi.nFileSizeHigh << 32) | fi.nFileSizeLow);
  info->modifiedNs = NsOf(fi.ftLastWriteTime);
  return true;
}

const DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The directory entry's own word on a reparse point. Windows reports it on the handle too; Wine
// reports a Unix link to a folder (its form of a reparse point) only here.
bool NamedReparsePoint(const wchar_t *w) {
  DWORD a = GetFileAttributesW(w);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool Look(const char *path, SysInfo *info, DWORD extra) {
  wchar_t w[WIDE_MAX];
  if (!Wide(path, w, WIDE_MAX)) return false;
  HANDLE h = CreateFileW(w, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | extra, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Failed();
  bool ok = FillFrom(h, info);
  CloseHandle(h);
  if (ok && extra == FILE_FLAG_OPEN_REPARSE_POINT && info->kind != SYS_LINK && NamedReparsePoint(w))
    info->kind = SYS_LINK;
  return ok;
}

// A handle opened on the name itself (never through a reparse point); refused with ELOOP when
// the name is one.
HANDLE OpenNoFollow(const wchar_t *w, DWORD access, DWORD share, DWORD disposition) {
  HANDLE h = CreateFileW(w, access, share, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Failed();
    return h;
  }
  BY_HANDLE_FILE_INFORMATION fi;
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &fi) &&
      ((fi.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || NamedReparsePoint(w))) {
    CloseHandle(h);
    errno = ELOOP;
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

int Descriptor(HANDLE h, int flags) {
  if (h == INVALID_HANDLE_VALUE) return -1;
  int fd = _open_osfhandle((intptr_t)h, flags | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    CloseHandle(h);
    errno = EMFILE;
  }
  return fd;
}

HANDLE HandleOf(int fd) {
  intptr_t h = _get_osfhandle(fd);
  if (h == -1) errno = EBADF;
  return (HANDLE)h;
}

void (*sStopFn)(int) = nullptr;
float sHoldSeconds = 5.0f;
volatile LONG sTaken = 0;  // requests answered so far

// Each request stands for the POSIX signal with the same meaning, so the exit status is the
// same on every platform: Ctrl-C SIGINT, Ctrl-Break SIGQUIT, the console closed SIGHUP, the
// session ending SIGTERM.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  int sig;
  switch (event) {
    case CTRL_C_EVENT: sig = 2; break;
    case CTRL_BREAK_EVENT: sig = 3; break;
    case CTRL_CLOSE_EVENT: sig = 1; break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: sig = 15; break;
    default: return FALSE;
  }
  if (sStopFn) sStopFn(sig);
  InterlockedIncrement(&sTaken);
  // After a close, log-off or shutdown the system ends the process as soon as this returns: the
  // game gets its time to finish and save here (the watchdog saves for a stuck one).
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    long long until = SysMonotonicNs() + (long long)(sHoldSeconds * 1e9);
    while (SysMonotonicNs() < until) Sleep(50);
  }
  return TRUE;
}
}  // namespace

bool SysLookAt(const char *path, SysInfo *info) { return Look(path, info, FILE_FLAG_OPEN_REPARSE_POINT); }
bool SysLookThrough(const char *path, SysInfo *info) { return Look(path, info, 0); }

bool SysLookOpen(int fd, SysInfo *info) {
  HANDLE h = HandleOf(fd);
  return h != INVALID_HANDLE_VALUE && FillFrom(h, info);
}

bool SameFileState(const SysInfo &a, const SysInfo &b) {
  return a.device == b.device && a.id == b.id && a.size == b.size && a.modifiedNs == b.modifiedNs;
}

bool SysRealPath(const char *path, char *out, size_t cap) {
  wchar_t w[WIDE_MAX], real[WIDE_MAX];
  if (!Wide(path, w, WIDE_MAX)) return false;
  HANDLE h = CreateFileW(w, FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Failed();
  DWORD n = GetFinalPathNameByHandleW(h, real, WIDE_MAX, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(h);
  if (n == 0) return Failed();
  if (n >= (DWORD)WIDE_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  // "\\?\C:\..." is C:\...; "\\?\UNC\server\..." is \\server\....
  const wchar_t *p = real;
  if (wcsncmp(p, L"\\\\?\\UNC\\", 8) == 0) {
    p += 6;
    real[6] = L'\\';
  } else if (wcsncmp(p, L"\\\\?\\", 4) == 0) {
    p += 4;
  }
  return Narrow(p, out, cap);
}

const char *SysLastSeparator(const char *path) {
  const char *a = std::strrchr(path, '/'), *b = std::strrchr(path, '\\');
  return a > b ? a : b;
}

bool SysIsSeparator(char c) { return c == '/' || c == '\\'; }

int SysOpen(const char *path, int how) {
  wchar_t w[WIDE_MAX];
  if (!Wide(path, w, WIDE_MAX)) return -1;
  switch (how) {
    case SYS_OPEN_READ:
      return Descriptor(OpenNoFollow(w, GENERIC_READ, SHARE_ALL, OPEN_EXISTING), _O_RDONLY);
    case SYS_OPEN_READ_ANY: {
      HANDLE h = CreateFileW(w, GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h == INVALID_HANDLE_VALUE) Failed();
      return Descriptor(h, _O_RDONLY);
    }
    case SYS_OPEN_CREATE_NEW:
      // Others may read it, and may rename or delete it, but nobody writes it meanwhile.
      return Descriptor(OpenNoFollow(w, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, CREATE_NEW), _O_WRONLY);
    case SYS_OPEN_LOCK:
      return Descriptor(OpenNoFollow(w, GENERIC_READ | GENERIC_WRITE, SHARE_ALL, OPEN_ALWAYS), _O_RDWR);
  }
  errno = EINVAL;
  return -1;
}

long SysRead(int fd, void *buf, size_t n) { return _read(fd, buf, n > (1u << 30) ? (1u << 30) : (unsigned)n); }
long SysWrite(int fd, const void *buf, size_t n) { return _write(fd, buf, n > (1u << 30) ? (1u << 30) : (unsigned)n); }

bool SysSyncFile(int fd) {
  HANDLE h = HandleOf(fd);
  return h != INVALID_HANDLE_VALUE && (FlushFileBuffers(h) || Failed());
}

bool SysClose(int fd) { return _close(fd) == 0; }

// Windows keeps access in the file's ACL, which a new file takes from its folder, as the old
// one did: there are no permission bits to carry over.
void SysKeepMode(int, unsigned) {}

// rename() refuses a target that exists; this replaces it in one step and waits until the
// move is on the disk.
bool SysReplace(const char *from, const char *to) {
  wchar_t a[WIDE_MAX], b[WIDE_MAX];
  if (!Wide(from, a, WIDE_MAX) || !Wide(to, b, WIDE_MAX)) return false;
  return MoveFileExW(a, b, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) || Failed();
}

// MOVEFILE_WRITE_THROUGH already waited for the folder's entry.
void SysSyncFolderOf(const char *) {}

bool SysHardLink(const char *from, const char *to) {
  wchar_t a[WIDE_MAX], b[WIDE_MAX];
  if (!Wide(from, a, WIDE_MAX) || !Wide(to, b, WIDE_MAX)) return false;
  return CreateHardLinkW(b, a, nullptr) || Failed();
}

bool SysRemove(const char *path) {
  wchar_t w[WIDE_MAX];
  if (!Wide(path, w, WIDE_MAX)) return false;
  return DeleteFileW(w) || Failed();
}

unsigned long SysProcessId() { return (unsigned long)GetCurrentProcessId(); }

bool SysTryLock(int fd, int how) {
  HANDLE h = HandleOf(fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED ov = {};
  // A lock changes kind by being taken anew, as flock does.
  UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &ov);
  ov = OVERLAPPED{};
  DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (how == SYS_LOCK_EXCLUSIVE ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &ov)) return true;
  DWORD e = GetLastError();
  errno = (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) ? EWOULDBLOCK : ErrnoOf(e);
  return false;
}

// A folder cannot be locked on Windows: a small file in it stands for it.
int SysOpenFolderLock(const char *folder) {
  char path[SYS_PATH_MAX];
  size_t n = std::strlen(folder);
  const char *name = "running.lock";
  if (n + 1 + std::strlen(name) + 1 > sizeof path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  bool sep = n > 0 && folder[n - 1] != '/' && folder[n - 1] != '\\';
  std::snprintf(path, sizeof path, "%s%s%s", folder, sep ? "\\" : "", name);
  return SysOpen(path, SYS_OPEN_LOCK);
}

bool SysFolderNames(const char *folder, const char *prefix, void (*each)(const char *, void *), void *ctx) {
  char pattern[SYS_PATH_MAX];
  size_t n = std::strlen(folder);
  bool sep = n > 0 && folder[n - 1] != '/' && folder[n - 1] != '\\';
  if (std::snprintf(pattern, sizeof pattern, "%s%s*", *folder ? folder : ".", (sep || !*folder) ? "\\" : "") >=
      (int)sizeof pattern) {
    errno = ENAMETOOLONG;
    return false;
  }
  wchar_t w[WIDE_MAX];
  if (!Wide(pattern, w, WIDE_MAX)) return false;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(w, &fd);
  if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND || Failed();
  size_t pl = std::strlen(prefix);
  char name[SYS_PATH_MAX];
  do {
    if (Narrow(fd.cFileName, name, sizeof name) && std::strncmp(name, prefix, pl) == 0) each(name, ctx);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return true;
}

void SysSleepMs(int ms) { Sleep((DWORD)(ms < 0 ? 0 : ms)); }

long long SysMonotonicNs() {
  static LARGE_INTEGER freq = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  long long s = c.QuadPart / freq.QuadPart, r = c.QuadPart % freq.QuadPart;
  return s * 1000000000LL + r * 1000000000LL / freq.QuadPart;
}

void SysExitNow(int code) {
  // No atexit handlers, no destructors, no DLL clean-up that could hang: like _exit.
  TerminateProcess(GetCurrentProcess(), (UINT)code);
  _exit(code);
}

void SysOnStopRequest(void (*fn)(int), float holdSeconds) {
  sStopFn = fn;
  sHoldSeconds = holdSeconds;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

namespace {
DWORD WINAPI RaisedEvent(void *event) { return OnConsoleEvent((DWORD)(uintptr_t)event) ? 0 : 1; }
}  // namespace

void SysRaiseStop(int sig) {
  DWORD event = sig == 2 ? CTRL_C_EVENT : sig == 3 ? CTRL_BREAK_EVENT : sig == 1 ? CTRL_CLOSE_EVENT : CTRL_SHUTDOWN_EVENT;
  LONG before = InterlockedCompareExchange(&sTaken, 0, 0);
  // On a new system thread, as the system delivers it. Not a detached std::thread: under Wine,
  // one made just as the last one ended now and then never ran, and its answer was waited for
  // for ever.
  HANDLE t = CreateThread(nullptr, 0, RaisedEvent, (void *)(uintptr_t)event, 0, nullptr);
  if (!t) {
    OnConsoleEvent(event);
    return;
  }
  CloseHandle(t);
  while (InterlockedCompareExchange(&sTaken, 0, 0) == before) Sleep(1);
}

// Console events arrive on threads of their own: the watchdog needs no shielding.
void *SysStartQuietThread(void (*fn)()) { return new std::thread(fn); }

void SysJoinThread(void *thread) {
  std::thread *t = (std::thread *)thread;
  if (!t) return;
  t->join();
  delete t;
}

void SysSetEnv(const char *name, const char *value) {
  wchar_t n[256], v[WIDE_MAX];
  if (!Wide(name, n, 256) || !Wide(value, v, WIDE_MAX)) return;
  SetEnvironmentVariableW(n, v);
  _wputenv_s(n, v);
}

bool SysMakeFolder(const char *path) {
  wchar_t w[WIDE_MAX];
  if (!Wide(path, w, WIDE_MAX)) return false;
  return CreateDirectoryW(w, nullptr) || Failed();
}

// Never through a reparse point, and only ever a disk file; emptied once that is known.
FILE *OpenOutput(const char *path) {
  if (!path || !*path) {
    errno = ENOENT;
    return nullptr;
  }
  wchar_t w[WIDE_MAX];
  if (!Wide(path, w, WIDE_MAX)) return nullptr;
  HANDLE h = OpenNoFollow(w, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  SysInfo info;
  if (!FillFrom(h, &info) || info.kind != SYS_FILE) {
    CloseHandle(h);
    errno = EINVAL;
    return nullptr;
  }
  if (!SetEndOfFile(h)) {
    Failed();
    CloseHandle(h);
    return nullptr;
  }
  int fd = Descriptor(h, _O_WRONLY);
  if (fd < 0) return nullptr;
  FILE *f = _fdopen(fd, "wb");
  if (!f) _close(fd);
  return f;
}

namespace {
bool StdValid(DWORD which) {
  HANDLE h = GetStdHandle(which);
  return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}
}  // namespace

void SysStartProcess(int *argc, char ***argv) {
  // A windowed program has no console of its own; --help and the error lines go to the one it
  // was started from, unless its output is already going somewhere (a pipe, a file).
  bool out = StdValid(STD_OUTPUT_HANDLE), err = StdValid(STD_ERROR_HANDLE);
  if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  int n = 0;
  wchar_t **w = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!w) return;
  static std::vector<std::string> args;
  static std::vector<char *> ptrs;
  args.assign((size_t)n, std::string());
  for (int i = 0; i < n; i++) {
    int len = WideCharToMultiByte(CP_UTF8, 0, w[i], -1, nullptr, 0, nullptr, nullptr);
    if (len <= 0) {
      LocalFree(w);
      return;  // keep the arguments as they came
    }
    args[i].resize((size_t)len);
    WideCharToMultiByte(CP_UTF8, 0, w[i], -1, &args[i][0], len, nullptr, nullptr);
    args[i].resize((size_t)len - 1);
  }
  LocalFree(w);
  ptrs.clear();
  for (std::string &a : args) ptrs.push_back(&a[0]);
  ptrs.push_back(nullptr);
  *argc = n;
  *argv = ptrs.data();
}
