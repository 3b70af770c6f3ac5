#!/bin/bash
# A game ended from outside keeps the career and settings. Closing the terminal (SIGHUP) ends it
# the way SIGTERM does: the save is written at shutdown and the exit status is 128 + 1. Losing
# the display (the X server ends: a desktop crash, a logout) writes the save and the settings
# and ends with status 1, where Xlib alone would end the process from under the game. Needs an
# X server (Xvfb): the game refuses to start without a display outside scripted runs.
# Usage: ended_from_outside.sh GAME_BINARY SOURCE_DIR
set -u
BIN=$(realpath "$1")
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
dir=$(mktemp -d)
xpid=""; gpid=""
trap '[ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir"
fail=0

# Starts an X server of its own; its display number goes to $disp.
start_x() {
  rm -f display
  exec 3>display
  Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >xvfb.log 2>&1 & xpid=$!
  exec 3>&-
  for _ in $(seq 1 100); do [ -s display ] && break; sleep 0.1; done
  [ -s display ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
  disp=$(cat display)
}

# Starts the game on that display with a hand-edited save in data folder $1: the game rewrites
# it in its own form when it saves, so the new form shows the save ran and kept the career.
start_game() {
  mkdir -p "$1"
  printf '3,3,3,3,3,3,3,3,3,3,0,0,0,0,0,0\n5000000000\n' > "$1/gromby_save.txt"
  HOME="$dir" XDG_DATA_HOME="$dir/xdg" DISPLAY=":$disp" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$BIN" --data "$1" >"$1.log" 2>&1 </dev/null & gpid=$!
  sleep 4  # start-up and the first frames of the title
}

# Waits for the game to end; its status goes to $rc.
wait_game() {
  for _ in $(seq 1 300); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$gpid" 2>/dev/null; then echo "$1: the game is still running after 30 s"; exit 1; fi
  wait "$gpid"; rc=$?; gpid=""
}

want=$(printf '3 3 3 3 3 3 3 3 3 3 0 0 0 0 0 0 \n5000000000')

start_x
start_game hup
kill -HUP "$gpid"
wait_game SIGHUP
[ "$rc" = 129 ] || { echo "SIGHUP: exit status $rc, want 129"; cat hup.log; fail=1; }
[ "$(cat hup/gromby_save.txt)" = "$want" ] || { echo "SIGHUP: save not written at shutdown: $(cat hup/gromby_save.txt)"; fail=1; }

start_game lost
kill -KILL "$xpid"; wait "$xpid" 2>/dev/null; xpid=""
wait_game "display lost"
[ "$rc" = 1 ] || { echo "display lost: exit status $rc, want 1"; cat lost.log; fail=1; }
[ "$(cat lost/gromby_save.txt)" = "$want" ] || { echo "display lost: save not written: $(cat lost/gromby_save.txt)"; fail=1; }
[ -s lost/gromby_settings.txt ] || { echo "display lost: settings not written"; fail=1; }
grep -q "the display was lost" lost.log || { echo "display lost: not said: $(cat lost.log)"; fail=1; }
exit $fail
