#!/bin/bash
# Redraws every size of the application icon in data/icons/hicolor through the game's renderer
# (software-rendered, no display needed): a close-up of the hero at the large sizes, a bold mark
# of his face at the small ones. The results are kept in the repository; run this after a change
# to the hero's look or to tools/make_icons.cpp and commit the PNGs (the ctest e2e_icons checks).
set -euo pipefail
cd "$(dirname "$0")/.."
id=$(sed -n 's/^set(GROMBY_APP_ID \([^ ]*\) .*/\1/p' CMakeLists.txt)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target make_icons
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/make_icons data/icons/hicolor "$id"
