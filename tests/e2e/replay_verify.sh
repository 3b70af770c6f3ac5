#!/bin/bash
# The recorded replays in tests/data/replays verify (exit 0, naming the checksums compared); a
# cut or damaged file, a FIFO and one from another rules revision are refused (exit 2, with the
# reason); a one-bit change in a dt is found (exit 3, "replay diverged at second N (frame F)"); a
# verification stopped by SIGTERM never says it matched (exit 143).
# Usage: replay_verify.sh GAME_BINARY SOURCE_DIR
set -u
BIN=$(realpath "$1"); SRC=$(realpath "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail=0
expect() {  # expect STATUS PATTERN FILE
  out=$(timeout 600 "$BIN" --replay "$3" --verify 2>&1); rc=$?
  if [ "$rc" != "$1" ] || ! grep -q -- "$2" <<<"$out"; then
    echo "$(basename "$3"): status $rc, want $1 with '$2'; it said: $out"; fail=1
  fi
}
n=0
for f in "$SRC"/tests/data/replays/*.rpl; do
  expect 0 "replay verified: [0-9]* frames, [1-9][0-9]* checksums compared, every one matched" "$f"; n=$((n + 1))
done
[ $n -ge 4 ] || { echo "only $n replays in tests/data/replays"; fail=1; }
# The free-roam rampage: its hero is on the move a few seconds in, where the dt bit is flipped.
first="$SRC/tests/data/replays/roam_chaos.rpl"
head -c 150 "$first" >cut.rpl
expect 2 "not a readable replay: the file is damaged" cut.rpl
mkfifo fifo.rpl
expect 2 "not a regular file" fifo.rpl
python3 - "$first" <<'PY'
import struct, sys, zlib
data = bytearray(open(sys.argv[1], 'rb').read())
def sealed(b):  # the last four bytes: the CRC-32 of every byte before them
    b = bytearray(b); struct.pack_into('<I', b, len(b) - 4, zlib.crc32(bytes(b[:-4]))); return b
# One byte changed and the checksum left alone: damaged.
bad = bytearray(data); bad[len(bad) // 2] ^= 0x20
open('damaged.rpl', 'wb').write(bad)
# Another rules revision (bytes 12..15).
other = bytearray(data); struct.pack_into('<I', other, 12, struct.unpack_from('<I', data, 12)[0] + 1)
open('rules.rpl', 'wb').write(sealed(other))
# One bit (bit 12) of a dt a few seconds in, while the hero moves; the first attempt's frames
# are packed at byte 149: per frame a flag byte, then the dt when bit 0 of the flags says so.
raw_n, packed_n = struct.unpack_from('<II', data, 141)
raw = bytearray(zlib.decompress(bytes(data[149:149 + packed_n])))
p = k = 0
while p < len(raw):
    fl = raw[p]
    if fl & 1 and k >= 200:
        raw[p + 2] ^= 0x10
        break
    p += 1 + (4 if fl & 1 else 0) + (10 if fl & 2 else 0) + (8 if fl & 4 else 0)
    p += (1 + raw[p]) if fl & 16 else 0
    p += 4 if fl & 64 else 0
    k += 1
packed = zlib.compress(bytes(raw), 9)
out = data[:141] + struct.pack('<II', raw_n, len(packed)) + packed + data[149 + packed_n:]
open('dt.rpl', 'wb').write(sealed(out))
# The same attempt twenty times over: long enough to be stopped on the way.
segs = struct.unpack_from('<I', data, 32)[0]
body = data[36:-4]
long_ = bytearray(data[:36]) + body * 20 + b'\0\0\0\0'
struct.pack_into('<I', long_, 32, segs * 20)
open('long.rpl', 'wb').write(sealed(long_))
PY
expect 2 "the file is damaged" damaged.rpl
expect 2 "rules revision" rules.rpl
expect 3 "replay diverged at second [0-9]* (frame [0-9]*)" dt.rpl
"$BIN" --replay long.rpl --verify >long.out 2>&1 & pid=$!
sleep 2; kill -TERM $pid; wait $pid; rc=$?
if [ "$rc" != 143 ] || grep -q "matched" long.out; then
  echo "a verification stopped by SIGTERM: status $rc, it said: $(cat long.out)"; fail=1
fi
exit $fail
