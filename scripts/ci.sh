#!/bin/bash
# The CI stages that follow the GCC build and test of ./scripts/test.sh (run by it when CI=true):
#   1. a Clang build and its unit tests;
#   2. determinism: soaks of the same scenes from the GCC and the Clang build, and a second run of
#      the GCC build, give the same log apart from fps (the first differing line is named);
#   3. a sanitizer build (ASan with leak detection + UBSan): its unit tests and a short headless
#      soak of every scripted scene, with zero reports.
# Usage: ci.sh [clang|determinism|sanitize|package]...   (no argument: all, in that order; package: scripts/ci_package.sh)
# Expects the GCC build in build/ (./scripts/test.sh makes it). Environment: SOAK_SECONDS (length of
# each determinism soak, default 10), SAN_SECONDS (each sanitizer soak, default 5: the first log
# line is written at frame 300).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(clang determinism sanitize package)
out=$root/build-ci
mkdir -p "$out"
stage() { echo "=== $* ($(date -u +%H:%M:%S))"; }

# Scripted scenes: the tours, the showcase scenes and the claim scenes.
SCENES="tourstatue tourbridge tourstadium tourbase touryard tourpeak tourduck tourmoon tourmap tourgoal
  tourhub tourjob tourtier toursky ssfly heat rage combo tierup collapse beam fly ride forge gear god boss
  mis0 mis1 mis2 mis3 mis4 mis5 mis6 mis7 mis8 mis9 board menu clear fail title"
# Scenes whose logs must agree across compilers and runs: heat and boss, and claims in which
# claim events change the logged money, health and `won`: a paid and a denied result, and THE
# ADJUSTER's claim long enough for its first step to complete and the boss to arrive and attack.
# NAME:SECONDS overrides SOAK_SECONDS for one scene.
SAME_SCENES="heat boss mis0 clear fail mis9:25"

build_clang() {
  stage "Clang build"
  cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DGROMBY_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build build-clang -j"$jobs"
  stage "Clang unit tests"
  (cd build-clang && ctest --output-on-failure -j"$jobs" -E '^(e2e_|draw_order|compare_logs)')
}

determinism() {
  local secs=${SOAK_SECONDS:-10} fail=0 s
  [ -x build/gromby ] && [ -x build-clang/gromby ] || { echo "need build/gromby and build-clang/gromby"; return 1; }
  for s in $SAME_SCENES; do
    local len=$secs
    [ "${s#*:}" != "$s" ] && { len=${s#*:}; s=${s%%:*}; }
    stage "determinism: --soak $s $len"
    scripts/soak.sh build/gromby "$s" "$len" "$out/$s.gcc.log" || fail=1
    scripts/soak.sh build/gromby "$s" "$len" "$out/$s.gcc2.log" || fail=1
    scripts/soak.sh build-clang/gromby "$s" "$len" "$out/$s.clang.log" || fail=1
    python3 scripts/compare_logs.py "$out/$s.gcc.log" "$out/$s.gcc2.log" "gcc run 1" "gcc run 2" || fail=1
    python3 scripts/compare_logs.py "$out/$s.gcc.log" "$out/$s.clang.log" gcc clang || fail=1
    [ $fail = 0 ] && cat "$out/$s.gcc.log"
  done
  return $fail
}

sanitize() {
  local secs=${SAN_SECONDS:-5} fail=0 s
  stage "sanitizer build"
  cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGROMBY_SANITIZE=ON -DGROMBY_BENCH=OFF \
    "${launcher[@]}" >/dev/null
  cmake --build build-san -j"$jobs"
  stage "sanitizer unit tests"
  # Mesa's software rasteriser (its LLVM JIT) frees with free() what it allocated with new, and
  # keeps a few small blocks past unloading; both are inside the driver, not ours. The window tests
  # that draw through it run without leak detection; everything else runs with it.
  (cd build-san && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:alloc_dealloc_mismatch=0} \
    ctest --output-on-failure -j"$jobs" -E '^(e2e_|draw_order|compare_logs|GlWindow\.)')
  (cd build-san && ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0 \
    ctest --output-on-failure -j"$jobs" -R '^GlWindow\.')
  stage "sanitizer soaks: $secs s of each scene, $jobs at a time"
  # One soak per core; each prints its scene and status, failures their report.
  printf '%s\n' $SCENES | xargs -P "$jobs" -I{} sh -c \
    'if scripts/soak.sh build-san/gromby {} "$1" "$2/san.{}.log" 2>/dev/null; then echo "  {} clean";
     else echo "  {} FAILED"; tail -n 40 "$2/san.{}.log.stderr"; exit 1; fi' sh "$secs" "$out" || fail=1
  return $fail
}

for st in "${stages[@]}"; do
  case $st in
    clang) build_clang ;;
    determinism) determinism ;;
    sanitize) sanitize ;;
    package) scripts/ci_package.sh ;;
    *) echo "unknown stage: $st"; exit 2 ;;
  esac
done
stage "CI stages passed: ${stages[*]}"
