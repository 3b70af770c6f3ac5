#!/bin/bash
# Sourced by the e2e tests: checks a PNG's signature and header.
# png_is_rgb_1080p FILE -> 0 when FILE is a 1920x1080 8-bit RGB (no alpha) PNG.
png_is_rgb_1080p() {
  local f="$1"
  [ -s "$f" ] || { echo "missing or empty: $f"; return 1; }
  local sig
  sig=$(od -An -tx1 -N8 "$f" | tr -d ' \n')
  [ "$sig" = "89504e470d0a1a0a" ] || { echo "not a PNG: $f"; return 1; }
  # IHDR: width and height (big-endian) at byte 16, then bit depth and colour type.
  local b
  read -r -a b <<<"$(od -An -tu1 -j16 -N10 "$f")"
  local w=$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))
  local h=$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))
  [ "$w" = 1920 ] && [ "$h" = 1080 ] || { echo "$f is ${w}x${h}, want 1920x1080"; return 1; }
  [ "${b[8]}" = 8 ] && [ "${b[9]}" = 2 ] || { echo "$f: depth ${b[8]} colour type ${b[9]}, want 8-bit RGB (2)"; return 1; }
  return 0
}
