// The player's data folder and the few folder queries the game needs.
#include "platform/platform.h"
#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

void PlatformSetError(const char *msg);  // window.cpp

bool UserDataFolder(const char *app, char *out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = 0;
#ifdef _WIN32
  // SDL gives %APPDATA%\app\ and creates it; no SDL_Init needed.
  char *p = SDL_GetPrefPath("", app);
  if (!p) return false;
  std::string dir = p;
  SDL_free(p);
#else
  // The XDG rules: XDG_DATA_HOME counts only as an absolute path, else HOME/.local/share. An
  // empty or relative HOME names no folder at all (never / or the working directory).
  std::string base;
  const char *xdg = std::getenv("XDG_DATA_HOME");
  const char *home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (home && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    PlatformSetError(!home ? "HOME is not set" : !*home ? "HOME is empty" : "HOME is not an absolute path");
    return false;
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/" + app + "/";
  for (size_t i = 1; i < dir.size(); i++) {
    if (dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      PlatformSetError((part + ": " + std::strerror(errno)).c_str());
      return false;
    }
  }
  if (!FolderExists(dir.c_str())) {
    PlatformSetError((dir + ": not a folder").c_str());
    return false;
  }
#endif
  if (dir.size() >= size) {  // a path that does not fit is no path
    PlatformSetError("the path is too long");
    return false;
  }
  std::memcpy(out, dir.c_str(), dir.size() + 1);
  return true;
}

bool FolderExists(const char *path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const char *path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFolder(const char *path) {
  if (!path || !*path) return false;
  if (mkdir(path, 0700) == 0) return true;
  return errno == EEXIST && FolderExists(path);
}

FILE *OpenOutput(const char *path) {
  if (!path || !*path) {
    errno = ENOENT;
    return nullptr;
  }
#ifdef _WIN32
  return std::fopen(path, "wb");
#else
  // Not blocking: a FIFO without a reader fails at once instead of holding the game. Emptied
  // only once it is known to be a regular file, so a device is never truncated.
  int fd = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  int err = 0;
  if (fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = EINVAL;
  else if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, 0) != 0) err = errno;
  FILE *f = err ? nullptr : fdopen(fd, "wb");
  if (!f) {
    if (!err) err = errno;
    ::close(fd);
    errno = err;
  }
  return f;
#endif
}

const char *OutputError(int err) {
  switch (err) {
    case EINVAL:
    case ENXIO: return "not a regular file";  // ENXIO: a FIFO nobody reads
    case ELOOP: return "a link, which is not followed";
    default: return std::strerror(err);
  }
}
