#!/bin/bash
# The Windows release: gromby-VERSION-win64.zip from a finished cross build (scripts/ci_windows.sh
# or the README's command make one): gromby.exe, SDL2.dll, a README.txt for players and the licence
# texts of everything shipped or linked in. Unzipped into an empty folder it runs.
# Usage: package_windows.sh BUILD_DIR SDL2_PREFIX   (prints the zip's path on its last line)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd); sdl=$2
version=$(sed -n 's/^project(gromby VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=gromby-$version-win64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/licences"
cp "$build/gromby.exe" "$sdl/bin/SDL2.dll" "$stage/"
x86_64-w64-mingw32-strip "$stage/gromby.exe"

# Licences: the game's own (with the font's OFL), SDL2 (zlib licence), zlib, and the mingw-w64
# runtime, winpthreads and GCC runtime linked into gromby.exe.
cp "$root/data/copyright" "$stage/licences/gromby.txt"
cp "$sdl/LICENSE-SDL2.txt" "$stage/licences/SDL2.txt"
cp /usr/share/doc/libz-mingw-w64/copyright "$stage/licences/zlib.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64-runtime-and-winpthreads.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.txt"
cp /usr/share/fonts/opentype/bebas-neue/../../../doc/fonts-bebas-neue/copyright "$stage/licences/bebas-neue.txt" 2>/dev/null ||
  cp /usr/share/doc/fonts-bebas-neue/copyright "$stage/licences/bebas-neue.txt"

# Windows readers expect CRLF line ends in a text file.
sed 's/$/\r/' >"$stage/README.txt" <<TXT
GROMBY $version for Windows (64-bit)

Start: double-click gromby.exe. Windows 10 or later with an OpenGL 3.3 graphics driver.
Keep SDL2.dll in the same folder as gromby.exe.

Your progress, settings and replays are kept in %APPDATA%\\gromby\\
(type that into Explorer's address bar to open it). Deleting that folder starts a new career.
gromby.exe --data FOLDER keeps them in FOLDER instead (a portable copy: --data .\\data).

From a console: gromby.exe --help lists every option; gromby.exe --version prints the version.

Controls: W A S D move, the mouse turns the camera, left button punch, right button
thunder-clap, E grab a car, Space jump (hold to charge), Shift sprint, R the beam, Q rage,
ESC pause, H the controls list. OPTIONS (on the title and the pause screen) changes keys,
mouse, sound and display. A game pad works too.

Licences: the licences folder holds those of GROMBY, SDL2, zlib, the Bebas Neue font and the
mingw-w64 and GCC runtime libraries linked into gromby.exe.
TXT

rm -f "$build/$name.zip"
(cd "$build/package" && python3 - "$name" "$build/$name.zip" <<'PY'
import os, sys, zipfile
name, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for base, dirs, files in sorted(os.walk(name)):
        dirs.sort()
        for f in sorted(files):
            z.write(os.path.join(base, f))
PY
)
echo "$build/$name.zip"
