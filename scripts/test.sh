#!/bin/bash
# Installs what is missing, builds, and runs every test (unit tests and headless game runs).
# With CI=true it then runs the CI stages of scripts/ci.sh: a Clang build, the cross-compiler
# determinism check and the sanitizer build with its soaks (about half an hour more).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)"
(cd build && ctest --output-on-failure -j"$(nproc)")
if [ "${CI:-}" = true ]; then
  ./scripts/ci.sh
fi
