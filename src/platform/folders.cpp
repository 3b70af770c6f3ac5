// The player's data folder and the few folder queries the game needs.
#include "platform/platform.h"
#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

bool UserDataFolder(const char *app, char *out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = 0;
  // SDL follows XDG_DATA_HOME, else HOME/.local/share, and creates the folder; no SDL_Init needed.
  char *p = SDL_GetPrefPath("", app);
  if (!p) return false;
  int n = std::snprintf(out, size, "%s", p);
  SDL_free(p);
  if (n < 0 || (size_t)n >= size) {  // a path that does not fit is no path
    out[0] = 0;
    return false;
  }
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
