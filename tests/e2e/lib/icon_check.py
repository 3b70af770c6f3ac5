#!/usr/bin/env python3
"""Checks the application icons a player's desktop shows.

Usage: icon_check.py KEPT_DIR FRESH_DIR APP_ID
KEPT_DIR is the hicolor folder kept in the repository, FRESH_DIR one the icon tool has just
drawn. Every size must be a round badge (clear corners, opaque middle) and the kept PNGs must be
what the tool draws now (within a little rasteriser noise), so a change to the drawing comes with
its PNGs. The small sizes must still read when shown as small as they are: a solid ink edge at
least two pixels thick all round, and both deep ink and bright colour inside, not a mid-tone blur.
Prints each fault and exits 1, else exits 0.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import decode  # noqa: E402

SIZES = (32, 48, 64, 128, 256)
SMALL = 64       # sizes up to this are shown in panels, docks and title bars
NOISE = 16       # most a channel may differ between the kept and a fresh drawing
INK = 60         # luminance of ink
BRIGHT = 180     # luminance of a bright field or feature


def pixels(path):
    w, h, rows = decode(path, 4)
    return w, h, [[tuple(r[x * 4:x * 4 + 4]) for x in range(w)] for r in rows]


def luma(p):
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]


def faults(n, px):
    out = []
    c = n // 2
    if any(px[y][x][3] != 0 for x, y in ((0, 0), (n - 1, 0), (0, n - 1), (n - 1, n - 1))):
        out.append('corners not clear')
    if px[c][c][3] != 255:
        out.append('middle not opaque')
    if n > SMALL:
        return out
    # Walk in from the edge along 32 rays in quarter-pixel steps: from the first pixel at least
    # half covered, ink must go on for two pixels.
    thin = 0
    for i in range(32):
        a = 2 * math.pi * i / 32
        ink = None
        for s in range(n * 2 - 2, -1, -1):
            x = min(n - 1, int(n / 2 + math.cos(a) * s / 4))
            y = min(n - 1, int(n / 2 + math.sin(a) * s / 4))
            p = px[y][x]
            if ink is None and p[3] >= 128:
                ink = 0
            if ink is not None:
                if luma(p) >= INK:
                    break
                ink += 1
        if not ink or ink < 8:
            thin += 1
    if thin:
        out.append('ink edge under 2 px on %d of 32 rays' % thin)
    opaque = sorted(luma(p) for r in px for p in r if p[3] == 255)
    dark = sum(v < INK for v in opaque) / len(opaque)
    bright = sum(v >= BRIGHT for v in opaque) / len(opaque)
    if dark < 0.15 or bright < 0.15:
        out.append('low contrast: %.0f %% ink, %.0f %% bright' % (100 * dark, 100 * bright))
    return out


def main():
    kept_dir, fresh_dir, app = sys.argv[1:4]
    fail = 0
    for n in SIZES:
        rel = '%dx%d/apps/%s.png' % (n, n, app)
        try:
            kw, kh, kept = pixels(os.path.join(kept_dir, rel))
            fw, fh, fresh = pixels(os.path.join(fresh_dir, rel))
        except (OSError, ValueError) as e:
            print('%s: %s' % (rel, e))
            fail = 1
            continue
        found = []
        if (kw, kh) != (n, n) or (fw, fh) != (n, n):
            found.append('kept %dx%d, drawn %dx%d' % (kw, kh, fw, fh))
        else:
            worst = max(abs(a - b) for rk, rf in zip(kept, fresh) for pk, pf in zip(rk, rf)
                        for a, b in zip(pk, pf))
            if worst > NOISE:
                found.append('kept PNG is not what make_icons draws (a channel differs by %d):'
                             ' run scripts/make_icons.sh' % worst)
            found += faults(n, kept)
        for f in found:
            print('%s: %s' % (rel, f))
        fail |= bool(found)
    return fail


if __name__ == '__main__':
    sys.exit(main())
