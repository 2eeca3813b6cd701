#!/usr/bin/env bash
# Start-up to a shown window: empty, with a 1 MiB and with a 100 MiB Japanese file
# (EUC-JP, LF, from the benchmark corpus), each run five times in the same session.
#   bench/startup/run.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
bench=$build/bench/startup/velto_startup_bench
corpus=${VELTO_CORPUS:-/tmp/velto-corpus}
[ -f "$corpus/ja-100m.euc-lf.txt" ] || VELTO_CORPUS=$corpus bash "$root/bench/corpus/make-corpus.sh" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The limit is raised so that the 100 MiB file fits.
printf '[LastStatus]\nLimitText=536870912\n' > "$work/settings.ini"

run() {
  local label=$1; shift
  for i in 1 2 3 4 5; do
    cp "$work/settings.ini" "$work/s$i.ini"
    printf '%-22s run %d: ' "$label" "$i"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$work/s$i.ini" "$@"
  done
}
run "empty" 
run "1 MiB EUC-JP" "$corpus/ja-1m.euc-lf.txt"
run "100 MiB EUC-JP" "$corpus/ja-100m.euc-lf.txt"
ls -l "$corpus"/ja-1m.euc-lf.txt "$corpus"/ja-100m.euc-lf.txt | awk '{print $5, $9}'
