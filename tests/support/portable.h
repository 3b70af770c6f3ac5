// The few things tests need from the system that POSIX and Windows spell differently: a fresh
// temporary folder, environment variables, a folder made or removed. Paths use '/' (Windows
// takes it too).
#pragma once
#include "platform/platform.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <string>
#if defined(_WIN32)
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#if defined(_WIN32)
// The system's temporary folder with '/' separators and no '/' at the end; empty when unknown.
inline std::string SystemTempFolder() {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).generic_string();
  if (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}
#endif

// A new, empty folder under the system's temporary folder, its name starting with `tag`.
inline std::string MakeTempFolder(const char *tag) {
#if defined(_WIN32)
  std::string base = SystemTempFolder();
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

// An anonymous scratch file, open for reading and writing, gone when closed. Windows' tmpfile()
// makes its file in the root of the current drive, which a standard user may not write and
// which every process shares (two test programs at once were seen reading each other's file).
inline FILE *ScratchFile() {
#if defined(_WIN32)
  static unsigned count = 0;
  std::string base = SystemTempFolder();
  if (base.empty()) return nullptr;
  for (int i = 0; i < 100; i++) {
    std::string name = base + "/gromby_scratch." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++count);
    // Never one that exists; kept in memory where it can be; deleted when closed.
    int fd = _open(name.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_SHORT_LIVED | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) continue;
    if (FILE *f = _fdopen(fd, "w+b")) return f;
    _close(fd);
    return nullptr;
  }
  return nullptr;
#else
  return std::tmpfile();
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

inline bool IsLink(const std::string &p);

#if defined(_WIN32)
inline std::wstring WidePath(const std::string &p) {
  int n = MultiByteToWideChar(CP_UTF8, 0, p.c_str(), -1, nullptr, 0);
  std::wstring w(n > 0 ? (size_t)n : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, p.c_str(), -1, &w[0], n);
  w.resize(w.size() - 1);
  return w;
}

// Under Wine, which makes no symbolic links or junctions of its own (it reports success and makes
// none), a Unix link made beside it: Wine shows a Unix link to a folder as a reparse point, the
// thing the save must not follow. Wine runs Unix programs started from Windows ones. False outside
// Wine or when the link was not made.
inline bool MakeUnixLinkUnderWine(const std::string &target, const std::string &name) {
  using UnixName = char *(__cdecl *)(const wchar_t *);
  auto unixName = (UnixName)(void *)GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  if (!unixName) return false;
  char *t = unixName(WidePath(target).c_str()), *n = unixName(WidePath(name).c_str());
  bool started = false;
  if (t && n) {
    std::wstring cmd = L"ln -s \"" + WidePath(t) + L"\" \"" + WidePath(n) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    started = CreateProcessW(L"Z:\\bin\\ln", &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    if (started) {
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
  }
  if (t) HeapFree(GetProcessHeap(), 0, t);
  if (n) HeapFree(GetProcessHeap(), 0, n);
  // Neither the end nor the exit status of a Unix program comes back through Wine: the link is
  // looked for until it is there.
  for (int i = 0; started && i < 200; i++) {
    DWORD a = GetFileAttributesW(WidePath(name).c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
    Sleep(50);
  }
  return false;
}
#endif

// A symbolic link `name` to `target` (Windows: a reparse point, where the system lets this user
// make one: an administrator, or developer mode). False when it cannot be made.
inline bool MakeLink(const std::string &target, const std::string &name) {
#if defined(_WIN32)
  // Checked after: Wine's CreateSymbolicLinkW says it made a link and makes none.
  const DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  return CreateSymbolicLinkW(WidePath(name).c_str(), WidePath(target).c_str(), unprivileged) && IsLink(name);
#else
  return symlink(target.c_str(), name.c_str()) == 0;
#endif
}

// A link `name` to the folder `target`: a directory symbolic link on Windows, or under Wine a
// Unix link that Wine reports as a reparse point. False when none can be made.
inline bool MakeFolderLink(const std::string &target, const std::string &name) {
#if defined(_WIN32)
  const DWORD unprivileged = 0x2;
  if (CreateSymbolicLinkW(WidePath(name).c_str(), WidePath(target).c_str(),
                          SYMBOLIC_LINK_FLAG_DIRECTORY | unprivileged) && IsLink(name))
    return true;
  return MakeUnixLinkUnderWine(target, name);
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
