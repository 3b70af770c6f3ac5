#!/bin/bash
# Headless soak run: 10 seconds of scene "x" writes exactly two status lines in the fixed format,
# and a GL-free run (GROMBY_HEADLESS=1, no window at all) writes the same log apart from fps.
# The rendered run draws every frame through GL into 320x180 targets (GROMBY_SOAK_TARGET): its
# pixels are not judged here, and full 1920x1080 frames through the software rasteriser take
# minutes.
# Usage: soak_log.sh GAME_BINARY SOURCE_DIR
set -u
BIN="$1"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT; cd "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fail=0
GROMBY_SOAK_TARGET=320x180 "$BIN" --soak x 10 || { echo "exit status $?"; fail=1; }
if [ ! -f bot_log.txt ]; then
  echo "no bot_log.txt"; fail=1
else
  cat bot_log.txt
  n=$(wc -l < bot_log.txt)
  [ "$n" = 2 ] || { echo "want 2 lines, got $n"; fail=1; }
  num='-?[0-9]+'
  re="^t=$num fps=$num money=$num heat=$num hp=$num rage=$num pos=$num,$num,$num bld=$num cars=$num foes=$num mitts=$num boots=$num plate=$num cannon=$num boss=$num won=[01]\$"
  bad=$(grep -Evc "$re" bot_log.txt)
  [ "$bad" = 0 ] || { echo "$bad line(s) not in the log format"; fail=1; }
  # t is the simulation clock: 5 s at frame 300 without slow motion or hit-stop is at most 5.
  first_t=$(head -1 bot_log.txt | sed -E 's/^t=([0-9]+) .*/\1/')
  [ "$first_t" -le 5 ] || { echo "first line t=$first_t"; fail=1; }

  # The same soak without GL. A video driver that does not exist makes any window fail.
  mkdir nogl
  (cd nogl && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver GROMBY_HEADLESS=1 \
    "$BIN" --soak x 10) || { echo "GL-free soak: exit status $?"; fail=1; }
  sed -E 's/ fps=-?[0-9]+//' bot_log.txt > gl.txt
  sed -E 's/ fps=-?[0-9]+//' nogl/bot_log.txt > nogl.txt 2>/dev/null
  if ! cmp -s gl.txt nogl.txt; then
    n=$(diff <(cat -n gl.txt) <(cat -n nogl.txt) | grep -m1 -E '^[<>]' | awk '{print $2}')
    echo "GL-free log differs from line ${n:-?}:"
    echo "  rendered: $(sed -n "${n:-1}p" gl.txt)"
    echo "  GL-free:  $(sed -n "${n:-1}p" nogl.txt)"
    fail=1
  fi
fi
exit $fail
