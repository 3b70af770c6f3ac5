#!/bin/bash
# Builds the Windows release on a Debian machine: installs the cross tools it lacks (mingw-w64,
# zlib for mingw, googletest's sources, stb, the font), builds SDL2 for Windows once per machine
# (scripts/build_sdl2_win.sh, cached by version), cross-compiles the game and its tests into
# build-win/ and packs gromby-VERSION-win64.zip (scripts/package_windows.sh).
# Prints the SDL2 prefix, then the zip's path, on its last two lines.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-ci
mkdir -p "$out"
jobs=$(nproc)

"$root/scripts/install_missing.sh" cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev googletest libstb-dev fonts-bebas-neue python3 || exit 1

sdl=$(scripts/build_sdl2_win.sh | tail -1) || exit 1

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$sdl" -DSTB_INCLUDE=/usr/include/stb \
  -DGROMBY_BENCH=OFF "${launcher[@]}" >"$out/windows-configure.log" 2>&1 \
  || { tail -30 "$out/windows-configure.log" >&2; exit 1; }
if ! cmake --build build-win -j"$jobs" >"$out/windows-build.log" 2>&1; then
  grep -E 'error:|FAILED:' "$out/windows-build.log" | sed "s|$root/||" | sort -u | head -40 >&2
  exit 1
fi
zip=$(scripts/package_windows.sh build-win "$sdl" | tail -1) || exit 1
echo "$sdl"
echo "$zip"
