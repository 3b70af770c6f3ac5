#!/bin/bash
# The Windows build, cross-compiled with mingw-w64 and run under Wine (first version: it configures,
# builds what builds, runs what runs, and lists what does not compile yet).
#   build-win/   the cross build (cmake/mingw-w64-x86_64.cmake, SDL2 from scripts/build_sdl2_win.sh)
#   build-ci/windows-build.log   the whole build output; build-ci/windows-errors.txt the errors
# Environment: GROMBY_WINEPREFIX  the Wine prefix (default /var/cache/gromby/wine64; made on first
#              use and kept, as making one takes most of a cold start)
#              GROMBY_SDL2_WIN    see scripts/build_sdl2_win.sh
#              GROMBY_WIN_DISPLAY the X display number for the virtual display Wine draws on
#                                 (default: a free one, chosen by Xvfb)
# Exits non-zero when the configuration fails, nothing could be built to run, or a program that
# was built fails under Wine (for now, code that does not compile yet is listed, not failed).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-ci
mkdir -p "$out"
note() { echo "=== $* ($(date -u +%H:%M:%S))"; }

PKGS="cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64 googletest libstb-dev fonts-bebas-neue xvfb"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing </dev/null || exit 1
fi

note "SDL2 for Windows"
sdl=$(scripts/build_sdl2_win.sh | tail -1) || exit 1

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

note "configure build-win"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$sdl" -DSTB_INCLUDE=/usr/include/stb \
  -DGROMBY_BENCH=OFF "${launcher[@]}" >"$out/windows-configure.log" 2>&1 \
  || { tail -30 "$out/windows-configure.log"; exit 1; }

# Everything that compiles is built (-k 0): the failures are the list of what still needs a
# Windows form.
note "build build-win (keep going past failures)"
# Programs are linked anew, so none left from an earlier build whose sources fail now is run.
rm -f build-win/*.exe
nice -n 19 cmake --build build-win -j"$(nproc)" -- -k 0 >"$out/windows-build.log" 2>&1
built=$?
grep -E '^FAILED: ' "$out/windows-build.log" | sed 's/^FAILED: //' | sort -u >"$out/windows-failed.txt"
grep -E 'error:' "$out/windows-build.log" | sed "s|$root/||" | sort -u >"$out/windows-errors.txt"
if [ "$built" -ne 0 ]; then
  echo "  not built ($(wc -l <"$out/windows-failed.txt") steps failed); the compile errors:"
  sed 's/^/    /' "$out/windows-errors.txt"
fi

export WINEPREFIX=${GROMBY_WINEPREFIX:-/var/cache/gromby/wine64} WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko install dialogs: nothing here needs .NET or a browser engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
# SDL2.dll is found on Wine's PATH, without copying it beside each program.
export WINEPATH="Z:${sdl//\//\\}\\bin"
mkdir -p "$(dirname "$WINEPREFIX")"
note "Wine start"
# The first start of a new prefix makes it; later starts only boot the Wine server.
for when in first again; do
  s=$(date +%s%N)
  wine cmd /c exit >/dev/null 2>&1
  awk -v t=$(( $(date +%s%N) - s )) -v w=$when -v p="$WINEPREFIX" 'BEGIN { printf "  wine start (%s, prefix %s): %.1f s\n", w, p, t / 1e9 }'
  wineserver -k 2>/dev/null || true
done

# Wine's windows and GL contexts need an X server: a virtual one of our own, ended at exit.
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null' EXIT
if [ -n "${GROMBY_WIN_DISPLAY:-}" ]; then
  Xvfb ":${GROMBY_WIN_DISPLAY#:}" -screen 0 640x480x24 -nolisten tcp >"$out/windows-xvfb.log" 2>&1 &
  xvfb=$!
  export DISPLAY=":${GROMBY_WIN_DISPLAY#:}"
  sleep 1
else
  # Xvfb writes the number it chose to the descriptor given once it is ready.
  : >"$out/windows-display"
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$out/windows-display" >"$out/windows-xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$out/windows-display" ] && break; sleep 0.2; done
  [ -s "$out/windows-display" ] || { echo "no virtual display (build-ci/windows-xvfb.log)"; exit 1; }
  export DISPLAY=":$(head -1 "$out/windows-display")"
fi

note "run under Wine (DISPLAY $DISPLAY)"
fail=0 ran=0 passed=0
for exe in build-win/test_*.exe build-win/sim_link_check.exe build-win/gl_context_check.exe; do
  [ -f "$exe" ] || continue
  n=$(basename "$exe" .exe)
  ran=$((ran + 1))
  s=$(date +%s)
  if (cd build-win && SDL_AUDIODRIVER=dummy timeout 600 wine "./$n.exe" >"$out/windows-$n.txt" 2>&1); then
    echo "  $n: passed ($(( $(date +%s) - s )) s)"
    passed=$((passed + 1))
  else
    echo "  $n: FAILED ($(( $(date +%s) - s )) s), see build-ci/windows-$n.txt:"
    tail -15 "$out/windows-$n.txt" | sed 's/^/    /'
    fail=1
  fi
done
wineserver -k 2>/dev/null || true
echo "windows: $passed passed, $((ran - passed)) failed"
[ "$ran" -gt 0 ] || { echo "no program was built to run"; exit 1; }
exit $fail
