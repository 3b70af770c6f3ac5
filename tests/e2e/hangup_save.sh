#!/bin/bash
# Closing the terminal (SIGHUP) ends a game the way SIGTERM does: the save is written at
# shutdown and the exit status is 128 + 1. Needs an X server (Xvfb): the game refuses to start
# without a display outside scripted runs.
# Usage: hangup_save.sh GAME_BINARY SOURCE_DIR
set -u
BIN=$(realpath "$1")
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
dir=$(mktemp -d)
xpid=""; gpid=""
trap '[ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir"
exec 3>display
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >xvfb.log 2>&1 & xpid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s display ] && break; sleep 0.1; done
[ -s display ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
# A hand-edited save: the game rewrites it in its own form at shutdown, so the new form shows
# the shutdown save ran and kept the career.
printf '3,3,3,3,3,3,3,3,3,3,0,0,0,0,0,0\n5000000000\n' > gromby_save.txt
HOME="$dir" XDG_DATA_HOME="$dir/xdg" DISPLAY=":$(cat display)" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BIN" --data "$dir" >game.log 2>&1 </dev/null & gpid=$!
sleep 4  # start-up and the first frames of the title
kill -HUP "$gpid"
for _ in $(seq 1 300); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$gpid" 2>/dev/null; then echo "the game is still running 30 s after SIGHUP"; exit 1; fi
wait "$gpid"; rc=$?; gpid=""
fail=0
[ "$rc" = 129 ] || { echo "exit status $rc, want 129"; cat game.log; fail=1; }
want=$(printf '3 3 3 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000000000')
[ "$(cat gromby_save.txt)" = "$want" ] || { echo "save not written at shutdown: $(cat gromby_save.txt)"; fail=1; }
exit $fail
