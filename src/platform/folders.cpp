// The player's data folder and the few folder queries the game needs.
#include "platform/platform.h"
#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    if (!SysMakeFolder(part.c_str()) && errno != EEXIST) {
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
  SysInfo info;
  return path && *path && SysLookThrough(path, &info) && info.kind == SYS_FOLDER;
}

bool FileExists(const char *path) {
  SysInfo info;
  return path && *path && SysLookThrough(path, &info) && info.kind == SYS_FILE;
}

bool MakeFolder(const char *path) {
  if (!path || !*path) return false;
  if (SysMakeFolder(path)) return true;
  return errno == EEXIST && FolderExists(path);
}

const char *OutputError(int err) {
  switch (err) {
    case EINVAL:
    case ENXIO: return "not a regular file";  // ENXIO: a FIFO nobody reads
    case ELOOP: return "a link, which is not followed";
    default: return std::strerror(err);
  }
}
