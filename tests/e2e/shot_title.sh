#!/bin/bash
# Screenshots: frames 5,2 of the title scene (drawn pixels checked), and frame 1 of a run
# with GROMBY_HEADLESS=1 (a frame 0, never drawn, is refused: scripted_exit.sh).
# Usage: shot_title.sh GAME_BINARY SOURCE_DIR
set -u
BIN="$1"; SRC="$2"
source "$SRC/tests/e2e/lib/png_check.bash"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT; cd "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fail=0

"$BIN" --shot title shot 5,2 || { echo "exit status $? for --shot title shot 5,2"; fail=1; }
for n in 2 5; do png_is_rgb_1080p "shot_$n.png" || fail=1; done
# The pixels themselves: a drawn title, not a blank or single-colour frame.
python3 "$SRC/tests/e2e/lib/png_pixels.py" shot_5.png || fail=1
for n in 0 1 3 4 6; do [ -e "shot_$n.png" ] && { echo "unexpected shot_$n.png"; fail=1; }; done

# GROMBY_HEADLESS=1 is for soaks only: a shot run ignores it and still renders its pixels.
GROMBY_HEADLESS=1 "$BIN" --shot title one 1 || { echo "exit status $? for frame 1"; fail=1; }
png_is_rgb_1080p one_1.png || fail=1
python3 "$SRC/tests/e2e/lib/png_pixels.py" one_1.png || fail=1

# A prefix in a directory that does not exist: the run says so and fails (scripted_exit.sh has more).
"$BIN" --shot title nodir/x 1 2>/dev/null && { echo "exit status 0 with an unwritable prefix"; fail=1; }

exit $fail
