#!/bin/bash
# Borderless and back on an X display without a window manager: nothing resizes the window, so
# the game must draw at the size the window really has and never save the monitor's size as the
# window's (SDL reports the monitor's). F11 goes and comes back by real key events (xdotool).
# Usage: borderless_no_wm.sh GAME_BINARY SOURCE_DIR
set -u
BIN=$(realpath "$1")
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
dir=$(mktemp -d)
xpid=""; gpid=""
trap '[ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT
cd "$dir"
exec 3>display
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >xvfb.log 2>&1 & xpid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s display ] && break; sleep 0.1; done
[ -s display ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=":$(cat display)"
printf 'window_width = 1600\nwindow_height = 900\n' > gromby_settings.txt
HOME="$dir" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BIN" --data "$dir" >game.log 2>&1 </dev/null & gpid=$!
win=""
for _ in $(seq 1 100); do win=$(xdotool search --name '^GROMBY$' 2>/dev/null | head -n1); [ -n "$win" ] && break; sleep 0.2; done
[ -n "$win" ] || { echo "no game window"; cat game.log; exit 1; }
sleep 3  # the first frames of the title
for _ in 1 2; do xdotool key --window "$win" F11; sleep 2; done
kill -TERM "$gpid"
for _ in $(seq 1 300); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
wait "$gpid"; gpid=""
fail=0
grep -qx 'window_width = 1600' gromby_settings.txt && grep -qx 'window_height = 900' gromby_settings.txt ||
  { echo "a size the window never had was saved:"; grep window gromby_settings.txt; fail=1; }
grep -qx 'display_mode = windowed' gromby_settings.txt || { echo "F11 twice should end windowed"; fail=1; }
exit $fail
