#!/usr/bin/env python3
"""Finds random draws whose order C++ leaves to the compiler.

Every draw of the shared generator must happen in a fixed order, or a build with another
compiler plays a different game from the same seed. C++ does not order the arguments of one
call, nor the two operands of `+`, `*`, `<` and the like. So

    V3(Rf(-1, 1), Rf(0, 1), Rf(-1, 1))      two or more draws in the arguments of one call
    Rf(0, 1) * 2 + Rf(0, 1)                  draws in both operands of one operator
    Emit({Rf(..), Rf(..), 0}, v, Rf(..))     two arguments that each draw

are reported, while these are ordered and pass:

    Vector3{Rf(-1, 1), Rf(0, 1), Rf(-1, 1)}  a braced list is evaluated left to right
    float a = Rf(0, 1), b = Rf(0, 1);        separate declarators
    Rf(0, 1) < p && Rf(0, 1) < q             &&, ||, ?:, the comma operator, =, << and >>

A "draw" is a call of any function that advances the generator: the functions that assign
`gSeed`, and every function that calls one of those, found from the code itself, so a new
helper such as `RandDir` is covered without being listed here.

Usage: check_draw_order.py [--list-draws] PATH...   (directories are searched for .cpp/.h)
Prints one line per unordered statement, `file:line: statement`, and exits 1 if there is any.
"""
import os
import re
import sys

SEED = "gSeed"
KEYWORDS = {"if", "while", "for", "switch", "return", "sizeof", "catch", "else", "do", "case",
            "alignof", "decltype", "static_assert", "new", "delete", "throw", "co_return"}
# Operators whose operands C++17 evaluates in a fixed order (or only one of them).
SEQUENCED = {",", "&&", "||", "?", ":", "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=",
             "<<=", ">>=", "<<", ">>"}
