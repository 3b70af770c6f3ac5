#!/bin/bash
# The README's table of CI stages names the stages of scripts/ci.sh's table, in its order, with
# the same budgets (minutes there, seconds here).
# Usage: ci_stages.sh GAME_BINARY SOURCE_DIR   (the game is not used)
set -u
SRC="$2"
from_ci=$(bash "$SRC/scripts/ci.sh" --stages | grep -v '^ ' | awk 'NF { print $1, $2 }') \
  || { echo "ci.sh --stages failed"; exit 1; }
from_readme=$(sed -n '/^| stage | budget | what |/,/^$/p' "$SRC/README.md" | grep '^| `' \
  | sed 's/^| `\([a-z_]*\)` | \([0-9]*\) min |.*/\1 \2/' | awk '{ print $1, $2 * 60 }')
[ "$(printf '%s\n' "$from_ci" | grep -c .)" -ge 5 ] || { echo "too few stages from ci.sh: $from_ci"; exit 1; }
if [ "$from_ci" != "$from_readme" ]; then
  echo "scripts/ci.sh's stages and the README's table differ (name and budget in seconds):"
  diff <(printf '%s\n' "$from_ci") <(printf '%s\n' "$from_readme") | sed 's/^</  ci.sh: /; s/^>/  README:/' | grep -E 'ci.sh|README'
  exit 1
fi
