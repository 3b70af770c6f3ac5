#!/bin/bash
# Builds the browser version into a static folder that any web host serves as it is
# (default build-web/site/: index.html, gromby.js, gromby.wasm), and the GL-free program for node
# (build-web/gromby_node.js) that the tests run. Installs Debian's emscripten when it is missing.
# Usage: scripts/build_web.sh [SITE_FOLDER]     Environment: GROMBY_WEB_BUILD (default build-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GROMBY_WEB_BUILD:-$root/build-web}
site=${1:-$build/site}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if ! command -v emcmake >/dev/null || [ ! -f /usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf ]; then
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q emscripten fonts-bebas-neue libstb-dev dpkg-dev </dev/null
fi
# Debian's emscripten runs its JavaScript tools with the node modules Debian installs (acorn).
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
zlib=$(bash "$root/scripts/build_zlib_web.sh" | tail -1)
# ccache serves emcc as any compiler; as in ci.sh, a fresh clone in another folder hits the cache.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGROMBY_ZLIB_WEB="$zlib" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${GROMBY_JOBS:-2}" >&2
mkdir -p "$site"
cp "$root/web/index.html" "$build/gromby.js" "$build/gromby.wasm" "$site/"
cp "$root/data/icons/hicolor/128x128/apps/org.gromby.Gromby.png" "$site/icon.png"
echo "web build: $site ($(du -k "$build/gromby.wasm" | cut -f1) KB wasm, $(gzip -9c "$build/gromby.wasm" | wc -c) bytes gzipped)" >&2
echo "$site"
