#!/bin/bash
# Builds zlib for the browser (WebAssembly, emcc) from Debian's source package, once per machine:
# the static library and its two headers are cached outside the clone by version and reused.
# emscripten's own zlib port would be downloaded at build time, which a build here cannot do.
# Prints the install prefix (include/zlib.h, lib/libz.a) on its last line.
# Environment: GROMBY_ZLIB_WEB  the cache folder (default /var/cache/gromby/zlib-VERSION-wasm)
set -euo pipefail
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
command -v emcc >/dev/null || { echo "emcc is missing (apt-get install emscripten)" >&2; exit 1; }
if ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:'; then
  # Source packages need a deb-src entry beside each deb one.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -qE '^Types:.*\bdeb-src\b' "$f" || $SUDO sed -i -E '/^Types:/{/deb-src/!s/\bdeb\b/deb deb-src/}' "$f"
  done
  $SUDO apt-get update -q >&2
fi
debver=$(apt-cache showsrc zlib | sed -n 's/^Version: //p' | head -1)
[ -n "$debver" ] || { echo "Debian has no source package of zlib" >&2; exit 1; }
upver=${debver#*:}
upver=${upver%%[-.]dfsg*}
prefix=${GROMBY_ZLIB_WEB:-/var/cache/gromby/zlib-$upver-wasm}
if [ -f "$prefix/.complete" ]; then
  echo "zlib $upver for the browser: cached" >&2
  echo "$prefix"
  exit 0
fi
command -v dpkg-source >/dev/null || $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q dpkg-dev </dev/null >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/zlib-web.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -q "zlib=$debver" >&2)
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'zlib-*' | head -1)
[ -d "$src" ] || { echo "apt-get source zlib=$debver gave no source tree" >&2; exit 1; }
# The library is its C files at the top of the tree; no configure step is needed for a static build.
mkdir -p "$work/out/lib" "$work/out/include"
objs=()
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
  emcc -O2 -ffp-contract=off -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$c.c" -o "$work/$c.o"
  objs+=("$work/$c.o")
done
emar rcs "$work/out/lib/libz.a" "${objs[@]}"
cp "$src/zlib.h" "$src/zconf.h" "$work/out/include/"
touch "$work/out/.complete"
$SUDO mkdir -p "$(dirname "$prefix")"
rm -rf "$prefix.new" && cp -r "$work/out" "$prefix.new" && rm -rf "$prefix" && mv "$prefix.new" "$prefix"
echo "zlib $upver for the browser: built in $prefix" >&2
echo "$prefix"
