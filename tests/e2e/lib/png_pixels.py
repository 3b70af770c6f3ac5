#!/usr/bin/env python3
"""Decodes an 8-bit RGB or RGBA PNG and checks that a real picture was drawn into it.

Usage: png_pixels.py FILE -> exit 0 when the image has many distinct colours and its
quarters differ (a blank, single-colour or black frame fails), else prints why and exits 1.
"""
import struct
import sys
import zlib


def decode(path, channels=3):
    """Width, height and rows of bytes, `channels` bytes a pixel (3: RGB, 4: RGBA)."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, w = 8, b'', 0
    while pos + 8 <= len(data):
        n, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
            if depth != 8 or ctype != {3: 2, 4: 6}[channels]:
                raise ValueError('not 8-bit %s' % ('RGB' if channels == 3 else 'RGBA'))
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    n = channels
    stride = w * n
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - n] if x >= n else 0
            b = prev[x]
            c = prev[x - n] if x >= n else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def main():
    w, h, rows = decode(sys.argv[1])
    colours = set()
    quarter_sums = [0, 0, 0, 0]
    for y in range(0, h, 4):
        row = rows[y]
        for x in range(0, w, 4):
            px = row[x * 3:x * 3 + 3]
            colours.add(px)
            quarter_sums[(2 if y >= h // 2 else 0) + (1 if x >= w // 2 else 0)] += sum(px)
    problems = []
    if len(colours) < 64:
        problems.append('only %d distinct colours' % len(colours))
    if max(quarter_sums) == 0:
        problems.append('all black')
    if len(set(quarter_sums)) == 1:
        problems.append('all four quarters alike')
    if problems:
        print('%s: %s' % (sys.argv[1], ', '.join(problems)))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
