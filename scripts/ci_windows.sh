#!/bin/bash
# The Windows build: cross-compiled with mingw-w64, packaged, and run under Wine on a virtual
# display of its own:
#   1. build-win/ and the release zip (scripts/build_windows.sh; SDL2 cached by version)
#   2. the zip unzipped into an empty folder and started there
#   3. every unit-test program (test_*.exe), two at a time, with a full disk to meet (as root)
#   4. the scripted soaks of SAME_SCENES against the Linux build's logs (scripts/compare_logs.py)
#   5. every replay in tests/data/replays verified
#   6. --shot title compared pixel for pixel with the Linux build's
# Needs the Linux GCC build in build/ (stage gcc) for 4 and 6. Logs go to build-ci/windows-*.
# Environment: GROMBY_WINEPREFIX  the Wine prefix (default /var/cache/gromby/wine64; made on first
#              use and kept, as making one takes most of a cold start)
#              GROMBY_SDL2_WIN    see scripts/build_sdl2_win.sh
#              SOAK_SECONDS       each soak (default 10; NAME:SECONDS in SAME_SCENES overrides)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-ci
mkdir -p "$out"
note() { echo "=== $* ($(date -u +%H:%M:%S))"; }
jobs=$(nproc)
SAME_SCENES=${SAME_SCENES:-"heat boss mis0 clear fail mis9:25"}

# Wine and a virtual display for the runs; build_windows.sh installs the cross tools.
"$root/scripts/install_missing.sh" wine wine64 xvfb python3 || exit 1
[ -x build/gromby ] || { echo "need the Linux GCC build in build/ (stage gcc)"; exit 1; }

note "build build-win and the release zip (SDL2 for Windows cached by version)"
built=$(scripts/build_windows.sh) || exit 1
sdl=$(printf '%s\n' "$built" | tail -2 | head -1)
zip=$(printf '%s\n' "$built" | tail -1)
unzipped=$(mktemp -d)
xvfb=""
full=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$full" ] && umount "$full" 2>/dev/null && rmdir "$full"
  rm -rf "$unzipped"
}
trap cleanup EXIT
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$unzipped" || exit 1
ls -R "$unzipped" | sed 's/^/  /' | head -20
echo "  $(basename "$zip"): $(stat -c %s "$zip") bytes"

export WINEPREFIX=${GROMBY_WINEPREFIX:-/var/cache/gromby/wine64} WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko install dialogs: nothing here needs .NET or a browser engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
# SDL2.dll is found on Wine's PATH, without copying it beside each test program.
export WINEPATH="Z:${sdl//\//\\}\\bin"
export SDL_AUDIODRIVER=dummy
mkdir -p "$(dirname "$WINEPREFIX")"
# Wine's windows and GL contexts need an X server: a virtual one of our own. Xvfb writes the
# number it chose to the descriptor given once it is ready.
: >"$out/windows-display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$out/windows-display" >"$out/windows-xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$out/windows-display" ] && break; sleep 0.2; done
[ -s "$out/windows-display" ] || { echo "no virtual display (build-ci/windows-xvfb.log)"; exit 1; }
export DISPLAY=":$(head -1 "$out/windows-display")"
# Wine starts on that display, so its desktop (explorer) has a window driver from the first.
note "Wine start"
s=$(date +%s)
# A server left in this prefix by another run would serve this one with that run's display.
wineserver -k 2>/dev/null
wine cmd /c exit >/dev/null 2>&1
echo "  wine started in $(( $(date +%s) - s )) s (prefix $WINEPREFIX)"

fail=0

note "the unzipped release runs"
v=$(cd "$unzipped"/gromby-* && wine ./gromby.exe --version 2>&1 | tr -d '\r')
echo "  gromby.exe --version: $v"
case "$v" in gromby*) ;; *) echo "  FAILED: no version from the unzipped gromby.exe"; fail=1 ;; esac

# A small file system that the save tests fill to the last byte (a full disk); only root may
# mount one, elsewhere that test says it was skipped.
full=$(mktemp -d)
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
  export GROMBY_FULL_DISK=$full
else
  rmdir "$full"; full=""
  echo "  no small file system could be mounted: the full-disk test is skipped"
fi

