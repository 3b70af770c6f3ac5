#!/bin/bash
# The autopilot plays every claim headless under three seeds, two runs at a time, and prints
# claim, seed, outcome, stars, time and par time. Fails unless every run is paid with a star.
# Usage: ci_autopilot.sh [GAME] [OUTDIR]   (CLAIMS="0 3" and SEEDS="1 2 3" narrow the runs)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/gromby}")
out=${2:-$root/build-ci/autopilot}
mkdir -p "$out"
claims=${CLAIMS:-"0 1 2 3 4 5 6 7 8 9"}
seeds=${SEEDS:-"987654321 1234567 42"}
# Seconds of play per claim: its time limit and room for slow motion and the result panel.
limits=(150 110 150 200 240 220 240 200 300 360)

run() {  # claim seed
  local dir log
  dir=$(mktemp -d)
  (cd "$dir" && GROMBY_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$game" --soak "mis$1" $((limits[$1] + 60)) --autopilot --seed "$2") >"$out/mis$1_$2.stderr" 2>&1
  cp "$dir/bot_log.txt" "$out/mis$1_$2.log" 2>/dev/null || : >"$out/mis$1_$2.log"
  rm -rf "$dir"
}
export -f run
export game out
export limits_s="${limits[*]}"

jobs=()
for c in $claims; do for s in $seeds; do jobs+=("$c $s"); done; done
printf '%s\n' "${jobs[@]}" | xargs -P 2 -L 1 bash -c 'limits=($limits_s); run "$0" "$1"'

fail=0
printf '%-6s %-10s %-8s %-5s %-7s %-5s\n' claim seed outcome stars time par
for c in $claims; do
  for s in $seeds; do
    line=$(grep '^claim=' "$out/mis${c}_$s.log" | tail -1)
    outcome=$(sed -n 's/.*outcome=\([a-z]*\).*/\1/p' <<<"$line")
    stars=$(sed -n 's/.*stars=\([0-9]*\).*/\1/p' <<<"$line")
    t=$(sed -n 's/.*time=\([0-9.]*\).*/\1/p' <<<"$line")
    par=$(sed -n 's/.*par=\([0-9]*\).*/\1/p' <<<"$line")
    step=$(sed -n 's/.*step=\([0-9/]*\).*/\1/p' <<<"$line")
    printf '%-6s %-10s %-8s %-5s %-7s %-5s %s\n' "mis$c" "$s" "${outcome:-none}" "${stars:-0}" "${t:--}" "${par:--}" \
      "${step:+step $step}"
    [ "$outcome" = paid ] && [ "${stars:-0}" -ge 1 ] || fail=1
  done
done
[ $fail -eq 0 ] || { echo "autopilot: not every claim was paid" >&2; exit 1; }
