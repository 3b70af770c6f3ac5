#!/bin/bash
# The application icons: make_icons (built beside the game) draws every size again, and the
# PNGs kept in data/icons must be what it draws and must read at their size (lib/icon_check.py).
# Usage: icons.sh GAME_BINARY SOURCE_DIR
set -u
BIN="$1"; SRC="$2"
tool=$(dirname "$BIN")/make_icons
[ -x "$tool" ] || { echo "no make_icons beside $BIN"; exit 77; }
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
id=$(sed -n 's/^set(GROMBY_APP_ID \([^ ]*\) .*/\1/p' "$SRC/CMakeLists.txt")
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tool" "$dir/hicolor" "$id" >/dev/null \
  || { echo "make_icons failed"; exit 1; }
python3 "$SRC/tests/e2e/lib/icon_check.py" "$SRC/data/icons/hicolor" "$dir/hicolor" "$id"
