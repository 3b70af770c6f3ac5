#!/usr/bin/env python3
"""The game's documents name what the game knows: --help, the README's options table and the man
page list the same options, exactly those the command line takes; the man page lists every
scripted scene --list-scenes prints and every environment variable the code reads.

Usage: test_documents_agree.py GAME SOURCE_DIR
"""
import os
import re
import subprocess
import sys

OPTION = r'-[-a-z0-9]+'


def run(game, arg):
    # No display and a video driver that does not exist: these answer before any window.
    env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    env['SDL_VIDEODRIVER'] = 'none-at-all'
    done = subprocess.run([game, arg], env=env, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f'gromby {arg}: exit status {done.returncode}: {done.stderr}')
    return done.stdout


def help_options(text):
    """The first column of --help's option lines: '  --help, -h   print ...'."""
    found = set()
    for line in text.splitlines():
        m = re.match(rf'  ({OPTION}(?:, {OPTION})*)', line)
        if m:
            found.update(o.strip() for o in m.group(1).split(','))
    return found


def readme_options(text):
    """The first cell of each row of the table under '## Command line'."""
    m = re.search(r'^## Command line\n(.*?)^## ', text, re.S | re.M)
    found = set()
    for line in (m.group(1) if m else '').splitlines():
        if line.startswith('| `-'):
            found.update(re.findall(rf'`({OPTION})', line.split('|')[1]))
    return found


def man_section(text, name):
    m = re.search(rf'^\.SH {name}\n(.*?)(?=^\.SH |\Z)', text, re.S | re.M)
    return m.group(1) if m else ''


def man_tags(section):
    """The tag line of each .TP entry, unescaped, without its macro and quoted separators."""
    lines = section.splitlines()
    tags = []
    for i, line in enumerate(lines[:-1]):
        if line.strip() == '.TP':
            tag = lines[i + 1].replace('\\-', '-')
            tag = re.sub(r'^\.[A-Z]+\s*', '', tag)
            tags.append(re.sub(r'"[^"]*"', ' ', tag))
    return tags


def man_options(text):
    found = set()
    for tag in man_tags(man_section(text, 'OPTIONS')):
        found.update(re.findall(rf'(?<![\w-])({OPTION})', tag))
    return found


def parser_options(code):
    """The options the command line's parser compares its arguments with."""
    return set(re.findall(rf'strcmp\(a, "({OPTION})"\)', code))


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, src = sys.argv[1], sys.argv[2]
    man = read(os.path.join(src, 'data', 'gromby.6.in'))
    places = {
        'the parser (src/app/command_line.cpp)': parser_options(read(os.path.join(src, 'src', 'app', 'command_line.cpp'))),
        '--help': help_options(run(game, '--help')),
        "the README's options table": readme_options(read(os.path.join(src, 'README.md'))),
        "the man page's OPTIONS": man_options(man),
    }
    faults = []
    for place, found in places.items():
        if len(found) < 8:
            faults.append(f'{place}: too few options found ({sorted(found)}); has its layout changed?')
    every = set().union(*places.values())
    for option in sorted(every):
        missing = [place for place, found in places.items() if option not in found]
        if missing:
            faults.append(f'{option} is missing from ' + ', '.join(missing))

    # Scenes: the man page lists every one the game has, and no other.
    scenes = set(run(game, '--list-scenes').split())
    listed = set()
    for tag in man_tags(man_section(man, 'SCENES')):
        listed.update(re.findall(r'[a-z][a-z0-9]*', tag))
    if len(scenes) < 10:
        faults.append(f'--list-scenes printed too few scenes: {sorted(scenes)}')
    for s in sorted(scenes - listed):
        faults.append(f'the scene {s} is missing from the man page\'s SCENES')
    for s in sorted(listed - scenes):
        faults.append(f'the man page\'s SCENES lists {s}, which --list-scenes does not print')

    # Environment variables the code reads are in the man page's ENVIRONMENT.
    read_vars = set()
    for root, _, files in os.walk(os.path.join(src, 'src')):
        for name in files:
            if name.endswith(('.cpp', '.h')):
                # Every name in the call: getenv(o.test ? "A" : "B") reads either.
                for args in re.findall(r'getenv\(([^)]*)\)', read(os.path.join(root, name))):
                    read_vars.update(re.findall(r'"([A-Za-z_][A-Za-z0-9_]*)"', args))
    in_man = set()
    for tag in man_tags(man_section(man, 'ENVIRONMENT')):
        in_man.update(re.findall(r'[A-Z_][A-Z0-9_]+', tag))
    if not read_vars:
        faults.append('no getenv call found in src/: has the code changed how it reads the environment?')
    for v in sorted(read_vars - in_man):
        faults.append(f'{v} is read by the game but missing from the man page\'s ENVIRONMENT')

    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
