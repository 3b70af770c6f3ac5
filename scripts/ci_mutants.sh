#!/bin/bash
# The short list of planted faults (tests/mutants/ci_short.tsv): each must be caught by the unit
# tests. scripts/mutate.py builds its own copy of the tree in build-mutants/ (a cache hit for
# every file the GCC stage compiled), plants one fault at a time and fails the stage on any fault
# that survives, no longer matches its file, or does not compile.
# Usage: scripts/ci_mutants.sh [LIST...]   (default: tests/mutants/ci_short.tsv)
set -uo pipefail
cd "$(dirname "$0")/.."
lists=("$@")
[ ${#lists[@]} -gt 0 ] || lists=(tests/mutants/ci_short.tsv)
if command -v ccache >/dev/null; then
  export CCACHE_NOHASHDIR=1
fi
exec python3 scripts/mutate.py --scratch build-mutants -j "$(nproc)" --timeout 60 "${lists[@]}"
