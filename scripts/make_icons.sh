#!/bin/bash
# Redraws the application icons in data/icons/hicolor (a close-up of the hero's head through the
# game's renderer, software-rendered, no display needed). The results are kept in the repository;
# run this after a change to the hero's look and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/.."
id=$(sed -n 's/^set(GROMBY_APP_ID \([^ ]*\) .*/\1/p' CMakeLists.txt)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target make_icons
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/make_icons data/icons/hicolor "$id"
