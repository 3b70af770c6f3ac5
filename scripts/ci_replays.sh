#!/bin/bash
# Every replay kept in tests/data/replays, verified by each build CI made (GCC build/, Clang
# build-clang/, sanitizer build-san/): each must match every checksum. A build that is missing
# fails the stage, so a CI run never passes without having checked all three.
# Usage: scripts/ci_replays.sh [BUILD_DIR...]   (default: build build-clang build-san)
set -uo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build build-clang build-san)
fail=0
for b in "${builds[@]}"; do
  if [ ! -x "$b/gromby" ]; then echo "  $b/gromby is missing"; fail=1; continue; fi
  for f in tests/data/replays/*.rpl; do
    # The sanitizer build runs without a GL context here: leaks are checked in full.
    if out=$(ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$b/gromby" --replay "$f" --verify 2>&1); then
      echo "  $b $(basename "$f"): $out"
    else
      echo "  $b $(basename "$f") FAILED: $out"
      fail=1
    fi
  done
done
exit $fail
