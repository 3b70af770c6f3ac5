#!/bin/bash
# Installs, with apt-get (through sudo when not root), those of the named Debian packages that
# are not installed yet. Everything it prints goes to stderr: callers keep stdout for their
# own results.
# Usage: scripts/install_missing.sh PACKAGE...
set -uo pipefail
missing=""
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -n "$missing" ] || exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -q >&2
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing </dev/null >&2
