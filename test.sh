#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: each fuzz target briefly
# (clang with AddressSanitizer and UndefinedBehaviorSanitizer), then the unit, GUI
# and end-to-end tests under Xvfb through ctest, whose summary closes the output.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
"$root/fuzz/run.sh" "${VELTO_FUZZ_SECONDS:-5}"
cd "$root/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" --timeout 300
