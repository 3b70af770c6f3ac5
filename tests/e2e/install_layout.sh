#!/bin/bash
# `cmake --install` into a scratch prefix: the binary, desktop entry, icons, metainfo, man page
# and copyright land where a Linux desktop looks for them, carry the project version, and the
# installed binary runs from another folder.
# Usage: install_layout.sh GAME_BINARY SOURCE_DIR
set -u
BIN="$1"; SRC="$2"
build=$(dirname "$BIN")
dir=$(mktemp -d)
# cmake --install rewrites the build's install manifest; keep the player's own.
manifest=$build/install_manifest.txt
[ -e "$manifest" ] && cp -p "$manifest" "$dir/manifest"
restore() { if [ -e "$dir/manifest" ]; then cp -p "$dir/manifest" "$manifest"; else rm -f "$manifest"; fi; rm -rf "$dir"; }
trap restore EXIT
p=$dir/prefix
fail=0
cmake --install "$build" --prefix "$p" >/dev/null || { echo "cmake --install failed"; exit 1; }
id=$(sed -n 's/^set(GROMBY_APP_ID \([^ ]*\) .*/\1/p' "$SRC/CMakeLists.txt")
version=$(sed -n 's/^project(gromby VERSION \([0-9.]*\) .*/\1/p' "$SRC/CMakeLists.txt")
for f in games/gromby share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man6/gromby.6.gz share/doc/gromby/copyright \
         share/icons/hicolor/{48x48,128x128,256x256}/apps/$id.png; do
  [ -s "$p/$f" ] || { echo "missing: $f"; fail=1; }
done
[ -x "$p/games/gromby" ] || { echo "games/gromby is not executable"; fail=1; }
desktop=$p/share/applications/$id.desktop
grep -qx "Exec=$p/games/gromby" "$desktop" || { echo "Exec does not name the installed binary: $(grep Exec "$desktop")"; fail=1; }
grep -qx "Icon=$id" "$desktop" || { echo "Icon is not $id"; fail=1; }
grep -q "Categories=.*Game;.*ActionGame;" "$desktop" || { echo "categories missing"; fail=1; }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail=1; fi
grep -q "<release version=\"$version\"" "$p/share/metainfo/$id.metainfo.xml" || { echo "metainfo lacks release $version"; fail=1; }
zcat "$p/share/man/man6/gromby.6.gz" | grep -q "^\.TH GROMBY 6 .*gromby $version" || { echo "man page version"; fail=1; }
# The installed binary needs nothing from the build or source folder.
mkdir "$dir/elsewhere" && cd "$dir/elsewhere"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$p/games/gromby" --version) && [ "$out" = "gromby $version" ] \
  || { echo "installed binary: '$out'"; fail=1; }
GROMBY_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$p/games/gromby" --soak x 5 >/dev/null \
  && [ -s bot_log.txt ] || { echo "installed binary: soak failed"; fail=1; }
exit $fail
