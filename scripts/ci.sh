#!/bin/bash
# The test and CI stages, run in the order of the table STAGE_TABLE below; each prints its time
# and its budget.
# Usage: ci.sh [STAGE]...   (no argument: every stage of the table, in order)
#        ci.sh --stages     (prints the table)
# Environment: SOAK_SECONDS (each determinism soak, default 10), SAN_SECONDS (each sanitizer soak,
# default 5: the first log line is written at frame 300), SHUFFLE_SEEDS (default "1 2 3 4 5").
# To add a stage: write a function stage_NAME (or a script scripts/ci_NAME.sh, run when no such
# function exists), give it a row in STAGE_TABLE, and a row in the README's table of stages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
out=$root/build-ci

# Every stage, in the order they run: its name, the seconds it may take on a busy two-core
# machine with a cold compiler cache, and what it does (indented lines go on describing it).
# Each compiler's build is made once, by its stage, and shared by the stages after it.
STAGE_TABLE='
gcc           600  the GCC build (build/): game, unit tests, benchmarks
autopilot     240  the autopilot plays every claim headless under three seeds; each must be paid
                   with a star (scripts/ci_autopilot.sh, two runs at a time)
test          300  every ctest of the GCC build: unit tests, headless game runs, script checks
shuffle       240  each GCC unit-test binary with --gtest_shuffle under the seeds 1..5, one run per
                   core (printed, so a failure can be repeated with --gtest_shuffle
                   --gtest_random_seed=N)
mutants       180  the short list of planted faults (tests/mutants/ci_short.tsv) in a copy of the tree
                   (build-mutants/): each must be caught by the unit tests (scripts/ci_mutants.sh)
clang         360  a Clang build (build-clang/) and its unit tests
determinism    60  soaks of the same scenes from the GCC build twice and the Clang build give the
                   same log apart from fps (the first differing line is named)
sanitize      600  the sanitizer build (build-san/: Clang, ASan with leak detection + UBSan, with
                   libFuzzer coverage so that the fuzz stage uses it too), its unit tests and a
                   short headless soak of every scripted scene, with zero reports
replays       120  the recorded replays (tests/data/replays) verified by the GCC, Clang and
                   sanitizer builds: every checksum must match (scripts/ci_replays.sh)
fuzz          300  the fuzz targets of the sanitizer build (libFuzzer + ASan + UBSan), FUZZ_SECONDS
                   each (default 60), two at a time; any report fails (scripts/ci_fuzz.sh)
package        60  the .deb made from the GCC build and its checks (scripts/ci_package.sh)
windows       540  the Windows build cross-compiled with mingw-w64 and its release zip, run under
                   Wine: unit tests, soaks against the GCC build logs, replays verified, the title
                   shot pixel for pixel (scripts/ci_windows.sh; SDL2 for Windows is built once per
                   machine and cached: a cold build adds about two minutes)
web           480  the browser version (emscripten, build-web/): its GL-free program under node gives
                   the same logs as the determinism soaks and verifies the kept replays; the page in
                   headless Chromium matches the desktop title, soak log, input and kept files
                   (scripts/ci_web.sh)
'
STAGES=()
declare -A BUDGET=()
while read -r name secs _; do
  [ -n "$name" ] || continue
  STAGES+=("$name")
  BUDGET[$name]=$secs
done < <(printf '%s\n' "$STAGE_TABLE" | grep -v '^ ')
if [ "${1:-}" = --stages ]; then printf '%s' "${STAGE_TABLE#?}"; exit 0; fi
mkdir -p "$out"

# ccache, when present, for every build. The base dir is the folder above the checkout and the
# working directory is left out of the hash, so a fresh clone in another folder hits the cache.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# Scenes whose logs must agree across compilers and runs: heat and boss, and claims in which
# claim events change the logged money, health and `won`: a paid and a denied result, and THE
# ADJUSTER's claim long enough for its first step to complete and the boss to arrive and attack.
# NAME:SECONDS overrides SOAK_SECONDS for one scene.
SAME_SCENES="heat boss mis0 clear fail mis9:25"
# ctest names that are not unit tests (the unit tests of the other builds leave them out).
NOT_UNIT='^(e2e_|draw_order|compare_logs|maths_calls)'

note() { echo "=== $* ($(date -u +%H:%M:%S))"; }

stage_gcc() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build build -j"$jobs"
}

stage_test() {
  [ -x build/gromby ] || { echo "need the GCC build in build/ (stage gcc)"; return 1; }
  # A small file system the save tests fill to the last byte (a full disk); only root may mount one.
  local full status=0
  full=$(mktemp -d)
  if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
    export GROMBY_FULL_DISK=$full
  else
    echo "  no small file system could be mounted: the full-disk test is skipped"
  fi
  (cd build && ctest --output-on-failure -j"$jobs") || status=$?
  unset GROMBY_FULL_DISK
  umount "$full" 2>/dev/null
  rmdir "$full"
  return $status
}

