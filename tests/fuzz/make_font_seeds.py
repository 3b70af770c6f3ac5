#!/usr/bin/env python3
"""Writes a tiny TrueType font (tests/data/tiny_font.ttf) and the font fuzz target's seeds made
from it: the font whole, cut short at several lengths, and with single bytes changed in the
places a reader trusts (the table directory, the glyph index, the character map, an outline).

The font has five glyphs: .notdef (a box), space (empty), A (a triangle with an off-curve
point), H (two contours) and B (a compound of H and a scaled A), mapped by a format 4 character
map that uses both deltas and its glyph array. Usage: tests/fuzz/make_font_seeds.py (from the
top of the tree)."""
import os
import struct

ON = 1


def simple(contours):
    """A simple glyph from contours of absolute (x, y, on-curve) points."""
    pts = [p for c in contours for p in c]
    ends, n = [], 0
    for c in contours:
        n += len(c)
        ends.append(n - 1)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    flags, xb, yb = [], b"", b""
    px = py = 0
    for x, y, on in pts:
        f = ON if on else 0
        for d, short, same, axis in ((x - px, 2, 16, "x"), (y - py, 4, 32, "y")):
            if d == 0:
                f |= same
                enc = b""
            elif -255 <= d <= 255:
                f |= short | (same if d > 0 else 0)
                enc = bytes([abs(d)])
            else:
                enc = struct.pack(">h", d)
            if axis == "x":
                xb += enc
            else:
                yb += enc
        px, py = x, y
        flags.append(f)
    # Runs of equal flags use the repeat bit.
    fb, i = b"", 0
    while i < len(flags):
        j = i
        while j + 1 < len(flags) and flags[j + 1] == flags[i] and j - i < 255:
            j += 1
        if j > i:
            fb += bytes([flags[i] | 8, j - i])
        else:
            fb += bytes([flags[i]])
        i = j + 1
    head = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    return head + b"".join(struct.pack(">H", e) for e in ends) + struct.pack(">H", 0) + fb + xb + yb


def box(x0, y0, x1, y1):
    return [(x0, y0, 1), (x0, y1, 1), (x1, y1, 1), (x1, y0, 1)]


glyphs = [
    simple([box(50, 0, 450, 700)]),                               # .notdef
    b"",                                                          # space
    simple([[(0, 0, 1), (250, 700, 0), (500, 0, 1)]]),            # A
    simple([box(50, 0, 150, 700), box(350, 0, 450, 700)]),        # H
    # B: H moved by (10, 0) in words, then A moved by (5, 5) in bytes and scaled by 0.75.
    struct.pack(">hhhhh", -1, 0, 0, 460, 705)
    + struct.pack(">HHhh", 0x1 | 0x2 | 0x20, 3, 10, 0)
    + struct.pack(">HHbbH", 0x2 | 0x8, 2, 5, 5, 0x3000),
]
glyphs = [g + b"\0" * (len(g) % 2) for g in glyphs]
loca, at = [], 0
for g in glyphs:
    loca.append(at // 2)
    at += len(g)
loca.append(at // 2)

# Character map: space -> 1 by delta, A..B -> 2, 4 through the glyph array, H -> 3 by delta.
segs = [(32, 32, 1 - 32, 0), (65, 66, 0, 6), (72, 72, 3 - 72, 0), (0xFFFF, 0xFFFF, 1, 0)]
n = len(segs)
sub = struct.pack(">HHHHHHH", 4, 0, 0, 2 * n, 8, 2, 0)
sub += b"".join(struct.pack(">H", s[1]) for s in segs) + b"\0\0"
sub += b"".join(struct.pack(">H", s[0]) for s in segs)
sub += b"".join(struct.pack(">h", s[2]) for s in segs)
sub += b"".join(struct.pack(">H", s[3]) for s in segs)
sub += struct.pack(">HH", 2, 4)
sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub

tables = {
    b"cmap": cmap,
    b"glyf": b"".join(glyphs),
    b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                         0, 0, 500, 705, 0, 8, 2, 0, 0),
    b"hhea": struct.pack(">Ihhh" + "H" + "hhh" + "hhh" + "hhhh" + "hH", 0x10000, 800, -200, 0,
                         520, 0, 0, 500, 1, 0, 0, 0, 0, 0, 0, 0, 3),
    b"hmtx": struct.pack(">HhHhHh", 500, 50, 250, 0, 520, 0) + struct.pack(">hh", 50, 0),
    b"loca": b"".join(struct.pack(">H", v) for v in loca),
    b"maxp": struct.pack(">IH", 0x5000, len(glyphs)),
}


def checksum(b):
    b += b"\0" * (-len(b) % 4)
    return sum(struct.unpack(">%dI" % (len(b) // 4), b)) & 0xFFFFFFFF


tags = sorted(tables)
offset = 12 + 16 * len(tags)
directory, body, where = b"", b"", {}
for t in tags:
    data = tables[t]
    where[t] = offset + len(body)
    directory += t + struct.pack(">III", checksum(data), offset + len(body), len(data))
    body += data + b"\0" * (-len(data) % 4)
font = struct.pack(">IHHHH", 0x10000, len(tags), 64, 2, 16 * len(tags) - 64) + directory + body

os.makedirs("tests/data", exist_ok=True)
with open("tests/data/tiny_font.ttf", "wb") as f:
    f.write(font)

seeds = {"tiny.ttf": font, "empty.ttf": b""}
for cut in (11, 12, 60, where[b"glyf"] + 20, where[b"hmtx"], where[b"loca"] + 4, len(font) // 2,
            len(font) - 1):
    seeds["cut_%d.ttf" % cut] = font[:cut]


def changed(at, value):
    b = bytearray(font)
    b[at] = value
    return bytes(b)


seeds["dir_table_count.ttf"] = changed(5, 0x40)
seeds["dir_offset_past_end.ttf"] = changed(12 + 8, 0x7F)
seeds["loca_past_glyf.ttf"] = changed(where[b"loca"] + 7, 0xFF)
seeds["cmap_segcount.ttf"] = changed(where[b"cmap"] + 12 + 7, 0xFE)
seeds["cmap_range_offset.ttf"] = changed(where[b"cmap"] + 12 + 14 + 2 * 4 + 2 + 2 * 8 + 3, 0xF0)
seeds["contour_count.ttf"] = changed(where[b"glyf"] + len(glyphs[0]) + 1, 0x7F)
seeds["compound_self.ttf"] = changed(where[b"glyf"] + sum(map(len, glyphs[:4])) + 10 + 3, 4)
seeds["metrics_none.ttf"] = changed(where[b"hhea"] + 35, 0)
seeds["head_loc_format.ttf"] = changed(where[b"head"] + 51, 7)
builtin = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"
if os.path.exists(builtin):
    with open(builtin, "rb") as f:
        otf = f.read()
    for cut in (64, 1024):
        seeds["builtin_cut_%d.otf" % cut] = otf[:cut]
for name, data in seeds.items():
    with open(os.path.join("tests/fuzz/corpus/font", name), "wb") as f:
        f.write(data)
