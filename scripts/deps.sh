#!/bin/bash
# Installs the Debian packages the game and its tests need (only those missing).
set -euo pipefail
PKGS="cmake g++ make ccache pkg-config python3 libsdl2-dev libstb-dev libpng-dev zlib1g-dev fonts-bebas-neue libgtest-dev
      libbenchmark-dev libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0 xvfb xdotool"
# CI also builds with Clang (scripts/ci.sh), and fuzzes with its libFuzzer and sanitizer
# runtimes (scripts/ci_fuzz.sh; clang only recommends them).
[ "${CI:-}" = true ] && PKGS="$PKGS clang libclang-rt-dev"
# and packages the game (scripts/ci_package.sh).
[ "${CI:-}" = true ] && PKGS="$PKGS lintian desktop-file-utils appstream dpkg-dev fakeroot file"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing </dev/null
fi
