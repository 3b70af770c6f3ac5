#!/usr/bin/env python3
"""Compares the pixels of two PNG pictures (their encodings may differ).

Usage: png_same.py A.png B.png -> exit 0 when every pixel is equal; else prints how many differ,
the first one, and the largest difference per channel, and exits 1.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import decode  # noqa: E402


def main(a, b):
    wa, ha, ra = decode(a)
    wb, hb, rb = decode(b)
    if (wa, ha) != (wb, hb):
        print(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
        return 1
    differ, first, worst = 0, None, 0
    for y in range(ha):
        if ra[y] == rb[y]:
            continue
        for x in range(wa):
            pa, pb = ra[y][3 * x:3 * x + 3], rb[y][3 * x:3 * x + 3]
            if pa != pb:
                differ += 1
                first = first or (x, y)
                worst = max([worst] + [abs(i - j) for i, j in zip(pa, pb)])
    if differ:
        print(f"{differ} pixels differ; first at {first}; largest channel difference {worst}")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
