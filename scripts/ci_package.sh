#!/bin/bash
# CI stage "package": makes the .deb with CPack from the GCC stage's build (build/, stripped by
# CPack; without one, a Release build in build-pkg/ is made first) and
# checks what a player would install: lintian (no errors), desktop-file-validate, appstreamcli
# (where it exists), `cmake --install` into a scratch prefix, and the binary unpacked from the
# .deb run headless from another folder (--help, --version, a short --soak, one --shot frame).
# Usage: ci_package.sh   Environment: PKG_SOAK_SECONDS (default 5), PKG_BUILD (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-ci
mkdir -p "$out"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
stage() { echo "=== $* ($(date -u +%H:%M:%S))"; }
fail=0

for tool in lintian desktop-file-validate dpkg-deb file; do
  command -v $tool >/dev/null || { echo "$tool is missing (CI=true ./scripts/deps.sh installs it)"; exit 1; }
done

# The package is made from a build CI has already made: the install rules and CPack are what is
# checked here, and a second build of the same sources would only cost time.
pkg=${PKG_BUILD:-build}
if [ ! -x "$pkg/gromby" ]; then
  pkg=build-pkg
  stage "package: release build"
  cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DGROMBY_TESTS=OFF -DGROMBY_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build build-pkg -j"$(nproc)"
fi
stage "package: .deb from $pkg/"
rm -f "$pkg"/*.deb
(cd "$pkg" && cpack -G DEB >/dev/null)
deb=$(ls "$pkg"/*.deb)
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Version Installed-Size Depends

stage "package: lintian"
# Errors fail the stage; warnings are listed.
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" | tee "$out/lintian.txt" || true
grep -q '^E: ' "$out/lintian.txt" && { echo "lintian reports errors"; fail=1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage "package: install layout"
cmake --install "$pkg" --prefix "$scratch/prefix" >/dev/null
(cd "$scratch/prefix" && find . -type f | sort)
desktop-file-validate "$scratch"/prefix/share/applications/*.desktop || fail=1
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$scratch"/prefix/share/metainfo/*.metainfo.xml || fail=1
else
  echo "appstreamcli not installed: metainfo not validated"
fi

stage "package: the unpacked binary, headless"
dpkg-deb -x "$deb" "$scratch/root"
bin=$scratch/root/usr/games/gromby
file "$bin"
mkdir "$scratch/run" && cd "$scratch/run"
export SDL_AUDIODRIVER=dummy
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --version || fail=1
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --help >/dev/null || fail=1
GROMBY_HEADLESS=1 SDL_VIDEODRIVER=offscreen "$bin" --soak x "${PKG_SOAK_SECONDS:-5}" || fail=1
[ -s bot_log.txt ] && cat bot_log.txt || { echo "no bot_log.txt"; fail=1; }
SDL_VIDEODRIVER=offscreen "$bin" --shot title pkg 1 || fail=1
[ -s pkg_1.png ] && file pkg_1.png || { echo "no screenshot"; fail=1; }
cd "$root"

[ $fail = 0 ] && stage "package: passed" || stage "package: FAILED"
exit $fail
