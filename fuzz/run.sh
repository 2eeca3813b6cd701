#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for SECONDS seconds (default 5), the codec's on each kernel table this
# CPU runs. Prints each run's executions and the tables this CPU cannot run.
set -euo pipefail
seconds=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTO_FUZZ_BUILD:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DVELTO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
status=0
not_run=
for target in $(find "$build/fuzz" -maxdepth 3 -type f -name 'fuzz_*' -perm -u+x | sort); do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # The codec's targets run on every kernel table this CPU runs: the widest, then the
  # narrower ones the environment variables leave them (each only once).
  settings=("")
  [[ $target == */fuzz/codec/* ]] && settings=("" VELTO_CODEC_AVX2=1 VELTO_CODEC_PORTABLE=1)
  seen=" "
  for setting in "${settings[@]}"; do
    probe=$(env ${setting:+"$setting"} "$target" -runs=0 2>&1 || true)
    table=$(sed -n 's/^kernels in use: //p' <<<"$probe" | head -n1)
    not_run+=$(grep '^kernels not run: ' <<<"$probe" || true)$'\n'
    case "$seen" in *" ${table:-none} "*) continue ;; esac
    seen+="${table:-none} "
    label=$name${table:+ [$table kernels]}
    log="$build/$name${table:+.$table}.log"
    if env ${setting:+"$setting"} "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
      runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
      echo "fuzz $label: ok, $runs executions in ${seconds}s"
    else
      echo "fuzz $label: FAILED (log: $log)"; tail -n 30 "$log"; status=1
    fi
  done
done
sort -u <<<"$not_run" | sed -n 's/^kernels not run: /fuzz: kernels not run: /p'
exit $status
