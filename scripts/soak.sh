#!/bin/bash
# One headless soak run: GAME --soak SCENE SECONDS in a scratch folder, without a GPU driver.
# Usage: soak.sh GAME SCENE SECONDS OUT
# Writes the run's bot_log.txt to OUT and everything it printed to OUT.stderr. Exit status: the
# game's, or 1 when it wrote no log. Sanitizer reports end a sanitizer build with a failure status.
set -uo pipefail
game=$(realpath "$1"); scene=$2; seconds=$3; out=$4
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
# GROMBY_HEADLESS: no window and no GL context; the drawing code still runs on the CPU, so the log
# is the one a windowed run writes. The other two only matter to a build without that mode.
export GROMBY_HEADLESS=1 SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=86}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-exitcode=87}
(cd "$dir" && "$game" --soak "$scene" "$seconds") >"$out.stderr" 2>&1
status=$?
if [ -f "$dir/bot_log.txt" ]; then cp "$dir/bot_log.txt" "$out"; else : >"$out"; fi
if [ $status -ne 0 ]; then
  echo "soak $scene: exit status $status" >&2
  grep -m1 -E 'runtime error|ERROR: (Address|Leak)Sanitizer' "$out.stderr" >&2
  exit $status
fi
[ -s "$out" ] || { echo "soak $scene: no log written" >&2; exit 1; }
exit 0
