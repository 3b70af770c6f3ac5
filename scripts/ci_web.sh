#!/bin/bash
# The browser version: built with Debian's emscripten (scripts/build_web.sh), its GL-free program
# under node gives the desktop's soak logs and verifies every kept replay, and the page in
# Debian's headless Chromium (software WebGL2) reaches the title as the desktop draws it, writes
# the desktop's rendered soak log, moves the hero by keys and mouse sent through the DevTools
# protocol, answers a pad, F11 and the first click's sound, keeps the player's files across page
# loads (failed syncs included), downloads the board's replay and plays a dropped one
# (tests/web/browser_test.js, puppeteer-core from the npm registry, which downloads no browser). Needs build/gromby (the GCC stage's).
# Usage: scripts/ci_web.sh     Environment: SOAK_SECONDS (default 10), GROMBY_WEB_NODE_MODULES
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-ci/web
mkdir -p "$out"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
[ -x build/gromby ] || { echo "need build/gromby (the GCC stage)"; exit 1; }
need=""
command -v emcc >/dev/null || need="$need emscripten"
command -v chromium >/dev/null || need="$need chromium"
command -v node >/dev/null || need="$need nodejs"
command -v npm >/dev/null || need="$need npm"
if [ -n "$need" ]; then
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $need </dev/null || exit 1
fi
secs=${SOAK_SECONDS:-10}
fail=0
t0=$(date +%s)
site=$(scripts/build_web.sh | tail -1)
[ -f "$site/index.html" ] || { echo "the web build gave no site"; exit 1; }
echo "  build: $(( $(date +%s) - t0 )) s; wasm $(stat -c %s build-web/gromby.wasm) B ($(gzip -9c build-web/gromby.wasm | wc -c) B gzipped), js $(stat -c %s build-web/gromby.js) B ($(gzip -9c build-web/gromby.js | wc -c) B gzipped)"

# The GL-free program under node, as a command the desktop's scripts can run.
node_game=$root/build-web/gromby-node/gromby
mkdir -p "$(dirname "$node_game")"
printf '#!/bin/sh\nexec node %q "$@"\n' "$root/build-web/gromby_node.js" >"$node_game"
chmod +x "$node_game"
# The determinism stage's scenes, each log compared with the GCC build's GL-free one.
for s in heat boss mis0 clear fail mis9:25; do
  len=$secs
  [ "${s#*:}" != "$s" ] && { len=${s#*:}; s=${s%%:*}; }
  scripts/soak.sh build/gromby "$s" "$len" "$out/$s.desktop.log" || fail=1
  scripts/soak.sh "$node_game" "$s" "$len" "$out/$s.node.log" || fail=1
  python3 scripts/compare_logs.py "$out/$s.desktop.log" "$out/$s.node.log" desktop node && echo "  node soak $s $len: same log" || fail=1
done
scripts/ci_replays.sh build-web/gromby-node || fail=1

# The page in Chromium. puppeteer-core is kept outside the clone, by the version asked for.
mods=${GROMBY_WEB_NODE_MODULES:-/var/cache/gromby/web-test}
if ! cmp -s tests/web/package.json "$mods/package.json" || [ ! -d "$mods/node_modules/puppeteer-core" ]; then
  mkdir -p "$mods" && cp tests/web/package.json "$mods/" && (cd "$mods" && npm install --no-audit --no-fund -q) || exit 1
fi
# The desktop's title (software GL, as the page's) to hold the page's to. The page's rendered soak
# is held to the desktop's GL-free log above: the ctest e2e_soak_log shows that the desktop's
# rendered and GL-free runs write the same log. The page's soak draws into small targets
# (GROMBY_SOAK_TARGET, default 480x270): its log does not depend on pixels, the frames still go
# through WebGL.
(cd "$out" && rm -f title_3.png && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$root/build/gromby" --shot title title 3 >/dev/null 2>&1) || fail=1
GROMBY_SOAK_TARGET=${GROMBY_SOAK_TARGET:-480x270} NODE_PATH=$mods/node_modules \
  node tests/web/browser_test.js "$site" "$out/title_3.png" "$out/heat.desktop.log" "$out/browser" || fail=1
echo "  web stage: $(( $(date +%s) - t0 )) s"
exit $fail
