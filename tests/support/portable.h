// The few things tests need from the system that POSIX and Windows spell differently: a fresh
// temporary folder, environment variables, a folder made or removed. Paths use '/' (Windows
// takes it too).
#pragma once
#include "platform/platform.h"
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <string>
#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

// A new, empty folder under the system's temporary folder, its name starting with `tag`.
inline std::string MakeTempFolder(const char *tag) {
#if defined(_WIN32)
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).generic_string();
  if (!base.empty() && base.back() == '/') base.pop_back();
  for (unsigned i = 0; i < 1000; i++) {
    std::string d = base + "/" + tag + "." + std::to_string(GetCurrentProcessId()) + "." +
                    std::to_string(GetTickCount() + i);
    if (CreateDirectoryA(d.c_str(), nullptr)) return d;
  }
  return "";
#else
  std::string t = std::string("/tmp/") + tag + ".XXXXXX";
  return mkdtemp(&t[0]) ? t : "";
#endif
}

inline void SetEnv(const char *name, const char *value) { SysSetEnv(name, value); }

inline void UnsetEnv(const char *name) {
#if defined(_WIN32)
  SetEnvironmentVariableA(name, nullptr);
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

// Sets or unsets (null) a variable, as a saved getenv() result is put back.
inline void RestoreEnv(const char *name, const char *value) {
  if (value) SetEnv(name, value);
  else UnsetEnv(name);
}

inline bool MakeDir(const std::string &path) { return SysMakeFolder(path.c_str()); }

inline void RemoveTree(const std::string &path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// A symbolic link `name` to `target` (Windows: a reparse point, where the system lets this user
// make one). False when it cannot be made.
inline bool MakeLink(const std::string &target, const std::string &name) {
#if defined(_WIN32)
  std::error_code ec;
  std::filesystem::create_symlink(target, name, ec);
  return !ec;
#else
  return symlink(target.c_str(), name.c_str()) == 0;
#endif
}

inline bool IsLink(const std::string &p) {
  SysInfo st;
  return SysLookAt(p.c_str(), &st) && st.kind == SYS_LINK;
}

inline bool IsFolder(const std::string &p) {
  SysInfo st;
  return SysLookThrough(p.c_str(), &st) && st.kind == SYS_FOLDER;
}

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> FolderNames(const std::string &dir) {
  std::vector<std::string> v;
  std::error_code ec;
  for (const auto &e : std::filesystem::directory_iterator(dir, ec)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

// Empties a folder, keeping the folder.
inline void EmptyFolder(const std::string &dir) {
  std::error_code ec;
  for (const auto &e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
}

// Windows in tests draw off-screen where that driver has GL (Linux, Mesa); Windows draws in a
// hidden window of its own.
inline void DrawOffscreenWhereItHasGl() {
#if !defined(_WIN32)
  if (!std::getenv("SDL_VIDEODRIVER")) SetEnv("SDL_VIDEODRIVER", "offscreen");
#endif
}
