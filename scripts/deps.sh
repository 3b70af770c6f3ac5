#!/bin/bash
# Installs the Debian packages the game and its tests need (only those missing).
set -euo pipefail
PKGS="cmake g++ make pkg-config libsdl2-dev libepoxy-dev libstb-dev fonts-bebas-neue libgtest-dev libbenchmark-dev libgl1-mesa-dri"
missing=""
for p in $PKGS; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
fi
