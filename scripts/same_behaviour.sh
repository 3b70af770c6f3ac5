#!/bin/bash
# Checks that two builds of the game play the same: a headless soak of every scripted scene gives
# the same log apart from fps, and screenshots of a few early frames of title, board and mis0 are
# byte for byte the same. Used to show that a refactoring changed no behaviour.
# Usage: same_behaviour.sh GAME_A GAME_B [SECONDS]   (SECONDS per soak, default 10)
# Environment: JOBS (soaks at a time, default 2), SHOT_FRAMES (default 1,3).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
a=$(realpath "$1"); b=$(realpath "$2"); secs=${3:-10}
jobs=${JOBS:-2}
frames=${SHOT_FRAMES:-1,3}
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT
# Every scripted scene, as the game B lists them (A may come from before the game could).
scenes=$("$b" --list-scenes 2>/dev/null)
[ -n "$scenes" ] || { echo "no scene list from $b --list-scenes"; exit 2; }

start=$(date +%s)
fail=0
printf '%s\n' $scenes | xargs -P "$jobs" -I{} sh -c '
  "$1/scripts/soak.sh" "$2" {} "$4" "$5/{}.a.log" 2>/dev/null || { echo "  {}: A failed"; exit 1; }
  "$1/scripts/soak.sh" "$3" {} "$4" "$5/{}.b.log" 2>/dev/null || { echo "  {}: B failed"; exit 1; }
  python3 "$1/scripts/compare_logs.py" "$5/{}.a.log" "$5/{}.b.log" A B >"$5/{}.cmp" || { echo "  {}: logs differ"; cat "$5/{}.cmp"; exit 1; }
' sh "$root" "$a" "$b" "$secs" "$out" || fail=1
n=$(printf '%s\n' $scenes | wc -l)
echo "soaks: $n scenes x $secs s, $( [ $fail = 0 ] && echo same || echo DIFFERENT)"

for s in title board mis0; do
  for side in a b; do
    bin=$a; [ $side = b ] && bin=$b
    mkdir -p "$out/shot.$side"
    (cd "$out/shot.$side" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --shot "$s" "$s" "$frames" \
      >/dev/null 2>&1) || { echo "  shot $s: $side failed"; fail=1; }
  done
  for f in ${frames//,/ }; do
    if ! cmp -s "$out/shot.a/${s}_$f.png" "$out/shot.b/${s}_$f.png"; then
      echo "  shot ${s}_$f.png differs (or is missing)"; fail=1
    fi
  done
done
echo "shots: title, board, mis0 at frames $frames, $( [ $fail = 0 ] && echo same || echo checked)"
echo "took $(( $(date +%s) - start )) s"
[ $fail = 0 ] && echo "SAME BEHAVIOUR" || echo "BEHAVIOUR DIFFERS"
exit $fail
