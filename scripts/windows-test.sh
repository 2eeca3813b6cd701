#!/usr/bin/env bash
# Cross-builds velto.exe, velto-conv.exe and the tests for 64-bit Windows into
# build-windows/ and runs the tests under wine and Xvfb in a Japanese locale; then
# makes the program's zip and installer (build-windows/package/) and checks them,
# the installer run and its uninstaller, under wine.
#   VELTO_WXMSW_CACHE  where the static wxMSW and GoogleTest are built once and kept
#                      (default /var/cache/velto-wxmsw when writable, else ~/.cache/velto-wxmsw)
#   VELTO_JOBS         parallel jobs (default: the number of processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
here=$root/scripts/windows
jobs=${VELTO_JOBS:-$(nproc)}
if [ -n "${VELTO_WXMSW_CACHE:-}" ]; then
    cache=$VELTO_WXMSW_CACHE
elif mkdir -p /var/cache/velto-wxmsw 2>/dev/null && [ -w /var/cache/velto-wxmsw ]; then
    cache=/var/cache/velto-wxmsw
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/velto-wxmsw
fi
mkdir -p "$cache"
build=$root/build-windows

step() { echo "== windows: $* ($(date -u +%T))"; }

step "packages"
"$root/scripts/install-deps.sh" windows
"$here/enable-deb-src.sh"
step "wxMSW and GoogleTest in $cache"
"$here/build-wxmsw.sh" "$cache" "$jobs"

# Wine in a prefix of this build, in a Japanese locale generated without root.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$root/tests/support/japanese-locale.sh" "$build/locales" >/dev/null
export LOCPATH=$build/locales LANG=ja_JP.UTF-8 LANGUAGE=ja
unset LC_ALL
step "wine prefix"
mkdir -p "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" "$here/wine-prefix.sh"

step "cross-build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DVELTO_WINDOWS_PREFIXES="$cache/wxmsw;$cache/googletest" \
    -DwxWidgets_CONFIG_EXECUTABLE="$cache/wxmsw/bin/wx-config" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh" -DVELTO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

step "tests under wine"
cd "$build"
# A test program that wine failed to start (seen once: a failure in 0.01 s with no
# output, passing on every rerun) gets one more try; a real failure fails both.
xvfb-run -a -s "-screen 0 1280x1024x24" "$here/run-tests.sh" \
    --output-on-failure -j"$jobs" --timeout 300 --repeat until-pass:2 -E "$("$here/skipped-tests.sh")"

step "zip and installer"
"$here/package.sh" "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" "$here/installer-test.sh" "$build"
