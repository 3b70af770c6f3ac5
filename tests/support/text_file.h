// Small whole-file helpers for tests that check what the game wrote to disk.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

inline void PutFile(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

inline std::string GetFile(const std::string &path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
