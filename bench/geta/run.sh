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
utf8=$VELTO_CORPUS/ja-100m.utf8-lf.txt
[ -s "$utf8" ] || iconv -f CP932 -t UTF-8 "$VELTO_CORPUS/ja-100m.sjis-crlf.txt" | sed 's/\r$//' >"$utf8"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTO_BENCH=ON >/dev/null
cmake --build "$build" --target velto_geta_bench -j6 >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# VELTO_BENCH_BASELINE (a git revision): its benchmark is built too and run in turn with
# this tree's, twice, so that both see the same machine.
baseline=${VELTO_BENCH_BASELINE:-}
if [ -n "$baseline" ]; then
  base_src=$build-baseline-src
  rm -rf "$base_src" && mkdir -p "$base_src"
  git -C "$root" archive "$baseline" | tar -x -C "$base_src"
  cmake -S "$base_src" -B "$build-baseline" -DCMAKE_BUILD_TYPE=Release -DVELTO_BENCH=ON >/dev/null
  cmake --build "$build-baseline" --target velto_geta_bench -j6 >/dev/null
  for round in 1 2; do
    echo "== $baseline, round $round =="
    "$build-baseline/bench/geta/velto_geta_bench" "${1:-5}" "$out/saved.txt"
    echo "== this tree, round $round =="
    "$build/bench/geta/velto_geta_bench" "${1:-5}" "$out/saved.txt"
  done
else
  "$build/bench/geta/velto_geta_bench" "${1:-5}" "$out/saved.txt"
fi
