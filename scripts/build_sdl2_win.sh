#!/bin/bash
# Builds SDL2 for 64-bit Windows (a DLL, mingw-w64) from Debian's source package, once per machine:
# the install is cached outside the clone by version and reused when present.
# Prints the install prefix (lib/pkgconfig/sdl2.pc, bin/SDL2.dll) on its last line.
# Environment: GROMBY_SDL2_WIN  the cache folder (default /var/cache/gromby/sdl2-VERSION-win64)
#              SDL2_VERSION     the upstream version wanted (default 2.26.5, Debian bookworm's)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=${SDL2_VERSION:-2.26.5}
prefix=${GROMBY_SDL2_WIN:-/var/cache/gromby/sdl2-$version-win64}

# A finished install has its stamp, written last; anything else is rebuilt.
if [ -f "$prefix/.complete" ]; then
  echo "SDL2 $version for Windows: cached" >&2
  echo "$prefix"
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
need=""
for p in cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix mingw-w64-tools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done

# Source packages need a deb-src entry beside each deb one (deb822 files or one-line lists).
srcs_changed=0
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  if grep -qE '^Types:.*\bdeb\b' "$f" && ! grep -qE '^Types:.*\bdeb-src\b' "$f"; then
    $SUDO sed -i -E '/^Types:/{/deb-src/!s/\bdeb\b/deb deb-src/}' "$f"
    srcs_changed=1
  fi
done
if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
  while read -r line; do
    src="deb-src ${line#deb }"
    if ! grep -qxF "$src" /etc/apt/sources.list; then
      echo "$src" | $SUDO tee -a /etc/apt/sources.list >/dev/null
      srcs_changed=1
    fi
  done < <(grep -E '^deb ' /etc/apt/sources.list)
fi
if [ -n "$need" ] || [ "$srcs_changed" = 1 ] || ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  $SUDO apt-get update -q
fi
[ -n "$need" ] && $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $need </dev/null

debver=$(apt-cache showsrc libsdl2 | sed -n 's/^Version: //p' | grep -F "$version" | head -1)
[ -n "$debver" ] || { echo "Debian has no source package of SDL2 $version (it has: $(apt-cache showsrc libsdl2 | sed -n 's/^Version: //p' | tr '\n' ' '))" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/sdl2-win.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
(cd "$work" && apt-get source -q "libsdl2=$debver" >&2)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -1)
[ -d "$src" ] || { echo "apt-get source libsdl2=$debver gave no source tree" >&2; exit 1; }

# Install beside the cache folder, then move it in place: a build cut short leaves no half cache.
$SUDO mkdir -p "$(dirname "$prefix")"
stage="$prefix.tmp.$$"
$SUDO rm -rf "$stage"
nice -n 19 cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$stage" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
  -DCMAKE_C_COMPILER_LAUNCHER= >&2
nice -n 19 cmake --build "$work/build" -j"$(nproc)" >&2
$SUDO env PATH="$PATH" cmake --install "$work/build" >&2
# The pkg-config file names the staging folder: point it at the final one.
$SUDO sed -i "s|$stage|$prefix|g" "$stage"/lib/pkgconfig/sdl2.pc "$stage"/bin/sdl2-config 2>/dev/null || true
$SUDO cp "$src/LICENSE.txt" "$stage/LICENSE-SDL2.txt"
echo "$debver" | $SUDO tee "$stage/.complete" >/dev/null
$SUDO rm -rf "$prefix"
$SUDO mv "$stage" "$prefix"
echo "SDL2 $debver for Windows built in $(( $(date +%s) - start )) s" >&2
echo "$prefix"
