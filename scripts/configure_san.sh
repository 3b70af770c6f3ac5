#!/bin/bash
# Configures build-san/: one Clang build with AddressSanitizer (leak detection), UBSan and
# libFuzzer's coverage, serving both the sanitizer stage (the game, its unit tests, the soaks) and
# the fuzz stage (the targets tests/fuzz/fuzz_*.cpp). One set of options here, so that whichever
# stage runs first, the other finds the build as it wants it.
# Usage: scripts/configure_san.sh [BUILD_DIR]   (default build-san)
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
command -v clang++ >/dev/null || { echo "clang++ is missing (CI=true scripts/deps.sh installs it)"; exit 1; }
rt=$(clang++ -print-runtime-dir)
[ -f "$rt/libclang_rt.fuzzer-x86_64.a" ] ||
  { echo "libFuzzer is missing from $rt: install libclang-rt-dev (CI=true scripts/deps.sh does)"; exit 1; }
cmake -S . -B "${1:-build-san}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DGROMBY_SANITIZE=ON -DGROMBY_FUZZ=ON -DGROMBY_BENCH=OFF \
  "${launcher[@]}" >/dev/null
