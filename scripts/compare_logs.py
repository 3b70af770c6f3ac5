#!/usr/bin/env python3
"""Compares two soak logs (bot_log.txt) field for field, ignoring the fps field.

Usage: compare_logs.py LOG_A LOG_B [LABEL_A LABEL_B]
Exit status 0 when they agree; otherwise 1 and the first differing line of both is printed,
with the fields that differ. A missing or empty log is a mismatch too: a run that wrote nothing
proves nothing.
"""
import re
import sys

FPS = re.compile(r"\bfps=-?\d+\s*")


def load(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [FPS.sub("", line.rstrip("\n")) for line in f]


def differing_fields(a, b):
    fa = dict(x.split("=", 1) for x in a.split() if "=" in x)
    fb = dict(x.split("=", 1) for x in b.split() if "=" in x)
    return [k for k in list(fa) + [k for k in fb if k not in fa] if fa.get(k) != fb.get(k)]


def compare(path_a, path_b, label_a="A", label_b="B"):
    """Returns None when the logs agree, else a message naming the first differing line."""
    try:
        a, b = load(path_a), load(path_b)
    except OSError as e:
        return f"cannot read a log: {e}"
    if not a or not b:
        return f"empty log: {label_a} has {len(a)} line(s), {label_b} has {len(b)}"
    for i in range(max(len(a), len(b))):
        la = a[i] if i < len(a) else "<no line>"
        lb = b[i] if i < len(b) else "<no line>"
        if la != lb:
            fields = differing_fields(la, lb)
            what = f" (fields: {', '.join(fields)})" if fields and i < min(len(a), len(b)) else ""
            return (f"logs differ at line {i + 1}{what}\n"
                    f"  {label_a}: {la}\n  {label_b}: {lb}")
    return None


def main(argv):
    if len(argv) not in (2, 4):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    labels = argv[2:4] if len(argv) == 4 else [argv[0], argv[1]]
    msg = compare(argv[0], argv[1], *labels)
    if msg:
        print(msg)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
