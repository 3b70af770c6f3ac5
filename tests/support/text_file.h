// Small whole-file helpers for tests that check what the game wrote to disk.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

// Binary both ways: the bytes on disk are compared as they are, on every system.
inline void PutFile(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

inline std::string GetFile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
