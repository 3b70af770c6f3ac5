#!/bin/bash
# Records the replays kept in tests/data/replays as a player makes them: the built game under a
# virtual display (Xvfb), driven by real key and mouse events (xdotool). Run it again, in the same
# commit, whenever RULES_REVISION or REPLAY_VERSION is raised.
# Usage: scripts/record_replays.sh GAME_BINARY OUTDIR [SESSION...]
#   sessions: claim1_cleared claim1_denied claim_failed roam_chaos (default: all four)
# The steps are timed in wall-clock seconds while the game's step is capped at 0.04 s, so a slow
# frame rate makes a session shorter in game time: raise ROUNDS on a slow machine (the defaults
# suit about 5 frames a second; on a fast one, where game time keeps up with the clock, SPRINT=4
# ROUNDS=15 take the first claim as planned; REC_TARGET=WxH sets the drawn size, default 320x180). A claim that must end is waited for, however slow the game runs
# (at most CLAIM_WAIT seconds, default 2400). Each recording is checked for the outcome its name
# says (from the replay's own header) and made again, up to TRIES times (default 3), when it missed.
set -u
BIN=$(realpath "$1"); OUT=$(realpath "$2"); shift 2
SESSIONS=${*:-claim1_cleared claim1_denied claim_failed roam_chaos}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 1; }
work=$(mktemp -d)
xpid=""; gpid=""
trap '[ -n "$gpid" ] && kill "$gpid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
# A display of its own (XVFB_DISPLAY, default :97), never one another program may be driving; a
# small screen: the window takes its size, so a software renderer keeps up.
num=${XVFB_DISPLAY:-97}
[ -e "/tmp/.X11-unix/X$num" ] && { echo "display :$num is taken (set XVFB_DISPLAY)"; exit 1; }
Xvfb ":$num" -screen 0 ${REC_SCREEN:-640x360}x24 -nolisten tcp >"$work/xvfb.log" 2>&1 & xpid=$!
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$num" ] && break; sleep 0.1; done
export DISPLAY=":$num"

start() {  # start NAME [SAVE_TEXT]: a fresh data folder, the game recording into OUT/NAME.rpl
  rm -rf "$work/data" "$OUT/$1.rpl"; mkdir -p "$work/data"
  [ -n "${2:-}" ] && printf '%b' "$2" >"$work/data/gromby_save.txt"
  GROMBY_TARGET=${REC_TARGET:-320x180} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BIN" --data "$work/data" --record "$OUT/$1.rpl" \
    >"$work/$1.log" 2>&1 & gpid=$!
  for _ in $(seq 1 100); do w=$(xdotool search --name GROMBY 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.2; done
  sleep 6  # start-up ends (a key pressed before the first frame is lost)
  # No window manager: the keyboard goes where the pointer is.
  xdotool mousemove --window "$w" 100 100; xdotool windowfocus "$w"; sleep 0.5
}
ended() {  # the game has gone; its log
  wait "$gpid"; echo "  the game ended with status $?"; sed 's/^/  /' "$work"/*.log; rm -f "$work"/*.log; gpid=""
}
quit() {  # pause and leave with X, as a player does
  xdotool key Escape; sleep 1; xdotool key x
  ended
}
# Waits for the claim's result and leaves it for the claims board, which ends the recording (its
# file appears). Until then ESC pauses and ESC resumes: a pause or two in the recording, nothing
# else, while the claim runs; on the result, ESC goes to the board.
claim_over() {  # claim_over NAME
  local t=0
  while [ ! -s "$OUT/$1.rpl" ] && [ "$t" -lt "${CLAIM_WAIT:-2400}" ]; do
    xdotool key Escape; sleep 1; xdotool key Escape; sleep 14; t=$((t + 15))
  done
  kill -TERM "$gpid"; ended
}
hold() { xdotool keydown "$@"; }
let_go() { xdotool keyup "$@"; }
turn() { xdotool mousemove_relative -- "$1" "${2:-0}"; }
clap() { xdotool click 3; }
punch() { xdotool click 1; }

claim1_cleared() {
  start claim1_cleared
  xdotool key Return; sleep 1; xdotool key Return; sleep 1.5   # CAREER, then the first claim
  turn -110; sleep 0.3                                          # face the car park
  hold shift w; sleep "${SPRINT:-12}"; let_go shift w
  # Grab and throw cars, clap and punch around the car park, walking (sprinting wrecks so much
  # that the heat's soldiers put the hero in hospital), then sprint through a building.
  for i in $(seq 1 "${ROUNDS:-40}"); do
    xdotool key e; sleep 0.8; punch; sleep 1; clap; sleep 1; turn 140
    hold w; sleep 1.5; let_go w
  done
  for i in $(seq 1 6); do hold shift w; sleep 2.5; let_go shift w; turn 200; done
  claim_over claim1_cleared
}

claim1_denied() {
  # The first claim, never taken to the car park: leaps, punches, claps and grabs where the hero
  # starts, then its clock runs out.
  start claim1_denied
  xdotool key Return; sleep 1; xdotool key Return; sleep 1.5
  turn 400                                                      # away from the car park
  for i in $(seq 1 10); do
    hold space; sleep 1; let_go space; sleep 1; punch; sleep 0.5; clap; sleep 0.5
    xdotool key e; sleep 0.8; punch; sleep 0.5; turn 150
  done
  claim_over claim1_denied
}

claim_failed() {
  # RUSH HOUR (the first claim already paid) left to run out: its clock denies it after 110 s.
  start claim_failed '1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n0\n'
  xdotool key Return; sleep 1; xdotool key Return; sleep 1.5
  for i in $(seq 1 8); do hold space; sleep 1; let_go space; sleep 1; turn 120; punch; sleep 1; done
  claim_over claim_failed
}

roam_chaos() {
  start roam_chaos
  xdotool key Down; sleep 0.5; xdotool key Return; sleep 1.5  # FREE ROAM
  for i in $(seq 1 "${ROUNDS:-40}"); do
    hold shift w; sleep 3; let_go shift w
    clap; sleep 0.8; punch; sleep 0.4; punch; sleep 0.4; punch
    hold space; sleep 0.8; let_go space; sleep 1.5
    turn 250 -10
  done
  quit
}

# What each session must be: where its last attempt started and how it ended (the attempt's
# header: start at byte 36, result at byte 89, both little-endian int32).
want() {
  case $1 in
    claim1_cleared) echo "0 1" ;; claim1_denied) echo "0 -1" ;; claim_failed) echo "1 -1" ;; roam_chaos) echo "-1 0" ;;
  esac
}
outcome() {
  python3 - "$1" <<'PY'
import struct, sys
d = open(sys.argv[1], 'rb').read()
# One attempt per session: the last one is the first here too.
print(*struct.unpack_from('<i', d, 36), *struct.unpack_from('<i', d, 89))
PY
}

fail=0
for s in $SESSIONS; do
  [ -n "$(want "$s")" ] || { echo "no session $s"; exit 2; }
  ok=0
  for try in $(seq 1 "${TRIES:-3}"); do
    echo "recording $s (try $try)"; $s
    if [ ! -s "$OUT/$s.rpl" ]; then echo "  no replay was recorded"; continue; fi
    got=$(outcome "$OUT/$s.rpl")
    if [ "$got" = "$(want "$s")" ]; then ok=1; break; fi
    echo "  it started/ended as \"$got\", not \"$(want "$s")\""
  done
  [ $ok = 1 ] || { echo "could not record $s"; fail=1; rm -f "$OUT/$s.rpl"; }
done
exit $fail
