#!/bin/bash
# --help and --version answer without any display or video driver, exit 0, and agree with the
# project version; an unknown option is named once. (That --help, the README and the man page
# list the same options is the ctest documents_agree.)
# Usage: help_options.sh GAME_BINARY SOURCE_DIR
set -u
BIN="$1"; SRC="$2"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT; cd "$dir"
fail=0
# A video driver that does not exist: any attempt to open a window would fail the run.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none-at-all SDL_AUDIODRIVER=none-at-all)

help=$("${nodisplay[@]}" "$BIN" --help 2>err.txt) || { echo "--help: exit status $?"; fail=1; }
[ -s err.txt ] && { echo "--help wrote to stderr: $(cat err.txt)"; fail=1; }
printf '%s\n' "$help" | grep -q '^Usage: gromby' || { echo "--help printed: $help"; fail=1; }
version=$("${nodisplay[@]}" "$BIN" --version) || { echo "--version: exit status $?"; fail=1; }
want=$(sed -n 's/^project(gromby VERSION \([0-9.]*\) .*/\1/p' "$SRC/CMakeLists.txt")
[ -n "$want" ] && [ "$version" = "gromby $want" ] || { echo "--version printed '$version', project version '$want'"; fail=1; }
[ -n "$(ls -A)" ] && [ "$(ls -A)" != err.txt ] && { echo "files written: $(ls -A)"; fail=1; }

# --list-scenes: the scripted scenes, one a line, without a display; the scenes the behaviour
# check photographs among them.
scenes=$("${nodisplay[@]}" "$BIN" --list-scenes 2>err.txt) || { echo "--list-scenes: exit status $?"; fail=1; }
[ -s err.txt ] && { echo "--list-scenes wrote to stderr: $(cat err.txt)"; fail=1; }
for s in title board mis0 mis9 options3; do
  printf '%s\n' "$scenes" | grep -qx "$s" || { echo "--list-scenes lacks $s: $scenes"; fail=1; }
done
[ "$(printf '%s\n' "$scenes" | sort | uniq -d)" = "" ] || { echo "--list-scenes repeats a scene"; fail=1; }
rm -f err.txt

# An unknown option does not stop the game (here it stops for want of a display), and is
# named once, with a pointer to --help.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 \
  "$BIN" --bogus --nocomic --bogus >/dev/null 2>err.txt </dev/null
n=$(grep -c -- '--bogus' err.txt)
[ "$n" = 1 ] && grep -- '--bogus' err.txt | grep -q -- '--help' || { echo "unknown option named $n times: $(cat err.txt)"; fail=1; }
grep -q 'no display' err.txt || { echo "the run did not go on to start the game: $(cat err.txt)"; fail=1; }
exit $fail
