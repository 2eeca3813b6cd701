#!/usr/bin/env bash
# Load and save of 100 MiB without and with the checks that tell the user what would
# be lost (the geta count, the UTF-8 check), in one run of one program.
#   bench/geta/run.sh [RUNS]
# Environment: VELTO_CORPUS (default /tmp/velto-corpus), VELTO_BENCH_BUILD (default build-bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELTO_BENCH_BUILD:-$root/build-bench}
export VELTO_CORPUS=${VELTO_CORPUS:-/tmp/velto-corpus}
[ -s "$VELTO_CORPUS/ja-100m.jis-crlf.txt" ] || VELTO_CORPUS=$VELTO_CORPUS bash "$root/bench/corpus/make-corpus.sh" >/dev/null
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTO_BENCH=ON >/dev/null
cmake --build "$build" --target velto_geta_bench -j8 >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/geta/velto_geta_bench" "${1:-5}" "$out/saved.txt"
