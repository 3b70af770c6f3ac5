// Fuzz targets: one per file the game reads. Each target is a function that takes the file's
// bytes and hands them to the game's parser exactly as the game would, then checks what came
// out. FUZZ_TARGET makes it a libFuzzer entry (GROMBY_LIBFUZZER, the -DGROMBY_FUZZ=ON build)
// or registers it with run_corpus, the normal build's ctest that replays the seed corpus and
// every kept crash input.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using FuzzFn = int (*)(const uint8_t *data, size_t size);

// The input being run (a file name; null inside libFuzzer, which names its own inputs).
inline const char *gFuzzInput = nullptr;

// A broken invariant: says which, and aborts so libFuzzer keeps the input as a crash.
[[noreturn]] inline void FuzzFail(const char *file, int line, const char *what) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s%s%s\n", file, line, what,
               gFuzzInput ? " on input " : "", gFuzzInput ? gFuzzInput : "");
  std::abort();
}
#define FUZZ_CHECK(cond) \
  do { \
    if (!(cond)) FuzzFail(__FILE__, __LINE__, #cond); \
  } while (0)

#ifdef GROMBY_LIBFUZZER
#define FUZZ_TARGET(name, fn) \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { return fn(data, size); }
#else
bool AddFuzzTarget(const char *name, FuzzFn fn);
#define FUZZ_TARGET(name, fn) [[maybe_unused]] static const bool fuzzTarget_##name = AddFuzzTarget(#name, fn);
#endif

// The game reads kept files into a NUL-terminated buffer of at most `max` bytes: the same here.
// Returns the bytes kept; *cut is true when the file was longer.
inline size_t FuzzText(const uint8_t *data, size_t size, char *buf, size_t max, bool *cut) {
  size_t len = size < max ? size : max;
  std::memcpy(buf, data, len);
  buf[len] = 0;
  *cut = size > max;
  return len;
}
