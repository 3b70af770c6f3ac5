#!/bin/bash
# Serves the browser version's folder (scripts/build_web.sh's, default build-web/site/) on this
# machine only, at http://127.0.0.1:PORT/ (default 8033), until Ctrl+C.
# Usage: scripts/serve_web.sh [SITE_FOLDER] [PORT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$root/build-web/site}
port=${2:-8033}
[ -f "$site/index.html" ] || { echo "no site in $site: run scripts/build_web.sh first" >&2; exit 1; }
echo "GROMBY at http://127.0.0.1:$port/ (Ctrl+C stops it)"
# Python's server gives .wasm its type (application/wasm), which browsers need to compile while
# the file downloads.
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
