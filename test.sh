#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and GUI tests under
# Xvfb through ctest, the command-line tests, then each fuzz target briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
cd "$root/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" --timeout 300
"$root/fuzz/run.sh" "${VELTO_FUZZ_SECONDS:-5}"
