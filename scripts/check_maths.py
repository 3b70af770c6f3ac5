#!/usr/bin/env python3
"""Finds calls of the C and C++ libraries' transcendental functions outside the game's own.

Each C library computes sin, exp, pow and the like to its own last bit, so a game that calls
them plays differently on Linux, Windows and in the browser, and a replay made on one does not
verify on another. The game's functions (src/platform/fmath.cpp, declared in platform.h as Sin,
Cos, Atan2, Exp, Pow, ...) use only IEEE arithmetic. This check reports any other call:

    std::sin(a)   sinf(a)   ::cos(a)   exp(x)   __builtin_powf(x, y)   std::tanh(x)

Comments and string literals (shader sources are GLSL, run by the GPU) are skipped. Exact
operations (sqrt, floor, fmod, fabs, round) are IEEE's own and allowed.

Usage: check_maths.py [--allow FILE]... PATH...   (directories are searched for .cpp/.h)
Prints `file:line: call` for each call found and exits 1 if there is any.
"""
import os
import re
import sys

NAMES = ("sin cos tan asin acos atan atan2 sinh cosh tanh asinh acosh atanh exp exp2 expm1 "
         "log log2 log10 log1p logb pow hypot cbrt erf erfc tgamma lgamma sincos").split()
CALL = re.compile(r"(?<![\w.>])((?:std\s*::\s*|::\s*)?(?:__builtin_)?(?:%s)[fl]?)\s*\("
                  % "|".join(sorted(NAMES, key=len, reverse=True)))
# A member or a function of the game's own with such a name (obj.sin(...), p->exp(...)) is not
# a library call; neither is a declaration's name after a type in a class (none today).


def strip(text):
    """The text with comments, string and character literals blanked (newlines kept)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i)); i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j])); i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i + 2)
            delim = text[i + 2:k]
            j = text.find(")" + delim + '"', k)
            j = n if j < 0 else j + len(delim) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j])); i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:j])); i = j
        else:
            out.append(c); i += 1
    return "".join(out)


def calls(text):
    """(line, call) for each library transcendental call in C++ source text."""
    s = strip(text)
    found = []
    for m in CALL.finditer(s):
        found.append((s.count("\n", 0, m.start()) + 1, re.sub(r"\s+", "", m.group(1))))
    return found


def files(paths):
    for p in paths:
        if os.path.isfile(p):
            yield p
            continue
        for d, dirs, names in os.walk(p):
            dirs.sort()
            for f in sorted(names):
                if f.endswith((".cpp", ".h", ".cc", ".hpp")):
                    yield os.path.join(d, f)


def main(argv):
    allow, paths, i = set(), [], 0
    while i < len(argv):
        if argv[i] == "--allow" and i + 1 < len(argv):
            allow.add(os.path.realpath(argv[i + 1])); i += 2
        else:
            paths.append(argv[i]); i += 1
    if not paths:
        print(__doc__.strip().splitlines()[-2]); return 2
    bad = 0
    for f in files(paths):
        if os.path.realpath(f) in allow:
            continue
        with open(f, encoding="utf-8", errors="replace") as fh:
            for line, call in calls(fh.read()):
                print("%s:%d: %s(...) from the C library; use the game's own (platform.h, fmath.cpp)" % (f, line, call))
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