stage_shuffle() {
  local seeds=${SHUFFLE_SEEDS:-1 2 3 4 5} s t bins=()
  for t in build/test_*; do if [ -x "$t" ] && [ -f "$t" ]; then bins+=("$(basename "$t")"); fi; done
  [ ${#bins[@]} -gt 0 ] || { echo "need the GCC unit tests in build/ (stage gcc)"; return 1; }
  echo "  ${#bins[@]} binaries under the seeds $seeds"
  # Every binary under every seed, one run per core; each failure names its binary and seed.
  for s in $seeds; do
    for t in "${bins[@]}"; do echo "$t $s"; done
  done | xargs -P "$jobs" -L 1 sh -c '
    log="$0/shuffle.$1.$2.txt"
    (cd build && SDL_AUDIODRIVER=dummy "./$1" --gtest_shuffle --gtest_random_seed="$2" --gtest_brief=1 \
      >"$log" 2>&1) && exit 0
    echo "  $1 FAILED with --gtest_shuffle --gtest_random_seed=$2:"
    grep -E "^\[  FAILED  \]" "$log" | sort -u | head -20
    exit 1' "$out"
}

stage_clang() {
  cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DGROMBY_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build build-clang -j"$jobs" || return 1
  note "Clang unit tests"
  (cd build-clang && ctest --output-on-failure -j"$jobs" -E "$NOT_UNIT")
}

stage_determinism() {
  local secs=${SOAK_SECONDS:-10} fail=0 s
  [ -x build/gromby ] && [ -x build-clang/gromby ] || { echo "need build/gromby and build-clang/gromby"; return 1; }
  for s in $SAME_SCENES; do
    local len=$secs
    [ "${s#*:}" != "$s" ] && { len=${s#*:}; s=${s%%:*}; }
    note "determinism: --soak $s $len"
    scripts/soak.sh build/gromby "$s" "$len" "$out/$s.gcc.log" || fail=1
    scripts/soak.sh build/gromby "$s" "$len" "$out/$s.gcc2.log" || fail=1
    scripts/soak.sh build-clang/gromby "$s" "$len" "$out/$s.clang.log" || fail=1
    python3 scripts/compare_logs.py "$out/$s.gcc.log" "$out/$s.gcc2.log" "gcc run 1" "gcc run 2" || fail=1
    python3 scripts/compare_logs.py "$out/$s.gcc.log" "$out/$s.clang.log" gcc clang || fail=1
    [ $fail = 0 ] && cat "$out/$s.gcc.log"
  done
  return $fail
}

stage_sanitize() {
  local secs=${SAN_SECONDS:-5} fail=0
  scripts/configure_san.sh build-san || return 1
  cmake --build build-san -j"$jobs" || return 1
  note "sanitizer unit tests"
  # Mesa's software rasteriser (its LLVM JIT) frees with free() what it allocated with new: that
  # one check is off. Leaks are checked everywhere; the platform keeps the GL driver loaded in this
  # build so that the blocks Mesa holds to the end stay visible as its own. Leaks inside system
  # libraries are listed in tests/lsan.supp (libdbus's, when a desktop's DISPLAY is set).
  (cd build-san && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:alloc_dealloc_mismatch=0} \
    LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp} ctest --output-on-failure -j"$jobs" -E "$NOT_UNIT") || fail=1
  note "sanitizer soaks: $secs s of each scene, $jobs at a time"
  # Every scripted scene, as the game lists them. One soak per core; each prints its scene and
  # status, failures their report.
  local scenes
  scenes=$(build-san/gromby --list-scenes) && [ -n "$scenes" ] || { echo "build-san/gromby --list-scenes failed"; return 1; }
  printf '%s\n' $scenes | xargs -P "$jobs" -I{} sh -c \
    'if scripts/soak.sh build-san/gromby {} "$1" "$2/san.{}.log" 2>/dev/null; then echo "  {} clean";
     else echo "  {} FAILED"; tail -n 40 "$2/san.{}.log.stderr"; exit 1; fi' sh "$secs" "$out" || fail=1
  return $fail
}

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${STAGES[@]}")
summary=()
total0=$(date +%s)
for st in "${stages[@]}"; do
  if [ "$(type -t "stage_$st")" = function ]; then run=("stage_$st")
  elif [ -x "scripts/ci_$st.sh" ]; then run=("scripts/ci_$st.sh")
  else echo "unknown stage: $st"; exit 2
  fi
  note "stage $st"
  t0=$(date +%s)
  status=0
  "${run[@]}" || status=$?
  secs=$(( $(date +%s) - t0 ))
  budget=${BUDGET[$st]:-}
  verdict="within its budget of ${budget:-?} s"
  [ -n "$budget" ] && [ "$secs" -gt "$budget" ] && verdict="OVER its budget of $budget s"
  line=$(printf '%-12s %5d s  %s' "$st" "$secs" "$verdict")
  summary+=("$line")
  echo "=== stage $st took $secs s, $verdict"
  if [ $status -ne 0 ]; then
    echo "=== stage $st FAILED (status $status)"
    printf '  %s\n' "${summary[@]}"
    exit $status
  fi
done
echo "=== stages passed: ${stages[*]} in $(( $(date +%s) - total0 )) s"
printf '  %s\n' "${summary[@]}"
