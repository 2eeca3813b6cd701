#!/usr/bin/env bash
# Makes the Debian package from the tree: builds into build/ (as scripts/build.sh)
# and packs what cmake --install puts under /usr with CPack's DEB generator, whose
# dependencies come from the binaries (dpkg-shlibdeps). Then lintian's findings on
# it. Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
cd "$root/build"
rm -f velto_*.deb
log=$(cpack -G DEB 2>&1) || { echo "$log" >&2; exit 1; }
deb=$(ls "$root"/build/velto_*.deb)
echo "== lintian $(basename "$deb")" >&2
{ lintian --display-info --pedantic "$deb" 2>&1 || true; } | grep -v 'running with root privileges' >&2 || true
echo "$deb"
