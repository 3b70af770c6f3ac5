#!/bin/bash
# Installs what is missing, builds with GCC and runs every test (unit tests and headless game runs):
# the stages gcc and test of scripts/ci.sh. With CI=true it runs every stage of scripts/ci.sh
# instead: also the shuffled unit tests, the Clang build, the cross-compiler determinism check and
# the sanitizer build with its soaks (much longer).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
if [ "${CI:-}" = true ]; then
  exec ./scripts/ci.sh
fi
exec ./scripts/ci.sh gcc test