note "unit tests under Wine ($jobs at a time)"
ls build-win/test_*.exe >/dev/null 2>&1 || { echo "no test program was built"; exit 1; }
# One test program in a scratch folder of its own (a test may write in the working directory).
# Prints its result; fails on a failed test, a skipped window test or a hang (status 124).
run_windows_test() {
  local t=$1 log=$out/windows-$1.txt d s rc
  d=$(mktemp -d); s=$(date +%s)
  (cd "$d" && timeout -k 10 200 wine "$root/build-win/$t.exe" >"$log" 2>&1); rc=$?
  rm -rf "$d"
  if [ "$rc" -eq 0 ]; then
    # The window and GL tests skip without a window; under Wine here they must all have one.
    if grep -q "^no window:" "$log"; then
      echo "  $t: FAILED: tests that need a window were skipped:"; grep -m3 "^no window:" "$log" | sed "s/^/    /"
      return 1
    fi
    echo "  $t: passed ($(( $(date +%s) - s )) s)"
    return 0
  fi
  [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ] && rc=124
  echo "  $t: $([ "$rc" -eq 124 ] && echo "HUNG" || echo "FAILED") ($(( $(date +%s) - s )) s), build-ci/windows-$t.txt:"
  grep -E "^\[  FAILED  \]|Failure|error" "$log" | head -20 | sed "s/^/    /"
  grep "^\[ RUN      \]" "$log" | tail -1 | sed "s/^/    last started: /"
  return "$rc"
}
# Under Wine a thread made just as another ended has now and then never run; a death test's
# child waiting for it would wait for ever, and googletest waits for the child without a limit
# (the test code no longer makes such threads; the cause is not known). A program that hangs is
# run once more, its first log kept as windows-NAME.hung.txt; a program whose tests fail is never
# run again.
run_windows_test_again() {
  local rc
  run_windows_test "$1"; rc=$?
  [ "$rc" -eq 124 ] || return "$rc"
  mv "$out/windows-$1.txt" "$out/windows-$1.hung.txt"
  pkill -f "$1.exe --gtest_filter=.*--gtest_internal_run_death_test" 2>/dev/null
  echo "  $1: run again after the hang"
  run_windows_test "$1"
}
export -f run_windows_test run_windows_test_again
export root out
for t in build-win/test_*.exe; do basename "$t" .exe; done \
  | xargs -P "$jobs" -I{} bash -c 'run_windows_test_again {}' || fail=1

note "soaks: the Windows build against the Linux build"
for s in $SAME_SCENES; do
  len=${SOAK_SECONDS:-10}
  [ "${s#*:}" != "$s" ] && { len=${s#*:}; s=${s%%:*}; }
  lin=$out/$s.linux-for-windows.log win=$out/$s.windows.log
  scripts/soak.sh build/gromby "$s" "$len" "$lin" || { fail=1; continue; }
  d=$(mktemp -d)
  (cd "$d" && GROMBY_HEADLESS=1 timeout 600 wine "$unzipped"/gromby-*/gromby.exe --soak "$s" "$len" >"$win.stderr" 2>&1)
  st=$?
  if [ -f "$d/bot_log.txt" ]; then tr -d '\r' <"$d/bot_log.txt" >"$win"; else : >"$win"; fi
  rm -rf "$d"
  if [ $st -ne 0 ] || [ ! -s "$win" ]; then echo "  $s: the Windows soak failed (status $st, build-ci/windows soak logs)"; fail=1; continue; fi
  if python3 scripts/compare_logs.py "$lin" "$win" linux windows; then echo "  $s ($len s): same log"; else fail=1; fi
done

note "replays verified by the Windows build"
for f in tests/data/replays/*.rpl; do
  if o=$(wine "$unzipped"/gromby-*/gromby.exe --replay "$(winepath -w "$f" 2>/dev/null)" --verify 2>&1 | tr -d '\r'); then
    echo "  $(basename "$f"): $o"
  else
    echo "  $(basename "$f") FAILED: $o"; fail=1
  fi
done

note "--shot title: Windows against Linux"
d=$(mktemp -d)
(cd "$d" && SDL_VIDEODRIVER=offscreen "$root/build/gromby" --shot title linux 5 >/dev/null 2>&1) || { echo "  the Linux shot failed"; fail=1; }
(cd "$d" && timeout 300 wine "$unzipped"/gromby-*/gromby.exe --shot title windows 5 >"$out/windows-shot.txt" 2>&1) \
  || { echo "  the Windows shot failed: $(tail -3 "$out/windows-shot.txt")"; fail=1; }
if [ -f "$d/linux_5.png" ] && [ -f "$d/windows_5.png" ]; then
  if cmp -s "$d/linux_5.png" "$d/windows_5.png" || python3 tests/e2e/lib/png_same.py "$d/linux_5.png" "$d/windows_5.png"; then
    echo "  title frame 5: identical pixels"
  else
    cp "$d"/*.png "$out/"; echo "  title frame 5 differs (build-ci/linux_5.png, build-ci/windows_5.png)"; fail=1
  fi
fi
rm -rf "$d"
exit $fail
