#!/usr/bin/env python3
"""Plants faults in the game one at a time and tells which ones the unit tests catch.

Usage: mutate.py [--list FILE...] [LIST...] [--only REGEX] [-j N] [--timeout S] [--scratch DIR]
                 [--keep-going]

A list (tests/mutants/MODULE.tsv) has one fault a line, five columns separated by tabs:
  file            path from the top of the tree, e.g. src/hero/beam.cpp
  text            the exact text to replace; it must occur exactly once in the file
  replacement     what is put in its place
  tests           the unit tests that cover it, run first: test binaries, each optionally with a
                  GoogleTest filter (test_hero or test_hero:Beam.*), separated by spaces
  note            one line saying what the mistake is
In text and replacement, \\t, \\n and \\\\ stand for a tab, a newline and a backslash. Lines
starting with # are comments (a fault found to change nothing observable is kept there with
the reason, and is not counted; lines starting '# equivalent' are counted as such in the
table). A fault is named MODULE:N (N-th fault of its list, from 1);
--only takes a regular expression searched in the name and the note.

The tree (git's files plus untracked ones not ignored) is copied into a scratch folder
(default /tmp/mutate-NAME, NAME the tree's folder; kept between runs so builds stay
incremental) and built once. Then, for each fault: if its text does not occur exactly once it is
"stale"; else it is planted, its covering test binaries are rebuilt and run; if they all pass, the
other unit-test binaries are rebuilt and run too. A fault is "killed" when a test fails, crashes
or runs past the timeout (named as such), "survived" when every unit test passes, "broken" when
it does not compile (fix the list: that is not a catch). The file is put back after each fault.
The exit status is 0 only when every fault was killed.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Fault:
    def __init__(self, module, index, path, text, repl, tests, note, where):
        self.module, self.index = module, index
        self.path, self.text, self.repl = path, text, repl
        self.tests, self.note, self.where = tests, note, where

    @property
    def name(self):
        return f'{self.module}:{self.index}'


def unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == '\\' and i + 1 < len(s) and s[i + 1] in 'tn\\':
            out.append({'t': '\t', 'n': '\n', '\\': '\\'}[s[i + 1]])
            i += 2
        else:
            out.append(s[i])
            i += 1
    return ''.join(out)


EQUIVALENT = {}  # module: faults removed from its list as equivalent ('# equivalent' lines)


def read_list(path):
    module = os.path.splitext(os.path.basename(path))[0]
    faults, errors = [], []
    EQUIVALENT.setdefault(module, 0)
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if re.match(r'\s*#\s*equivalent\b', line):
                EQUIVALENT[module] += 1
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            cols = line.split('\t')
            where = f'{path}:{n}'
            if len(cols) != 5 or not all(c.strip() for c in (cols[0], cols[1], cols[3])):
                errors.append(f'{where}: want 5 tab-separated columns (file, text, replacement, '
                              f'tests, note), got {len(cols)}')
                continue
            tests = []
            for t in cols[3].split():
                binary, _, filt = t.partition(':')
                tests.append((binary, filt or '*'))
            faults.append(Fault(module, len(faults) + 1, cols[0].strip(), unescape(cols[1]),
                                unescape(cols[2]), tests, cols[4].strip(), where))
    return faults, errors


def tree_files(src):
    out = subprocess.run(['git', 'ls-files', '-z', '--cached', '--others', '--exclude-standard'],
                         cwd=src, capture_output=True, check=True).stdout
    return [p for p in out.decode().split('\0') if p]


def sync_tree(src, dst):
    """Copies the tree into dst, writing only files whose bytes differ, so make rebuilds only
    what changed since the last run; files gone from the tree are removed."""
    files = tree_files(src)
    wanted = set(files)
    changed = 0
    for rel in files:
        a, b = os.path.join(src, rel), os.path.join(dst, rel)
        if not os.path.isfile(a):
            continue  # deleted in the work tree but not yet in git
        with open(a, 'rb') as f:
            data = f.read()
        try:
            with open(b, 'rb') as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            os.makedirs(os.path.dirname(b), exist_ok=True)
            with open(b, 'wb') as f:
                f.write(data)
            shutil.copymode(a, b)
            changed += 1
    for top in ('src', 'tests', 'cmake', 'scripts', 'data', 'tools', 'bench'):
        for dirpath, _, names in os.walk(os.path.join(dst, top)):
            for nm in names:
                rel = os.path.relpath(os.path.join(dirpath, nm), dst)
                if rel not in wanted:
                    os.remove(os.path.join(dirpath, nm))
                    changed += 1
    return changed


class Tree:
    def __init__(self, dst, jobs, timeout):
        self.dst, self.build = dst, os.path.join(dst, 'build')
        self.jobs, self.timeout = jobs, timeout
        self.env = dict(os.environ, SDL_AUDIODRIVER='dummy', GROMBY_HEADLESS='1')
        # The scratch folder's own paths relative, so its compiles hit the cache of the tree's.
        self.env.setdefault('CCACHE_NOHASHDIR', '1')
        self.env['CCACHE_BASEDIR'] = dst
        self.env.pop('DISPLAY', None)

    def configure(self):
        args = ['cmake', '-S', self.dst, '-B', self.build, '-DCMAKE_BUILD_TYPE=RelWithDebInfo',
                '-DGROMBY_BENCH=OFF']
        if shutil.which('ccache'):
            args += ['-DCMAKE_CXX_COMPILER_LAUNCHER=ccache', '-DCMAKE_C_COMPILER_LAUNCHER=ccache']
        r = subprocess.run(args, env=self.env, capture_output=True, text=True)
        if r.returncode != 0:
            sys.exit(f'configure failed:\n{r.stdout[-3000:]}{r.stderr[-3000:]}')

    def unit_binaries(self):
        r = subprocess.run(['cmake', '--build', self.build, '--target', 'help'], env=self.env,
                           capture_output=True, text=True, check=True)
        return sorted(set(re.findall(r'^\.\.\. (test_[a-z0-9_]+)$', r.stdout, re.M)))

    def make(self, targets):
        r = subprocess.run(['cmake', '--build', self.build, '-j', str(self.jobs), '--target']
                           + sorted(targets), env=self.env, capture_output=True, text=True)
        return r.returncode == 0, r.stdout + r.stderr

    def run(self, binary, filt):
        """'pass', 'fail' or 'timeout', and the seconds the run took."""
        t0 = time.time()
        try:
            r = subprocess.run([os.path.join(self.build, binary), f'--gtest_filter={filt}',
                                '--gtest_brief=1'], cwd=self.build, env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=self.timeout, start_new_session=True)
            return ('pass' if r.returncode == 0 else 'fail'), time.time() - t0
        except subprocess.TimeoutExpired:
            return 'timeout', time.time() - t0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('lists', nargs='*', help='fault lists (tests/mutants/*.tsv)')
    ap.add_argument('--list', nargs='+', default=[], help='fault lists, as the positional ones')
    ap.add_argument('--only', help='regular expression: only the faults whose name or note has it')
    ap.add_argument('-j', type=int, default=2, help='build jobs (default 2)')
    ap.add_argument('--timeout', type=float, default=120,
                    help='seconds a test binary may run before the fault counts as killed by '
                         'timeout (default 120)')
    ap.add_argument('--scratch', help='scratch folder (default /tmp/mutate-NAME)')
    args = ap.parse_args()

    paths = args.lists + args.list
    if not paths:
        ap.error('no fault list given')
    faults, errors = [], []
    for p in paths:
        f, e = read_list(p)
        faults += f
        errors += e
    if errors:
        sys.exit('\n'.join(errors))
    if args.only:
        rx = re.compile(args.only)
        faults = [f for f in faults if rx.search(f.name) or rx.search(f.note)]
    if not faults:
        sys.exit('no fault to plant')

    dst = os.path.abspath(args.scratch or f'/tmp/mutate-{os.path.basename(ROOT)}')
    t_start = time.time()
    os.makedirs(dst, exist_ok=True)
    changed = sync_tree(ROOT, dst)
    tree = Tree(dst, args.j, args.timeout)
    print(f'scratch tree {dst}: {changed} files copied', flush=True)
    tree.configure()
    units = tree.unit_binaries()
    unknown = sorted({b for f in faults for b, _ in f.tests} - set(units))
    if unknown:
        sys.exit(f'unknown test binaries in the lists: {" ".join(unknown)} (have: {" ".join(units)})')
    ok, log = tree.make(units)
    if not ok:
        sys.exit(f'the unchanged tree does not build:\n{log[-4000:]}')
    # Every unit test must pass before anything is planted, else nothing can be told.
    for b in units:
        res, _ = tree.run(b, '*')
        if res != 'pass':
            sys.exit(f'{b} does not pass on the unchanged tree ({res}): fix that first')
    print(f'built and checked in {time.time() - t_start:.0f} s; {len(faults)} faults', flush=True)

    results = []  # (fault, verdict, detail, seconds)
    for fault in faults:
        t0 = time.time()
        path = os.path.join(dst, fault.path)
        try:
            with open(path, 'rb') as f:
                original = f.read()
        except OSError:
            original = None
        text, repl = fault.text.encode(), fault.repl.encode()
        count = original.count(text) if original is not None else 0
        if count != 1:
            detail = 'no such file' if original is None else f'text occurs {count} times'
            results.append((fault, 'stale', detail, 0.0))
            print(f'{fault.name:16} stale     {detail}  ({fault.note})', flush=True)
            continue
        with open(path, 'wb') as f:
            f.write(original.replace(text, repl))
        try:
            verdict, detail = plant(tree, fault, units)
        finally:
            # Written back with a new time: make compiles it again (a cache hit).
            with open(path, 'wb') as f:
                f.write(original)
        secs = time.time() - t0
        results.append((fault, verdict, detail, secs))
        print(f'{fault.name:16} {verdict:9} {detail}  ({fault.note}) {secs:.0f} s', flush=True)

    # Put the last fault's file back into the build so the next run starts clean.
    tree.make(units)
    return report(results, time.time() - t_start)


def plant(tree, fault, units):
    first = sorted({b for b, _ in fault.tests})
    ok, log = tree.make(first)
    if not ok:
        return compile_verdict(log)
    for b, filt in fault.tests:
        res, secs = tree.run(b, filt)
        if res == 'timeout':
            return 'killed', f'{b} ran past {tree.timeout:.0f} s (timeout)'
        if res == 'fail':
            return 'killed', f'by {b}' + ('' if filt == '*' else f':{filt}')
    # The covering tests passed: every unit test, whole.
    ok, log = tree.make(units)
    if not ok:
        return compile_verdict(log)
    for b in units:
        res, secs = tree.run(b, '*')
        if res == 'timeout':
            return 'killed', f'{b} ran past {tree.timeout:.0f} s (timeout)'
        if res == 'fail':
            return 'killed', f'by {b} (not the covering tests)'
    return 'survived', 'every unit test passed'


def compile_verdict(log):
    # gtest_discover_tests lists the cases after linking: a fault that crashes a binary before any
    # test runs fails the build there, and that is a catch.
    if 'Error running test executable' in log:
        return 'killed', 'the test binary crashed when listing its tests'
    err = next((ln for ln in log.splitlines() if 'error' in ln.lower()), 'build failed')
    return 'broken', err.strip()[:160]


def report(results, total):
    modules = []
    for f, *_ in results:
        if f.module not in modules:
            modules.append(f.module)
    print(f'\n{"module":14} {"planted":>7} {"killed":>7} {"survived":>8} {"stale":>5} {"broken":>6} '
          f'{"equivalent":>10}  caught')
    bad = False
    for m in modules:
        rs = [r for r in results if r[0].module == m]
        n = {v: sum(1 for r in rs if r[1] == v) for v in ('killed', 'survived', 'stale', 'broken')}
        counted = len(rs) - n['stale'] - n['broken']
        pct = f'{100 * n["killed"] / counted:.0f} %' if counted else '-'
        print(f'{m:14} {len(rs):7} {n["killed"]:7} {n["survived"]:8} {n["stale"]:5} {n["broken"]:6} '
              f'{EQUIVALENT.get(m, 0):10}  {pct}')
        for f, v, d, _ in rs:
            if v != 'killed':
                bad = True
                print(f'    {v}: {f.name} {f.path} ({f.note}) [{f.where}] {d}')
    print(f'{len(results)} faults in {total:.0f} s')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
