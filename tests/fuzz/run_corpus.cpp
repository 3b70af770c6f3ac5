// Runs every fuzz target over its seed corpus (corpus/<target>/) and every input that once
// made it fail (crashes/<target>/), in the normal build without libFuzzer: an input that
// crashed once stays a test everywhere.
//   run_corpus ROOT                    every target, ROOT being tests/fuzz
//   run_corpus ROOT TARGET FILE...     one target on the given files (to repeat a failure)
#include "fuzz.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct Target {
  const char *name;
  FuzzFn fn;
};
std::vector<Target> &Targets() {
  static std::vector<Target> t;
  return t;
}

const Target *Find(const std::string &name) {
  for (const Target &t : Targets())
    if (name == t.name) return &t;
  return nullptr;
}

bool RunFile(const Target &t, const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", t.name, file.c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string name = file.string();
  gFuzzInput = name.c_str();
  static const uint8_t none = 0;
  t.fn(bytes.empty() ? &none : bytes.data(), bytes.size());
  gFuzzInput = nullptr;
  return true;
}

// The regular files of a folder in name order (a missing folder has none).
std::vector<fs::path> Files(const fs::path &dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto &e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Each folder under corpus/ and crashes/ must belong to a target, so no input is skipped unseen.
bool EveryFolderHasATarget(const fs::path &root) {
  bool ok = true;
  for (const char *kind : {"corpus", "crashes"}) {
    std::error_code ec;
    if (!fs::is_directory(root / kind, ec)) continue;
    for (const auto &e : fs::directory_iterator(root / kind))
      if (e.is_directory() && !Find(e.path().filename().string())) {
        std::fprintf(stderr, "%s has no fuzz target named %s\n", e.path().c_str(), e.path().filename().c_str());
        ok = false;
      }
  }
  return ok;
}
}  // namespace

bool AddFuzzTarget(const char *name, FuzzFn fn) {
  Targets().push_back({name, fn});
  return true;
}

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ROOT [TARGET FILE...]\n", argv[0]);
    return 2;
  }
  fs::path root = argv[1];
  std::sort(Targets().begin(), Targets().end(),
            [](const Target &a, const Target &b) { return std::strcmp(a.name, b.name) < 0; });
  if (argc >= 3) {
    const Target *t = Find(argv[2]);
    if (!t) {
      std::fprintf(stderr, "no fuzz target named %s\n", argv[2]);
      return 2;
    }
    for (int i = 3; i < argc; i++)
      if (!RunFile(*t, argv[i])) return 1;
    std::printf("%s: %d input(s) ran clean\n", t->name, argc - 3);
    return 0;
  }
  bool ok = EveryFolderHasATarget(root);
  for (const Target &t : Targets()) {
    std::vector<fs::path> seeds = Files(root / "corpus" / t.name), crashes = Files(root / "crashes" / t.name);
    if (seeds.empty()) {
      std::fprintf(stderr, "%s: no seed inputs in %s\n", t.name, (root / "corpus" / t.name).c_str());
      ok = false;
    }
    for (const fs::path &f : seeds) ok = RunFile(t, f) && ok;
    for (const fs::path &f : crashes) ok = RunFile(t, f) && ok;
    std::printf("%s: %zu seed and %zu crash input(s) ran clean\n", t.name, seeds.size(), crashes.size());
  }
  return ok ? 0 : 1;
}