# Operators whose two operands may be evaluated in either order.
UNSEQUENCED = {"+", "-", "*", "/", "%", "<", ">", "<=", ">=", "==", "!=", "&", "|", "^"}
PUNCT = ["<<=", ">>=", "->*", "...", "::", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=",
         "&&", "||", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", ".*"]
OPEN = {"(": ")", "[": "]", "{": "}"}
TOKEN = re.compile(r"""
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<pp>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<str>(?:u8|[uUL])?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*")
  | (?P<chr>(?:u8|[uUL])?'(?:\\.|[^'\\\n])+')
  | (?P<num>\.?\d(?:[eEpP][+-]|[\w.']|)*)
  | (?P<id>[A-Za-z_]\w*)
  | (?P<op>""" + "|".join(re.escape(p) for p in PUNCT) + r"""|[^\s\w])
""", re.S | re.M | re.X)


class Tok:
    __slots__ = ("text", "line")

    def __init__(self, text, line):
        self.text, self.line = text, line


class Group:
    """A bracketed group: `kind` is the opening bracket, `items` its tokens and groups."""
    __slots__ = ("kind", "items", "line", "block")

    def __init__(self, kind, line):
        self.kind, self.items, self.line, self.block = kind, [], line, kind == "{"

    text = property(lambda self: self.kind)


def tokenize(src):
    toks, line = [], 1
    for m in TOKEN.finditer(src):
        kind = m.lastgroup if m.lastgroup != "delim" else "str"
        t = m.group(0)
        if kind in ("id", "num", "op"):
            toks.append(Tok(t, line))
        elif kind in ("str", "chr"):
            toks.append(Tok("0", line))  # a literal is a plain operand
        line += t.count("\n")
    return toks


def nest(toks):
    """Turns the token list into a tree of bracket groups; unbalanced closers are dropped."""
    root = Group("{", 1)  # the file is a block
    stack = [root]
    for t in toks:
        if t.text in OPEN:
            g = Group(t.text, t.line)
            stack[-1].items.append(g)
            stack.append(g)
        elif t.text in (")", "]", "}"):
            if len(stack) > 1 and OPEN[stack[-1].kind] == t.text:
                g = stack.pop()
                if g.kind == "{":
                    g.block = is_block(stack[-1], len(stack[-1].items) - 1)
        else:
            stack[-1].items.append(t)
    return root


def is_id(x):
    return isinstance(x, Tok) and (x.text[0].isalpha() or x.text[0] == "_")


BODY_AFTER = {")", ";", "else", "do", "try", "const", "noexcept", "override", "final", "mutable", "namespace"}
TYPE_HEAD = {"class", "struct", "union", "namespace", "enum", "extern"}


def is_block(parent, i):
    """Whether the brace group parent.items[i] holds statements (a body) rather than a braced list."""
    g = parent.items[i]
    if any((isinstance(x, Tok) and x.text == ";") or (isinstance(x, Group) and x.kind == "{" and x.block)
           for x in g.items):
        return True
    if i == 0:
        return parent.kind == "{" and parent.block
    prev = parent.items[i - 1]
    if isinstance(prev, Group):
        return prev.kind == "{" and prev.block
    if prev.text in BODY_AFTER:
        return True
    # `struct Name : Base {` and the like.
    for x in reversed(parent.items[:i]):
        if isinstance(x, Group) and x.kind == "{" and x.block:
            break
        if isinstance(x, Tok):
            if x.text == ";":
                break
            if x.text in TYPE_HEAD:
                return True
    return False


def is_call(items, i):
    prev = items[i - 1] if i > 0 else None
    if prev is None:
        return False
    if isinstance(prev, Group):
        return prev.kind in ("(", "[")  # f(a)(b), a[i](b), lambdas
    if prev.text == ">":
        return True  # template-id: Foo<T>(a, b)
    return is_id(prev) and prev.text not in KEYWORDS


def split(items, seps):
    parts, cur = [], []
    for x in items:
        if isinstance(x, Tok) and x.text in seps:
            parts.append(cur)
            cur = []
        else:
            cur.append(x)
    parts.append(cur)
    return parts


# ------------------------------------------------------------------ which functions draw

def function_bodies(items, out):
    """Collects (name, body) for every `name ( ... ) qualifiers { body }` in the tree."""
    for i, x in enumerate(items):
        if not isinstance(x, Group):
            continue
        if x.kind == "{" and x.block:
            j = i - 1
            while j >= 0 and isinstance(items[j], Tok) and items[j].text in (
                    "const", "noexcept", "override", "final", "mutable"):
                j -= 1
            if j >= 1 and isinstance(items[j], Group) and items[j].kind == "(" and is_id(items[j - 1]) \
                    and items[j - 1].text not in KEYWORDS:
                out.append((items[j - 1].text, x))
        function_bodies(x.items, out)


def calls_and_seed(items, calls):
    writes_seed = False
    for i, x in enumerate(items):
        if isinstance(x, Group):
            writes_seed |= calls_and_seed(x.items, calls)
        elif is_id(x):
            nxt = items[i + 1] if i + 1 < len(items) else None
            if isinstance(nxt, Group) and nxt.kind == "(":
                calls.add(x.text)
            if x.text == SEED and isinstance(nxt, Tok) and nxt.text in SEQUENCED - {",", "&&", "||", "?", ":", "<<", ">>"}:
                writes_seed = True
    return writes_seed


def drawing_functions(trees):
    calls, roots = {}, set()
    for tree in trees:
        bodies = []
        function_bodies(tree.items, bodies)
        for name, body in bodies:
            c = calls.setdefault(name, set())
            if calls_and_seed(body.items, c):
                roots.add(name)
    draws = set(roots)
    changed = True
    while changed:
        changed = False
        for name, c in calls.items():
            if name not in draws and c & draws:
                draws.add(name)
                changed = True
    return draws


# ------------------------------------------------------------------ unordered draws

class Checker:
    def __init__(self, draws):
        self.draws = draws
        self.found = []  # (line, reason)

    def draws_in(self, items):
        for i, x in enumerate(items):
            if isinstance(x, Group):
                if x.kind == "{" and x.block:
                    continue  # a body runs when called, not here
                if self.draws_in(x.items):
                    return True
            elif x.text in self.draws:
                nxt = items[i + 1] if i + 1 < len(items) else None
                if isinstance(nxt, Group) and nxt.kind == "(":
                    return True
        return False

    def block(self, items):
        # Statements end at `;` and after a body (a function, a control block).
        stmt = []
        for x in items:
            if isinstance(x, Tok) and x.text == ";":
                self.statement(stmt)
                stmt = []
            else:
                stmt.append(x)
                if isinstance(x, Group) and x.kind == "{" and x.block:
                    self.statement(stmt)
                    stmt = []
        self.statement(stmt)

    def statement(self, items):
        # Peel control-flow heads: their conditions are full-expressions of their own.
        out, i = [], 0
        while i < len(items):
            x = items[i]
            if isinstance(x, Tok) and x.text in ("if", "while", "for", "switch", "catch") and \
                    i + 1 < len(items) and isinstance(items[i + 1], Group):
                g = items[i + 1]
                if x.text == "for":
                    head = split(g.items, {";"})
                    if len(head) == 1:  # range for: `decl : range`
                        head = split(g.items, {":"})
                    for part in head:
                        self.expr(part)
                else:
                    self.expr(g.items)
                i += 2
                out.append(Tok(";", x.line))  # the rest is a separate statement
                continue
            if isinstance(x, Tok) and x.text in ("else", "do", "return", "case", "default", "try"):
                out.append(Tok(";", x.line))
                i += 1
                continue
            out.append(x)
            i += 1
        for part in split(out, {";"}):
            self.expr(part)

    def expr(self, items):
        """One expression (or a declaration) whose draws must be ordered."""
        for part in split(items, SEQUENCED):
            operands = split(part, UNSEQUENCED)
            if sum(1 for o in operands if self.draws_in(o)) >= 2:
                self.report(part, "operands of one operator")
            self.groups(part)

    def groups(self, items):
        for i, x in enumerate(items):
            if not isinstance(x, Group):
                continue
            if x.kind == "{":
                if x.block:
                    self.block(x.items)
                else:
                    for el in split(x.items, {","}):
                        self.expr(el)
            elif x.kind == "(" and is_call(items, i):
                args = split(x.items, {","})
                if sum(1 for a in args if self.draws_in(a)) >= 2:
                    self.report([items[i - 1], x], "arguments of one call")
                for a in args:
                    self.expr(a)
            else:
                self.expr(x.items)

    def report(self, items, why):
        line = first_line(items)
        if line is not None:
            self.found.append((line, why))


def first_line(items):
    for x in items:
        if isinstance(x, Tok):
            return x.line
        if isinstance(x, Group):
            return x.line
    return None


def sources(paths):
    for p in paths:
        if os.path.isdir(p):
            for d, _, files in sorted(os.walk(p)):
                for f in sorted(files):
                    if f.endswith((".cpp", ".h", ".hpp", ".cc")):
                        yield os.path.join(d, f)
        else:
            yield p


def check(files):
    """Returns the draw functions and, per file, the sorted lines with unordered draws."""
    trees = {}
    for f in files:
        with open(f, encoding="utf-8", errors="replace") as fh:
            trees[f] = nest(tokenize(fh.read()))
    draws = drawing_functions(trees.values())
    result = {}
    for f, tree in trees.items():
        c = Checker(draws)
        c.block(tree.items)
        if c.found:
            result[f] = sorted(set(c.found))
    return draws, result


def main(argv):
    list_draws = "--list-draws" in argv
    paths = [a for a in argv if a != "--list-draws"]
    if not paths:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    files = list(sources(paths))
    draws, result = check(files)
    if list_draws:
        print("drawing functions:", " ".join(sorted(draws)))
    n = 0
    for f, found in result.items():
        with open(f, encoding="utf-8", errors="replace") as fh:
            lines = fh.read().split("\n")
        seen = set()
        for line, why in found:
            if line in seen:
                continue
            seen.add(line)
            n += 1
            print(f"{f}:{line}: {lines[line - 1].strip()}  [draws in the {why} are unordered]")
    if n:
        print(f"{n} statement(s) leave the order of random draws to the compiler: draw into separate "
              "statements or a braced list such as Vector3{Rf(..), Rf(..), Rf(..)}.", file=sys.stderr)
    return 1 if n else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
