#!/bin/bash
# Scripted runs fail honestly: unusable values stop before anything runs (status 2), a run that
# could not write its screenshot or log ends with status 1, a signal ends a rendered soak with
# 128 + the signal after its log, and --audio gives the same log with or without a device.
# Usage: scripted_exit.sh GAME_BINARY SOURCE_DIR
set -u
BIN=$(realpath "$1")
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT; cd "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fail=0
bad() { echo "$*"; fail=1; }

# Missing and unusable values: one line naming the option and the value, status 2, no game
# started (a missing value used to start an interactive game; misx, claim 1; mis42, nothing).
while IFS='|' read -r want args; do
  mkdir run && cd run
  out=$(timeout 60 "$BIN" $args 2>&1 </dev/null); rc=$?
  [ "$rc" = 2 ] || bad "$args: exit status $rc, want 2"
  [ "$(printf '%s\n' "$out" | grep -c .)" = 1 ] || bad "$args: want one line, got: $out"
  printf '%s\n' "$out" | grep -qF -- "$want" || bad "$args: the message does not name '$want': $out"
  [ -z "$(ls -A)" ] || bad "$args: files were written: $(ls -A)"
  cd .. && rm -rf run
done <<'CASES'
-5|--soak x -5
nan|--soak x nan
inf|--soak x inf
1.5|--soak x 1.5
0x10|--soak x 0x10
1,a|--shot title p 1,a
64|--shot title p 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65
'0'|--shot title p 0,2
--shot needs SCENE PREFIX|--shot title P
--soak needs SCENE SECONDS|--soak heat
'misx' names no claim|--soak misx 5
'mis42' names no claim|--soak mis42 5
'mis42' names no claim|--shot mis42 p 1
--seed needs a number|--soak x 5 --seed
'0' is not a seed|--soak x 5 --seed 0
'4294967296' is not a seed|--soak x 5 --seed 4294967296
'-1' is not a seed|--soak x 5 --seed -1
'0' is not a whole number of seconds|--soak x 0
--data needs DIR|--data
--data needs DIR|--soak x 5 --data
--record needs FILE|--record
--replay needs FILE|--replay --verify
--reseal needs FILE|--replay r.rpl --reseal
CASES

# A screenshot that cannot be written: a missing folder, a full disk (a file-size limit), and
# for a non-root user a read-only folder.
out=$("$BIN" --shot title nodir/x 1 2>&1); rc=$?
[ "$rc" = 1 ] || bad "missing folder: exit status $rc, want 1"
printf '%s\n' "$out" | grep -q 'nodir/x_1.png' || bad "missing folder: no clear line: $out"
# (The output goes through a pipe: the limit would stop the messages in a file too.)
limited() { bash -c 'ulimit -f 0; "$@" 2>&1; echo "status=$?"' limited "$@" | cat; }
out=$(limited "$BIN" --shot title full 1)
printf '%s\n' "$out" | grep -qx 'status=1' || bad "full disk: want exit status 1: $out"
[ -e full_1.png ] && bad "full disk: a cut screenshot was left"
[ "$(printf '%s\n' "$out" | grep -c 'full_1.png')" = 1 ] && [ "$(printf '%s\n' "$out" | grep -ci 'png')" = 1 ] ||
  bad "full disk: want one line naming the screenshot: $out"
# A link planted at the screenshot's name is not written through, and a FIFO there (or at the
# soak log) is refused at once instead of waiting for a reader.
echo victim > victim && ln -s victim planted_1.png
out=$(timeout 60 "$BIN" --shot title planted 1 2>&1); rc=$?
[ "$rc" = 1 ] || bad "linked screenshot: exit status $rc, want 1"
[ "$(cat victim)" = victim ] || bad "the screenshot was written through a planted link"
[ -L planted_1.png ] || bad "the planted link was removed"
printf '%s\n' "$out" | grep -q 'planted_1.png: a link' || bad "linked screenshot: no clear line: $out"
mkfifo fifo_1.png
out=$(timeout 60 "$BIN" --shot title fifo 1 2>&1); rc=$?
[ "$rc" = 1 ] || bad "FIFO screenshot: exit status $rc, want 1"
printf '%s\n' "$out" | grep -q 'fifo_1.png: not a regular file' || bad "FIFO screenshot: no clear line: $out"
mkdir log_fifo && (cd log_fifo && mkfifo bot_log.txt && GROMBY_HEADLESS=1 timeout 60 "$BIN" --soak x 5 2>/dev/null); rc=$?
[ "$rc" = 1 ] || bad "log is a FIFO: exit status $rc, want 1"
if [ "$(id -u)" != 0 ]; then
  mkdir ro && chmod 500 ro
  "$BIN" --shot title ro/x 1 2>/dev/null; rc=$?
  [ "$rc" = 1 ] || bad "read-only folder: exit status $rc, want 1"
fi

# A soak whose log cannot be written: a folder in its place, a planted link, a full disk.
mkdir log_dir && (cd log_dir && mkdir bot_log.txt && GROMBY_HEADLESS=1 "$BIN" --soak x 5 2>/dev/null); rc=$?
[ "$rc" = 1 ] || bad "log is a folder: exit status $rc, want 1"
mkdir log_link && (cd log_link && echo victim > victim && ln -s victim bot_log.txt && GROMBY_HEADLESS=1 "$BIN" --soak x 5 2>/dev/null); rc=$?
[ "$rc" = 1 ] || bad "log is a planted link: exit status $rc, want 1"
[ "$(cat log_link/victim)" = victim ] || bad "the log was written through a planted link"
mkdir log_full && out=$(cd log_full && GROMBY_HEADLESS=1 limited "$BIN" --soak x 5)
printf '%s\n' "$out" | grep -qx 'status=1' || bad "full disk under the log: want exit status 1: $out"

# A rendered soak ended by SIGTERM: its log is written, and the status says it did not finish.
mkdir sig && cd sig
"$BIN" --soak x 600 2>/dev/null & pid=$!
for _ in $(seq 1 600); do [ -e bot_log.txt ] && break; sleep 0.1; done
sleep 1
kill -TERM "$pid"; wait "$pid"; rc=$?
[ "$rc" = 143 ] || bad "soak ended by SIGTERM: exit status $rc, want 143"
[ -e bot_log.txt ] || bad "soak ended by SIGTERM: no log"
cd ..

# --audio: the same log whether or not an audio device opens.
mkdir dev nodev
(cd dev && GROMBY_HEADLESS=1 "$BIN" --soak boss 10 --audio) || bad "--audio with a device: exit status $?"
(cd nodev && SDL_AUDIODRIVER=no-such-driver GROMBY_HEADLESS=1 "$BIN" --soak boss 10 --audio) || bad "--audio without a device: exit status $?"
if ! cmp -s <(sed -E 's/ fps=-?[0-9]+//' dev/bot_log.txt) <(sed -E 's/ fps=-?[0-9]+//' nodev/bot_log.txt); then
  bad "--audio logs differ with and without a device:"; diff dev/bot_log.txt nodev/bot_log.txt
fi
[ -s dev/bot_log.txt ] || bad "--audio: empty log"
exit $fail
