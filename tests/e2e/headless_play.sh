#!/bin/bash
# Outside a scripted run, a machine with no display gets one clear line and exit status 1.
# Usage: headless_play.sh GAME_BINARY SOURCE_DIR
set -u
BIN="$1"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT; cd "$dir"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 "$BIN" 2>&1 </dev/null)
rc=$?
fail=0
[ "$rc" = 1 ] || { echo "exit status $rc, want 1"; fail=1; }
lines=$(printf '%s\n' "$out" | grep -c .)
[ "$lines" = 1 ] || { echo "want one line, got: $out"; fail=1; }
printf '%s\n' "$out" | grep -q '^gromby: ' || { echo "unclear message: $out"; fail=1; }
[ -e gromby_save.txt ] && { echo "a failed start wrote the save file"; fail=1; }
exit $fail
