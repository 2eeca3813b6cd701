#!/usr/bin/env bash
# Runs a Windows program under wine in the prefix that windows-test.sh prepared
# (WINEPREFIX), bounded in time so that a hang cannot hold the run: the emulator
# CMake puts before each test program, and the end-to-end runs' way to start one.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX is not set}"
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec timeout -k 10 "${VELTO_WINE_TIMEOUT:-300}" wine "$@"
