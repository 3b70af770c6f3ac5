// The player's data folder and the few folder queries the game needs.
#include "platform/platform.h"
#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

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
