#!/bin/bash
# The fuzz stage: builds the fuzz targets (tests/fuzz/fuzz_*.cpp) of the sanitizer build
# (build-san/, scripts/configure_san.sh: Clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; the sanitizer stage has usually built them already), then runs
# each for FUZZ_SECONDS (default 60), FUZZ_PARALLEL at a time (default 2). A crash, leak,
# timeout, excess memory or sanitizer report fails the stage and names the saved input: move it
# into tests/fuzz/crashes/TARGET/ so that every build's ctest fuzz_corpus replays it.
# Usage: ci_fuzz.sh [TARGET]...   (no argument: every target; TARGET is e.g. save)
# Each run starts from tests/fuzz/corpus/TARGET and the kept crashes; what it finds new stays in
# build-san/fuzz/TARGET/corpus (not in the repository).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-60}
par=${FUZZ_PARALLEL:-2}
out=build-san

# The longest input of each target: one byte past what the game reads of that file, so the
# path of a file too long to read whole is fuzzed too. A new target needs its line here.
declare -A MAX_LEN=([save]=65537 [mute]=65537 [settings]=65537 [replay]=65536 [font]=4096)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do t=$(basename "$f" .cpp); targets+=("${t#fuzz_}"); done
fi
for t in "${targets[@]}"; do
  [ -f "tests/fuzz/fuzz_$t.cpp" ] || { echo "fuzz: no target $t (tests/fuzz/fuzz_$t.cpp)"; exit 2; }
  [ -n "${MAX_LEN[$t]:-}" ] || { echo "fuzz: give target $t its MAX_LEN in $0"; exit 2; }
done

scripts/configure_san.sh "$out"
cmake --build "$out" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export SDL_AUDIODRIVER=dummy

# One target's run; its log and exit status stay in build-san/fuzz/TARGET/.
run_one() {
  local t=$1 dir=$out/fuzz/$1 args=()
  rm -rf "$dir/artifacts"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  [ -f "tests/fuzz/$t.dict" ] && args+=("-dict=tests/fuzz/$t.dict")
  local seeds=("tests/fuzz/corpus/$t")
  [ -d "tests/fuzz/crashes/$t" ] && seeds+=("tests/fuzz/crashes/$t")
  local rc=0
  "$out/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len="${MAX_LEN[$t]}" \
    -artifact_prefix="$dir/artifacts/" -print_final_stats=1 "${args[@]}" \
    "$dir/corpus" "${seeds[@]}" >"$dir/log.txt" 2>&1 || rc=$?
  echo "$rc" >"$dir/rc"
}

echo "fuzzing ${targets[*]}: $secs s each, $par at a time"
for t in "${targets[@]}"; do
  run_one "$t" &
  while [ "$(jobs -rp | wc -l)" -ge "$par" ]; do wait -n || true; done
done
wait

fail=0
for t in "${targets[@]}"; do
  dir=$out/fuzz/$t
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  found=$(find "$dir/artifacts" -type f | sort)
  if [ "$rc" = 0 ] && [ -z "$found" ]; then
    echo "  $t clean: $(grep -m1 -oE 'stat::number_of_executed_units: [0-9]+' "$dir/log.txt" | grep -oE '[0-9]+$') runs," \
      "$(grep -E '^#[0-9]+[[:space:]]+DONE' "$dir/log.txt" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' | tail -n1)"
    continue
  fi
  fail=1
  echo "  $t FAILED (libFuzzer status $rc); its report (all of it in $dir/log.txt):"
  awk '/fuzz check failed|runtime error|==[0-9]+==ERROR|ERROR: libFuzzer|ALARM|out-of-memory|-timeout/ {p = 1} p' \
    "$dir/log.txt" | grep -v -E '^#[0-9]+[[:space:]]' | head -n 50 | sed 's/^/    /'
  for f in $found; do
    echo "  input saved as $f"
    echo "    repeat it: build-san/fuzz_$t $f   (or build/run_corpus tests/fuzz $t $f)"
    echo "    keep it as a test once fixed: mkdir -p tests/fuzz/crashes/$t && mv $f tests/fuzz/crashes/$t/ && git add tests/fuzz/crashes/$t"
  done
done
exit $fail
