#!/bin/bash
# A GL-free soak (GROMBY_HEADLESS=1) writes the same log as a soak rendered by Mesa, apart from
# the fps figure; it opens no window at all; and a --shot run ignores the variable.
# Usage: soak_headless_same.sh GAME_BINARY SOURCE_DIR
set -u
BIN="$1"; SRC="$2"
source "$SRC/tests/e2e/lib/png_check.bash"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT; cd "$dir"
export SDL_AUDIODRIVER=dummy
SCENE=heat SECONDS_=5  # one log line at frame 300; Mesa renders ~0.5 s a frame
fail=0
mkdir gl nogl
(cd gl && SDL_VIDEODRIVER=offscreen "$BIN" --soak $SCENE $SECONDS_) || { echo "rendered soak: exit status $?"; fail=1; }
# A video driver that does not exist: any attempt to open a window would fail the run.
(cd nogl && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver GROMBY_HEADLESS=1 \
  "$BIN" --soak $SCENE $SECONDS_) || { echo "GL-free soak: exit status $?"; fail=1; }
for d in gl nogl; do
  [ -s $d/bot_log.txt ] || { echo "$d: no log"; fail=1; }
done
if [ $fail = 0 ]; then
  sed -E 's/ fps=-?[0-9]+//' gl/bot_log.txt > a.txt
  sed -E 's/ fps=-?[0-9]+//' nogl/bot_log.txt > b.txt
  [ "$(wc -l < a.txt)" = $((SECONDS_ / 5)) ] || { echo "want $((SECONDS_ / 5)) lines:"; cat a.txt; fail=1; }
  if ! cmp -s a.txt b.txt; then
    n=$(diff <(cat -n a.txt) <(cat -n b.txt) | grep -m1 -E '^[<>]' | awk '{print $2}')
    echo "logs differ from line $n:"
    echo "  rendered: $(sed -n "${n}p" a.txt)"
    echo "  GL-free:  $(sed -n "${n}p" b.txt)"
    fail=1
  fi
fi

# Screenshots need pixels: the variable is ignored and the shot is written.
SDL_VIDEODRIVER=offscreen GROMBY_HEADLESS=1 "$BIN" --shot title hs 1 || { echo "shot: exit status $?"; fail=1; }
png_is_rgb_1080p hs_1.png || fail=1
exit $fail
