#!/usr/bin/env bash
# Runs ctest (its arguments) for the Windows build under wine, on the display of the
# caller (xvfb-run). Wine's server and its services start here first, apart from
# ctest: started by a test, they would hold that test's output pipe open until
# they end, and the test would time out after passing.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX is not set}"
here=$(cd "$(dirname "$0")" && pwd)
wineserver -p
trap 'timeout 30 wineserver -k >/dev/null 2>&1 || true' EXIT
VELTO_WINE_TIMEOUT=120 "$here/wine-run.sh" wineboot >/dev/null 2>&1 </dev/null || true
ctest "$@"
